/*
 * Builds the main program's market-data context from the module globals as they stand at the call,
 * with event-loop yields as its onYield hook.
 */
#include "core/maincontext.h"

#include "core/globals.h"
#include "marketdata/hosts.h"
#include "platform/events.h"

namespace mdlGlobal {

marketdata::Context DefaultContext(const QString& workingFolder) {
  marketdata::Context ctx;
  ctx.messageTitle = gstrSoftwareTitle;
  ctx.workingFolder = workingFolder;
  ctx.timeZoneHours = glngTimeZoneHours;
  ctx.indexName = gstrIndexName;
  ctx.fetchTimeoutMs = marketdata::FetchTimeoutMs();
  ctx.onYield = &platform::DoEvents;
  return ctx;
}

}  // namespace mdlGlobal
