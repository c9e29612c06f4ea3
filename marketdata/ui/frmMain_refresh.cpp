// frmMain's downloads outside a download run (one security, the index) and the temporary
// download folders.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "marketdata/tempfolders.h"
#include "platform/events.h"
#include "platform/msgbox.h"

using platform::MsgBox;

marketdata::SingleDownloadResult frmMain::DownloadYahooByStockName(const QString& YahooStockName,
                                                                   const QString& LocalStockName) {
  const BusyScope busy(*this, Work::SingleRefresh);
  marketdata::Context ctx = mdlGlobal::DefaultContext(mdlGlobal::GetFolderPath(lblYahooDataFolder->text()));
  ctx.onProgress = [this](const QString& text) { lblStatus1->setText(text); };
  const marketdata::SingleDownloadResult result =
      marketdata::DownloadSingleSecurity(YahooStockName, LocalStockName, cboHostList->currentText(), ctx);
  lblStatus1->clear();
  if (result.done() && LocalStockName.startsWith(QLatin1Char('^'))) CalculateDeltaIndex();
  return result;
}

void frmMain::cmdRefreshIndex_Click() {
  // A second click, or any other work, would rebuild a database that is being read or written.
  if (IsBusy()) return;
  const QString indexName = mdlGlobal::gstrIndexName;
  if (indexName.isEmpty()) {
    MsgBox(QStringLiteral("There is no idex in first item in Main or Favorites stock list!. "), platform::vbExclamation,
           mdlGlobal::gstrSoftwareTitle);
    return;
  }
  // The index entry is the list's first entry: its own symbol is fetched, whatever its local
  // name looks like.
  QString symbol = indexName;
  if (lstYahooSecuritiesList->count() > 0 && !stocklistview::isPlaceholderList(lstYahooSecuritiesList)) {
    const StockListEntry entry = StockListItem::parse(lstYahooSecuritiesList->item(0)->text());
    if (entry.localName == indexName) symbol = entry.symbol;
  }

  const BusyScope busy(*this, Work::IndexRefresh);
  SetBusyPointer(true);
  for (int tab : {1, 3, 4}) SetTabEnabled(tab, false);
  const marketdata::SingleDownloadResult result = DownloadYahooByStockName(symbol, indexName);
  // The index line follows its database also when the index's local name has no "^".
  if (result.done() && !indexName.startsWith(QLatin1Char('^'))) CalculateDeltaIndex();
  for (int tab : {1, 3, 4}) SetTabEnabled(tab, true);
  SetBusyPointer(false);
  if (!result.done()) MsgBox(result.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
}

void frmMain::cmdDeleteTempFolder_Click() {
  // A download writes into these folders while it runs.
  for (Work work : {Work::Download, Work::HiSpeedDownload, Work::SingleRefresh, Work::IndexRefresh, Work::PriceRefresh,
                    Work::EditorDownload})
    if (IsBusyWith(work)) return;
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  if (folder.isEmpty()) {
    MsgBox(marketdata::NoDataFolderText(), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  const int answer =
      MsgBox(QStringLiteral("Please confirm to permanently delete all temporary folders in working folder. "),
             platform::vbOKCancel | platform::vbQuestion | platform::vbDefaultButton2, mdlGlobal::gstrSoftwareTitle);
  if (answer != platform::vbOK) return;
  SetBusyPointer(true);
  platform::DoEvents();
  const marketdata::TempFolderSweep sweep = marketdata::DeleteTemporaryFolders(folder);
  SetBusyPointer(false);
  if (!sweep.ok()) {
    MsgBox(sweep.errorText, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  MsgBox(QStringLiteral("All temporary folders have been deleted. "), platform::vbInformation,
         mdlGlobal::gstrSoftwareTitle);
}
