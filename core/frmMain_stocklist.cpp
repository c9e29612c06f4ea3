// The stock list of the "Yahoo D/L" tab: loading a list file into the check-box list, saving
// it back, the lookup other windows use, the count label and the tick rule.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"

using platform::MsgBox;

void frmMain::LoadStockList(const QString& Path) {
  if (Path.isEmpty()) return;
  const BusyScope busy(*this, Work::ListLoad);
  QListWidget* list = lstYahooSecuritiesList;
  lblYahooListCount->clear();
  lblDownloadTime->clear();
  list->setToolTip(QString());
  SetBusyPointer(true);

  mstrPartialListPath.clear();
  mUnreadListTail.clear();
  // A save of this list cut short (the program killed while it wrote) left its temporary file.
  platform::RemoveReplaceLeftovers(Path);
  if (QFileInfo(Path).isFile()) {
    list->clear();
    StockListReader reader(Path);
    const bool readable = reader.open();
    // The index name changes only once the file could be opened.
    if (readable) mdlGlobal::gstrIndexName.clear();
    list->setVisible(false);
    platform::DoEvents();

    int total = 0;
    int ticked = 0;
    StockListLine kind = StockListLine::Ignored;
    StockListEntry entry;
    // Entries go into the list in the file's order. Nothing runs between two lines, so they are
    // collected and inserted together, which lets the list lay them out once.
    QList<StockListEntry> read;
    while (readable && reader.next(&kind, &entry)) {
      if (kind == StockListLine::Comment) continue;
      if (kind == StockListLine::Entry) {
        read.append(entry);
        ++total;
        if (entry.ticked) ++ticked;
        if (total == 1) {
          mdlGlobal::gstrIndexName = entry.localName;
          CalculateDeltaIndex();
        }
      }
      lblYahooListCount->setText(stocklisttext::countLabel(ticked, total));
    }
    stocklistview::insertEntries(list, 0, read);

    if (!readable || reader.hasError()) {
      // The load stops at the failing line: what was read stays, the rest of the window keeps
      // its state.
      SetBusyPointer(false);
      list->setVisible(true);
      if (list->count() == 0) {
        stocklistview::addPlaceholder(list);
        cmdImportYahoo->setEnabled(false);
      }
      if (readable && reader.errorLine() > 0) {
        QFile file(Path);
        if (file.open(QIODevice::ReadOnly)) {
          mUnreadListTail = StockListFile::linesFrom(file.readAll(), reader.errorLine());
          mstrPartialListPath = QFileInfo(Path).absoluteFilePath();
        }
      }
      MsgBox(reader.errorText(), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      return;
    }

    mstrWindowCaption = stocklisttext::windowCaption(true, mIsFavoritesList);
    if (list->count() > 0) list->setCurrentRow(0);
    ApplyTickRule();
    if (ticked > 0) RefreshListCount();
    list->setVisible(true);
    platform::DoEvents();
  } else {
    MsgBox(stocklisttext::kFileNotFound, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    mstrWindowCaption = stocklisttext::windowCaption(false, mIsFavoritesList);
  }

  if (list->count() == 0) {
    MsgBox(stocklisttext::kInvalidFile, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    stocklistview::addPlaceholder(list);
    cmdImportYahoo->setEnabled(false);
    cmdStartFinder->setEnabled(false);
  } else {
    cmdImportYahoo->setEnabled(true);
    cmdStartFinder->setEnabled(true);
  }
  SetBusyPointer(false);
  setWindowTitle(mstrWindowCaption);
}

bool frmMain::SaveStockList(const QString& Path) {
  if (Path.isEmpty() || stocklistview::isPlaceholderList(lstYahooSecuritiesList)) return true;
  SetBusyPointer(true);
  QString error;
  // Saving a partly loaded list over its own file keeps the lines that were not loaded.
  const bool samePartialFile =
      !mstrPartialListPath.isEmpty() && QFileInfo(Path).absoluteFilePath() == mstrPartialListPath;
  const QByteArray tail = samePartialFile ? mUnreadListTail : QByteArray();
  if (StockListFile::write(Path, stocklistview::entries(lstYahooSecuritiesList), &error, tail)) {
    mIsUpdateYahooList = false;
    SetBusyPointer(false);
    return true;
  }
  SetBusyPointer(false);
  MsgBox(error, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
  return false;
}

void frmMain::CheckIndexEntry() {
  QListWidget* list = lstYahooSecuritiesList;
  if (list->count() > 1) {
    if (!stocklistview::isIndexEntry(list->item(0)))
      MsgBox(stocklisttext::kNoIndexCaution, platform::vbCritical, mdlGlobal::gstrSoftwareTitle);
    else
      CalculateDeltaIndex();
  }
  // The portfolio of the list's folder comes with every list that loaded, a one-entry list
  // too: with an empty portfolio list the next Add would save its one line over the folder's
  // whole portfolio.
  if (list->count() > 0 && !stocklistview::isPlaceholderList(list)) LoadPortfolio();
}

bool frmMain::IsInStockList(const QString& StockName, const QString& Suffix, bool IsYahooStockName) const {
  return stocklistview::isInStockList(lstYahooSecuritiesList, StockName, Suffix, IsYahooStockName);
}

int frmMain::TickedCount() const { return stocklistview::tickedCount(lstYahooSecuritiesList); }

void frmMain::RefreshListCount() { lblYahooListCount->setText(stocklistview::countLabel(lstYahooSecuritiesList)); }

void frmMain::ApplyTickRule() {
  const int ticked = TickedCount();
  const bool enabled = tickrule::downloadControlsEnabled(ticked);
  chkEnableSchedule->setEnabled(enabled);
  chkHiSpeedMode->setEnabled(enabled);
  cboEveryMinute->setEnabled(enabled);
  cboHostList->setEnabled(enabled);
  dtpSchedule->setEnabled(enabled);
  if (!tickrule::hiSpeedEnabled(ticked)) chkHiSpeedMode->setEnabled(false);
}
