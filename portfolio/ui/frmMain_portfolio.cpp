// frmMain's portfolio side: Portfolio.sav loaded into the portfolio list and saved from it, the
// list's handlers (tooltip, Current stock, Delete key, context menu) and the two menu commands
// that change the portfolio: add or update a line through the editor, and delete a line.
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "portfolio/editor.h"
#include "portfolio/portfoliofile.h"
#include "portfolio/portfolioline.h"
#include "portfolio/ui/frmAddEditPortfolio.h"
#include "portfolio/ui/lastquote.h"

using platform::MsgBox;

namespace {

const QString kPortfolioMode = QStringLiteral("PORTFOLIO");

// Portfolio.sav of the data folder; "" while no stock list is loaded (never a file of the
// program's working folder).
QString PortfolioPath(const frmMain& w) {
  const QString folder = mdlGlobal::GetFolderPath(w.lblYahooDataFolder->text());
  return folder.isEmpty() ? QString() : portfolio::PortfolioFilePath(folder);
}

QString SelectedText(const QListWidget* list) {
  const QListWidgetItem* item = list->currentRow() >= 0 ? list->item(list->currentRow()) : nullptr;
  return item ? item->text() : QString();
}

}  // namespace

// ------------------------------------------------------------------ the file

bool frmMain::LoadPortfolio() {
  const portfolio::PortfolioLoadResult loaded = mPortfolioFile.load(PortfolioPath(*this));
  for (const QString& line : loaded.lines) stocklistview::addTextSorted(lstPortfolioList, line);
  if (!loaded.ok()) {
    MsgBox(loaded.errorText, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return false;
  }
  cmdExportPortfolio->setEnabled(loaded.fileFound);
  cmdRefreshLastPrice->setEnabled(loaded.fileFound);
  if (lstPortfolioList->count() == 0) lstPortfolioList->setToolTip(portfolio::kEmptyListTooltip);
  return true;
}

bool frmMain::SavePortfolio() {
  SetBusyPointer(true);
  // Every line as it stands, in list order: the list holds exactly the file's lines.
  QStringList lines;
  for (int i = 0; i < lstPortfolioList->count(); ++i) lines << lstPortfolioList->item(i)->text();
  const portfolio::PortfolioSaveResult saved = mPortfolioFile.save(PortfolioPath(*this), lines);
  SetBusyPointer(false);
  if (!saved.ok()) {
    MsgBox(saved.errorText, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return false;
  }
  return true;
}

// ------------------------------------------------------------------ the list

void frmMain::lstPortfolioList_Click() {
  lstPortfolioList->setToolTip(lstPortfolioList->count() > 0 ? portfolio::kListTooltip : QString());
}

void frmMain::lstPortfolioList_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(Shift);
  QListWidget* list = lstPortfolioList;
  if (ssTabMainMenu->currentIndex() != 3 || list->count() == 0) return;
  if (stocklistview::isPlaceholder(list->item(0)) || list->currentRow() < 0) return;
  mstrCurrentStockName = portfolio::SymbolOfLine(SelectedText(list));
  if (KeyCode == Qt::Key_Delete) mnuDeleteFromPortfolio_Click();
}

void frmMain::lstPortfolioList_MouseDown(int Button, int Shift, double X, double Y) {
  Q_UNUSED(Shift);
  QListWidget* list = lstPortfolioList;
  if (Button != Qt::RightButton || list->count() == 0 || list->currentRow() < 0) return;
  // The menu acts on the selected line, whatever line is under the pointer.
  mstrCurrentStockName = portfolio::SymbolOfLine(SelectedText(list));
  PreparePopupMenu(kPortfolioMode);
  mnuMainRoot->popup(list->viewport()->mapToGlobal(QPoint(int(X), int(Y))));
}

// ------------------------------------------------------------------ menu commands

void frmMain::mnuDeleteFromPortfolio_Click() {
  // The price refresh rewrites the lines one by one: the list keeps its lines until it ends.
  if (IsBusyWith(Work::PriceRefresh)) return;
  const int row = lstPortfolioList->currentRow();
  if (row < 0) return;
  const int answer =
      MsgBox(portfolio::DeleteConfirmText(mstrCurrentStockName),
             platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2, mdlGlobal::gstrSoftwareTitle);
  if (answer != platform::vbOK) return;
  delete lstPortfolioList->takeItem(row);
  const bool hasItems = lstPortfolioList->count() > 0;
  cmdExportPortfolio->setEnabled(hasItems);
  cmdRefreshLastPrice->setEnabled(hasItems);
  SavePortfolio();
}

void frmMain::mnuAddtoPortfolio_Click() {
  if (IsBusyWith(Work::PriceRefresh)) return;
  const int tab = ssTabMainMenu->currentIndex();
  if (tab < 1 || tab > 3) return;
  const bool addMode = tab != 3;
  const portfolio::EditorDefaults defaults = portfolio::ReadEditorDefaults(mdlGlobal::gstrRegistryRoot);

  // What the editor shows: in Add mode the selected stock list entry or finder line with its
  // newest price, in Update mode the selected portfolio line (from its hidden record).
  portfolio::EditorFill fill;
  fill.fee = defaults.fee;
  fill.tax = defaults.tax;
  fill.minimumFee = defaults.minimumFee;
  QString lastDateText;
  if (addMode) {
    if (tab == 1) {
      const QStringList fields = SelectedText(lstYahooSecuritiesList).split(QLatin1Char(':'));
      if (fields.size() < 2) {
        MsgBox(QStringLiteral("The selected line holds no local stock name!.  "), platform::vbExclamation,
               mdlGlobal::gstrSoftwareTitle);
        return;
      }
      fill.localName = fields.at(1).trimmed();
    } else {
      fill.localName = SelectedText(lstFoundPattern).trimmed().section(QLatin1Char(' '), 0, 0);
    }
    const portfolio::LastQuote quote = GetPortfolioLastQuote(*this, fill.localName);
    lastDateText = quote.dateText;
    fill.price = portfolio::AddModePriceText(quote.price);
    fill.tradeDate = portfolio::DefaultTradeDate(platform::Now());
  } else {
    fill = portfolio::FillFromLine(SelectedText(lstPortfolioList), mstrCurrentStockName, defaults);
    if (!fill.ok()) {
      MsgBox(fill.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      return;
    }
    lastDateText = GetPortfolioLastQuote(*this, fill.localName).dateText;
  }

  // Owned by this window; a pointer that notices when the window took it along.
  QPointer<frmAddEditPortfolio> editor = new frmAddEditPortfolio(*this);
  editor->txtYahooStockName->setText(mstrCurrentStockName);
  editor->chkRefreshPrice->setChecked(defaults.refreshPrice);
  editor->txtLocalStockName->setText(fill.localName);
  editor->dtpBuyDate->setDateTime(fill.tradeDate);
  editor->txtBuyPrice->setText(fill.price);
  editor->txtBuyVolume->setText(fill.volume);
  editor->txtBuyFee->setText(fill.fee);
  editor->txtBuyTax->setText(fill.tax);
  editor->txtMinimumFee->setText(fill.minimumFee);
  editor->optBuySell[fill.sell ? 1 : 0]->setChecked(true);
  editor->lblLastUpdate->setText(portfolio::LastUpdateText(lastDateText));
  editor->cmdAddUpdate->setCaption(addMode ? QStringLiteral("Add") : QStringLiteral("Update"));
  // Update mode starts unchanged: closing then asks nothing until a figure or the date changes.
  editor->mIsUpdate = addMode;

  // The remembered place, or centred on the main window.
  if (frmAddEditPortfolioTop != 0 || frmAddEditPortfolioLeft != 0) {
    editor->move(platform::TwipsToPixels(frmAddEditPortfolioLeft), platform::TwipsToPixels(frmAddEditPortfolioTop));
  } else {
    const QRect main = frameGeometry();
    editor->move(main.left() + main.width() / 2 - editor->width() / 2,
                 main.top() + main.height() / 2 - editor->height() / 2);
  }
  editor->exec();
  delete editor.data();

  const bool hasItems = lstPortfolioList->count() > 0;
  cmdExportPortfolio->setEnabled(hasItems);
  cmdRefreshLastPrice->setEnabled(hasItems);
}
