#pragma once
// One security downloaded outside a download run: its history fetched into the data folder's
// "$Temp$" folder, today's real-time row added, and its price database rebuilt from it. Used
// by the stock editor after adding a security, by the portfolio's price refresh and by the
// index refresh.
#include <QString>

#include "marketdata/context.h"

namespace marketdata {

struct SingleDownloadResult {
  enum class Outcome {
    Done,    // the database was rebuilt from the fresh history
    Failed,  // a step failed (the fetch, the real-time row, the rebuild): the old database stays
    Error,   // the download could not run (no data folder, a refused local name, no "$Temp$")
  };
  Outcome outcome = Outcome::Error;
  // Failed and Error: what went wrong, in words for a message box (the failing step and the
  // messages its procedures gave, which are not shown on their own).
  QString message;

  bool done() const { return outcome == Outcome::Done; }
  bool failed() const { return outcome == Outcome::Failed; }
  bool error() const { return outcome == Outcome::Error; }
};

// Downloads the security `symbol` (trimmed; escaped as a single security, "^" included) from
// the history host chosen by `hostChoice` (HistoryUrlTemplate) into "$Temp$" of
// ctx.workingFolder as "<local name>.CSV", adds the real-time row and rebuilds the database
// "<local name>.MDB" (RebuildStockDatabase). Progress texts go to ctx; message boxes of the
// steps are not shown but gathered into the result's message; no log is written.
SingleDownloadResult DownloadSingleSecurity(const QString& symbol, const QString& localName, const QString& hostChoice,
                                            const Context& ctx);

}  // namespace marketdata
