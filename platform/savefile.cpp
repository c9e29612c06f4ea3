#include "savefile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>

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

QByteArray TemporaryName(const QByteArray& target) {
  QByteArray name = target + QFile::encodeName(kTemporaryMarker);
  auto* random = QRandomGenerator::global();
  for (int i = 0; i < kTemporarySuffixLength; ++i)
    name += kSuffixLetters[random->bounded(int(sizeof kSuffixLetters) - 1)];
  return name;
}

// How many links a path may pass through before the system gives up on it as a loop.
constexpr int kLinkLimit = 40;

// The file that a save of `path` replaces: the file that opening `path` reaches. The system
// follows the links of the folders first and reads the text of a link at the end against the
// real folder the link lies in, so a ".." in that text leaves the real folder, not the folder as
// written. The same is done here, one link at a time, so that the link is kept and the file it
// names is replaced. 0 and the real path in `target`, or the system's error code: a folder that
// is not there, or a loop of links (ELOOP).
int SaveTarget(const QString& path, QByteArray* target) {
  QByteArray current = QFile::encodeName(path);
  for (int links = 0;; ++links) {
    const qsizetype slash = current.lastIndexOf('/');
    const QByteArray name = current.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..") {  // a folder, which opening refuses
      *target = current;
      return 0;
    }
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
    char* resolved = ::realpath(folder.constData(), nullptr);
    if (!resolved) return errno;
    QByteArray real(resolved);
    ::free(resolved);
    if (!real.endsWith('/')) real += '/';
    const QByteArray full = real + name;
    struct stat info {};
    if (::lstat(full.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = full;
      return 0;
    }
    if (links == kLinkLimit) return ELOOP;
    char text[PATH_MAX];
    const ssize_t length = ::readlink(full.constData(), text, sizeof text);
    if (length < 0) return errno;
    if (size_t(length) == sizeof text) return ENAMETOOLONG;
    current = QByteArray(text, length);
    if (!current.startsWith('/')) current.prepend(real);
  }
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
  m_oldMode.reset();
  if (m_path.isEmpty()) return fail(QStringLiteral("no file name."));
  if (const int code = SaveTarget(m_path, &m_target)) return fail(SystemReason(code));
  struct stat old {};
  const bool hadFile = ::stat(m_target.constData(), &old) == 0;
  if (hadFile && S_ISDIR(old.st_mode)) return fail(SystemReason(EISDIR));
  // A file the user may not change is not replaced either; the reason is the system's own (no
  // write permission, a read-only file system, an immutable file).
  if (hadFile && ::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) return failWithErrno();
  int code = EEXIST;  // when every name tried was taken
  for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
    m_temporary = TemporaryName(m_target);
    // Private while it is written; it takes the old file's permissions when it replaces it.
    const int fd = ::open(m_temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, hadFile ? 0600 : 0666);
    if (fd < 0) {
      code = errno;
      if (code == EEXIST) continue;
      break;
    }
    // The lock, held until the file is renamed, tells a clean-up of leftovers (of this or of
    // another copy of the program) that the file is being written. A clean-up that came between
    // the creation and the lock has taken the file: the save then starts over under a new name.
    struct stat created {};
    const bool taken = (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
                       (::fstat(fd, &created) == 0 && created.st_nlink == 0);
    if (taken)
      ::close(fd);
    else
      m_fd = fd;
  }
  if (m_fd < 0) {
    m_temporary.clear();
    return fail(SystemReason(code));
  }
  if (hadFile) m_oldMode = old.st_mode & 07777;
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
  if (m_oldMode && ::fchmod(m_fd, *m_oldMode) != 0) return failWithErrno();
  if (::fdatasync(m_fd) != 0) return failWithErrno();
  // Renamed while still open and locked, so that no clean-up takes it in between. The data is
  // on the disk by now: closing it afterwards has nothing left to report.
  if (::rename(m_temporary.constData(), m_target.constData()) != 0) return failWithErrno();
  m_temporary.clear();
  ::close(m_fd);
  m_fd = -1;
  return true;
}

void SaveFile::cancel() {
  // Removed before it is closed, while the lock still keeps a clean-up away from the name.
  if (!m_temporary.isEmpty()) ::unlink(m_temporary.constData());
  m_temporary.clear();
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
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
  // Another copy of the program may append to the same file: the lock keeps its lines out from
  // between the length taken here and a cut back to it, which would take them away with ours.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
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
  QByteArray target;
  if (SaveTarget(path, &target) != 0) return 0;
  const QFileInfo info(QFile::decodeName(target));
  const QString fileName = info.fileName();
  if (fileName.isEmpty()) return 0;
  const QDir folder = info.absoluteDir();
  int removed = 0;
  const QStringList entries =
      folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QString& entry : entries) {
    if (!IsLeftoverName(entry, fileName)) continue;
    // Plain files only, as the entry itself is: a link (even a broken one), a folder or any
    // other kind of file stays. Opening it never follows a link nor waits.
    const QByteArray full = QFile::encodeName(folder.filePath(entry));
    struct stat named {};
    if (::lstat(full.constData(), &named) != 0 || !S_ISREG(named.st_mode)) continue;
    const int fd = ::open(full.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A save still writing it holds its lock: that file is not left over. The name must still
    // be the file that was locked.
    struct stat opened {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(full.constData(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino && ::unlink(full.constData()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace platform
