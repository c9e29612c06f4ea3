/*
 * Asks GetLastQuote for the local name's newest price and date, in a context of the main window's
 * data folder, program title and time zone.
 */
#include "portfolio/ui/lastquote.h"

#include <QLabel>

#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "marketdata/queries.h"

portfolio::LastQuote GetPortfolioLastQuote(const frmMain& w, const QString& localName) {
  marketdata::Context ctx;
  ctx.messageTitle = mdlGlobal::gstrSoftwareTitle;
  ctx.workingFolder = mdlGlobal::GetFolderPath(w.lblYahooDataFolder->text());
  ctx.timeZoneHours = mdlGlobal::glngTimeZoneHours;
  portfolio::LastQuote quote;
  // GetLastQuote fills the volume too, which is dropped.
  QString volumeText = QStringLiteral("N/A");
  marketdata::GetLastQuote(localName, quote.price, quote.dateText, volumeText, ctx);
  return quote;
}
