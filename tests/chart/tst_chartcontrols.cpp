// The chart window around its chart: the securities offered, Previous and Next, the series and
// indicator boxes, the saved options, point details, printing and GIF export. Windows are
// loaded from a prepared main-window view (what ShowCandleChart hands over) over price
// databases built by the market-data library.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <functional>

#include "core/globals.h"
#include "analysis/chart/chartcontrol.h"
#include "analysis/ui/chartdesign.h"
#include "analysis/ui/chartprinter.h"
#include "analysis/ui/chartsecurities.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "analysis/ui/updown.h"
#include "button/kwbutton.h"
#include "chart_fixture.h"
#include "common/windowfixture.h"
#include "core/globals.h"
#include "marketdata/deltaindex.h"
#include "marketdata/pricedb.h"
#include "portfolio/portfolioline.h"

using namespace chartdesign;
using chartfixture::Bar;

namespace {

// Tests frmChartAnalysis, the window around a ChartControl, against price databases built with
// chartfixture. init gives every test a fresh WindowFixture and market-data context and resets the
// index name and marker globals. open() then creates the window as if from the finder tab and
// calls Form_Load; cleanup destroys the window before the fixture. Message boxes, file dialogs and
// stored settings go through the fixture, so tests read prompts, choose answers and inspect keys
// with testsupport::Reg and SetReg. OfferedSecurities is tested on its own, and the other slots
// drive buttons, boxes and chart signals.
const QString kNoName = QStringLiteral("There is no stock name to plot chart!. ");

// A finder line naming `name`, as the finder writes it (name padded to 12, ":", the rest).
QString FinderLine(const QString& name) {
  // Pads the name to 12 characters before the colon, followed by fixed columns, and repeats the
  // name after 100 spaces. The window is expected to take the name from before the colon.
  return name.leftJustified(12) + QStringLiteral(":14-Mar-08      12.3K   Level(1)   R+ ") + QString(100, u' ') + name +
         QStringLiteral(".BK");
}

// A portfolio line of a holding of `name` (symbol `symbol`).
QString PortfolioText(const QString& symbol, const QString& name) {
  // Builds a complete ten-field holding and serialises it with text(), so that offeredSecurities
  // can mix valid lines with broken ones.
  portfolio::PortfolioLine line{symbol,
                                QStringLiteral("B"),
                                QStringLiteral("05-Jan-07"),
                                QStringLiteral("10.00"),
                                QStringLiteral("1"),
                                QStringLiteral("1,000.00"),
                                QStringLiteral("10.50(05-Jan-07)"),
                                QStringLiteral("50.00"),
                                name,
                                QStringLiteral("10.00|||10.00|||0.25|||7.00|||50.00|||1,000.00")};
  return line.text();
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

// The name a drawing shows in its header ("" when the chart is hidden).
QString Drawn(const frmChartAnalysis& w) {
  // A hidden chart counts as nothing drawn, even if its header still holds an earlier name.
  if (w.teeChart->isHidden()) return QString();
  return w.teeChart->HeaderText().section(QStringLiteral(" Last "), 0, 0);
}

QString Price(double v) { return QString::number(v, 'f', 2); }
// Uses a fixed US English locale, so thousands separators do not depend on the machine running the
// test.
QString Thousands(long v) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(qlonglong(v)); }

}  // namespace

class TestChartControls : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // Every test gets a new environment. Databases and settings written by one test never reach
    // another.
    m_f = std::make_unique<testsupport::WindowFixture>();
    m_ctx = fixture::MainContext(m_f->env);
    mdlGlobal::gstrIndexName = QStringLiteral("^SETI");
    mdlGlobal::gstrStrengthMarker = {QString()};
    mdlGlobal::gstrWeakMarker = {QString()};
  }
  void cleanup() {
    m_window.reset();
    m_f.reset();
  }

  void offeredSecurities_data() {
    QTest::addColumn<int>("tab");
    // current is the current line for the stock list and the selected line for the finder and
    // portfolio tabs. Each row sets it only for its own tab.
    QTest::addColumn<int>("current");  // current or selected line of the tab's list, -1 none
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");  // "-" when the tab chooses no name

    // Stock list lines: ^IDX (unticked), beta, Alpha, gamma (ticked), Delta (unticked).
    QTest::newRow("stock list, ticked current") << 1 << 3 << QStringList{"Alpha", "beta", "gamma"} << "gamma";
    QTest::newRow("stock list, unticked current")
        << 1 << 4 << QStringList{"Alpha", "beta", "Delta", "gamma"} << "Delta";
    // The current line is the placeholder at the end, so it gives an empty text rather than no
    // text.
    QTest::newRow("stock list, placeholder current") << 1 << 5 << QStringList{"Alpha", "beta", "gamma"} << "";
    QTest::newRow("stock list, no current line") << 1 << -1 << QStringList{"Alpha", "beta", "gamma"} << "-";
    // Finder lines: ZED, abc, Mid, abc again.
    QTest::newRow("finder, selected") << 2 << 2 << QStringList{"abc", "abc", "Mid", "ZED"} << "Mid";
    QTest::newRow("finder, none selected") << 2 << -1 << QStringList{"abc", "abc", "Mid", "ZED"} << "abc";
    // Portfolio lines: KBANK, PTT, a short line, KBANK sold, a line of eleven parts.
    QTest::newRow("portfolio, selected") << 3 << 1 << QStringList{"KBANK", "PTT"} << "PTT";
    QTest::newRow("portfolio, unreadable selected") << 3 << 2 << QStringList{"KBANK", "PTT"} << "";
    QTest::newRow("portfolio, none selected") << 3 << -1 << QStringList{"KBANK", "PTT"} << "";
    // Tabs without a list offer no names and set no text.
    QTest::newRow("calculator tab") << 0 << 1 << QStringList{} << "-";
    QTest::newRow("about tab") << 4 << 1 << QStringList{} << "-";
  }
  void offeredSecurities() {
    QFETCH(int, tab);
    QFETCH(int, current);
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    ChartWindowSource s;
    s.tab = tab;
    s.stockList = {"^IDX        :IDX       :Index", "B.BK        :beta      :b",
                   "A.BK        :Alpha     :a",     "G.BK        :gamma     :g:with colon",
                   "D.BK        :Delta     :d",     "*Right click here to get fresh main stock list from Yahoo*"};
    s.stockListTicked = {false, true, true, true, false, false};
    // Lines not on the row's tab get 0, which shows that they do not affect the result.
    s.stockListCurrent = tab == 1 ? current : 0;
    s.finderList = {FinderLine("ZED"), FinderLine("abc"), FinderLine("Mid"), FinderLine("abc")};
    s.finderSelected = tab == 2 ? current : 0;
    s.portfolioList = {PortfolioText("KBANK.BK", "KBANK"), PortfolioText("PTT.BK", "PTT"), "PTT.BK B 05-Jan-07 10.00",
                       PortfolioText("KBANK.BK", "KBANK").replace("B 05", "S 05"),
                       PortfolioText("SCB.BK", "SCB") + QStringLiteral(" extra")};
    s.portfolioSelected = tab == 3 ? current : 0;
    const ChartSecurities offered = OfferedSecurities(s);
    QCOMPARE(offered.names, names);
    QCOMPARE(offered.text.value_or(QStringLiteral("-")), text);
  }

  void previousAndNextWrap_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("drawn");
    QTest::newRow("next from the last") << "Cee"
                                        << "next"
                                        << "aa";
    QTest::newRow("next") << "aa"
                          << "next"
                          << "Bee";
    QTest::newRow("previous from the first") << "aa"
                                             << "previous"
                                             << "Cee";
    QTest::newRow("previous") << "Cee"
                              << "previous"
                              << "Bee";
    // A typed name that is not in the list makes Next start at the first entry and Previous at the
    // last.
    QTest::newRow("next from a typed name") << "ZZZ"
                                            << "next"
                                            << "aa";
    QTest::newRow("previous from a typed name") << "ZZZ"
                                                << "previous"
                                                << "Cee";
  }
  void previousAndNextWrap() {
    QFETCH(QString, start);
    QFETCH(QString, button);
    QFETCH(QString, drawn);
    for (const char* name : {"aa", "Bee", "Cee"})
      QVERIFY(chartfixture::MakeDatabase(m_ctx, name, chartfixture::RandomWalk(30, {2024, 6, 28}, 5)));
    frmChartAnalysis& w = open({"Cee", "aa", "Bee"}, "Bee");
    // The names arrive as Cee, aa, Bee and are listed sorted without regard to case.
    QCOMPARE(Items(w.cboSelectSecurities), (QStringList{"aa", "Bee", "Cee"}));
    QCOMPARE(Drawn(w), QStringLiteral("Bee"));
    w.cboSelectSecurities->setEditText(start);
    // Emits the chosen button's Click signal directly rather than clicking it with the mouse.
    emit(button == "next" ? w.cmdNextSecurities : w.cmdLastSecurities)->Click();
    QCOMPARE(w.cboSelectSecurities->currentText(), drawn);
    QCOMPARE(Drawn(w), drawn);
  }

  void enterDrawsTheTypedName_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("label");
    QTest::newRow("another entry") << "Bee"
                                   << "Bee"
                                   << "";
    // Other has a database but is not in the list. It is still drawn, and the list stays as it
    // was.
    QTest::newRow("a name of the folder") << "Other"
                                          << "Other"
                                          << "";
    // A name that climbs out of the data folder draws nothing and shows the label text from
    // UnsafeLocalNameText.
    QTest::newRow("a name leaving the folder") << "../Bee"
                                               << "" << marketdata::UnsafeLocalNameText("../Bee");
    QTest::newRow("no database") << "None"
                                 << ""
                                 << "Could not find file '%1'.";
  }
  void enterDrawsTheTypedName() {
    QFETCH(QString, typed);
    QFETCH(QString, drawn);
    QFETCH(QString, label);
    for (const char* name : {"aa", "Bee", "Other"})
      QVERIFY(chartfixture::MakeDatabase(m_ctx, name, chartfixture::RandomWalk(30, {2024, 6, 28}, 5)));
    frmChartAnalysis& w = open({"aa", "Bee"}, "aa");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.cboSelectSecurities->lineEdit()->selectAll();
    QTest::keyClicks(w.cboSelectSecurities->lineEdit(), typed);
    QCOMPARE(Drawn(w), QStringLiteral("aa"));  // typing alone draws nothing
    QTest::keyClick(w.cboSelectSecurities->lineEdit(), Qt::Key_Return);
    QCOMPARE(Drawn(w), drawn);
    // The missing-file label holds the database path the typed name resolves to, so the expected
    // text is filled in here.
    if (label.contains("%1")) label = label.arg(marketdata::StockDatabasePath(typed, m_ctx));
    QCOMPARE(w.lblChartErrorMessage->isHidden() ? QString() : w.lblChartErrorMessage->text(), label);
    // Pressing Enter never adds the typed name to the list.
    QCOMPARE(Items(w.cboSelectSecurities), (QStringList{"aa", "Bee"}));
  }

  void seriesBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<int>>("series");
    QTest::newRow("(10)") << "chkSMA10" << QList<int>{kSma10};
    QTest::newRow("(25)") << "chkSMA25" << QList<int>{kSma25};
    QTest::newRow("(50)") << "chkSMA50" << QList<int>{kSma50};
    QTest::newRow("(60)") << "chkSMA60" << QList<int>{kSma60};
    QTest::newRow("(120)") << "chkSMA120" << QList<int>{kSma120};
    QTest::newRow("(180)") << "chkSMA180" << QList<int>{kSma180};
    QTest::newRow("Close") << "chkClosePrice" << QList<int>{kClosePrice};
    // The Signal box governs eight series, numbers 6 through 13.
    QTest::newRow("Signal") << "chkTicker" << QList<int>{6, 7, 8, 9, 10, 11, 12, 13};
    QTest::newRow("Marker") << "chkMarker" << QList<int>{kMarkerStrength, kMarkerWeak};
  }
  void seriesBoxes() {
    QFETCH(QString, box);
    QFETCH(QList<int>, series);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(400, {2024, 6, 28}, 8)));
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    chart::ChartControl& c = *w.teeChart;
    // Records whether each series is active and how many points it has. A box may change only the
    // active flags of its own series, never the points.
    auto state = [&c] {
      QList<QPair<bool, int>> s;
      for (int n = 0; n < kSeriesCount; ++n) s << qMakePair(c.Series(n).Active(), c.Series(n).Count());
      return s;
    };
    const auto before = state();
    // Every series must start active, otherwise unticking the box would show no change.
    for (int n : series) QVERIFY(before[n].first);
    QCheckBox* checkBox = w.findChild<QCheckBox*>(box);
    checkBox->click();
    auto expected = before;
    for (int n : series) expected[n].first = false;
    QCOMPARE(state(), expected);  // only its series hidden, every point kept
    checkBox->click();
    QCOMPARE(state(), before);
  }

  void indicatorBoxes() {
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(80, {2024, 6, 28}, 8)));
    // Clearing the index name gives a list without an index entry.
    mdlGlobal::gstrIndexName.clear();  // a list without an index entry
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    w.resize(1200, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    chart::ChartControl& c = *w.teeChart;
    auto ticked = [&w] {
      return QString(w.chkSET->isChecked() ? "S" : "") + (w.chkRSI->isChecked() ? "R" : "") +
             (w.chkMACD->isChecked() ? "M" : "");
    };
    QCOMPARE(ticked(), QStringLiteral("S"));
    QCOMPARE(w.mstrCurrentIndicator, QString());

    // Passing over the Index box before any indicator was chosen leaves it alone, although the
    // index's name is "" as the current indicator is.
    w.chkRSI->setChecked(true);
    // These two fields are set as they would be before any indicator is chosen.
    w.mIsIndicatorClicked = false;
    w.mstrCurrentIndicator.clear();
    QTest::mouseMove(w.chkSET, w.chkSET->rect().center());
    QCOMPARE(ticked(), QStringLiteral("R"));

    // A click ticks the box and shows its panel; the box clicked sets the current indicator last.
    QTest::mouseClick(w.chkMACD, Qt::LeftButton, {}, w.chkMACD->rect().center());
    QCOMPARE(ticked(), QStringLiteral("M"));
    QCOMPARE(w.mstrCurrentIndicator, QStringLiteral("MACD"));
    QVERIFY(c.Series(kMacd).Active());
    QVERIFY(!c.Series(kRsiClose).Active());
    // Clicking the ticked box of the current indicator leaves it ticked with its panel shown.
    QTest::mouseClick(w.chkMACD, Qt::LeftButton, {}, w.chkMACD->rect().center());
    QCOMPARE(ticked(), QStringLiteral("M"));
    QVERIFY(c.Series(kMacd).Active());
    // The first click switches from MACD to RSI, and the second finds RSI ticked and current, so
    // it stays ticked.
    QTest::mouseClick(w.chkRSI, Qt::LeftButton, {}, w.chkRSI->rect().center());
    QTest::mouseClick(w.chkRSI, Qt::LeftButton, {}, w.chkRSI->rect().center());
    QCOMPARE(ticked(), QStringLiteral("R"));
    QVERIFY(c.Series(kRsiClose).Active());
    // The RSI period control is enabled only while RSI is shown.
    QVERIFY(w.udRSI->isEnabled());
    // The Index box: a click unticks it, the mouse moving over it ticks it again.
    QTest::mouseClick(w.chkSET, Qt::LeftButton, {}, w.chkSET->rect().center());
    QCOMPARE(ticked(), QStringLiteral("S"));
    QTest::mouseClick(w.chkSET, Qt::LeftButton, {}, w.chkSET->rect().center());
    // The Index box, when clicked while ticked, unticks, leaving none of the three ticked.
    QCOMPARE(ticked(), QString());
    QTest::mouseMove(w.chkSET, w.chkSET->rect().center() + QPoint(1, 0));
    QCOMPARE(ticked(), QStringLiteral("S"));
    QVERIFY(c.Series(kIndex).Active());
    QVERIFY(!c.Series(kRsiClose).Active());
  }

  // Whichever indicator the window opens with, and whichever is chosen later, the window keeps
  // the size it opened at and the legend of the panel's magenta line is read whole.
  void indicatorPanelKeepsTheWindowSize_data() {
    QTest::addColumn<QString>("saved");  // the indicator the window opens with
    QTest::newRow("index") << "SET Index";
    QTest::newRow("RSI") << "RSI";
    QTest::newRow("MACD") << "MACD";
  }
  void indicatorPanelKeepsTheWindowSize() {
    QFETCH(QString, saved);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(80, {2024, 6, 28}, 8)));
    for (const QString& box : {QStringLiteral("SET Index"), QStringLiteral("RSI"), QStringLiteral("MACD")})
      testsupport::SetReg("Chart\\" + box, box == saved ? "1" : "0");
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A window that was never loaded gives the designed size to compare against.
    const QSize designed = frmChartAnalysis().size();  // before anything is drawn
    QCOMPARE(w.size(), designed);
    // MACD appears twice so that the loop ends by returning to MACD from the Index box. A box is
    // clicked only when it is unticked.
    for (QCheckBox* box : {w.chkMACD, w.chkRSI, w.chkSET, w.chkMACD}) {
      if (!box->isChecked()) box->click();
      QCoreApplication::processEvents();
      QCOMPARE(w.size(), designed);
      QLabel* legend = w.lblEMA9Line;
      if (!legend->isHidden())
        QVERIFY2(legend->contentsRect().width() >= legend->fontMetrics().horizontalAdvance(legend->text()),
                 qPrintable(legend->text()));
    }
  }

  void optionsRoundTrip() {
    // Enough bars for every average, so that every SMA box can be clicked.
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(400, {2024, 6, 28}, 8)));
    // boxes and options line up by position. For example, the third box, chkSMA60, is stored under
    // "Avg Price". Tick strings use the same order.
    const QStringList boxes = {"chkTicker", "chkClosePrice", "chkSMA60",  "chkSMA10", "chkSMA25", "chkSMA50",
                               "chkSMA120", "chkSMA180",     "chkMarker", "chkSET",   "chkRSI",   "chkMACD"};
    const QStringList options = {"Ticker",      "Close Price", "Avg Price",    "SMA 10 Days",
                                 "SMA 25 Days", "SMA 50 Days", "SMA 120 Days", "SMA 180 Days",
                                 "Marker",      "SET Index",   "RSI",          "MACD"};
    auto ticks = [&boxes](const frmChartAnalysis& w) {
      QString s;
      for (const QString& b : boxes) s += w.findChild<QCheckBox*>(b)->isChecked() ? '1' : '0';
      return s;
    };

    // First run: every box ticked except RSI and MACD, the period 14; closing writes all fourteen.
    frmChartAnalysis& first = open({"PTT"}, "PTT");
    QCOMPARE(ticks(first), QStringLiteral("111111111100"));
    QCOMPARE(first.lblRSIDay->text(), QStringLiteral("14"));
    first.chkSMA60->click();
    first.chkTicker->click();
    first.chkMACD->click();
    first.lblRSIDay->setText("21");
    // Unticking chkSMA60 and chkTicker clears positions 2 and 0. Ticking MACD sets the last
    // position and also unticks the Index box at position 9, since only one indicator is ticked at
    // a time.
    QCOMPARE(ticks(first), QStringLiteral("010111111001"));
    first.close();
    // Closing writes the twelve box keys, Securities and RSI Day, and shows no message.
    QCOMPARE(m_f->prompts(), QStringList());
    QCOMPARE(testsupport::Reg("Chart\\Securities"), QStringLiteral("PTT"));
    QCOMPARE(testsupport::Reg("Chart\\RSI Day"), QStringLiteral("21"));
    QString stored;
    for (const QString& o : options) stored += testsupport::Reg("Chart\\" + o);
    QCOMPARE(stored, QStringLiteral("010111111001"));

    // The next window restores them.
    frmChartAnalysis& second = open({"PTT"}, "PTT");
    QCOMPARE(ticks(second), QStringLiteral("010111111001"));
    QCOMPARE(second.lblRSIDay->text(), QStringLiteral("21"));
    QVERIFY(!second.teeChart->Series(kSma60).Active());
    // Series 6 is one of the Signal series, so unticking chkTicker left it inactive.
    QVERIFY(!second.teeChart->Series(6).Active());
    QVERIFY(second.teeChart->Series(kMacd).Active());

    // An unreadable value keeps the box's first-run state; "" gives the period 14.
    second.close();
    testsupport::SetReg("Chart\\SMA 10 Days", "x");
    testsupport::SetReg("Chart\\Marker", "7");
    testsupport::SetReg("Chart\\RSI", "");
    testsupport::SetReg("Chart\\RSI Day", "");
    testsupport::SetReg("Chart\\Avg Price", "1");
    frmChartAnalysis& third = open({"PTT"}, "PTT");
    // "x" for SMA 10 and "7" for Marker both fall back to ticked, their first-run state. "" for
    // RSI falls back to unticked. "1" for Avg Price ticks position 2 again.
    QCOMPARE(ticks(third), QStringLiteral("011111111001"));
    QCOMPARE(third.lblRSIDay->text(), QStringLiteral("14"));
  }

  void failedOptionWriteShowsOneMessage() {
    testsupport::SetReg("Chart\\RSI Day", "14");  // the settings file and its folder exist
    frmChartAnalysis& w = open({}, "");
    const QString folder = QFileInfo(m_f->env.settingsFile()).absolutePath();
    // Removing write permission from the settings folder makes the option write on close fail.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
      testsupport::PermissionsBind bind;
      w.cmdForCancel->click();  // the Esc button closes the window as "Close" does
    }
    // Permissions are restored before the checks, so the fixture can still clear the folder if a
    // check fails.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!w.isVisible());
    QCOMPARE(m_f->prompts(), QStringList{"Error write data to registry file!"});
    // The failure gives exactly one prompt, with the exclamation icon, and the window still
    // closes.
    QCOMPARE(m_f->boxes.shown().first().icon(), int(platform::vbExclamation));
  }

  void pointDetails() {
    std::vector<Bar> bars = chartfixture::RandomWalk(80, {2024, 6, 28}, 21, 34);
    bars[75].volume = 0;
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", bars));
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    chart::ChartControl& c = *w.teeChart;
    // Only the last 60 of the 80 bars are drawn, so x = 1 is bars[20]. For example, candle index
    // 55 sits at x = 56, which is bars[75], the bar whose volume was set to 0.
    const auto barAt = [&bars](double x) { return bars[size_t(20 + x - 1)]; };  // 60 of 80 drawn
    // Builds the full message text: date, dashed rule, open, close, low, high and volume with
    // thousands separators (or N/A for volume 0), then a closing rule, with lines separated by
    // CRLF.
    const auto expected = [](const Bar& b) {
      const QString dashes(45, u'-');
      return "Price at \t" + b.date.toString("dd-MMM-yyyy") + "\r\n" + dashes + "\r\nOpen\t" + Price(b.open) +
             "\r\nClose\t" + Price(b.close) + "\r\nLow\t" + Price(b.low) + "\r\nHigh\t" + Price(b.high) +
             "\r\nVolume\t" + (b.volume ? Thousands(b.volume) : QStringLiteral("N/A")) + "\r\n" + dashes + "\r\n";
    };
    // Clears the recorded boxes first, so each call returns only the prompts from its own click.
    // Shift is 0 and the position is (10, 10).
    const auto click = [&](int series, int index, int button = 1) {
      m_f->boxes.clear();
      emit c.OnClickSeries(series, index, button, 0, 10, 10);
      return m_f->prompts();
    };

    // A candle: its own bar, with the box's title and icon; volume 0 reads "N/A".
    QCOMPARE(click(kCandle, 55), QStringList{expected(barAt(56))});
    // The box title is the software title with four spaces appended.
    QCOMPARE(m_f->boxes.shown().first().title, mdlGlobal::gstrSoftwareTitle + "    ");
    QCOMPARE(m_f->boxes.shown().first().icon(), int(platform::vbInformation));
    QVERIFY(click(kCandle, 55).first().contains("\r\nVolume\tN/A\r\n"));

    // A label or marker point shows the day it stands on, not the day of its index.
    int checked = 0;
    for (int n : {6, 7, 8, 9, 10, 11, 12, 13, int(kMarkerStrength), int(kMarkerWeak)}) {
      for (int i = 0; i < c.Series(n).Count(); ++i) {
        const double x = c.Series(n).XValue(i);
        // Points whose x equals index + 1 are skipped, because they cannot show whether the day
        // was taken from x or from the index.
        if (x == i + 1) continue;
        QCOMPARE(click(n, i), QStringList{expected(barAt(x))});
        ++checked;
      }
    }
    QVERIFY(checked > 0);

    // Level-line ends beyond the bars, and other buttons, show nothing.
    QCOMPARE(click(kUpper, 0), QStringList());  // x = 0
    // Button code 2 shows no details, even on a candle.
    QCOMPARE(click(kCandle, 3, 2), QStringList());
    QCOMPARE(click(kUpper, 1), QStringList{expected(barAt(60))});  // x = 60, the last bar
  }

  void pointDetailsBeyondTheBars() {
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(19, {2024, 6, 28}, 21)));
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    // With only 19 bars, the level line still ends at x = 60, past the last bar, and clicking that
    // end shows nothing.
    QCOMPARE(w.teeChart->Series(kUpper).XValue(1), 60.0);
    emit w.teeChart->OnClickSeries(kUpper, 1, 1, 0, 10, 10);
    QCOMPARE(m_f->prompts(), QStringList());
  }

  void printing_data() {
    QTest::addColumn<QString>("printer");  // "pdf", "none", "unwritable"
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<bool>("printed");
    const QString confirm = QStringLiteral("Please confirm to print chart. ");
    // The expected prompts are the confirmation followed by one outcome message, or only the
    // confirmation when the user cancels.
    QTest::newRow("printed") << "pdf" << int(platform::vbOK) << QStringList{confirm, "Chart has been printed. "}
                             << true;
    QTest::newRow("cancelled") << "pdf" << int(platform::vbCancel) << QStringList{confirm} << false;
    QTest::newRow("no printer") << "none" << int(platform::vbOK) << QStringList{confirm, "There is no printer."}
                                << false;
    // The PDF path lies in a folder that does not exist, so the writer cannot start.
    QTest::newRow("printer not started") << "unwritable" << int(platform::vbOK)
                                         << QStringList{confirm, "The printer could not be started."} << false;
  }
  void printing() {
    QFETCH(QString, printer);
    QFETCH(int, answer);
    QFETCH(QStringList, prompts);
    QFETCH(bool, printed);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(80, {2024, 6, 28}, 8)));
    const QString pdf = printer == "unwritable" ? m_f->env.path("missing/chart.pdf") : m_f->env.path("chart.pdf");
    int opened = 0;
    // opened counts how often the opener is called. A "none" printer returns null together with an
    // error text, which the window is expected to show.
    PrinterScope scope([&](QString* error) -> std::unique_ptr<QPagedPaintDevice> {
      ++opened;
      if (printer == "none") {
        *error = QStringLiteral("There is no printer.");
        return nullptr;
      }
      return std::make_unique<QPdfWriter>(pdf);
    });
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    m_f->boxes.answer(answer);
    emit w.cmdPrint->Click();
    QCOMPARE(m_f->prompts(), prompts);
    // The last box's icon is information after printing, exclamation after a failure the user
    // confirmed, and question when the confirmation was cancelled.
    QCOMPARE(m_f->boxes.shown().last().icon(), int(printed                    ? platform::vbInformation
                                                   : answer == platform::vbOK ? platform::vbExclamation
                                                                              : platform::vbQuestion));
    // The printer is opened only after the user answers OK.
    QCOMPARE(opened, answer == platform::vbOK ? 1 : 0);
    QCOMPARE(QFile::exists(pdf), printed);
    if (printed) {
      // One landscape page.
      const QByteArray bytes = testsupport::ReadFile(pdf);
      QVERIFY(bytes.startsWith("%PDF"));
      const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
      const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes));
      QVERIFY(m.hasMatch());
      // The page box is wider than it is tall, so the page is landscape.
      QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble());
    }
  }

  void exporting_data() {
    QTest::addColumn<QString>("dialog");  // "path", "cancel" or "fail"
    QTest::addColumn<bool>("exists");     // the file is there before
    QTest::addColumn<int>("overwrite");   // answer to the overwrite question
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<bool>("written");
    const QString question = QStringLiteral("File is existing, would you like to overwrite it?.");
    const QString done = QStringLiteral("Chart has been exported. ");
    QTest::newRow("new file") << "path" << false << 0 << QStringList{done} << true;
    QTest::newRow("overwrite") << "path" << true << int(platform::vbOK) << QStringList{question, done} << true;
    QTest::newRow("overwrite refused") << "path" << true << int(platform::vbCancel) << QStringList{question} << false;
    QTest::newRow("dialog cancelled") << "cancel" << true << 0 << QStringList{} << false;
    QTest::newRow("dialog failed") << "fail" << false << 0 << QStringList{"No display!"} << false;
  }
  void exporting() {
    QFETCH(QString, dialog);
    QFETCH(bool, exists);
    QFETCH(int, overwrite);
    QFETCH(QStringList, prompts);
    QFETCH(bool, written);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(80, {2024, 6, 28}, 8)));
    // The name contains a space, so the export must handle a path with a space in it.
    const QString path = m_f->env.path("out/PTT chart.gif");
    QVERIFY(QDir().mkpath(m_f->env.path("out")));
    if (exists) m_f->env.writeFile("out/PTT chart.gif", "old");
    if (dialog == "path") m_f->dialogs.answer(path);
    if (dialog == "cancel") m_f->dialogs.cancel();
    if (dialog == "fail") m_f->dialogs.fail("No display");
    // An overwrite answer is queued only for rows that expect the question.
    if (overwrite) m_f->boxes.answer(overwrite);
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    w.resize(900, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    emit w.cmdImgExport->Click();

    QCOMPARE(m_f->dialogs.shown().size(), 1);
    const platform::FileDialogRequest& request = m_f->dialogs.shown().first();
    QCOMPARE(request.mode, platform::FileDialogMode::Save);
    QCOMPARE(request.title, QStringLiteral("Chart Export"));
    QCOMPARE(request.filter, QStringLiteral("GIF image file (*.gif)"));
    // The dialog starts from the current folder, with the drawn name plus .gif.
    QCOMPARE(request.directory, QDir::currentPath() + "/PTT.gif");
    // The dialog's own overwrite check is off, so an existing file triggers only the window's
    // question.
    QVERIFY(!request.confirmOverwrite);  // asked once, by the window
    QCOMPARE(m_f->prompts(), prompts);
    if (!written) {
      // testsupport::ReadFile returns "<missing>" for a file that does not exist, so a failed or
      // refused export has left the file as it was.
      QCOMPARE(testsupport::ReadFile(path), exists ? QByteArray("old") : QByteArray("<missing>"));
      return;
    }
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("gif"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // The image has the chart widget's size, not the window's.
    QCOMPARE(image.size(), w.teeChart->size());
    // After the export, the folder holds only the GIF, with no temporary beside it.
    QCOMPARE(QDir(m_f->env.path("out")).entryList(QDir::Files), QStringList{"PTT chart.gif"});
  }

  void emptyChartIsNotPrintedOrExported() {
    // An empty finder list with nothing selected leaves the chart empty, with the no-name label.
    frmChartAnalysis& w = open({}, "");
    QCOMPARE(w.lblChartErrorMessage->text(), kNoName);
    emit w.cmdPrint->Click();
    emit w.cmdImgExport->Click();
    QCOMPARE(m_f->prompts(), (QStringList{"Chart is empty! There is nothing to print. ",
                                          "Chart is empty! There is nothing to export. "}));
    // An empty chart is refused before the save dialog opens.
    QVERIFY(m_f->dialogs.shown().isEmpty());
  }

  void zoomTipAndWarningLabel() {
    QVERIFY(chartfixture::MakeDatabase(m_ctx, "PTT", chartfixture::RandomWalk(80, {2024, 6, 28}, 8)));
    frmChartAnalysis& w = open({"PTT"}, "PTT");
    chart::ChartControl& c = *w.teeChart;
    // The width before any zoom, for comparing after zooming in and after reset plus zoom out.
    const double width = c.HorizontalMaximum() - c.HorizontalMinimum();
    emit w.cmdZoomIn->Click();
    QVERIFY(c.Zoomed());
    QVERIFY(c.HorizontalMaximum() - c.HorizontalMinimum() < width);
    emit w.cmdReset->Click();
    QVERIFY(!c.Zoomed());
    emit w.cmdZoomOut->Click();
    QVERIFY(c.HorizontalMaximum() - c.HorizontalMinimum() > width);

    c.setToolTip("tip");
    // A scroll clears any tooltip the chart shows.
    emit c.OnScroll();
    QCOMPARE(c.toolTip(), QString());

    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.lblChartErrorMessage1->setText("Warning!");
    w.lblChartErrorMessage1->show();
    // A click on the warning label hides it.
    QTest::mouseClick(w.lblChartErrorMessage1, Qt::LeftButton);
    QVERIFY(w.lblChartErrorMessage1->isHidden());

    // Esc closes the window, which keeps its options.
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Closing with Esc stores the options as the Close button does.
    QCOMPARE(testsupport::Reg("Chart\\Securities"), QStringLiteral("PTT"));
  }

 private:
  // Installs a printer opener for one test.
  struct PrinterScope {
    // SetOpener returns the opener it replaces, which is kept in prev and put back by the
    // destructor, so later tests get the usual opener again.
    explicit PrinterScope(chartprinter::Opener opener) : prev(chartprinter::SetOpener(std::move(opener))) {}
    ~PrinterScope() { chartprinter::SetOpener(prev); }
    chartprinter::Opener prev;
  };

  // A window loaded as opened from the finder tab with hits of `names`, `selected` chosen.
  frmChartAnalysis& open(const QStringList& names, const QString& selected) {
    // Assigning a new window destroys any earlier one from the same test.
    m_window = std::make_unique<frmChartAnalysis>();
    m_window->mstrDataFolder = m_f->env.dataFolder();
    m_window->mSource.tab = 2;
    for (const QString& name : names) m_window->mSource.finderList << FinderLine(name);
    // When selected is not among names, for example with an empty list, indexOf gives -1, meaning
    // nothing is selected.
    m_window->mSource.finderSelected = int(names.indexOf(selected));
    m_window->mSource.deltaIndexText = marketdata::DeltaIndexNotAvailableText();
    // Form_Load reads mSource and mstrDataFolder, so every field must be set before it runs.
    m_window->Form_Load();
    return *m_window;
  }

  std::unique_ptr<testsupport::WindowFixture> m_f;
  marketdata::Context m_ctx;
  // Held here so tests can call open() more than once. cleanup resets it before m_f.
  std::unique_ptr<frmChartAnalysis> m_window;
};

QTEST_MAIN(TestChartControls)
#include "tst_chartcontrols.moc"
