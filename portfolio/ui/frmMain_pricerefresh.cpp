// The portfolio's price refresh ("Refresh Last Price") and its CSV export ("Export").
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "marketdata/pricedb.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
#include "portfolio/export.h"
#include "portfolio/portfolioline.h"
#include "portfolio/refresh.h"
#include "portfolio/ui/lastquote.h"

using platform::MsgBox;

void frmMain::cmdRefreshLastPrice_Click() {
  // A second click while the refresh runs does nothing; the running one saves at its end.
  if (IsBusyWith(Work::PriceRefresh)) return;
  // While other work goes on (a download, a single download) the lines are not refreshed, but
  // a change the editor made before asking for the refresh is still stored.
  if (IsBusy()) {
    SavePortfolio();
    return;
  }
  QListWidget* list = lstPortfolioList;
  if (list->count() == 0) {
    MsgBox(portfolio::kNoPortfolioToRefreshText, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }

  const BusyScope busy(*this, Work::PriceRefresh);
  SetBusyPointer(true);
  for (int tab : {1, 2, 4}) SetTabEnabled(tab, false);
  // The portfolio's buttons, the list switch (which empties the list) and "Exit" wait for the
  // refresh; the list's own commands ask the busy state.
  const bool switchEnabled = cmdSwitchMainFavorites->isEnabled();
  const bool exitEnabled = cmdExit->isEnabled();
  for (KwButton* button : {cmdRefreshLastPrice, cmdExportPortfolio, cmdSwitchMainFavorites, cmdExit})
    button->setEnabled(false);

  // Each line is written back over the line it was read from: the refresh stops (unsaved) if the
  // list is no longer the one it started on.
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  const int count = list->count();
  auto sameList = [&] {
    return list->count() == count && mdlGlobal::GetFolderPath(lblYahooDataFolder->text()) == folder;
  };
  bool whole = true;
  for (int i = 0; i < count; ++i) {
    if (!sameList()) {
      whole = false;
      break;
    }
    list->setCurrentRow(i);
    const QString text = list->item(i)->text();
    const std::optional<portfolio::PortfolioLine> line = portfolio::PortfolioLine::parse(text);
    if (!line) {
      MsgBox(portfolio::UnreadableRefreshLineText(portfolio::SymbolOfLine(text)), platform::vbExclamation,
             mdlGlobal::gstrSoftwareTitle);
    } else if (!platform::IsSafeLocalName(line->localName)) {
      // Never a file name: the line stays as it is.
      MsgBox(marketdata::UnsafeLocalNameText(line->localName), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    } else {
      // A failed download leaves the old database, which values the line; a download that could
      // not run leaves the line as it was.
      const marketdata::SingleDownloadResult download = DownloadYahooByStockName(line->symbol, line->localName);
      if (download.error()) {
        MsgBox(download.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      } else if (sameList()) {
        const std::optional<QString> refreshed =
            portfolio::RefreshedLineText(*line, GetPortfolioLastQuote(*this, line->localName));
        if (refreshed)
          list->item(i)->setText(*refreshed);
        else
          MsgBox(portfolio::UnreadableRefreshLineText(line->symbol), platform::vbExclamation,
                 mdlGlobal::gstrSoftwareTitle);
      }
    }
    platform::DoEvents();
  }

  if (list->count() > 0) list->setCurrentRow(0);
  for (int tab : {1, 2, 4}) SetTabEnabled(tab, true);
  cmdSwitchMainFavorites->setEnabled(switchEnabled);
  cmdExit->setEnabled(exitEnabled);
  const bool hasItems = list->count() > 0;
  cmdRefreshLastPrice->setEnabled(hasItems);
  cmdExportPortfolio->setEnabled(hasItems);
  SetBusyPointer(false);
  if (whole && sameList()) SavePortfolio();
}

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
