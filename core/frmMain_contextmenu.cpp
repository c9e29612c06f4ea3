// The shared context menu: which items each list offers for the Current stock, the quote
// site's pages it opens in the browser, and "View Candlestick Chart for".
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QUrl>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/quotepages.h"
#include "core/stocklistview.h"
#include "marketdata/hosts.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"

namespace {

// The items PreparePopupMenu works on: named "mnu..." and marked with the Tag "1" at start-up.
bool IsTagged(const QAction* item) {
  // Both tests must pass: an action named "mnu..." whose Tag property is unset converts to an
  // empty string and is left out.
  return item->objectName().startsWith(QStringLiteral("mnu")) &&
         item->property("Tag").toString() == QStringLiteral("1");
}

// Show and Enable turn the item on by default; passing false hides or disables it without touching
// its other state.
void Show(QAction* item, bool shown = true) { item->setVisible(shown); }
void Enable(QAction* item, bool enabled = true) { item->setEnabled(enabled); }
void ShowEnabled(QAction* item) {
  item->setVisible(true);
  item->setEnabled(true);
}

}  // namespace

// Rebuilds the popup for Mode. It first hides and disables every tagged item, then turns on what
// the mode needs. Modes other than DOWNLOAD, FINDER and PORTFOLIO get only the caption changes,
// the visible but disabled portfolio item and the busy check at the end.
void frmMain::PreparePopupMenu(const QString& Mode) {
  const QString& S = mstrCurrentStockName;
  const QString s = MenuCaptionText(S);  // S as it stands inside a caption
  // Collected once per call by walking every QAction under mnuMainRoot; the loops below reuse this
  // list instead of searching again.
  const QList<QAction*> tagged = [this] {
    QList<QAction*> items;
    for (QAction* item : mnuMainRoot->findChildren<QAction*>())
      if (IsTagged(item)) items << item;
    return items;
  }();

  for (QAction* item : tagged) {
    // mnuDummy keeps whatever state it had, and the DOWNLOAD, FINDER and PORTFOLIO branches hide
    // it themselves.
    if (item == mnuDummy) continue;
    item->setVisible(false);
    item->setEnabled(false);
  }
  mnuViewChart->setText(QStringLiteral("View Candlestick Chart for '") + s + QLatin1Char('\''));
  mnuAddtoPortfolio->setText(QStringLiteral("Add Stock '") + s + QStringLiteral("' to Portfolio . . ."));
  Show(mnuAddtoPortfolio);

  QListWidget* list = lstYahooSecuritiesList;
  const bool isIndex = S.startsWith(QLatin1Char('^'));
  const bool favorites = mIsFavoritesList;
  // "T": the index line is not ticked and more than one line is.
  const bool severalTicked =
      list->count() > 0 && !stocklistview::isTicked(list->item(0)) && stocklistview::tickedCount(list) > 1;
  // The company pages mean nothing for an index.
  const QList<QAction*> companyItems = {mnuQuotesECN, mnuNewsInfoCompEvents, mnuNewsInfoMsgBoard, mnuCompany,
                                        mnuAnalyst,   mnuOwnership,          mnuFinancials};

  // A placeholder list offers only the download command. Everything else stays hidden from the
  // reset, and the portfolio item shown just above is hidden again.
  if (Mode == QStringLiteral("DOWNLOAD") && stocklistview::isPlaceholderList(list)) {
    ShowEnabled(mnuDownloadMainList);
    Show(mnuDummy, false);
    Show(mnuAddtoPortfolio, false);
  } else if (Mode == QStringLiteral("DOWNLOAD")) {
    // Starts from every tagged item shown and enabled, then narrows down, so the Show and Enable
    // calls after this must stay below it.
    for (QAction* item : tagged) ShowEnabled(item);
    Show(mnuDummy, false);
    Show(mnuDeleteFromPortfolio, false);
    mnuSelectClearOther->setText(QStringLiteral("Select only '") + s + QStringLiteral("' and Unselected others"));
    mnuUpdateStock->setText(QStringLiteral("Update Stock '") + s + QStringLiteral("' . . ."));
    if (favorites) {
      Show(mnuGotoFavorites, false);
      Show(mnuAddtoFavorites, false);
      Show(mnuAddAllSelectToFavorites, false);
      Show(mnuGotoMain);
      Enable(mnuDownloadMainList, false);
      mnuDeleteItem->setText(QStringLiteral("Delete '") + s + QStringLiteral("' from Favorites List"));
      mnuDeleteAllSelectedItems->setText(QStringLiteral("Delete All Selected Items from Favorites List"));
      mnuAddNewStock->setText(QStringLiteral("Create New Stock to Favorites List . . ."));
      // In the favorites list, deleting all selected items needs the index line unticked and at
      // least two lines ticked.
      Enable(mnuDeleteAllSelectedItems, severalTicked);
    } else {
      Show(mnuGotoFavorites);
      Show(mnuGotoMain, false);
      mnuAddNewStock->setText(QStringLiteral("Create New Stock to Main List . . ."));
      mnuAddtoFavorites->setText(QStringLiteral("Add '") + s + QStringLiteral("' to Favorites List"));
      mnuDeleteItem->setText(QStringLiteral("Delete '") + s + QStringLiteral("' from Main List"));
      mnuDeleteAllSelectedItems->setText(QStringLiteral("Delete All Selected Items from Main List"));
      Enable(mnuAddAllSelectToFavorites, severalTicked);
      Enable(mnuDeleteAllSelectedItems, severalTicked);
    }
    // Disabled for every stock here and enabled again only for an index in the block just below.
    Enable(mnuQuotesComponents, false);
    if (isIndex) {
      for (QAction* item : companyItems) Enable(item, false);
      Enable(mnuDeleteItem, false);
      Enable(mnuAddtoFavorites, false);
      Enable(mnuQuotesComponents);
      Enable(mnuAddAllSelectToFavorites, severalTicked);
    }
    // The commands on one entry need one: a Current stock left from another list names none.
    if (!list->currentItem())
      for (QAction* item : {mnuDeleteItem, mnuUpdateStock, mnuSelectClearOther, mnuAddtoFavorites, mnuAddtoPortfolio})
        Enable(item, false);
  } else if (Mode == QStringLiteral("FINDER") || Mode == QStringLiteral("PORTFOLIO")) {
    // Shows each tagged item whose name starts with one of these prefixes, so "mnuOwner" and
    // "mnuFin" also match longer names. Tagged items that match none stay hidden from the reset,
    // except those shown by name below.
    for (const char* prefix :
         {"mnuQuotes", "mnuCharts", "mnuNewsInfo", "mnuCompany", "mnuAnalyst", "mnuOwner", "mnuFin"})
      for (QAction* item : tagged)
        if (item->objectName().startsWith(QLatin1String(prefix))) ShowEnabled(item);
    Show(mnuSeparator1);
    ShowEnabled(mnuViewChart);
    Show(mnuDummy, false);
    Enable(mnuQuotesComponents, false);
    if (isIndex) {
      for (QAction* item : companyItems) Enable(item, false);
      Enable(mnuAddtoFavorites, false);
      Enable(mnuAddAllSelectToFavorites, false);
      for (QAction* item : {mnuDeleteItem, mnuQuotesComponents, mnuAddtoPortfolio, mnuDeleteFromPortfolio})
        Enable(item);
    } else {
      // For a stock that is not an index, the delete-from-portfolio item is enabled, but it is
      // shown only in PORTFOLIO mode.
      Enable(mnuAddtoPortfolio);
      Enable(mnuDeleteFromPortfolio);
    }
    Show(mnuSeparator4);
    if (favorites) {
      ShowEnabled(mnuGotoMain);
      Show(mnuGotoFavorites, false);
    } else {
      Show(mnuGotoMain, false);
      ShowEnabled(mnuGotoFavorites);
    }
    // PORTFOLIO relabels the add item as an update and shows both portfolio items; FINDER offers
    // adding to favorites only from the main list.
    if (Mode == QStringLiteral("PORTFOLIO")) {
      mnuAddtoPortfolio->setText(QStringLiteral("Update Portfolio for Stock '") + s + QStringLiteral("' . . ."));
      Show(mnuAddtoPortfolio);
      mnuDeleteFromPortfolio->setText(QStringLiteral("Delete Stock '") + s + QStringLiteral("' from Portfolio"));
      Show(mnuDeleteFromPortfolio);
    } else if (!favorites) {
      mnuAddtoFavorites->setText(QStringLiteral("Add '") + s + QStringLiteral("' to Favorites List"));
      ShowEnabled(mnuAddtoFavorites);
    }
    // A running download still locks adding to the portfolio and both list switches in these
    // modes; the check after this block then covers any other busy work.
    if (IsBusyWith(Work::Download)) {
      Enable(mnuAddtoPortfolio, false);
      Show(mnuGotoMain, false);
      Show(mnuGotoFavorites, false);
    }
  }

  // No list switch while other work goes on (a paused finder run, a refresh): the switch would
  // take the list and its folder from under it.
  if (IsBusy()) {
    Show(mnuGotoMain, false);
    Show(mnuGotoFavorites, false);
    Enable(mnuDownloadMainList, false);
  }
}

// Hands the URL to the platform opener; on failure the user sees the URL in a warning box, and
// nothing else changes.
void frmMain::ShellOpen(const QUrl& Target) {
  if (!platform::OpenUrl(Target))
    platform::MsgBox(QStringLiteral("The web page could not be opened: ") + Target.toString(), platform::vbExclamation,
                     mdlGlobal::gstrSoftwareTitle);
}

// Items with no matching quote page do nothing. Otherwise the URL is built from the current quote
// host, the page and mstrCurrentStockName, the same stock the menu captions named.
void frmMain::QuotePage_Click(const QString& Item) {
  if (const QuotePage* page = QuotePageOf(Item))
    ShellOpen(QuotePageUrl(marketdata::QuoteHost(), *page, mstrCurrentStockName));
}

void frmMain::mnuViewChart_Click() { ShowCandleChart(); }
