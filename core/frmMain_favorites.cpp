// Copying stock list entries into the favorites list FavoritesList.sav: the current entry, or
// every ticked entry below the index line. The first copy creates the file with the main list's
// index entry as its first line.
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "core/favoritesfile.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/msgbox.h"

using platform::MsgBox;

namespace {

const QString kIndexCaution = QStringLiteral(
    "Caution!, There is no Index item in the first line (start with '^'), it is required by program otherwise some "
    "calculation will not be accurate!.");

int Show(const QString& prompt, int style) { return MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

// Ticked entries from the second line on: the ones the "all" commands act on.
int TickedBelowIndex(const QListWidget* list) {
  int n = 0;
  for (int row = 1; row < list->count(); ++row)
    if (stocklistview::isTicked(list->item(row))) ++n;
  return n;
}

}  // namespace

void frmMain::mnuAddtoFavorites_Click() { AddToFavorites(false); }

void frmMain::mnuAddAllSelectToFavorites_Click() {
  const int n = TickedBelowIndex(lstYahooSecuritiesList);
  if (Show(QStringLiteral("There are stock %1 items will be added into favorites stock list, please confirm to "
                          "continue.    ")
               .arg(n),
           platform::vbOKCancel | platform::vbQuestion) != platform::vbOK)
    return;
  AddToFavorites(true);
}

bool frmMain::CheckNotInFavorites(const favorites::FavoritesSymbols& Favorites, const QString& Symbol) {
  // A file that could not be read refuses silently; the lines read before a bad line still
  // answer for the symbols they hold.
  if (!Favorites.readable) return false;
  if (Favorites.symbols.contains(Symbol)) {
    Show(QStringLiteral("The selected stock '") + Symbol + QStringLiteral("' is ready in favorites stock list!.  "),
         platform::vbExclamation);
    return false;
  }
  if (Favorites.malformed()) {
    Show(QStringLiteral("Error while reading stock favorites!, the selected item could not be added in favorites "
                        "stock list!.  "),
         platform::vbExclamation);
    return false;
  }
  return true;
}

void frmMain::AddToFavorites(bool IsAll) {
  QListWidget* list = lstYahooSecuritiesList;
  if (list->count() == 0 || stocklistview::isPlaceholderList(list)) return;
  const QString path = favorites::FavoritesPath(mdlGlobal::GetFolderPath(lblYahooDataFolder->text()));
  if (path.isEmpty()) return;
  SetBusyPointer(true);
  auto fail = [&](const QString& error) {
    SetBusyPointer(false);
    Show(error, platform::vbExclamation);
  };

  // From the finder list the Current stock names the entry.
  if (ssTabMainMenu->currentIndex() == 2) {
    int found = -1;
    for (int row = 0; row < list->count() && found < 0; ++row)
      if (stocklistview::entryOf(list->item(row)).symbol == mstrCurrentStockName) found = row;
    if (found < 0) {
      SetBusyPointer(false);
      Show(QStringLiteral("There is no stock '") + mstrCurrentStockName +
               QStringLiteral("' in main or favorites list!. "),
           platform::vbExclamation);
      return;
    }
    list->setCurrentRow(found);
  }
  const QListWidgetItem* current = list->currentItem();
  if (!IsAll && (!current || stocklistview::isPlaceholder(current))) {
    SetBusyPointer(false);
    return;
  }

  QString error;
  if (QFileInfo::exists(path)) {
    // Read once; every symbol appended is added, so that one symbol ticked twice goes in once.
    favorites::FavoritesSymbols known = favorites::ReadFavoritesSymbols(path);
    auto append = [&](const StockListEntry& entry) {
      if (!CheckNotInFavorites(known, entry.symbol)) return 0;
      if (!favorites::AppendFavorite(path, entry, &error)) return -1;
      known.symbols.insert(entry.symbol);
      return 1;
    };
    if (IsAll) {
      int count = 0;
      for (int row = 1; row < list->count(); ++row) {
        if (!stocklistview::isTicked(list->item(row))) continue;
        const int added = append(stocklistview::entryOf(list->item(row)));
        if (added < 0) return fail(error);
        count += added;
      }
      SetBusyPointer(false);
      if (count > 0)
        Show(QStringLiteral("'There are stock %1 items have been added to favorites list.   ").arg(count),
             platform::vbInformation);
      else
        Show(QStringLiteral("'There is no stock add to favorites list.   "), platform::vbExclamation);
    } else {
      const StockListEntry entry = stocklistview::entryOf(current);
      const int added = append(entry);
      if (added < 0) return fail(error);
      SetBusyPointer(false);
      if (added > 0)
        Show(QLatin1Char('\'') + entry.symbol + QStringLiteral("' has been added to favorites list.   "),
             platform::vbInformation);
    }
    return;
  }

  // No favorites file yet: it starts with the index entry, so a list without one makes none.
  const QListWidgetItem* first = list->item(0);
  if (!first->text().startsWith(QLatin1Char('^'))) {
    SetBusyPointer(false);
    Show(kIndexCaution, platform::vbCritical);
    return;
  }
  const StockListEntry index = stocklistview::entryOf(first);
  QList<StockListEntry> lines{index};
  int count = 0;
  if (IsAll) {
    for (int row = 1; row < list->count(); ++row) {
      if (!stocklistview::isTicked(list->item(row))) continue;
      lines << stocklistview::entryOf(list->item(row));
      ++count;
    }
  } else if (current != first) {
    lines << stocklistview::entryOf(current);  // the index entry itself is written once
  }
  if (!favorites::CreateFavorites(path, lines, &error)) return fail(error);
  SetBusyPointer(false);
  if (IsAll)
    Show(QLatin1Char('\'') + index.symbol +
             QStringLiteral("' (only first time created Favorites stock list) and %1 selected items have been added "
                            "to Favorites stock list.   ")
                 .arg(count),
         platform::vbInformation);
  else
    Show(QLatin1Char('\'') + index.symbol + QStringLiteral("' (only first time created Favorites stock list) and '") +
             stocklistview::entryOf(current).symbol + QStringLiteral("' have been added to Favorites stock list.   "),
         platform::vbInformation);
}
