// The chart window's drawing: price databases built by the market-data library, drawn by
// PlotChart, checked through the chart's own operations.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest>
#include <cmath>

#include "core/globals.h"
#include "analysis/chart/chartcontrol.h"
#include "analysis/indicators.h"
#include "analysis/ui/chartdesign.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "analysis/ui/updown.h"
#include "chart_fixture.h"
#include "marketdata/db.h"
#include "marketdata/queries.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

using chart::Axis;
using namespace chartdesign;
using chartfixture::Bar;

namespace {

// Sixty spaces; every expected header text ends with them after the name, day count and date.
const QString kBlanks(60, QLatin1Char(' '));

// The points of a series as "x:label@y", with "#colour" when a point has a colour of its own.
QStringList Points(chart::ChartControl& c, int series, quint32 ownColour) {
  // Each point becomes "x:label@y" with y at six decimals, the same text At builds; a colour
  // suffix is added only where a point differs from ownColour, the series' usual colour.
  QStringList out;
  chart::ChartSeries s = c.Series(series);
  for (int i = 0; i < s.Count(); ++i) {
    QString text = QStringLiteral("%1:%2@%3").arg(s.XValue(i)).arg(s.PointLabel(i)).arg(s.YValue(i), 0, 'f', 6);
    // Six hex digits, zero-padded and lower case: 0x00C000 prints as "#00c000".
    if (s.PointColor(i) != ownColour) text += QStringLiteral("#%1").arg(s.PointColor(i), 6, 16, QLatin1Char('0'));
    out << text;
  }
  return out;
}

// A colour of 0 adds no suffix, which matches Points for a point drawn in the series' own colour
// when that colour is passed as ownColour.
QString At(double x, const QString& label, double y, quint32 colour = 0) {
  QString text = QStringLiteral("%1:%2@%3").arg(x).arg(label).arg(y, 0, 'f', 6);
  if (colour) text += QStringLiteral("#%1").arg(colour, 6, 16, QLatin1Char('0'));
  return text;
}

}  // namespace

// Each test drives a real frmChartAnalysis over databases written into a fresh environment, then
// reads the result back through the chart control and the window's own fields.
class TestChartWindow : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A new environment and context per test, so databases and files from one test never reach the
    // next.
    m_env = std::make_unique<testsupport::TestEnv>();
    m_ctx = fixture::MainContext(*m_env);
    // The message box script is made per test so shown() counts only the boxes of this test.
    m_boxes = std::make_unique<platform::MsgBoxScript>();
    // The window reads these globals: no index item by default, and strength and weak rule lists
    // each holding one empty rule.
    mdlGlobal::gstrIndexName.clear();
    mdlGlobal::gstrStrengthMarker = {QString()};
    mdlGlobal::gstrWeakMarker = {QString()};
  }
  void cleanup() {
    // Destroyed in reverse of creation: the window, then the box script, then the environment with
    // the data folder.
    m_window.reset();
    m_boxes.reset();
    m_env.reset();
  }

  void daysPagesAndAverages_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<long>("days");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("averages");  // how many of SMA 10, 25, 50, 60, 120, 180 are drawn
    // Rows against days shown: up to 239 rows show 60 days, 240 show 120, 360 and 540 show 180.
    // The averages appear one by one as rows grow, 19 rows giving none and 20 giving SMA 10.
    QTest::newRow("19 records") << 19 << 60L << 1 << 0;
    QTest::newRow("20 records") << 20 << 60L << 1 << 1;
    QTest::newRow("239 records") << 239 << 60L << 1 << 4;
    QTest::newRow("240 records") << 240 << 120L << 2 << 5;
    QTest::newRow("360 records") << 360 << 180L << 3 << 6;
    QTest::newRow("540 records") << 540 << 180L << 3 << 6;
  }
  void daysPagesAndAverages() {
    QFETCH(int, rows);
    QFETCH(long, days);
    QFETCH(int, page);
    QFETCH(int, averages);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("PTT"), chartfixture::RandomWalk(rows, {2024, 6, 28}, 3)));
    frmChartAnalysis& w = draw(QStringLiteral("PTT"));
    chart::ChartControl& c = *w.teeChart;
    // Candles drawn are the rows or the days shown, whichever is fewer: 19 rows give 19 candles,
    // 540 rows give 180.
    const int candles = int(std::min<long>(rows, days));
    QCOMPARE(w.mlngShownDays, days);
    // The RSI spinner's maximum follows the days shown, so its period can never exceed them.
    QCOMPARE(w.udRSI->Max(), int(days));
    QCOMPARE(c.Series(kCandle).Count(), candles);
    QCOMPARE(c.Page(), page);
    // Page p starts at (p - 1) * 60 + 0.5: 180 days put the chart on page 3, starting at 120.5.
    QCOMPARE(c.HorizontalMinimum(), (page - 1) * 60 + 0.5);
    QVERIFY(!c.isHidden());
    QVERIFY(w.lblChartErrorMessage->isHidden());

    // Each drawn average is the SMA set's value of its bar; the others stay empty, their boxes off.
    const int smaSeries[] = {kSma10, kSma25, kSma50, kSma60, kSma120, kSma180};
    QCheckBox* smaBoxes[] = {w.chkSMA10, w.chkSMA25, w.chkSMA50, w.chkSMA60, w.chkSMA120, w.chkSMA180};
    marketdata::db::Connection db;
    QVERIFY(db.open(marketdata::StockDatabasePath(QStringLiteral("PTT"), m_ctx)));
    // x runs oldest to newest while the value passed counts back from the newest: with 60 candles,
    // x = 1 passes 60 and x = 60 passes 1. Every seventh bar is checked.
    for (int x = 1; x <= candles; x += 7) {
      marketdata::SmaSet sma;
      marketdata::CalcSmaSet(candles - x + 1, sma, rows, db, m_ctx);
      for (int i = 0; i < 6; ++i) {
        if (i < averages) QCOMPARE(c.Series(smaSeries[i]).YValue(x - 1), sma[size_t(i)]);
        // An average that is not drawn must also be 0 in the set, so the chart and the calculation
        // agree on which averages exist.
        QCOMPARE(sma[size_t(i)] != 0, i < averages);
      }
    }
    for (int i = 0; i < 6; ++i) {
      // Undrawn averages have no points at all, not zero-valued ones, and their boxes cannot be
      // ticked.
      QCOMPARE(c.Series(smaSeries[i]).Count(), i < averages ? candles : 0);
      QCOMPARE(smaBoxes[i]->isEnabled(), i < averages);
    }
    // The level lines span the days asked for, however many bars there are.
    QCOMPARE(Points(c, kZero, 0x0000FF), (QStringList{At(0, "", 0), At(days, "", 0)}));
    QCOMPARE(Points(c, kUpper, 0x0000FF), (QStringList{At(0, "", 70), At(days, "", 70)}));
    QCOMPARE(Points(c, kLower, 0x0000FF), (QStringList{At(0, "", 30), At(days, "", 30)}));
    // The volume average needs kVolumeAveragePeriod bars for its first point: with c candles and
    // period n it has c - n + 1 points, none when c < n.
    QCOMPARE(c.Series(kVolumeMa).Count(), std::max(0, candles - kVolumeAveragePeriod + 1));
    QCOMPARE(m_boxes->shown().size(), 0);
  }

  // The real-time row's time of day reaches the header; a name starting with '^' is drawn as an
  // index with the left axis titled Index.
  void candlesHeaderAndPointArrays_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newestDate");
    QTest::addColumn<QString>("asOf");
    QTest::addColumn<QString>("leftTitle");
    QTest::newRow("a stock, newest at midnight") << "ABC"
                                                 << "2008-03-14"
                                                 << "14-Mar-2008"
                                                 << "Price";
    QTest::newRow("a stock with the real-time row") << "ABC"
                                                    << "15-Mar-08 04:00 PM"
                                                    << "15-Mar-2008 @04:00 PM"
                                                    << "Price";
    QTest::newRow("an index") << "^SUB"
                              << "2008-03-14"
                              << "14-Mar-2008"
                              << "Index";
  }
  void candlesHeaderAndPointArrays() {
    QFETCH(QString, name);
    QFETCH(QString, newestDate);
    QFETCH(QString, asOf);
    QFETCH(QString, leftTitle);
    // Newest first: the newest row (with or without time), then two days.
    const QStringList lines{newestDate + QStringLiteral(",10.5,11.75,10.25,11.5,2500,11.5"),
                            QStringLiteral("2008-03-13,10,10.8,9.6,10.5,0,10.5"),
                            QStringLiteral("2008-03-12,9.5,10.2,9.4,10,1234,10")};
    // The middle row's volume of 0 shows that a zero volume is drawn as a point, not skipped.
    QVERIFY(fixture::MakeDatabase(m_ctx, name, fixture::History(lines)));
    // The index item's database: its volume is the volume of an index drawn.
    mdlGlobal::gstrIndexName = QStringLiteral("^SETI");
    // The index item holds only 12 and 13 March. The index line stops after two points, while an
    // index's third volume bar repeats 40.
    QVERIFY(fixture::MakeDatabase(
        m_ctx, QStringLiteral("^SETI"),
        fixture::History({fixture::AdjustedRow("2008-03-13", 700, 40000), fixture::AdjustedRow("2008-03-12", 690, 30000)})));
    frmChartAnalysis& w = draw(name);
    chart::ChartControl& c = *w.teeChart;
    const bool isIndex = name.startsWith(QLatin1Char('^'));

    // Header: the name, " Last 60 Days As of ", the newest row's date as dd-MMM-yyyy plus " @hh:mm
    // AP" when the row has a time, then kBlanks.
    QCOMPARE(c.HeaderText(), name + QStringLiteral(" Last 60 Days As of ") + asOf + kBlanks);
    QCOMPARE(c.AxisTitle(Axis::Left), leftTitle);
    QCOMPARE(c.AxisTitle(Axis::Custom0), QStringLiteral("Volume (K)"));
    // The price axis is padded by 7% of the lowest low and of the highest high: 9.4 - 0.658 =
    // 8.742 and 11.75 + 0.8225 = 12.5725.
    QCOMPARE(c.AxisMinimum(Axis::Left), 9.4 - 0.07 * 9.4);
    QCOMPARE(c.AxisMaximum(Axis::Left), 11.75 + 0.07 * 11.75);

    // Oldest first.
    QCOMPARE(c.Series(kCandle).Count(), 3);
    const double open[] = {9.5, 10, 10.5}, high[] = {10.2, 10.8, 11.75}, low[] = {9.4, 9.6, 10.25},
                 close[] = {10, 10.5, 11.5};
    const long volume[] = {1234, 0, 2500};
    for (int i = 0; i < 3; ++i) {
      // x counts from 1 at the oldest row, so 12 March is x = 1 and the newest row is x = 3.
      QCOMPARE(c.Series(kCandle).XValue(i), double(i + 1));
      QCOMPARE(c.Series(kCandle).OpenValue(i), open[i]);
      QCOMPARE(c.Series(kCandle).HighValue(i), high[i]);
      QCOMPARE(c.Series(kCandle).LowValue(i), low[i]);
      QCOMPARE(c.Series(kCandle).YValue(i), close[i]);
      // The window's point arrays hold the same values at indexes 0 to 2, oldest first like the
      // series.
      QCOMPARE(w.mdblPointOpen[size_t(i)], open[i]);
      QCOMPARE(w.mdblPointHigh[size_t(i)], high[i]);
      QCOMPARE(w.mdblPointLow[size_t(i)], low[i]);
      QCOMPARE(w.mdblPointClose[size_t(i)], close[i]);
      QCOMPARE(w.mlngPointVolume[size_t(i)], volume[i]);
    }
    QCOMPARE(w.mdtPointDate[0], QDateTime(QDate(2008, 3, 12), QTime(0, 0)));
    // The slot after the last bar stays 0.
    QCOMPARE(w.mdblPointClose[3], 0.0);
    // The close line and the volume carry the date labels; an index's volume is the index item's.
    const QString newest = newestDate.contains(u':') ? QStringLiteral("15\r/03") : QStringLiteral("14\r/03");
    const QStringList indexVolumes{At(1, "12\r/03", 30), At(2, "13\r/03", 40), At(3, newest, 40)};
    // Own volumes are in thousands: 1234 shows as 1.234 and 2500 as 2.5.
    const QStringList ownVolumes{At(1, "12\r/03", 1.234), At(2, "13\r/03", 0), At(3, newest, 2.5)};
    QCOMPARE(Points(c, kClosePrice, 0x8080FF),
             (QStringList{At(1, "12\r/03", 10), At(2, "13\r/03", 10.5), At(3, newest, 11.5)}));
    // For an index, the volume bars come from the index item: 30000 and 40000 show as 30 and 40.
    QCOMPARE(Points(c, kVolume, 0xFFE1E1), isIndex ? indexVolumes : ownVolumes);
    // The index line: only the days the index database holds.
    QCOMPARE(Points(c, kIndex, 0x404080), (QStringList{At(1, "12\r/03", 690), At(2, "13\r/03", 700)}));

    // A new drawing starts from an empty chart and empty point arrays.
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ONE"), fixture::History({fixture::Row("2008-03-14", 5, 10)})));
    // A one-row redraw: slot 1 being cleared shows that the three-bar arrays were emptied, not
    // partly overwritten.
    w.cboSelectSecurities->setEditText(QStringLiteral("ONE"));
    w.PlotChart();
    QCOMPARE(c.Series(kCandle).Count(), 1);
    QCOMPARE(w.mdblPointClose[1], 0.0);
    QCOMPARE(w.mdtPointDate[1], QDateTime());
  }

  // A header of "drawn" means the PTT chart drawn first keeps its header and 30 candles; boxes
  // counts the message boxes the failed drawing showed.
  void failuresShowInTheLabel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // "%1": the database's path
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("boxes");
    QTest::newRow("no name") << ""
                             << "There is no stock name to plot chart!. "
                             << "drawn" << 0;
    QTest::newRow("a name leaving the data folder")
        << "../ABC" << marketdata::UnsafeLocalNameText(QStringLiteral("../ABC")) << "drawn" << 0;
    QTest::newRow("no database") << "NONE"
                                 << "Could not find file '%1'."
                                 << "drawn" << 0;
    // Unlike the other failures, an empty table replaces the old chart: the header takes the new
    // name and the clock's date, and no candles remain.
    QTest::newRow("a table without rows") << "EMPTY"
                                          << " Data is not found EMPTY!. "
                                          << "EMPTY Last 60 Days As of 01-Jul-2024" << 0;
    QTest::newRow("a file that is not a database") << "TEXT"
                                                   << "file is not a database"
                                                   << "drawn" << 0;
    // The record count reports its own failure before the drawing stops.
    QTest::newRow("a database without prices") << "OTHER"
                                               << "no such table: Yahoo"
                                               << "drawn" << 1;
  }
  void failuresShowInTheLabel() {
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, header);
    QFETCH(int, boxes);
    // The fixed clock makes "today" 1 July 2024, the date the empty table's header shows.
    platform::FixedClock clock(QDateTime(QDate(2024, 7, 1), QTime(9, 30)));
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("PTT"), chartfixture::RandomWalk(30, {2024, 6, 28}, 5)));
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("EMPTY"), fixture::History({})));
    // A text file with the database extension, for the "file is not a database" case.
    m_env->writeFile(QStringLiteral("data/TEXT.MDB"), "Date,Open,High,Low,Close\n");
    {
      // The scope closes this connection before any drawing, leaving OTHER.MDB with a Notes table
      // and no price table.
      marketdata::db::Connection other;
      QVERIFY(other.open(m_env->dataFolder() + QStringLiteral("/OTHER.MDB"), marketdata::db::Connection::Mode::Create));
      QVERIFY(other.execute(QStringLiteral("CREATE TABLE Notes (ID INTEGER PRIMARY KEY, Text VARCHAR(20))")));
    }
    // PTT is drawn first, so each failure can be seen to hide the chart and show the label in its
    // place.
    frmChartAnalysis& w = draw(QStringLiteral("PTT"));
    w.cboSelectSecurities->setEditText(name);
    w.PlotChart();

    // The path the window builds for a name: the data folder, the name and ".MDB"; messages with
    // "%1" expect it filled in.
    const QString path = m_env->dataFolder() + QLatin1Char('/') + name + QStringLiteral(".MDB");
    QCOMPARE(w.lblChartErrorMessage->text(), message.contains(QLatin1String("%1")) ? message.arg(path) : message);
    QVERIFY(!w.lblChartErrorMessage->isHidden());
    QVERIFY(w.teeChart->isHidden());
    QCOMPARE(w.teeChart->HeaderText(), header == QLatin1String("drawn")
                                           ? QStringLiteral("PTT Last 60 Days As of 28-Jun-2024") + kBlanks
                                           : header + kBlanks);
    QCOMPARE(w.teeChart->Series(kCandle).Count(), header == QLatin1String("drawn") ? 30 : 0);
    QCOMPARE(m_boxes->shown().size(), boxes);
    QVERIFY(!QFileInfo::exists(path) || name == QLatin1String("EMPTY") || name == QLatin1String("TEXT") ||
            name == QLatin1String("OTHER"));  // the drawing never creates a database
    // The refused "../ABC" name must not have created a database above the data folder.
    QVERIFY(!QFileInfo::exists(m_env->path(QStringLiteral("ABC.MDB"))));

    // The next drawing that succeeds hides the label again.
    w.cboSelectSecurities->setEditText(QStringLiteral("PTT"));
    // A successful drawing hides the label, clears its text and shows the chart again.
    w.PlotChart();
    QVERIFY(w.lblChartErrorMessage->isHidden());
    QCOMPARE(w.lblChartErrorMessage->text(), QString());
    QVERIFY(!w.teeChart->isHidden());
  }

  void patternLabelsAndMarkers() {
    // Bars, oldest first: a black bar; a white bar engulfing it (BE+, KR+); a white bar closing
    // higher again (3H+, 3OU, rated 4); a black bar engulfing that (COL, BE-, KR-, rated 3).
    const std::vector<Bar> bars{{{2008, 3, 11}, 10, 10.5, 9.5, 9.7, 1000},
                                {{2008, 3, 12}, 9.5, 10.8, 9.4, 10.6, 1000},
                                {{2008, 3, 13}, 10.7, 11.3, 10.65, 11.2, 1000},
                                {{2008, 3, 14}, 11.3, 11.4, 10.6, 10.62, 1000}};
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), bars));
    // The strength rule on 3H+ and 3OU rates the third bar 4; the weak rule on BE- rates the
    // fourth bar 3.
    mdlGlobal::gstrStrengthMarker = {QStringLiteral("3H+,3OU,Level 4,Enabled,2")};
    mdlGlobal::gstrWeakMarker = {QStringLiteral("BE-,+Any 1,Level 3,Enabled,1")};
    frmChartAnalysis& w = draw(QStringLiteral("ABC"));
    chart::ChartControl& c = *w.teeChart;
    // One label step is a thirtieth of the price axis span. Labels stand whole steps above a bar's
    // high or below its low, e.g. BE+ at 10.8 + step over the second bar.
    const double step = (c.AxisMaximum(Axis::Left) - c.AxisMinimum(Axis::Left)) / 30;

    // IDs 4, 3, 2, 1 from the left: the bar with ID 2 has its labels two steps further out.
    const QMap<int, QStringList> expected{
        {6, {At(2, "BE+", 10.8 + step), At(4, "BE-", 10.6 - 2 * step)}},
        {7, {At(2, "KR+", 10.8 + 2 * step), At(4, "KR-", 10.6 - 3 * step)}},
        {9, {At(4, "COL", 10.6 - step)}},
        {10, {At(3, "3H+", 11.3 + 3 * step)}},
        {13, {At(3, "3OU", 11.3 + 4 * step)}},
        {25, {At(3, "4", 11.3 + 6 * step, 0x00C000)}},
        {26, {At(4, "3", 10.6 - 4 * step, 0x0000FF)}},
    };
    // Label series, then the two marker series; those between the last label series and the
    // strength marker are skipped. The own colours passed leave a colour suffix only on the marker
    // points.
    for (int n = kFirstLabelSeries; n <= kMarkerWeak; ++n) {
      if (n > kLastLabelSeries && n < kMarkerStrength) continue;
      QCOMPARE(Points(c, n, n >= kMarkerStrength ? 0x000000 : 0x353535), expected.value(n));
      if (n <= kLastLabelSeries) {
        // Every label series draws its marks at size 7 in 0x353535.
        QCOMPARE(c.Series(n).MarksFontSize(), 7.0);
        QCOMPARE(c.Series(n).MarksFontColor(), quint32(0x353535));
      }
    }

    // The boxes switch the labels and the levels.
    for (int n : {6, 7, 8, 9, 10, 11, 12, 13, int(kMarkerStrength), int(kMarkerWeak)}) QVERIFY(c.Series(n).Active());
    // The unticked boxes take effect on the next PlotChart, which deactivates the label and marker
    // series while the candles stay active.
    w.chkTicker->setChecked(false);
    w.chkMarker->setChecked(false);
    w.PlotChart();
    for (int n = kFirstLabelSeries; n <= kLastLabelSeries; ++n) QVERIFY(!c.Series(n).Active());
    QVERIFY(!c.Series(kMarkerStrength).Active());
    QVERIFY(!c.Series(kMarkerWeak).Active());
    QVERIFY(c.Series(kCandle).Active());
  }

  void indicatorPanel_data() {
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QString>("ticked");  // of "SRM": index, RSI, MACD when the drawing starts
    QTest::addColumn<QString>("after");   // the boxes ticked afterwards
    QTest::addColumn<QString>("title");   // of the indicator panel
    QTest::addColumn<QString>("shown");   // series of the panel shown: i index, r RSI lines, m MACD lines
    QTest::addColumn<QString>("legend");  // lblEMA9Line's text when shown, "-" hidden
    // With several boxes ticked only one is kept, MACD before RSI before the index: "SRM" leaves
    // "M", "SR" leaves "R".
    QTest::newRow("RSI") << "^SETI"
                         << "R"
                         << "R"
                         << "RSI"
                         << "r"
                         << "RSI (Open/Close)";
    QTest::newRow("MACD") << "^SETI"
                          << "M"
                          << "M"
                          << "MACD"
                          << "m"
                          << "EMA (9)";
    QTest::newRow("index") << "^SETI"
                           << "S"
                           << "S"
                           << "^SETI"
                           << "i"
                           << "-";
    QTest::newRow("MACD wins over RSI") << "^SETI"
                                        << "RM"
                                        << "M"
                                        << "MACD"
                                        << "m"
                                        << "EMA (9)";
    QTest::newRow("MACD wins over all") << "^SETI"
                                        << "SRM"
                                        << "M"
                                        << "MACD"
                                        << "m"
                                        << "EMA (9)";
    QTest::newRow("RSI wins over the index") << "^SETI"
                                             << "SR"
                                             << "R"
                                             << "RSI"
                                             << "r"
                                             << "RSI (Open/Close)";
    QTest::newRow("none") << "^SETI"
                          << ""
                          << ""
                          << ""
                          << ""
                          << "-";
    // Without an index item the index box stays ticked and its series active, but the panel has no
    // title and the series has no points.
    QTest::newRow("index without an index item") << ""
                                                 << "S"
                                                 << "S"
                                                 << ""
                                                 << "i"
                                                 << "-";
  }
  void indicatorPanel() {
    QFETCH(QString, indexName);
    QFETCH(QString, ticked);
    QFETCH(QString, after);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    QFETCH(QString, legend);
    mdlGlobal::gstrIndexName = indexName;
    const auto bars = chartfixture::RandomWalk(80, {2024, 6, 28}, 9);
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("PTT"), bars));
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("^SETI"),
                                       chartfixture::RandomWalk(80, {2024, 6, 28}, 4, 900)));
    // The window is made before draw so its boxes can be ticked first; draw with fresh false keeps
    // it.
    m_window = std::make_unique<frmChartAnalysis>();
    frmChartAnalysis& w = *m_window;
    w.chkSET->setChecked(ticked.contains(u'S'));
    w.chkRSI->setChecked(ticked.contains(u'R'));
    w.chkMACD->setChecked(ticked.contains(u'M'));
    draw(QStringLiteral("PTT"), false);
    chart::ChartControl& c = *w.teeChart;

    QCOMPARE(QString(w.chkSET->isChecked() ? "S" : "") + (w.chkRSI->isChecked() ? "R" : "") +
                 (w.chkMACD->isChecked() ? "M" : ""),
             after);
    QCOMPARE(c.AxisTitle(Axis::Custom1), title);
    QCOMPARE(c.Series(kIndex).Active(), shown.contains(u'i'));
    for (int n : {kRsiClose, kUpper, kLower, kRsiOpenClose}) QCOMPARE(c.Series(n).Active(), shown.contains(u'r'));
    for (int n : {kMacd, kZero}) QCOMPARE(c.Series(n).Active(), shown.contains(u'm'));
    QCOMPARE(c.Series(kMacd).MacdSignalActive(), shown.contains(u'm'));
    QCOMPARE(c.Series(kMacd).MacdHistogramActive(), shown.contains(u'm'));
    QCOMPARE(w.lblEMA9Line->isHidden() ? QStringLiteral("-") : w.lblEMA9Line->text(), legend);
    QCOMPARE(w.lblRSIDay->isEnabled(), shown.contains(u'r'));
    QCOMPARE(w.lblRSICalculateDay->isEnabled(), shown.contains(u'r'));
    QCOMPARE(w.udRSI->isEnabled(), shown.contains(u'r'));
    // Sixty index points, one per day shown, whenever an index item is named.
    QCOMPARE(c.Series(kIndex).Count(), indexName.isEmpty() ? 0 : 60);

    // The lines of the panel, from the drawn bars: RSI of closes and of opens against closes over
    // the period shown, MACD with its signal line in magenta dots.
    std::vector<double> opens, closes;
    // The last 60 generated bars are taken as the ones drawn.
    for (const Bar& b : std::vector<Bar>(bars.end() - 60, bars.end())) {
      opens.push_back(b.open);
      closes.push_back(b.close);
    }
    // With period 14 the close RSI starts at x 15, its value at index 14, and has 46 points; the
    // open/close RSI starts a bar earlier, at x 14.
    QCOMPARE(c.Series(kRsiClose).Count(), 60 - 14);
    QCOMPARE(c.Series(kRsiClose).XValue(0), 15.0);
    QCOMPARE(c.Series(kRsiClose).YValue(0), analysis::RsiOfCloses(closes, 14)[14]);
    QCOMPARE(c.Series(kRsiOpenClose).XValue(0), 14.0);
    QCOMPARE(c.Series(kRsiOpenClose).YValue(0), analysis::RsiOfOpensAndCloses(opens, closes, 14)[13]);
    // MACD starts at x 26, its value at index 25.
    QCOMPARE(c.Series(kMacd).XValue(0), 26.0);
    QCOMPARE(c.Series(kMacd).YValue(0), analysis::Macd(closes).macd[25]);
    // The signal line starts at x 34, eight bars after the MACD's first point.
    QCOMPARE(c.Series(kMacd).MacdSignalX(0), 34.0);
    QCOMPARE(c.Series(kMacd).MacdSignalColor(), quint32(0xFF00FF));
  }

  // For a period p, the close RSI has 60 - p points and the open/close RSI 60 - p + 1.
  void rsiPeriodChangesBothRsiLines() {
    QVERIFY(chartfixture::MakeDatabase(m_ctx, QStringLiteral("PTT"), chartfixture::RandomWalk(100, {2024, 6, 28}, 2)));
    m_window = std::make_unique<frmChartAnalysis>();
    m_window->chkRSI->setChecked(true);
    frmChartAnalysis& w = draw(QStringLiteral("PTT"), false);
    chart::ChartControl& c = *w.teeChart;
    // The MACD count is kept so the RSI changes below can be seen to leave it alone.
    const int macd = c.Series(kMacd).Count();
    QCOMPARE(c.Series(kRsiClose).Count(), 60 - 14);
    QCOMPARE(c.Series(kRsiOpenClose).Count(), 60 - 13);

    w.lblRSIDay->setText(QStringLiteral("20"));
    // udRSI_Change reads the period from the label text: 20 gives 40 and 41 points.
    w.udRSI_Change();
    QCOMPARE(c.Series(kRsiClose).Count(), 60 - 20);
    QCOMPARE(c.Series(kRsiOpenClose).Count(), 60 - 19);
    // The spinner steps the label and applies it at once, up to the days shown.
    w.udRSI->step(1);
    QCOMPARE(w.lblRSIDay->text(), QStringLiteral("21"));
    QCOMPARE(c.Series(kRsiClose).Count(), 60 - 21);
    // At 60, the days shown, a step up leaves the label at 60.
    w.lblRSIDay->setText(QStringLiteral("60"));
    w.udRSI->step(1);
    QCOMPARE(w.lblRSIDay->text(), QStringLiteral("60"));
    // Changing the RSI period redraws neither the MACD nor the candles.
    QCOMPARE(c.Series(kMacd).Count(), macd);
    QCOMPARE(c.Series(kCandle).Count(), 60);
  }

 private:
  // Draws `name` in a new window (or the one prepared) showing the data folder.
  frmChartAnalysis& draw(const QString& name, bool fresh = true) {
    // With fresh false a window the test has built and set up is reused; if there is none yet, one
    // is made anyway.
    if (fresh || !m_window) m_window = std::make_unique<frmChartAnalysis>();
    // The data folder is set on every drawing so the window reads the test environment's
    // databases.
    m_window->mstrDataFolder = m_env->dataFolder();
    m_window->cboSelectSecurities->setEditText(name);
    m_window->PlotChart();
    return *m_window;
  }

  std::unique_ptr<testsupport::TestEnv> m_env;
  marketdata::Context m_ctx;
  std::unique_ptr<platform::MsgBoxScript> m_boxes;
  // Kept between draw and the checks, and reset in cleanup before the environment it reads from.
  std::unique_ptr<frmChartAnalysis> m_window;
};

QTEST_MAIN(TestChartWindow)
#include "tst_chartwindow.moc"
