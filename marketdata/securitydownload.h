#pragma once
// The download of one security, as every download path takes it: fetch the price history into
// the run's temporary folder, add today's real-time row, and rebuild the security's price
// database from it. Each caller reports the outcome its own way (the normal run's log lines,
// the download server's Status events, nothing at all for a single security).
#include <QString>
#include <functional>

#include "marketdata/context.h"

namespace marketdata {

// The step that failed, in the order the steps run.
enum class SecurityStage {
  None,      // every step succeeded
  Fetch,     // the history could not be fetched (or the local name was refused)
  Realtime,  // the reply is no usable history: "Not Found", no line feed, or no price row
  Creation,  // the new database could not be built, or the old one is held elsewhere
  Import,    // a value of the history did not fit its column
};

struct SecurityDownloadResult {
  SecurityStage failed = SecurityStage::None;
  // The price rows of the history, today's row included: the rows the new database gets and
  // the figure of the success line. 0 until the history was accepted.
  long recordCount = 0;
  // The history was accepted (the success line's moment): Creation and Import failures come
  // after it, so such a security counts as downloaded and as failed.
  bool accepted = false;
  // The database file now is the new one (see RebuildResult::replaced).
  bool replaced = false;
  bool ok() const { return failed == SecurityStage::None; }
};

// Called as the steps go, so that callers can report each one when it happens.
struct SecurityDownloadSteps {
  // The history holds recordCount price rows; the database is built next.
  std::function<void(long recordCount)> accepted;
  std::function<void()> beforeImport;              // the new database exists; the rows are imported next
};

// The history file of a security in a run's temporary folder: "<folder>/<local name>.CSV".
QString HistoryFilePath(const QString& runFolder, const QString& localName);

// Fetches historyUrl into HistoryFilePath(runFolder, localName) (an older file there is
// replaced), adds the real-time row of `symbol` (its quote file goes to runFolder too) and
// rebuilds the database of localName in ctx.workingFolder. A local name that would leave its
// folder is refused with its message before anything is fetched (SecurityStage::Fetch). The
// messages of the steps are theirs; the fetch shows none.
SecurityDownloadResult DownloadSecurity(const QString& historyUrl, const QString& symbol, const QString& localName,
                                        const QString& runFolder, const Context& ctx,
                                        const SecurityDownloadSteps& steps = {});

}  // namespace marketdata
