#include "savefile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace platform {

namespace {

constexpr int kTemporarySuffixLength = 6;

bool IsAsciiLetterOrDigit(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
         (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

bool IsLeftoverName(const QString& entry, const QString& fileName) {
  if (entry.size() != fileName.size() + 1 + kTemporarySuffixLength) return false;
  if (!entry.startsWith(fileName) || entry.at(fileName.size()) != QLatin1Char('.')) return false;
  for (qsizetype i = fileName.size() + 1; i < entry.size(); ++i)
    if (!IsAsciiLetterOrDigit(entry.at(i))) return false;
  return true;
}

}  // namespace

QString ReplaceFile(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return file.errorString();
  // The bytes are written out here, not inside commit(): commit() does not report a buffer it
  // could not write (a full disk), and would put the cut-short file in the old one's place.
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    const QString error = file.errorString();
    file.cancelWriting();
    return error;
  }
  if (!file.commit()) return file.errorString();
  return QString();
}

int RemoveReplaceLeftovers(const QString& path) {
  const QFileInfo target(path);
  const QString fileName = target.fileName();
  if (fileName.isEmpty()) return 0;
  const QDir folder = target.absoluteDir();
  int removed = 0;
  // Plain files only: a link is never followed nor removed, a folder never touched.
  const QFileInfoList entries =
      folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries)
    if (IsLeftoverName(entry.fileName(), fileName) && QFile::remove(entry.absoluteFilePath())) ++removed;
  return removed;
}

}  // namespace platform
