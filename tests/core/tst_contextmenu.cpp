// The shared context menu: which items each list's menu shows and enables, with which
// captions, and the quote site's pages it opens for the Current stock.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QtTest>

#include "analysis/ui/frmChartAnalysis.h"
#include "button/kwbutton.h"
#include "core/listfixture.h"
#include "marketdata/hosts.h"

using testsupport::ListBytes;
using testsupport::ListFixture;

namespace {

// Every item the menu prepares, in menu order.
QList<QAction*> MenuItems(const frmMain& w) {
  // findChildren searches recursively, so the items of every submenu are collected along with the
  // top-level ones. Only names starting with "mnu" count, so any action without such a name plays
  // no part in the comparison.
  QList<QAction*> items;
  for (QAction* a : w.mnuMainRoot->findChildren<QAction*>())
    if (a->objectName().startsWith(QStringLiteral("mnu"))) items << a;
  return items;
}

// "V" shown and enabled, "v" shown but disabled, "-" hidden; a separator shown is "V".
QString StateOf(const QAction* a) {
  // Visibility is checked first, so an item that is hidden and also disabled reads "-". A
  // separator reads "V" even when disabled, because its enabled state does not show in a menu.
  if (!a->isVisible()) return QStringLiteral("-");
  return a->isEnabled() || a->isSeparator() ? QStringLiteral("V") : QStringLiteral("v");
}

// The quote-site submenu headings together with their pages. In a state string, "pages=V" expands
// to every one of these being shown and enabled.
const QStringList kPages = QStringLiteral(
                               "mnuQuotes mnuQuotesSummary mnuQuotesComponents mnuQuotesECN mnuQuotesOptions "
                               "mnuQuotesHistPrices mnuCharts mnuChartsBasic mnuChartsTech mnuNewsInfo "
                               "mnuNewsInfoHeadlines mnuNewsInfoCompEvents mnuNewsInfoMsgBoard mnuCompany "
                               "mnuCompanyProfile mnuCompanyKeyStat mnuCompanySEC mnuCompanyCompetitors "
                               "mnuCompanyIndustry mnuAnalyst mnuAnalystOpinion mnuAnalystEst mnuAnalystReserch "
                               "mnuAnalystStar mnuOwnership mnuOwnersMajorHolders mnuOwnershipInsider "
                               "mnuOwnershipRoster mnuFinancials mnuFinIncome mnuFinBalanceSheet mnuFinCashFlow")
                               .split(QLatin1Char(' '));
// Off for an index: the company pages and their submenus.
const QStringList kCompany = QStringLiteral(
                                 "mnuQuotesECN mnuNewsInfoCompEvents mnuNewsInfoMsgBoard mnuCompany mnuAnalyst "
                                 "mnuOwnership mnuFinancials")
                                 .split(QLatin1Char(' '));

// "pages=V company=v mnuX=V ...": later words win; every item not named is hidden.
QMap<QString, QString> Expand(const QString& states) {
  // The map is filled word by word, so a later word overwrites an earlier one. For example,
  // "pages=V company=v" first sets all of kPages to "V", then sets the seven kCompany names to
  // "v".
  QMap<QString, QString> out;
  for (const QString& word : states.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString name = word.section(QLatin1Char('='), 0, 0);
    // section(…, 1) with no end index keeps everything after the first "=". A word with no "="
    // yields an empty state, which no StateOf result can match.
    const QString state = word.section(QLatin1Char('='), 1);
    // "pages" and "company" are group names that expand to their lists. Any other word names a
    // single item.
    const QStringList names = name == QStringLiteral("pages")     ? kPages
                              : name == QStringLiteral("company") ? kCompany
                                                                  : QStringList{name};
    for (const QString& n : names) out[n] = state;
  }
  return out;
}

// The menu of a normal entry of the main list in the stock list.
const QString kDownload =
    "pages=V mnuQuotesComponents=v mnuSeparator1=V mnuViewChart=V mnuViewDownloadLog=V mnuSeparator2=V "
    "mnuDownloadMainList=V mnuAddNewStock=V mnuUpdateStock=V mnuDeleteItem=V mnuDeleteAllSelectedItems=v "
    "mnuSeparator3=V mnuSelectAll=V mnuUnselectedAll=V mnuSelectClearOther=V mnuSeparator4=V mnuAddtoPortfolio=V "
    "mnuAddtoFavorites=V mnuAddAllSelectToFavorites=v mnuGotoFavorites=V ";
// The menu of the finder list and of the portfolio list, without the items that differ.
const QString kPagesAndChart = "pages=V mnuQuotesComponents=v mnuSeparator1=V mnuViewChart=V mnuSeparator4=V ";

}  // namespace

// QTEST_MAIN runs each private slot below as one test. A slot with a matching _data slot runs once
// per data row.
class TstContextMenu : public QObject {
  Q_OBJECT

 private slots:
  void itemsPerModeAndState_data();
  void itemsPerModeAndState();
  void quotePages_data();
  void quotePages();
  void pageThatCannotOpen();
  void viewChart();
  void shownCaptions();
};

// Each row sets up one situation. The fields are: the mode passed to PreparePopupMenu, the list
// shown, the ticked rows, the current row, the Current stock, and a run in progress. Each row also
// gives the expected state of every item and some captions.
void TstContextMenu::itemsPerModeAndState_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("list");       // "placeholder", "main", "favorites"
  QTest::addColumn<QList<int>>("ticked");  // rows ticked
  QTest::addColumn<int>("current");        // current row of the stock list, -1 none
  QTest::addColumn<QString>("stock");      // the Current stock
  QTest::addColumn<QString>("busy");       // "", "download", "finder" (a paused run counts)
  QTest::addColumn<QString>("expected");
  QTest::addColumn<QStringList>("captions");  // "item=caption"

  const QList<int> none;
  // With no list loaded, the only item left is the one that downloads the main list.
  QTest::newRow("stock list, no list loaded") << "DOWNLOAD"
                                              << "placeholder" << none << 0 << ""
                                              << ""
                                              << "mnuDownloadMainList=V" << QStringList{};
  QTest::newRow("stock list, an entry") << "DOWNLOAD"
                                        << "main" << QList<int>{1} << 1 << "S1.BK"
                                        << "" << kDownload
                                        << QStringList{
                                               "mnuViewChart=View Candlestick Chart for 'S1.BK'",
                                               "mnuAddtoPortfolio=Add Stock 'S1.BK' to Portfolio . . .",
                                               "mnuAddNewStock=Create New Stock to Main List . . .",
                                               "mnuAddtoFavorites=Add 'S1.BK' to Favorites List",
                                               "mnuDeleteItem=Delete 'S1.BK' from Main List",
                                               "mnuDeleteAllSelectedItems=Delete All Selected Items from Main List",
                                               "mnuSelectClearOther=Select only 'S1.BK' and Unselected others",
                                               "mnuUpdateStock=Update Stock 'S1.BK' . . ."};
  // The caption doubles "&" because a single "&" in a QAction text marks a shortcut letter. "M&&M"
  // is therefore what shows as "M&M".
  QTest::newRow("stock list, a symbol with &")
      << "DOWNLOAD"
      << "main" << none << 1 << "M&M"
      << "" << kDownload
      << QStringList{"mnuViewChart=View Candlestick Chart for 'M&&M'", "mnuUpdateStock=Update Stock 'M&&M' . . .",
                     "mnuAddtoPortfolio=Add Stock 'M&&M' to Portfolio . . ."};
  // On the index line, the company pages are disabled and Components is enabled. Deleting the line
  // or adding it to the favorites is also disabled.
  QTest::newRow("stock list, the index line")
      << "DOWNLOAD"
      << "main" << none << 0 << "^IDX"
      << "" << kDownload + "company=v mnuQuotesComponents=V mnuDeleteItem=v mnuAddtoFavorites=v" << QStringList{};
  // With one ticked row, as in kDownload, the "all selected" items stay disabled. Two ticked rows
  // that do not include the index line enable them.
  QTest::newRow("stock list, two ticked")
      << "DOWNLOAD"
      << "main" << QList<int>{2, 3} << 1 << "S1.BK"
      << "" << kDownload + "mnuDeleteAllSelectedItems=V mnuAddAllSelectToFavorites=V" << QStringList{};
  // This row differs from "two ticked" only in the index line also being ticked. It still expects
  // the "all selected" items to stay disabled.
  QTest::newRow("stock list, index ticked with two others") << "DOWNLOAD"
                                                            << "main" << QList<int>{0, 2, 3} << 1 << "S1.BK"
                                                            << "" << kDownload << QStringList{};
  // The index-line restrictions and the two-ticked enabling apply together. Neither cancels the
  // other.
  QTest::newRow("stock list, index line, two ticked")
      << "DOWNLOAD"
      << "main" << QList<int>{2, 3} << 0 << "^IDX"
      << ""
      << kDownload +
             "company=v mnuQuotesComponents=V mnuDeleteItem=v mnuAddtoFavorites=v mnuDeleteAllSelectedItems=V "
             "mnuAddAllSelectToFavorites=V"
      << QStringList{};
  // In the favorites list, Download Main List is disabled and the items that add to the favorites
  // are hidden. Go to Favorites gives way to Go to Main, and the captions name the Favorites List.
  QTest::newRow("favorites list")
      << "DOWNLOAD"
      << "favorites" << QList<int>{2, 3} << 2 << "S2.BK"
      << ""
      << kDownload +
             "mnuDownloadMainList=v mnuDeleteAllSelectedItems=V mnuAddtoFavorites=- mnuAddAllSelectToFavorites=- "
             "mnuGotoFavorites=- mnuGotoMain=V"
      << QStringList{"mnuDeleteItem=Delete 'S2.BK' from Favorites List",
                     "mnuDeleteAllSelectedItems=Delete All Selected Items from Favorites List",
                     "mnuAddNewStock=Create New Stock to Favorites List . . ."};
  // The finder list's menu holds only the pages, the chart and the portfolio and favorites items.
  // None of the stock-list editing items appear.
  QTest::newRow("finder list") << "FINDER"
                               << "main" << none << 0 << "S7.BK"
                               << "" << kPagesAndChart + "mnuAddtoPortfolio=V mnuAddtoFavorites=V mnuGotoFavorites=V"
                               << QStringList{"mnuAddtoFavorites=Add 'S7.BK' to Favorites List",
                                              "mnuAddtoPortfolio=Add Stock 'S7.BK' to Portfolio . . ."};
  QTest::newRow("finder list, an index")
      << "FINDER"
      << "main" << none << 0 << "^IDX"
      << ""
      << kPagesAndChart + "company=v mnuQuotesComponents=V mnuAddtoPortfolio=V mnuAddtoFavorites=V mnuGotoFavorites=V"
      << QStringList{};
  // Over the favorites, the finder list hides Add to Favorites and swaps Go to Favorites for Go to
  // Main.
  QTest::newRow("finder list over the favorites")
      << "FINDER"
      << "favorites" << none << 0 << "S7.BK"
      << "" << kPagesAndChart + "mnuAddtoPortfolio=V mnuGotoMain=V" << QStringList{};
  // During a download, adding to the portfolio is disabled and Go to Favorites is hidden.
  QTest::newRow("finder list during a download")
      << "FINDER"
      << "main" << none << 0 << "S7.BK"
      << "download" << kPagesAndChart + "mnuAddtoPortfolio=v mnuAddtoFavorites=V" << QStringList{};
  // In the portfolio list, the portfolio item reads "Update Portfolio…" and a
  // delete-from-portfolio item appears.
  QTest::newRow("portfolio list") << "PORTFOLIO"
                                  << "main" << none << 0 << "S7.BK"
                                  << ""
                                  << kPagesAndChart + "mnuAddtoPortfolio=V mnuDeleteFromPortfolio=V mnuGotoFavorites=V"
                                  << QStringList{"mnuAddtoPortfolio=Update Portfolio for Stock 'S7.BK' . . .",
                                                 "mnuDeleteFromPortfolio=Delete Stock 'S7.BK' from Portfolio"};
  QTest::newRow("portfolio list, an index, favorites")
      << "PORTFOLIO"
      << "favorites" << none << 0 << "^IDX"
      << ""
      << kPagesAndChart + "company=v mnuQuotesComponents=V mnuAddtoPortfolio=V mnuDeleteFromPortfolio=V mnuGotoMain=V"
      << QStringList{};
  // As with the finder list during a download, adding is disabled and the list switch is hidden.
  // Deleting from the portfolio stays enabled.
  QTest::newRow("portfolio list during a download")
      << "PORTFOLIO"
      << "main" << none << 0 << "S7.BK"
      << "download" << kPagesAndChart + "mnuAddtoPortfolio=v mnuDeleteFromPortfolio=V" << QStringList{};
  // A paused finder run lets the stock list and the finder list open their menus, but no list
  // switch may pull the list from under the run.
  QTest::newRow("stock list during a paused finder run")
      << "DOWNLOAD"
      << "main" << none << 1 << "S1.BK"
      << "finder" << kDownload + "mnuGotoFavorites=- mnuDownloadMainList=v" << QStringList{};
  QTest::newRow("favorites list during a paused finder run")
      << "DOWNLOAD"
      << "favorites" << none << 1 << "S1.BK"
      << "finder"
      << kDownload +
             "mnuDownloadMainList=v mnuAddtoFavorites=- mnuAddAllSelectToFavorites=- mnuGotoFavorites=- mnuGotoMain=-"
      << QStringList{};
  // The finder list over the favorites during a paused run loses Go to Main as well. Only the
  // pages, the chart and Add to Portfolio remain.
  QTest::newRow("finder list during a paused finder run")
      << "FINDER"
      << "favorites" << none << 0 << "S7.BK"
      << "finder" << kPagesAndChart + "mnuAddtoPortfolio=V" << QStringList{};
  // A Current stock left over from another list names no entry of this one.
  QTest::newRow("stock list without a current entry")
      << "DOWNLOAD"
      << "main" << none << -1 << "S7.BK"
      << ""
      << kDownload + "mnuDeleteItem=v mnuUpdateStock=v mnuSelectClearOther=v mnuAddtoFavorites=v mnuAddtoPortfolio=v"
      << QStringList{};
}

// Each row builds its own window. It applies ticks, the current row, the Current stock and the
// busy captions, prepares the menu, and then compares every item against the expanded expectation.
void TstContextMenu::itemsPerModeAndState() {
  QFETCH(QString, mode);
  QFETCH(QString, list);
  QFETCH(QList<int>, ticked);
  QFETCH(int, current);
  QFETCH(QString, stock);
  QFETCH(QString, busy);
  QFETCH(QString, expected);
  QFETCH(QStringList, captions);

  // A fresh fixture per row keeps ticks, captions and flags from leaking between rows.
  ListFixture f;
  frmMain* w = f.w.get();
  // The "placeholder" rows load nothing. The other rows load a five-entry list with nothing
  // ticked, and the favorites rows then flag that list as the favorites.
  if (list != QStringLiteral("placeholder")) {
    f.load(ListBytes(5, 0));
    w->mIsFavoritesList = list == QStringLiteral("favorites");
  }
  for (int row : ticked) w->lstYahooSecuritiesList->item(row)->setCheckState(Qt::Checked);
  // A current row of -1 clears the current entry. This leaves only mstrCurrentStockName to name a
  // stock.
  w->lstYahooSecuritiesList->setCurrentRow(current);
  w->mstrCurrentStockName = stock;
  // These rows expect the menu to read a run in progress from the start buttons' captions. Only
  // the caption is changed here; no run is started.
  if (busy == QStringLiteral("download")) w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
  if (busy == QStringLiteral("finder")) w->cmdStartFinder->setCaption(QStringLiteral("Stop Finder"));

  // The menu is rebuilt completely: what an earlier opening left does not matter.
  w->PreparePopupMenu(QStringLiteral("PORTFOLIO"));
  // Preparing two other modes first leaves the most differing set of hidden items and captions
  // behind. Any state the last call fails to reset then shows up as a wrong item.
  w->PreparePopupMenu(QStringLiteral("DOWNLOAD"));
  w->PreparePopupMenu(mode);

  // An item the expectation does not name is expected hidden ("-").
  const QMap<QString, QString> want = Expand(expected);
  QStringList wrong;
  // Every mismatch is collected before failing, so one failure message lists all the wrong items
  // at once.
  for (const QAction* a : MenuItems(*w)) {
    const QString should = want.value(a->objectName(), QStringLiteral("-"));
    if (StateOf(a) != should)
      wrong << a->objectName() + QStringLiteral(" is ") + StateOf(a) + QStringLiteral(", not ") + should;
  }
  QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
  // text() keeps the doubled "&", so these comparisons check the raw captions as set.
  for (const QString& pair : captions) {
    const QString name = pair.section(QLatin1Char('='), 0, 0);
    QCOMPARE(w->mnuMainRoot->findChild<QAction*>(name)->text(), pair.section(QLatin1Char('='), 1));
  }
}

// Each row triggers one page item for a symbol. The expected address is the part after the quote
// host.
void TstContextMenu::quotePages_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("stock");
  QTest::addColumn<QString>("address");  // after the quote host

  // The columns are: item name, caption, path with the symbol ABC, and a suffix some pages append
  // after the symbol.
  const char* const pages[][4] = {
      {"mnuQuotesSummary", "Summary", "/q?s=ABC", ""},
      {"mnuQuotesComponents", "Components", "/q/cp?s=ABC", ""},
      {"mnuQuotesECN", "Real-Time ECN", "/q/ecn?s=ABC", ""},
      {"mnuQuotesOptions", "Options", "/q/op?s=ABC", ""},
      {"mnuQuotesHistPrices", "Historical Prices", "/q/hp?s=ABC", ""},
      {"mnuChartsBasic", "Basic Chart", "/q/bc?s=ABC", "&t=3m&q=c"},
      {"mnuChartsTech", "Technical Analysis", "/q/ta?s=ABC", "&t=3m&l=on&z=m&q=c&p=m10,m20,m50&a=vm&c="},
      {"mnuNewsInfoHeadlines", "Headlines", "/q/h?s=ABC", ""},
      {"mnuNewsInfoCompEvents", "Company Events", "/q/ce?s=ABC", ""},
      {"mnuNewsInfoMsgBoard", "Message Board", "/q/mb?s=ABC", ""},
      {"mnuCompanyProfile", "Profile", "/q/pr?s=ABC", ""},
      {"mnuCompanyKeyStat", "Key Statistics", "/q/ks?s=ABC", ""},
      {"mnuCompanySEC", "SEC Filings", "/q/sec?s=ABC", ""},
      {"mnuCompanyCompetitors", "Competitors", "/q/co?s=ABC", ""},
      {"mnuCompanyIndustry", "Industry", "/q/in?s=ABC", ""},
      {"mnuAnalystOpinion", "Analyst Opinion", "/q/ao?s=ABC", ""},
      {"mnuAnalystEst", "Analyst Estimates", "/q/ae?s=ABC", ""},
      {"mnuAnalystReserch", "Reserch Reports", "/q/rr?s=ABC", ""},
      {"mnuAnalystStar", "Star Analyst", "/q/sa?s=ABC", ""},
      {"mnuOwnersMajorHolders", "Major Holders", "/q/mh?s=ABC", ""},
      {"mnuOwnershipInsider", "Insider Transactions", "/q/it?s=ABC", ""},
      {"mnuOwnershipRoster", "Insider Roster", "/q/ir?s=ABC", ""},
      {"mnuFinIncome", "Income Statement", "/q/is?s=ABC", "&annual"},
      {"mnuFinBalanceSheet", "Balance Sheet", "/q/bs?s=ABC", "&annual"},
      {"mnuFinCashFlow", "Cash Flow", "/q/cf?s=ABC", "&annual"},
  };
  // The path and suffix are joined, so "mnuChartsBasic" expects "/q/bc?s=ABC&t=3m&q=c".
  for (const auto& p : pages)
    QTest::newRow(p[0]) << p[0] << p[1] << "ABC" << QString::fromLatin1(p[2]) + QString::fromLatin1(p[3]);

  // The symbol never changes the query: it is percent-encoded.
  QTest::newRow("M&M") << "mnuQuotesSummary"
                       << "Summary"
                       << "M&M"
                       << "/q?s=M%26M";
  // The "^" of an index symbol is sent as %5E.
  QTest::newRow("index") << "mnuQuotesComponents"
                         << "Components"
                         << "^SET"
                         << "/q/cp?s=%5ESET";
  // The blank, "#" and "+" become %20, %23 and %2B. The suffix still follows the encoded symbol
  // unchanged.
  QTest::newRow("blank, #, +") << "mnuChartsBasic"
                               << "Basic Chart"
                               << "A B#C+D"
                               << "/q/bc?s=A%20B%23C%2BD&t=3m&q=c";
  QTest::newRow("=, ?, /, %") << "mnuFinIncome"
                              << "Income Statement"
                              << "X=1?/%"
                              << "/q/is?s=X%3D1%3F%2F%25&annual";
}

// Triggering the item must open exactly one page, recorded by the fixture's page opener, and show
// no message box.
void TstContextMenu::quotePages() {
  QFETCH(QString, item);
  QFETCH(QString, caption);
  QFETCH(QString, stock);
  QFETCH(QString, address);

  ListFixture f;
  f.w->mstrCurrentStockName = stock;
  QAction* action = f.w->mnuMainRoot->findChild<QAction*>(item);
  QVERIFY(action);
  QCOMPARE(action->text(), caption);
  action->trigger();
  QCOMPARE(f.pages.opened().size(), 1);
  // FullyEncoded renders the URL with its percent escapes, so the expected string can spell them
  // out literally.
  QCOMPARE(f.pages.opened()[0].toString(QUrl::FullyEncoded), marketdata::QuoteHost() + address);
  QCOMPARE(f.prompts(), QStringList());
}

// With the page opener answering false, one box must appear. It is an exclamation with only OK,
// carries the program's title, and names the full address.
void TstContextMenu::pageThatCannotOpen() {
  ListFixture f;
  f.w->mstrCurrentStockName = QStringLiteral("ABC");
  f.pages.answer(false);
  f.w->mnuCompanyProfile->trigger();
  QCOMPARE(f.boxes.shown().size(), 1);
  const platform::MsgBoxRequest& box = f.boxes.shown()[0];
  QVERIFY2(box.prompt.contains(marketdata::QuoteHost() + QStringLiteral("/q/pr?s=ABC")), qPrintable(box.prompt));
  QCOMPARE(box.icon(), int(platform::vbExclamation));
  QCOMPARE(box.buttons(), int(platform::vbOKOnly));
  QCOMPARE(box.title, mdlGlobal::gstrSoftwareTitle);
}

// The first fixture's sw counts one chart for the finder mode.
void TstContextMenu::viewChart() {
  {
    ListFixture f;
    f.w->mstrCurrentStockName = QStringLiteral("ABC");
    f.w->PreparePopupMenu(QStringLiteral("FINDER"));
    f.w->mnuViewChart->trigger();
    QCOMPARE(f.sw->charts, 1);
  }
  // The main window's own chart window opens.
  testsupport::MainWindowFixture f;
  mdlGlobal::MarkMenuItems(*f.w);
  f.loadList(ListBytes(3, 1));
  f.w->mstrCurrentStockName = QStringLiteral("S1.BK");
  f.w->PreparePopupMenu(QStringLiteral("DOWNLOAD"));
  f.w->mnuViewChart->trigger();
  // findChildren only finds the chart if it was created with the main window as an ancestor.
  const QList<frmChartAnalysis*> charts = f.w->findChildren<frmChartAnalysis*>();
  QCOMPARE(charts.size(), 1);
  QVERIFY(charts[0]->isVisible());
  // Closing the chart before the fixture goes leaves no window open at the end of the test.
  charts[0]->close();
}

// What the menu shows: an "&" in a caption is shown, not taken for a shortcut mark.
void TstContextMenu::shownCaptions() {
  // iconText() drops a single "&" shortcut mark and turns "&&" into "&". This makes it show what
  // the menu actually displays.
  ListFixture f;
  QStringList shown;
  // Only the top-level actions that carry a submenu are collected: the seven page headings.
  for (QAction* a : f.w->mnuMainRoot->actions())
    if (a->menu()) shown << a->iconText();
  QCOMPARE(shown,
           (QStringList{"Quotes", "Charts", "News & Info", "Company", "Analyst Coverage", "Ownership", "Financials"}));
  // With a symbol holding "&", the captions built from it must still display a single "&" after
  // PreparePopupMenu.
  f.w->mstrCurrentStockName = QStringLiteral("M&M");
  f.w->PreparePopupMenu(QStringLiteral("PORTFOLIO"));
  QCOMPARE(f.w->mnuViewChart->iconText(), QStringLiteral("View Candlestick Chart for 'M&M'"));
  QCOMPARE(f.w->mnuDeleteFromPortfolio->iconText(), QStringLiteral("Delete Stock 'M&M' from Portfolio"));
}

QTEST_MAIN(TstContextMenu)
#include "tst_contextmenu.moc"
