#pragma once
// The market-data context of the main program: what the shared market-data procedures need
// from it, taken from the module globals of the moment.
#include <QString>

#include "marketdata/context.h"

namespace mdlGlobal {

// Message boxes titled with the application title, the time-zone hours of start-up, the index
// of the loaded list, the configured fetch time-out, and yields that let the event queue run.
// Progress texts are the window's to show: the caller adds onProgress (and onStopRequested).
marketdata::Context DefaultContext(const QString& workingFolder = QString());

}  // namespace mdlGlobal
