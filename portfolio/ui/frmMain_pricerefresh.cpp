// The portfolio's price refresh ("Refresh Last Price") and its CSV export ("Export").
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "portfolio/export.h"

using platform::MsgBox;

void frmMain::cmdRefreshLastPrice_Click() { SavePortfolio(); }

void frmMain::cmdExportPortfolio_Click() {
  // The price refresh rewrites the lines one by one; the export waits for it to end.
  if (IsBusyWith(Work::PriceRefresh)) return;
  const QString path = OpenFolder(lblYahooDataFolder->text(), true, portfolio::kExportFilter, false);
  if (path.isEmpty()) return;
  if (QFileInfo::exists(path)) {
    const int answer = MsgBox(portfolio::kExportOverwriteText,
                              platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2,
                              mdlGlobal::gstrSoftwareTitle);
    if (answer != platform::vbOK) return;
  }
  QStringList lines;
  for (int i = 0; i < lstPortfolioList->count(); ++i) lines << lstPortfolioList->item(i)->text();
  const portfolio::PortfolioCsv csv = portfolio::BuildPortfolioCsv(lines, platform::Now());
  for (const int i : csv.unreadable)
    MsgBox(portfolio::UnreadableExportLineText(i), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
  const QString error = portfolio::WritePortfolioCsv(path, csv.bytes);
  if (!error.isEmpty()) {
    MsgBox(error, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  MsgBox(portfolio::kExportDoneText, platform::vbInformation, mdlGlobal::gstrSoftwareTitle);
}
