#pragma once
// The temporary download folders of a data folder: "$Temp$", where single downloads put their
// files, and the run folders "$" + start time "yyyymmddhhmmss" + "$" of the download runs.
#include <QString>
#include <QStringList>

namespace marketdata {

// The single-download folder's name.
inline constexpr const char* kSingleDownloadFolderName = "$Temp$";

// True for "$Temp$" and for "$" followed by exactly 14 digits and "$".
bool IsTemporaryFolderName(const QString& name);

struct TempFolderSweep {
  QStringList removed;  // names of the folders removed, in the order removed
  QString errorText;    // why the sweep stopped ("" when every temporary folder is gone)

  bool ok() const { return errorText.isEmpty(); }
};

// Removes the temporary folders that lie directly in `dataFolder`: real folders only (a
// symbolic link is never followed, nor removed), named as IsTemporaryFolderName() accepts;
// any other entry is left alone. Each folder's files are deleted (a file that cannot be
// deleted is skipped), then the folder itself; a folder that cannot be removed (it still holds
// something) stops the sweep with its error, and the folders removed before stay removed.
// Nothing outside `dataFolder` is touched. An empty `dataFolder` (no list loaded) is refused.
TempFolderSweep DeleteTemporaryFolders(const QString& dataFolder);

// The refusal's text when no stock list is loaded.
QString NoDataFolderText();

}  // namespace marketdata
