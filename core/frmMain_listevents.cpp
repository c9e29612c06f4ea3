// The stock list's own events (tick, click, key, right button) and the context menu's commands
// on its entries: add and update through the stock editor, delete one or all ticked entries
// with their databases, tick all, none or only one.
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/databasecleanup.h"
#include "core/favoritesfile.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/quotepages.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/events.h"
#include "platform/msgbox.h"

using platform::MsgBox;

namespace {

// Hands the list's key presses and mouse presses to frmMain's handlers. A right click is
// consumed, so that it does not move the current entry: the menu acts on the current entry.
class StockListEvents : public QObject {
 public:
  // The filter is a child of the list, so it is deleted along with the list. The list sits inside
  // this window's tabs, so the stored window reference stays valid for as long as the filter can
  // run.
  StockListEvents(frmMain& w, QObject* parent) : QObject(parent), m_w(w) {}

 protected:
  // It is installed on both the list and its viewport: key presses reach the list, and mouse
  // presses reach the viewport. That makes X and Y viewport coordinates, which the mouse handler
  // maps with viewport()->mapToGlobal. Key presses are passed on after the handler runs, so the
  // list still moves its current entry.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      m_w.lstYahooSecuritiesList_KeyDown(key->key(), int(key->modifiers()));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Right presses and right double clicks return true here, so the list never sees them. Left
      // and middle clicks fall through to the list.
      if (mouse->button() == Qt::RightButton) {
        m_w.lstYahooSecuritiesList_MouseDown(int(mouse->button()), int(mouse->modifiers()), mouse->position().x(),
                                             mouse->position().y());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  frmMain& m_w;
};

// Shows a message box with the software title and returns the button code MsgBox gives back, which
// callers compare with platform::vbOK.
int Show(const QString& prompt, int style) { return MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

// A StockListItem text splits into symbol, local name and description only with two colons;
// the description may hold more.
bool IsEntryText(const QString& text) { return text.count(QLatin1Char(':')) >= 2; }

// The current entry of the list, or nullptr when there is none or it is the placeholder line.
QListWidgetItem* CurrentEntry(const QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  return item && !stocklistview::isPlaceholder(item) ? item : nullptr;
}

}  // namespace

// Needs the list, the menu actions, cmdBrowseYahooData and cmdSwitchMainFavorites to exist first,
// so it must run after buildWindow has built the tabs and the menu.
void frmMain::connectListCommands() {
  QListWidget* list = lstYahooSecuritiesList;
  auto* events = new StockListEvents(*this, list);
  list->installEventFilter(events);
  list->viewport()->installEventFilter(events);
  connect(list, &QListWidget::currentRowChanged, this, [this](int) { lstYahooSecuritiesList_Click(); });
  // itemChanged fires for any change to an entry's data, not only its tick. The handler's start-up
  // and loading guards keep loads from running it.
  connect(list, &QListWidget::itemChanged, this,
          [this](QListWidgetItem* item) { lstYahooSecuritiesList_ItemCheck(lstYahooSecuritiesList->row(item)); });

  connect(cmdBrowseYahooData, &KwButton::Click, this, &frmMain::cmdBrowseYahooData_Click);
  connect(cmdSwitchMainFavorites, &KwButton::Click, this, &frmMain::cmdSwitchMainFavorites_Click);

  // Each plain menu command is a pair of action and handler. A new command needs its pair added
  // here.
  const std::pair<QAction*, void (frmMain::*)()> commands[] = {
      {mnuGotoFavorites, &frmMain::mnuGotoFavorites_Click},
      {mnuGotoMain, &frmMain::mnuGotoMain_Click},
      {mnuDownloadMainList, &frmMain::mnuDownloadMainList_Click},
      {mnuAddtoFavorites, &frmMain::mnuAddtoFavorites_Click},
      {mnuAddAllSelectToFavorites, &frmMain::mnuAddAllSelectToFavorites_Click},
      {mnuAddNewStock, &frmMain::mnuAddNewStock_Click},
      {mnuUpdateStock, &frmMain::mnuUpdateStock_Click},
      {mnuDeleteItem, &frmMain::mnuDeleteItem_Click},
      {mnuDeleteAllSelectedItems, &frmMain::mnuDeleteAllSelectedItems_Click},
      {mnuSelectAll, &frmMain::mnuSelectAll_Click},
      {mnuUnselectedAll, &frmMain::mnuUnselectedAll_Click},
      {mnuSelectClearOther, &frmMain::mnuSelectClearOther_Click},
      {mnuViewChart, &frmMain::mnuViewChart_Click},
  };
  for (const auto& [action, handler] : commands) connect(action, &QAction::triggered, this, handler);
  // Each quote page is bound by name to the action built in buildContextMenu. A page whose item
  // names no action is skipped without notice. item is captured by value, so each lambda keeps its
  // own name.
  for (const QuotePage& page : QuotePages()) {
    const QString item = QString::fromLatin1(page.item);
    if (QAction* action = mnuMainRoot->findChild<QAction*>(item))
      connect(action, &QAction::triggered, this, [this, item] { QuotePage_Click(item); });
  }
}

// ------------------------------------------------------------------ list events

void frmMain::lstYahooSecuritiesList_Click() {
  // Only updates the tooltip. For example, row index 2 with description X gives " Selected Item
  // No.3 (X) ". An empty description clears the tooltip.
  if (mdlGlobal::gIsStarting || mIsLoadingList) return;
  QListWidget* list = lstYahooSecuritiesList;
  if (stocklistview::isPlaceholderList(list)) return;
  const QListWidgetItem* item = list->currentItem();
  if (!item || !IsEntryText(item->text())) return;
  const QString description = StockListItem::parse(item->text()).description;
  list->setToolTip(description.isEmpty() ? QString()
                                         : QStringLiteral(" Selected Item No.%1 (").arg(list->row(item) + 1) +
                                               description + QStringLiteral(") "));
}

// Item is not used: the checks read the current entry, not the changed one. The count is refreshed
// before ApplyTickRule runs, and mIsUpdateYahooList is set last.
void frmMain::lstYahooSecuritiesList_ItemCheck(int Item) {
  Q_UNUSED(Item);
  if (mdlGlobal::gIsStarting || mIsLoadingList) return;
  if (stocklistview::isPlaceholder(lstYahooSecuritiesList->currentItem())) return;
  RefreshListCount();
  ApplyTickRule();
  mIsUpdateYahooList = true;
}

void frmMain::lstYahooSecuritiesList_KeyDown(int KeyCode, int Shift) {
  Q_UNUSED(Shift);
  // Tab index 1 is "Yahoo D/L" in buildWindow's tab order.
  if (ssTabMainMenu->currentIndex() != 1) return;
  const bool isDelete = KeyCode == Qt::Key_Delete;
  // Entries removed during a download or a finder run would shift the list under the run.
  if (isDelete && IsBusy()) return;
  QListWidget* list = lstYahooSecuritiesList;
  // The filter runs before the list handles the key, so this is the entry that was current before
  // an arrow key moves it.
  const QListWidgetItem* item = list->currentItem();
  // Index entries, whose text starts with '^', are refused before the placeholder check, so
  // pressing Delete on one always shows the warning.
  if (isDelete && item && item->text().startsWith(QLatin1Char('^'))) {
    Show(QStringLiteral("The index could not be deleted!.  "), platform::vbExclamation);
    return;
  }
  if (stocklistview::isPlaceholderList(list) || !item) return;
  mstrCurrentStockName = StockListItem::parse(item->text()).symbol;
  if (isDelete) mnuDeleteItem_Click();
}

void frmMain::lstYahooSecuritiesList_MouseDown(int Button, int Shift, double X, double Y) {
  Q_UNUSED(Shift);
  // Only a download blocks the menu, unlike Delete, which any busy state blocks. With no real
  // current entry, mstrCurrentStockName keeps its earlier value.
  if (Button != Qt::RightButton || IsBusyWith(Work::Download)) return;
  QListWidget* list = lstYahooSecuritiesList;
  if (const QListWidgetItem* item = CurrentEntry(list))
    mstrCurrentStockName = StockListItem::parse(item->text()).symbol;
  PreparePopupMenu(QStringLiteral("DOWNLOAD"));
  mnuMainRoot->popup(list->viewport()->mapToGlobal(QPoint(int(X), int(Y))));
}

// ------------------------------------------------------------------ the stock editor

void frmMain::mnuAddNewStock_Click() {
  // The editor gets an empty entry in "Add" mode, and the count is refreshed after the call.
  ShowAddEditStock(QStringLiteral("Add"), StockListEntry{});
  RefreshListCount();
}

void frmMain::mnuUpdateStock_Click() {
  // Needs both a remembered symbol and a real current entry. An entry whose text has fewer than
  // two colons gets a warning instead of the editor.
  if (mstrCurrentStockName.isEmpty()) return;
  const QListWidgetItem* item = CurrentEntry(lstYahooSecuritiesList);
  if (!item) return;
  if (!IsEntryText(item->text())) {
    Show(QStringLiteral("Invalid stock line input!.  "), platform::vbExclamation);
    return;
  }
  ShowAddEditStock(QStringLiteral("Update"), StockListItem::parse(item->text()));
}

// ------------------------------------------------------------------ deleting entries

QSet<QString> frmMain::LocalNamesInUse() const {
  // Collects the local names from the entries still in the list and from the file of the list not
  // shown: mstrWorkingPath while favorites are shown, otherwise the favorites file in the data
  // folder. Callers run this after removing entries, so a removed name counts only if another
  // entry still uses it.
  QSet<QString> names = databasecleanup::NamesOf(stocklistview::entries(lstYahooSecuritiesList));
  names += databasecleanup::NamesOfFile(
      mIsFavoritesList ? mstrWorkingPath
                       : favorites::FavoritesPath(mdlGlobal::GetFolderPath(lblYahooDataFolder->text())));
  return names;
}

void frmMain::mnuDeleteItem_Click() {
  QListWidget* list = lstYahooSecuritiesList;
  QListWidgetItem* item = CurrentEntry(list);
  if (!item) return;
  // The message uses the remembered symbol from the last key press or right click, not a fresh
  // parse of the item.
  const QString S = mstrCurrentStockName;
  if (Show(QStringLiteral("Please confirm to delete '") + S + QStringLiteral("' from current list.    "),
           platform::vbOKCancel | platform::vbCritical | platform::vbDefaultButton2) != platform::vbOK)
    return;

  // The local name is read before takeItem, because the item is deleted right after.
  const QString localName = stocklistview::entryOf(item).localName;
  delete list->takeItem(list->row(item));
  RefreshListCount();
  list->setToolTip(QString());

  // A database that another entry still names stays, and nobody is asked to delete it.
  const QSet<QString> inUse = LocalNamesInUse();
  if (!inUse.contains(databasecleanup::NameKey(localName)) &&
      Show(QStringLiteral("Stock '") + S +
               QStringLiteral("' has been deleted from current list. Would you like to also delete its database file "
                              "that may no longer use?."),
           platform::vbOKCancel | platform::vbQuestion) == platform::vbOK) {
    const databasecleanup::Outcome outcome =
        databasecleanup::DeleteDatabase(mdlGlobal::GetFolderPath(lblYahooDataFolder->text()), localName, inUse);
    const QString file = QStringLiteral("Database file '") + outcome.fileName;
    if (outcome.fate == databasecleanup::Fate::Deleted)
      Show(file + QStringLiteral("' has been deleted.   "), platform::vbInformation);
    else if (outcome.fate == databasecleanup::Fate::NotFound)
      Show(file + QStringLiteral("' was not found!.     "), platform::vbExclamation);
    else
      Show(file + QStringLiteral("' could not be deleted!. ") + outcome.errorText, platform::vbExclamation);
  }
  // The list is saved whether or not the database question was accepted, because the entry is
  // already gone.
  SaveStockList(lblYahooDataFolder->text());
  list->setFocus();
}

void frmMain::mnuDeleteAllSelectedItems_Click() {
  QListWidget* list = lstYahooSecuritiesList;
  if (list->count() == 0 || stocklistview::isPlaceholderList(list)) return;
  // Row 0 is never counted or removed, here or in the loop below. The prompt still appears when n
  // is 0.
  int n = 0;
  for (int row = 1; row < list->count(); ++row)
    if (stocklistview::isTicked(list->item(row))) ++n;
  if (Show(QStringLiteral("There are stock %1 items will be deleted as well as its database files that may no "
                          "longer use, please confirm to continue.  ")
               .arg(n),
           platform::vbOKCancel | platform::vbCritical) != platform::vbOK)
    return;

  list->setVisible(false);
  QList<StockListEntry> removed;
  // Going from the end keeps the lower row numbers valid after each takeItem. prepend restores
  // list order, so ticked rows 2 and 5 are visited 5 then 2 but stored as [2, 5].
  for (int row = list->count() - 1; row >= 1; --row) {
    if (!stocklistview::isTicked(list->item(row))) continue;
    removed.prepend(stocklistview::entryOf(list->item(row)));
    delete list->takeItem(row);
  }
  // The entries left and the other list keep their databases; the rest go.
  const QSet<QString> inUse = LocalNamesInUse();
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  QStringList left;
  for (const StockListEntry& entry : removed) {
    const databasecleanup::Outcome outcome = databasecleanup::DeleteDatabase(folder, entry.localName, inUse);
    QString line;
    if (outcome.fate == databasecleanup::Fate::InUse)
      line = QLatin1Char('\'') + outcome.fileName + QStringLiteral("' is still used by another stock list entry");
    else if (outcome.fate == databasecleanup::Fate::Failed)
      line = QLatin1Char('\'') + outcome.fileName + QStringLiteral("' could not be deleted: ") + outcome.errorText;
    // Two removed entries with the same local name give the same line, which is listed once.
    // Deleted and NotFound add no line.
    if (!line.isEmpty() && !left.contains(line)) left << line;
  }

  // Shown again before the final message, so the box appears over the updated list.
  list->setVisible(true);
  list->setFocus();
  list->setToolTip(QString());
  RefreshListCount();
  SaveStockList(lblYahooDataFolder->text());
  if (left.isEmpty())
    Show(QStringLiteral("All seleted items have been deleted as well as its database files. "),
         platform::vbInformation);
  else
    Show(QStringLiteral("All seleted items have been deleted, but these database files are left:\n") +
             left.join(QLatin1Char('\n')),
         platform::vbExclamation);
}

// ------------------------------------------------------------------ ticks

void frmMain::SetTicksInBatch(TickBatch Batch) {
  // All ticks every row, None clears every row, and OnlyCurrent ticks the current row and clears
  // the rest. For example, with five rows and row 3 current, only row 3 ends up ticked.
  // OnlyCurrent does nothing when there is no real current entry.
  QListWidget* list = lstYahooSecuritiesList;
  if (list->count() == 0 || stocklistview::isPlaceholderList(list)) return;
  const int currentRow = list->currentRow();
  if (Batch == TickBatch::OnlyCurrent && !CurrentEntry(list)) return;
  list->setVisible(false);
  // Lets the hidden list repaint before the loop starts.
  platform::DoEvents();
  bool changed = false;
  {
    // The tick handler runs once below, not once per entry.
    const QSignalBlocker quiet(list);
    for (int row = 0; row < list->count(); ++row) {
      QListWidgetItem* item = list->item(row);
      const bool tick = Batch == TickBatch::All || (Batch == TickBatch::OnlyCurrent && row == currentRow);
      if (stocklistview::isTicked(item) == tick) continue;
      stocklistview::setTicked(item, tick);
      changed = true;
    }
  }
  // setCurrentRow runs after the blocker is gone, so the row-change tooltip handler still runs for
  // All and None.
  if (Batch != TickBatch::OnlyCurrent) list->setCurrentRow(0);
  list->setVisible(true);
  // Runs once only if some tick changed. It passes the old current row, which the handler does not
  // use.
  if (changed) lstYahooSecuritiesList_ItemCheck(currentRow);
  if (Batch != TickBatch::OnlyCurrent) {
    // All and None refresh the count and set the flag even when no tick changed. OnlyCurrent
    // relies on the call above for both.
    RefreshListCount();
    mIsUpdateYahooList = true;
  }
}

void frmMain::mnuSelectAll_Click() { SetTicksInBatch(TickBatch::All); }

void frmMain::mnuUnselectedAll_Click() { SetTicksInBatch(TickBatch::None); }

// Leaves only the current entry ticked.
void frmMain::mnuSelectClearOther_Click() { SetTicksInBatch(TickBatch::OnlyCurrent); }
