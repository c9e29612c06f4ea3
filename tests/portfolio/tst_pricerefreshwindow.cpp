// The portfolio tab's price refresh and CSV export in the main window.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "csvreader.h"
#include "marketdata/pricedb.h"
#include "marketdata/queries.h"
#include "platform/clock.h"
#include "portfolio/export.h"
#include "portfolio/refresh.h"
#include "samplequoteserver.h"

using portfolio::PortfolioLine;
using testsupport::CrLfFile;
using testsupport::ItemTexts;
using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::ReadFile;

namespace {

const QString kHsbc =
    "0005.HK  B 05-Jan-07     5.05      10     5,053.50            N/A                N/A            HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
const QString kAlpha =
    "ALPHA.BK S 02-Jan-07     1.99       5       995.00       2.10(14-Mar-08)       (55.00)           ALPHA  "
    "2.00|||1.99|||0.25|||7.00|||0.00|||995.00";
const QString kJunk = "JUNK not a portfolio line";

// A main window over a three-entry list (^IDX/IDX, S1.BK/S1, S2.BK/S2) with start-up over, and
// the portfolio of its folder.
struct Window : MainWindowFixture {
  platform::FixedClock clock{QDateTime(QDate(2008, 3, 14), QTime(16, 30))};
  explicit Window(const QStringList& portfolio) {
    env.writeFile("data/Portfolio.sav", CrLfFile(portfolio));
    loadList(ListBytes(3, 0));
    w->CheckIndexEntry();
    mdlGlobal::gIsStarting = false;
  }
  // The line valued at the newest price its database holds now.
  QString valued(const QString& text) const {
    const PortfolioLine line = *PortfolioLine::parse(text);
    marketdata::Context ctx;
    ctx.workingFolder = env.dataFolder();
    portfolio::LastQuote quote;
    QString volume = "N/A";
    marketdata::GetLastQuote(line.localName, quote.price, quote.dateText, volume, ctx);
    return *portfolio::RefreshedLineText(line, quote);
  }
};

// Holdings of the refresh: a purchase of S1 (with an old last price), a holding whose security
// the service does not know (no database), a line of the old form, one whose local name would
// leave the data folder, and one no reader can split.
const QString kS1 = PortfolioLine{"S1.BK",
                                  "B",
                                  "05-Jan-07",
                                  "5.05",
                                  "10",
                                  "5,053.50",
                                  "4.00(05-Jan-07)",
                                  "(1,053.50) ",
                                  "S1",
                                  "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"}
                        .text();
const QString kNone = PortfolioLine{"NONE.BK",
                                    "B",
                                    "05-Jan-07",
                                    "5.05",
                                    "10",
                                    "5,053.50",
                                    "4.00(05-Jan-07)",
                                    "(1,053.50) ",
                                    "NONE",
                                    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"}
                          .text();
const QString kS2Old =
    PortfolioLine{
        "S2.BK", "S",   "05-Jan-07", "3.00", "1", "300.00", portfolio::kNoLastPriceText, portfolio::kNoGainText,
        "S2",    "3.00"}
        .text();
const QString kBad = PortfolioLine{"BAD.BK",
                                   "B",
                                   "05-Jan-07",
                                   "5.05",
                                   "10",
                                   "5,053.50",
                                   portfolio::kNoLastPriceText,
                                   portfolio::kNoGainText,
                                   "../S1",
                                   "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"}
                         .text();

}  // namespace

class TstPriceRefreshWindow : public QObject {
  Q_OBJECT

  samplequotes::SampleQuoteServer m_server;

  QStringList HistoryRequests() const {
    QStringList out;
    for (const QString& r : m_server.requests())
      if (r.startsWith(QLatin1String("/table.csv"))) out << r.section(QLatin1Char('&'), 0, 0);
    return out;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 14));
    m_server.addUnknownSymbol("NONE.BK");
    qputenv("VANTREL_HISTORY_HOSTS", m_server.baseUrl().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
  }

  // ---------------------------------------------------------------- the price refresh

  void refreshOverASmallPortfolio() {
    Window f({kS1, kNone, kS2Old, kBad, kJunk});
    frmMain* w = f.w.get();
    w->ssTabMainMenu->setCurrentIndex(3);
    const int asked = HistoryRequests().size();
    emit w->cmdRefreshLastPrice->Click();  // the button is connected

    // Each line fetched once, in list order; the refused name never reaches the service.
    QCOMPARE(HistoryRequests().mid(asked),
             (QStringList{"/table.csv?s=NONE.BK", "/table.csv?s=S1.BK", "/table.csv?s=S2.BK"}));
    QCOMPARE(f.prompts(),
             (QStringList{marketdata::UnsafeLocalNameText("../S1"), portfolio::UnreadableRefreshLineText("JUNK")}));
    QVERIFY(!QFileInfo::exists(f.env.path("S1.MDB")));

    QStringList expected{kBad, kJunk, kNone, f.valued(kS1), f.valued(kS2Old)};
    // No database: both N/A texts, the rest of the line as it was.
    PortfolioLine none = *PortfolioLine::parse(kNone);
    none.lastPrice = portfolio::kNoLastPriceText;
    none.gain = portfolio::kNoGainText;
    expected[2] = none.text(1);
    QCOMPARE(ItemTexts(w->lstPortfolioList), expected);
    // Both valued at a price of the fresh databases.
    for (int i : {3, 4})
      QVERIFY2(PortfolioLine::parse(expected[i])->lastPrice.contains("(13-Mar@"), qPrintable(expected[i]));
    // Saved once at the end, in list order.
    QCOMPARE(ReadFile(f.env.dataFolder() + "/Portfolio.sav"), CrLfFile(expected));
    QCOMPARE(w->lstPortfolioList->currentRow(), 0);
    for (int tab = 0; tab < 5; ++tab) QVERIFY(w->ssTabMainMenu->widget(tab)->isEnabled());
    QVERIFY(w->cmdRefreshLastPrice->isEnabled());
    QVERIFY(w->cmdExportPortfolio->isEnabled());
    QVERIFY(w->cmdExit->isEnabled());
    QVERIFY(!w->IsBusy());
  }

  // While the refresh runs (here: while its first message is up), the list's commands, both
  // buttons, the list switch and "Exit" wait; a second click starts nothing.
  void othersWaitForTheRefresh() {
    Window f({kBad, kS1});
    frmMain* w = f.w.get();
    w->ssTabMainMenu->setCurrentIndex(3);
    const int asked = HistoryRequests().size();
    QStringList during;
    bool tried = false;
    f.boxes.onShow = [&](const platform::MsgBoxRequest&) {
      if (std::exchange(tried, true)) return;
      for (QWidget* b : {w->cmdRefreshLastPrice, w->cmdExportPortfolio, w->cmdSwitchMainFavorites, w->cmdExit})
        if (b->isEnabled()) during << b->objectName();
      for (int tab : {1, 2, 4})
        if (w->ssTabMainMenu->widget(tab)->isEnabled()) during << QString::number(tab);
      w->lstPortfolioList->setCurrentRow(1);
      f.boxes.answer(platform::vbOK);  // to a delete question, were one asked
      QTest::keyClick(w->lstPortfolioList, Qt::Key_Delete);
      w->mnuAddtoPortfolio_Click();
      w->cmdExportPortfolio_Click();
      w->cmdRefreshLastPrice_Click();
      w->cmdExit_Click();
      bool cancel = false;
      w->Form_QueryUnload(cancel, 0);
      if (!cancel) during << "close";
    };
    w->cmdRefreshLastPrice_Click();
    QVERIFY(tried);
    QCOMPARE(during, QStringList());
    QCOMPARE(f.prompts(), QStringList{marketdata::UnsafeLocalNameText("../S1")});
    QVERIFY(f.dialogs.shown().isEmpty());
    QCOMPARE(f.ends.calls(), 0);
    QCOMPARE(HistoryRequests().mid(asked), QStringList{"/table.csv?s=S1.BK"});
    QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{kBad, f.valued(kS1)}));
  }

  // A line whose download fails is valued from the database it already had, which stays as it
  // was; a line that cannot be valued (its trade date is no date) stays as it was with its
  // message. Neither ends the refresh: the lines after them are refreshed and the file saved.
  void failingLinesDoNotEndTheRefresh() {
    PortfolioLine old = *PortfolioLine::parse(kS1);
    old.symbol = "OLD.BK";
    old.localName = "OLD";
    old.lastPrice = portfolio::kNoLastPriceText;
    old.gain = portfolio::kNoGainText;
    PortfolioLine undated = old;
    undated.symbol = "S1.BK";
    undated.side = "S";
    undated.date = "32-Jan-07";
    undated.localName = "S1";
    const QString kOld = old.text();
    const QString kUndated = undated.text();
    Window f({kOld, kUndated, kS2Old});
    frmMain* w = f.w.get();
    QVERIFY(w->DownloadYahooByStockName("OLD.BK", "OLD").done());
    const QByteArray oldDatabase = ReadFile(f.env.dataFolder() + "/OLD.MDB");
    m_server.setSymbolFault("OLD.BK", samplequotes::Fault::EmptyReply, samplequotes::Endpoint::History);
    const int asked = HistoryRequests().size();

    w->cmdRefreshLastPrice_Click();
    m_server.clearRawReplies();

    QCOMPARE(HistoryRequests().mid(asked),
             (QStringList{"/table.csv?s=OLD.BK", "/table.csv?s=S1.BK", "/table.csv?s=S2.BK"}));
    QCOMPARE(f.prompts(), QStringList{portfolio::UnreadableRefreshLineText("S1.BK")});
    QCOMPARE(ReadFile(f.env.dataFolder() + "/OLD.MDB"), oldDatabase);
    const QStringList expected{f.valued(kOld), kUndated, f.valued(kS2Old)};
    QVERIFY2(PortfolioLine::parse(expected[0])->lastPrice.contains("("), qPrintable(expected[0]));
    QCOMPARE(ItemTexts(w->lstPortfolioList), expected);
    QCOMPARE(ReadFile(f.env.dataFolder() + "/Portfolio.sav"), CrLfFile(expected));
  }

  void emptyPortfolio() {
    Window f({});
    const int asked = m_server.requests().size();
    f.w->cmdRefreshLastPrice_Click();
    QCOMPARE(f.prompts(), QStringList{portfolio::kNoPortfolioToRefreshText});
    QCOMPARE(m_server.requests().size(), asked);
    QCOMPARE(ReadFile(f.env.dataFolder() + "/Portfolio.sav"), QByteArray());
  }

  // ---------------------------------------------------------------- the export

  void exportToFile_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");  // to the overwrite question
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("folder");
    QTest::newRow("new file") << false << int(platform::vbOK) << true << "data";
    QTest::newRow("existing file, OK") << true << int(platform::vbOK) << true << "data";
    QTest::newRow("existing file, Cancel") << true << int(platform::vbCancel) << false << "data";
    QTest::newRow("folder gone: the error") << false << int(platform::vbOK) << false << "gone";
  }
  void exportToFile() {
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(QString, folder);
    Window f({kHsbc, kJunk, kAlpha});
    const platform::FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(16, 30, 15)));
    const QString path = f.env.path(folder + "/holdings.csv");
    if (exists) f.env.writeFile(folder + "/holdings.csv", "old");
    f.dialogs.answer(path);
    f.boxes.answer(answer);
    emit f.w->cmdExportPortfolio->Click();  // the button is connected

    QCOMPARE(f.dialogs.shown().size(), 1);
    const platform::FileDialogRequest& dialog = f.dialogs.shown().first();
    QCOMPARE(dialog.mode, platform::FileDialogMode::Save);
    QCOMPARE(dialog.filter, QStringLiteral("CSV file (*.csv)"));
    QVERIFY(!dialog.confirmOverwrite);  // the program asks itself

    QStringList prompts;
    if (exists) prompts << portfolio::kExportOverwriteText;
    if (written || folder == "gone") prompts << portfolio::UnreadableExportLineText(2);  // list order
    if (written) prompts << portfolio::kExportDoneText;
    if (folder == "gone")
      prompts << QStringLiteral("The export file \"%1\" could not be written: No such file or directory").arg(path);
    QCOMPARE(f.prompts(), prompts);
    if (exists)
      QCOMPARE(f.boxes.shown().first().style,
               platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2);
    if (!written) {
      QCOMPARE(ReadFile(path), exists ? QByteArray("old") : QByteArray("<missing>"));
      return;
    }
    const auto records = testsupport::ReadCsv(QString::fromUtf8(ReadFile(path)));
    QVERIFY(records);
    QCOMPARE(records->size(), 4);  // header, two holdings in list order, date line
    QCOMPARE(records->at(1).first(), QStringLiteral("0005.HK"));
    QCOMPARE(records->at(2),
             (QStringList{"ALPHA.BK", "S", "02-Jan-07", "1.99", "5", "995.00", "2.10", "14-Mar-08", "(55.00)"}));
    QCOMPARE(records->at(3), QStringList{"Export Date: 14-Mar-2008 04:30:15 PM"});
  }

  void exportWaitsForThePriceRefresh() {
    Window f({kHsbc});
    const frmMain::BusyScope refresh(*f.w, frmMain::Work::PriceRefresh);
    f.dialogs.answer(f.env.path("out.csv"));
    f.w->cmdExportPortfolio_Click();
    QVERIFY(f.dialogs.shown().isEmpty());
    QCOMPARE(f.prompts(), QStringList());
  }
};

QTEST_MAIN(TstPriceRefreshWindow)
#include "tst_pricerefreshwindow.moc"
