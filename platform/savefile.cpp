#include "savefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace platform {

namespace {

const QString kTemporaryMarker = QStringLiteral(".vantrel-save-");
constexpr int kTemporarySuffixLength = 6;
constexpr qsizetype kBufferLimit = 64 * 1024;
const char kSuffixLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsAsciiLetterOrDigit(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool IsLeftoverName(const QString& entry, const QString& fileName) {
  const qsizetype stem = fileName.size() + kTemporaryMarker.size();
  if (entry.size() != stem + kTemporarySuffixLength) return false;
  if (!entry.startsWith(fileName) || QStringView(entry).mid(fileName.size(), kTemporaryMarker.size()) != kTemporaryMarker)
    return false;
  for (qsizetype i = stem; i < entry.size(); ++i)
    if (!IsAsciiLetterOrDigit(entry.at(i))) return false;
  return true;
}

QString TemporaryName(const QString& target) {
  QString name = target + kTemporaryMarker;
  auto* random = QRandomGenerator::global();
  for (int i = 0; i < kTemporarySuffixLength; ++i)
    name += QLatin1Char(kSuffixLetters[random->bounded(int(sizeof kSuffixLetters) - 1)]);
  return name;
}

// The file a save of `path` replaces: a link is followed to the file it names, so that saving
// through a link keeps the link.
QString SaveTarget(const QString& path) {
  QString target = path;
  for (int depth = 0; depth < 128; ++depth) {
    const QFileInfo info(target);
    if (!info.isSymLink()) break;
    target = info.symLinkTarget();
  }
  return target;
}

QString SystemReason(int code) { return qt_error_string(code); }

// Writes all of `bytes` to `fd`; 0, or the system's error code of the write that failed.
int WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, size_t(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    left -= written;
  }
  return 0;
}

}  // namespace

SaveFile::SaveFile(const QString& path) : m_path(path) {}

SaveFile::~SaveFile() { cancel(); }

bool SaveFile::fail(const QString& why) {
  m_error = why;
  cancel();
  return false;
}

bool SaveFile::failWithErrno() { return fail(SystemReason(errno)); }

bool SaveFile::open() {
  cancel();
  m_error.clear();
  if (m_path.isEmpty()) return fail(QStringLiteral("no file name."));
  m_target = SaveTarget(m_path);
  struct stat old {};
  const bool hadFile = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
  if (hadFile && S_ISDIR(old.st_mode)) return fail(SystemReason(EISDIR));
  if (hadFile && !QFileInfo(m_target).isWritable()) return fail(SystemReason(EACCES));
  for (int attempt = 0; attempt < 100; ++attempt) {
    m_temporary = TemporaryName(m_target);
    // A new file keeps the old file's permissions; a first file gets the usual ones.
    m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                  hadFile ? 0600 : 0666);
    if (m_fd >= 0 || errno != EEXIST) break;
  }
  if (m_fd < 0) {
    const int code = errno;
    m_temporary.clear();
    return fail(SystemReason(code));
  }
  if (hadFile && ::fchmod(m_fd, old.st_mode & 07777) != 0) return failWithErrno();
  return true;
}

bool SaveFile::write(const QByteArray& bytes) {
  if (m_fd < 0) {
    if (m_error.isEmpty()) m_error = SystemReason(EBADF);
    return false;
  }
  m_buffer += bytes;
  return m_buffer.size() < kBufferLimit || flushBuffer();
}

bool SaveFile::flushBuffer() {
  if (const int code = WriteAll(m_fd, m_buffer)) return fail(SystemReason(code));
  m_buffer.clear();
  return true;
}

bool SaveFile::commit() {
  if (m_fd < 0) {
    if (m_error.isEmpty()) m_error = SystemReason(EBADF);
    return false;
  }
  if (!flushBuffer()) return false;
  if (::fdatasync(m_fd) != 0) return failWithErrno();
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) return failWithErrno();
  if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
    return failWithErrno();
  m_temporary.clear();
  return true;
}

void SaveFile::cancel() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_temporary.isEmpty()) ::unlink(QFile::encodeName(m_temporary).constData());
  m_temporary.clear();
  m_buffer.clear();
}

QString ReplaceFile(const QString& path, const QByteArray& bytes) {
  SaveFile file(path);
  if (!file.open() || !file.write(bytes) || !file.commit()) return file.errorString();
  return QString();
}

QString AppendToFile(const QString& path, const QByteArray& bytes) {
  if (path.isEmpty()) return QStringLiteral("no file name.");
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return SystemReason(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int code = errno;
    ::close(fd);
    return SystemReason(code);
  }
  const int code = WriteAll(fd, bytes);
  QString why = code ? SystemReason(code) : QString();
  // A write cut short (a full disk) is taken back, so that no part of it stays in the file.
  if (!why.isEmpty() && ::ftruncate(fd, info.st_size) != 0)
    why += QStringLiteral(" (the part written could not be removed: %1)").arg(SystemReason(errno));
  if (::close(fd) != 0 && why.isEmpty()) why = SystemReason(errno);
  return why;
}

int RemoveReplaceLeftovers(const QString& path) {
  if (path.isEmpty()) return 0;
  const QFileInfo target(SaveTarget(path));
  const QString fileName = target.fileName();
  if (fileName.isEmpty()) return 0;
  const QDir folder = target.absoluteDir();
  int removed = 0;
  const QStringList entries =
      folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& entry : entries) {
    if (!IsLeftoverName(entry, fileName)) continue;
    // Plain files only, as the entry itself is: a link (even a broken one) or a folder stays.
    const QByteArray full = QFile::encodeName(folder.filePath(entry));
    struct stat info {};
    if (::lstat(full.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(full.constData()) == 0) ++removed;
  }
  return removed;
}

}  // namespace platform
