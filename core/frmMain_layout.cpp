// The main window's frame: the tabs, each built by its area, the index status line and the two
// buttons below them, the stock list pane of the "Yahoo D/L" tab, the About tab and the context
// menu.
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "analysis/ui/findertab.h"
#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/frmTitle.h"
#include "core/stocklistpane.h"
#include "core/stocklistview.h"
#include "core/uikit.h"
#include "marketdata/ui/downloadtab.h"
#include "portfolio/ui/calculatortab.h"
#include "portfolio/ui/portfoliotab.h"

using uikit::named;

void frmMain::buildWindow() {
  setObjectName(QStringLiteral("frmMain"));
  // The designed size is capped 40 px short of the screen's free width and 60 px short of its
  // height, then raised back to the minimum. For example, 1366x600 free gives 880x540; 700x500
  // free gives 660x440, which is raised to 760x540, so on a very small screen the minimum wins
  // over the fit. Without a primary screen the designed 880x620 stays.
  setMinimumSize(760, 540);
  // The designed size, made smaller on a small screen so that the whole window fits.
  QSize size(880, 620);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect avail = screen->availableGeometry();
    size = size.boundedTo(QSize(avail.width() - 40, avail.height() - 60)).expandedTo(minimumSize());
  }
  resize(size);

  // Tab order matters: "Yahoo D/L" must stay at index 1, because the stock list's key handler
  // ignores keys unless the current tab index is 1.
  ssTabMainMenu = named(new QTabWidget(this), QStringLiteral("ssTabMainMenu"));
  ssTabMainMenu->setDocumentMode(false);
  // The tabs must be built before the index row below, because BuildDownloadTab is what sets
  // cmdRefreshIndex.
  ssTabMainMenu->addTab(BuildCalculatorTab(*this), QStringLiteral("Spread Cal."));
  ssTabMainMenu->addTab(BuildDownloadTab(*this), QStringLiteral("Yahoo D/L"));
  ssTabMainMenu->addTab(BuildFinderTab(*this), QStringLiteral("Pattern Finder"));
  ssTabMainMenu->addTab(BuildPortfolioTab(*this), QStringLiteral("Portfolio"));
  ssTabMainMenu->addTab(buildAboutTab(), QStringLiteral("About"));

  // The initial text stays until other code sets a value. The bold, grey, selectable style is set
  // once here.
  lblDeltaIndex = named(new QLabel(QStringLiteral("Index value is not available!."), this),
                        QStringLiteral("lblDeltaIndex"));
  QFont bold = lblDeltaIndex->font();
  bold.setBold(true);
  lblDeltaIndex->setFont(bold);
  lblDeltaIndex->setStyleSheet(QStringLiteral("color: #c0c0c0;"));
  lblDeltaIndex->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The switch button is created without the width argument that Exit and View Chart get.
  cmdSwitchMainFavorites = uikit::button(this, "cmdSwitchMainFavorites", QStringLiteral("Go to Favorites"));
  cmdExit = uikit::button(this, "cmdExit", QStringLiteral("Exit"), 96);
  cmdViewCandleChart = uikit::button(this, "cmdViewCandleChart", QStringLiteral("View Chart"), 96);
  // The About tab hides the list switch; its place stays, so the bar below the tabs does not
  // move when the tab changes.
  QSizePolicy keepPlace = cmdSwitchMainFavorites->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  cmdSwitchMainFavorites->setSizePolicy(keepPlace);

  // The index status line has the window's whole width beside "Refresh Index", so that the
  // longest line, date and time included, is read whole at the window's first size. It asks
  // for no width of its own: a window made narrower cuts the line at its end, and the button
  // keeps its place beside it.
  lblDeltaIndex->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The frame draws a styled panel around the status line and its button, which sets them apart
  // from the tabs above.
  auto* indexFrame = new QFrame(this);
  indexFrame->setFrameShape(QFrame::StyledPanel);
  auto* indexRow = new QHBoxLayout(indexFrame);
  indexRow->setContentsMargins(8, 4, 8, 4);
  indexRow->addWidget(lblDeltaIndex, 1);
  // When cmdRefreshIndex is null, the row holds the label alone and the label takes the whole
  // width.
  if (cmdRefreshIndex) indexRow->addWidget(cmdRefreshIndex);  // built with the download tab

  auto* bottom = new QHBoxLayout;
  // The leading stretch pushes the three buttons to the right edge, in the order shown.
  bottom->addStretch(1);
  bottom->addWidget(cmdViewCandleChart);
  bottom->addWidget(cmdSwitchMainFavorites);
  bottom->addWidget(cmdExit);

  // Only the tab widget has stretch 1, so a taller window gives all extra height to the tabs. The
  // index frame and the button bar keep their natural height.
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(8, 8, 8, 8);
  root->addWidget(ssTabMainMenu, 1);
  root->addWidget(indexFrame);
  root->addLayout(bottom);

  // Built last; connectListCommands later looks up these menu actions and the buttons above, so
  // both must exist before it runs.
  buildContextMenu();
}

// Fills the window's list fields (folder label, list, count label) as children of page. It returns
// the layouts without a parent, so the caller must add pane.column to a layout on page. countRow
// is returned separately so the caller can add widgets after the count label.
StockListPane BuildStockListPane(frmMain& w, QWidget* page) {
  w.lblYahooDataFolder = named(new QLabel(page), QStringLiteral("lblYahooDataFolder"));
  w.lblYahooDataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
  w.lblYahooDataFolder->setStyleSheet(QStringLiteral("color: #1f3b5c;"));
  // With an Ignored policy a long folder path never widens the tab. The explicit minimum still
  // stops the label from shrinking below 200 px.
  w.lblYahooDataFolder->setMinimumWidth(200);
  w.lblYahooDataFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  w.lstYahooSecuritiesList = named(new QListWidget(page), QStringLiteral("lstYahooSecuritiesList"));
  stocklistview::prepare(w.lstYahooSecuritiesList);
  // A load hides the list while it fills it; the list keeps its place meanwhile, so the tab is
  // not laid out and drawn anew around it.
  QSizePolicy keepPlace = w.lstYahooSecuritiesList->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  w.lstYahooSecuritiesList->setSizePolicy(keepPlace);
  // The list starts with the placeholder line. The list handlers check for it with isPlaceholder
  // and isPlaceholderList before acting on an entry.
  stocklistview::addPlaceholder(w.lstYahooSecuritiesList);

  w.lblYahooListCount = named(new QLabel(page), QStringLiteral("lblYahooListCount"));
  // Plain text shows a stock name that contains '<' as written, and skips the rich-text check on
  // each refresh.
  w.lblYahooListCount->setTextFormat(Qt::PlainText);  // refreshed after every line of a load

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(uikit::caption(QStringLiteral("Stock list:"), page));
  pathRow->addWidget(w.lblYahooDataFolder, 1);

  StockListPane pane;
  pane.countRow = new QHBoxLayout;
  // The count label has stretch 1, so widgets the caller adds to countRow sit at its right end.
  pane.countRow->addWidget(w.lblYahooListCount, 1);
  pane.column = new QVBoxLayout;
  pane.column->addLayout(pathRow);
  // The list has the only stretch in the column, so the path row and the count row keep their
  // height.
  pane.column->addWidget(w.lstYahooSecuritiesList, 1);
  pane.column->addLayout(pane.countRow);
  return pane;
}

// Builds a page with the logo and two centred lines. The two labels are created here without text,
// and lblSoftwareInfo holds them for the window to fill.
QWidget* frmMain::buildAboutTab() {
  auto* page = named(new QWidget, QStringLiteral("tabAbout"));
  for (int i = 0; i < 2; ++i) {
    lblSoftwareInfo[i] = named(new QLabel(page), QStringLiteral("lblSoftwareInfo_%1").arg(i));
    lblSoftwareInfo[i]->setAlignment(Qt::AlignHCenter);
  }
  QFont big = lblSoftwareInfo[0]->font();
  // The title is scaled from the label's own font, so a 9 pt default becomes 16.2 pt bold; the
  // subtitle below becomes 10.8 pt.
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  lblSoftwareInfo[0]->setFont(big);
  lblSoftwareInfo[0]->setStyleSheet(QStringLiteral("color: #1f3b5c;"));
  QFont sub = lblSoftwareInfo[1]->font();
  sub.setPointSizeF(sub.pointSizeF() * 1.2);
  lblSoftwareInfo[1]->setFont(sub);

  auto* logo = new QLabel(page);
  logo->setPixmap(frmTitle::Logo());
  logo->setAlignment(Qt::AlignHCenter);

  auto* col = new QVBoxLayout(page);
  // Stretch 2 above and 3 below places the block a little above centre. For example, 200 px of
  // spare height gives 80 px above and 120 px below.
  col->addStretch(2);
  col->addWidget(logo);
  col->addSpacing(16);
  col->addWidget(lblSoftwareInfo[0]);
  col->addSpacing(10);
  col->addWidget(lblSoftwareInfo[1]);
  col->addStretch(3);
  return page;
}

// The text "-" makes a separator instead of an action. Any other text, even an empty one, makes a
// plain action. The field passed by reference is set to the new action, and its object name is
// what findChild matches when the quote-page commands are connected.
QAction* frmMain::addMenuItem(QMenu* menu, QAction*& member, const char* name, const QString& text) {
  member = text == QStringLiteral("-") ? menu->addSeparator() : menu->addAction(text);
  member->setObjectName(QString::fromLatin1(name));
  return member;
}

// The field receives the submenu's menuAction, not the QMenu, so it can be named, hidden or
// disabled like any item. The QMenu is returned so items can be added to it, and the parent menu
// owns it.
QMenu* frmMain::addSubmenu(QMenu* menu, QAction*& member, const char* name, const QString& text) {
  QMenu* sub = menu->addMenu(text);
  member = sub->menuAction();
  member->setObjectName(QString::fromLatin1(name));
  return sub;
}

// Builds the right-click menu of the stock list, parented to the window. Each action's object name
// must stay as written: the quote-page commands are found by name, and an action whose name
// matches no QuotePage item gets no handler from them.
void frmMain::buildContextMenu() {
  mnuMainRoot = named(new QMenu(this), QStringLiteral("mnuMainRoot"));
  QMenu* root = mnuMainRoot;

  QMenu* quotes = addSubmenu(root, mnuQuotes, "mnuQuotes", QStringLiteral("Quotes"));
  addMenuItem(quotes, mnuQuotesSummary, "mnuQuotesSummary", QStringLiteral("Summary"));
  addMenuItem(quotes, mnuQuotesComponents, "mnuQuotesComponents", QStringLiteral("Components"));
  addMenuItem(quotes, mnuQuotesECN, "mnuQuotesECN", QStringLiteral("Real-Time ECN"));
  addMenuItem(quotes, mnuQuotesOptions, "mnuQuotesOptions", QStringLiteral("Options"));
  addMenuItem(quotes, mnuQuotesHistPrices, "mnuQuotesHistPrices", QStringLiteral("Historical Prices"));

  QMenu* charts = addSubmenu(root, mnuCharts, "mnuCharts", QStringLiteral("Charts"));
  addMenuItem(charts, mnuChartsBasic, "mnuChartsBasic", QStringLiteral("Basic Chart"));
  addMenuItem(charts, mnuChartsTech, "mnuChartsTech", QStringLiteral("Technical Analysis"));

  // "&&" shows a literal ampersand, because a single '&' in menu text marks a shortcut letter.
  QMenu* news = addSubmenu(root, mnuNewsInfo, "mnuNewsInfo", QStringLiteral("News && Info"));
  addMenuItem(news, mnuNewsInfoHeadlines, "mnuNewsInfoHeadlines", QStringLiteral("Headlines"));
  addMenuItem(news, mnuNewsInfoCompEvents, "mnuNewsInfoCompEvents", QStringLiteral("Company Events"));
  addMenuItem(news, mnuNewsInfoMsgBoard, "mnuNewsInfoMsgBoard", QStringLiteral("Message Board"));

  QMenu* company = addSubmenu(root, mnuCompany, "mnuCompany", QStringLiteral("Company"));
  addMenuItem(company, mnuCompanyProfile, "mnuCompanyProfile", QStringLiteral("Profile"));
  addMenuItem(company, mnuCompanyKeyStat, "mnuCompanyKeyStat", QStringLiteral("Key Statistics"));
  addMenuItem(company, mnuCompanySEC, "mnuCompanySEC", QStringLiteral("SEC Filings"));
  addMenuItem(company, mnuCompanyCompetitors, "mnuCompanyCompetitors", QStringLiteral("Competitors"));
  addMenuItem(company, mnuCompanyIndustry, "mnuCompanyIndustry", QStringLiteral("Industry"));

  QMenu* analyst = addSubmenu(root, mnuAnalyst, "mnuAnalyst", QStringLiteral("Analyst Coverage"));
  addMenuItem(analyst, mnuAnalystOpinion, "mnuAnalystOpinion", QStringLiteral("Analyst Opinion"));
  addMenuItem(analyst, mnuAnalystEst, "mnuAnalystEst", QStringLiteral("Analyst Estimates"));
  addMenuItem(analyst, mnuAnalystReserch, "mnuAnalystReserch", QStringLiteral("Reserch Reports"));
  addMenuItem(analyst, mnuAnalystStar, "mnuAnalystStar", QStringLiteral("Star Analyst"));

  QMenu* owners = addSubmenu(root, mnuOwnership, "mnuOwnership", QStringLiteral("Ownership"));
  addMenuItem(owners, mnuOwnersMajorHolders, "mnuOwnersMajorHolders", QStringLiteral("Major Holders"));
  addMenuItem(owners, mnuOwnershipInsider, "mnuOwnershipInsider", QStringLiteral("Insider Transactions"));
  addMenuItem(owners, mnuOwnershipRoster, "mnuOwnershipRoster", QStringLiteral("Insider Roster"));

  QMenu* fin = addSubmenu(root, mnuFinancials, "mnuFinancials", QStringLiteral("Financials"));
  addMenuItem(fin, mnuFinIncome, "mnuFinIncome", QStringLiteral("Income Statement"));
  addMenuItem(fin, mnuFinBalanceSheet, "mnuFinBalanceSheet", QStringLiteral("Balance Sheet"));
  addMenuItem(fin, mnuFinCashFlow, "mnuFinCashFlow", QStringLiteral("Cash Flow"));

  // Separator fields are still set and named, like every other item.
  addMenuItem(root, mnuSeparator1, "mnuSeparator1", QStringLiteral("-"));
  addMenuItem(root, mnuViewChart, "mnuViewChart", QStringLiteral("View Candle Chart for"));
  addMenuItem(root, mnuViewDownloadLog, "mnuViewDownloadLog", QStringLiteral("View Download Log"));
  addMenuItem(root, mnuSeparator2, "mnuSeparator2", QStringLiteral("-"));
  addMenuItem(root, mnuDownloadMainList, "mnuDownloadMainList",
              QStringLiteral("Download Fresh Main List from Yahoo . . ."));
  addMenuItem(root, mnuAddNewStock, "mnuAddNewStock", QStringLiteral("Add New Stock . . ."));
  addMenuItem(root, mnuUpdateStock, "mnuUpdateStock", QStringLiteral("Update Stock"));
  addMenuItem(root, mnuDeleteItem, "mnuDeleteItem", QStringLiteral("Delete"));
  addMenuItem(root, mnuDeleteAllSelectedItems, "mnuDeleteAllSelectedItems", QStringLiteral("Delete All Item"));
  addMenuItem(root, mnuSeparator3, "mnuSeparator3", QStringLiteral("-"));
  addMenuItem(root, mnuSelectAll, "mnuSelectAll", QStringLiteral("Select All"));
  addMenuItem(root, mnuUnselectedAll, "mnuUnselectedAll", QStringLiteral("Unselected All"));
  addMenuItem(root, mnuSelectClearOther, "mnuSelectClearOther", QStringLiteral("Select"));
  addMenuItem(root, mnuSeparator4, "mnuSeparator4", QStringLiteral("-"));
  addMenuItem(root, mnuAddtoPortfolio, "mnuAddtoPortfolio", QStringLiteral("Add to Portfolio"));
  addMenuItem(root, mnuDeleteFromPortfolio, "mnuDeleteFromPortfolio", QStringLiteral("Delete from Portfolio"));
  addMenuItem(root, mnuAddtoFavorites, "mnuAddtoFavorites", QStringLiteral("Add to Favorities List"));
  addMenuItem(root, mnuAddAllSelectToFavorites, "mnuAddAllSelectToFavorites",
              QStringLiteral("Add All Selected Items to Favorities List"));
  addMenuItem(root, mnuGotoFavorites, "mnuGotoFavorites", QStringLiteral("Go to Favorites Stock List"));
  addMenuItem(root, mnuGotoMain, "mnuGotoMain", QStringLiteral("Back to Main Stock List"));
  // An empty text gives a plain action with no text, not a separator, because only "-" makes one.
  addMenuItem(root, mnuDummy, "mnuDummy", QString());
}
