/*
 * Runs the steps of one security in order and stops at the first failure: the local-name check,
 * the fetch, the real-time row, then the database rebuild. RebuildStockDatabase's stages are
 * mapped onto SecurityStage. Its beforeCreation step records the acceptance in the result before
 * the caller's accepted callback hears of it.
 */
#include "securitydownload.h"

#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "marketdata/quotes.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
#include "platform/texttools.h"

namespace marketdata {

QString HistoryFilePath(const QString& runFolder, const QString& localName) {
  return platform::WithSlash(runFolder) + localName + QStringLiteral(".CSV");
}

SecurityDownloadResult DownloadSecurity(const QString& historyUrl, const QString& symbol, const QString& localName,
                                        const QString& runFolder, const Context& ctx,
                                        const SecurityDownloadSteps& steps) {
  SecurityDownloadResult result;
  if (!platform::IsSafeLocalName(localName)) {
    ctx.showMessage(UnsafeLocalNameText(localName), platform::vbExclamation | platform::vbOKOnly);
    result.failed = SecurityStage::Fetch;
    return result;
  }
  const QString history = HistoryFilePath(runFolder, localName);
  if (!GetYahooFileFromInternet(historyUrl, history, false, false, ctx)) {
    result.failed = SecurityStage::Fetch;
    return result;
  }
  // A count of 0 means the reply was no usable history, and it is reported as the Realtime stage.
  if (AddRealtimeQuoteToCsv(history, symbol, platform::WithSlash(runFolder), ctx) <= 0) {
    result.failed = SecurityStage::Realtime;
    return result;
  }

  RebuildSteps rebuildSteps;
  // result is captured by reference, so accepted and recordCount are set before the database is
  // built. A later Creation or Import failure still returns them.
  rebuildSteps.beforeCreation = [&](long priceRows) {
    result.accepted = true;
    result.recordCount = priceRows;
    if (steps.accepted) steps.accepted(result.recordCount);
  };
  rebuildSteps.beforeImport = steps.beforeImport;
  const RebuildResult rebuilt = RebuildStockDatabase(history, localName, symbol, ctx, rebuildSteps);
  result.replaced = rebuilt.replaced;
  switch (rebuilt.failed) {
    case RebuildStage::None:
      result.failed = SecurityStage::None;
      break;
    case RebuildStage::History:
      result.failed = SecurityStage::Realtime;
      break;
    case RebuildStage::Creation:
      result.failed = SecurityStage::Creation;
      break;
    case RebuildStage::Import:
      result.failed = SecurityStage::Import;
      break;
  }
  return result;
}

}  // namespace marketdata
