#include "marketdata/tempfolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace marketdata {

namespace {

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The names of a folder's entries (without "." and ".."), read through its descriptor, which
// stays open; sorted, so that a sweep goes in the same order every time.
QList<QByteArray> EntryNames(int folderFd) {
  QList<QByteArray> names;
  const int fd = ::dup(folderFd);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names.append(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

bool IsTemporaryFolderName(const QString& name) {
  if (name == QLatin1String(kSingleDownloadFolderName)) return true;
  if (name.size() != 16 || !name.startsWith(QLatin1Char('$')) || !name.endsWith(QLatin1Char('$'))) return false;
  for (int i = 1; i < 15; ++i)
    if (name.at(i) < QLatin1Char('0') || name.at(i) > QLatin1Char('9')) return false;
  return true;
}

QString NoDataFolderText() {
  return QStringLiteral("There is no stock list loaded, so there is no working folder to clean!.  ");
}

TempFolderSweep DeleteTemporaryFolders(const QString& dataFolder) {
  TempFolderSweep sweep;
  if (dataFolder.isEmpty()) {
    sweep.errorText = NoDataFolderText();
    return sweep;
  }
  // Every step goes through descriptors opened without following links: an entry that is (or
  // turns into) a symbolic link is never entered, so nothing outside the data folder is reached.
  const int dataFd = ::open(QFile::encodeName(dataFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dataFd < 0) {
    sweep.errorText = QStringLiteral("Can not open working folder '") + dataFolder + QStringLiteral("': ") +
                      ErrorText(errno) + QStringLiteral(".  ");
    return sweep;
  }
  for (const QByteArray& rawName : EntryNames(dataFd)) {
    const QString name = QFile::decodeName(rawName);
    if (!IsTemporaryFolderName(name)) continue;
    const int folderFd = ::openat(dataFd, rawName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd < 0) continue;  // a file or a symbolic link with that name: not a temporary folder
    // The files inside; one that cannot go (a subfolder, a file held elsewhere) is skipped, and
    // the folder's removal below then reports it.
    for (const QByteArray& inside : EntryNames(folderFd)) ::unlinkat(folderFd, inside.constData(), 0);
    ::close(folderFd);
    if (::unlinkat(dataFd, rawName.constData(), AT_REMOVEDIR) != 0) {
      sweep.errorText = QStringLiteral("Can not delete temporary folder '") + name + QStringLiteral("': ") +
                        ErrorText(errno) + QStringLiteral(".  ");
      break;
    }
    sweep.removed.append(name);
  }
  ::close(dataFd);
  return sweep;
}

}  // namespace marketdata
