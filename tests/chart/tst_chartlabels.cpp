// The pattern labels and marker levels of drawn bars: which tests run for a bar, where its labels
// stand, and when it is rated.
#include <QtTest>

#include "analysis/chartlabels.h"
#include "common/testenv.h"

using analysis::ChartBar;
using Bars = QList<ChartBar>;
Q_DECLARE_METATYPE(Bars)

namespace {

// Bars A, B, C: a black bar, a white bar engulfing it that is also a key reversal, and a white
// bar closing higher again (three higher closes, three outside up).
const ChartBar A{10, 10.5, 9.5, 9.7, 1000};
const ChartBar B{9.5, 10.8, 9.4, 10.6, 1000};
const ChartBar C{10.7, 11.3, 10.65, 11.2, 1000};

ChartBar NoVolume(ChartBar b) {
  b.volume = 0;
  return b;
}

// Each bar labelled with its upper label place at 100, its lower one at 0 and a step of 1; the
// points as "bar:series:label@y".
QStringList Label(const Bars& bars, bool isIndex, const QStringList& strength, const QStringList& weak) {
  analysis::ChartPatternLabeler labeler(strength, weak);
  analysis::ChartBarInput in;
  in.isIndex = isIndex;
  in.sma = {12, 11, 0, 0, 0, 0};
  QStringList out;
  for (int i = 0; i < bars.size(); ++i) {
    in.bar0 = bars[i];
    in.labelStep = 1;
    in.upper = 100;
    in.lower = 0;
    std::vector<analysis::ChartLabelPoint> points;
    labeler.labelBar(in, points);
    for (const auto& p : points) {
      QString text = QStringLiteral("%1:%2:%3@%4").arg(i + 1).arg(p.series).arg(p.label).arg(p.y);
      if (p.colour) text += QStringLiteral("#%1").arg(*p.colour, 6, 16, QLatin1Char('0'));
      out << text;
    }
    in.bar2 = in.bar1;
    in.bar1 = in.bar0;
    ++in.barCounter;
  }
  return out;
}

}  // namespace

class TestChartLabels : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { m_env = std::make_unique<testsupport::TestEnv>(); }

  void labels_data() {
    QTest::addColumn<Bars>("bars");
    QTest::addColumn<bool>("isIndex");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("a stock: two-bar codes from the second bar, three-bar codes from the third")
        << Bars{A, B, C} << false << QStringList{"2:6:BE+@100", "2:7:KR+@101", "3:10:3H+@100", "3:13:3OU@101"};
    QTest::newRow("a stock bar without volume, and the bars that need it")
        << Bars{A, NoVolume(B), C} << false << QStringList{};
    QTest::newRow("an index bar is tested whatever its volume")
        << Bars{NoVolume(A), NoVolume(B), NoVolume(C)} << true
        << QStringList{"2:6:BE+@100", "2:7:KR+@101", "3:10:3H+@100", "3:13:3OU@101"};
    // The bars before the first one do not exist: an index's second bar is no "3H+" for having
    // closed above its first.
    QTest::newRow("an index waits for earlier bars too")
        << Bars{{9.8, 10.3, 9.7, 10, 0}, {10.2, 11.2, 10.1, 11, 0}} << true << QStringList{};
    // Bar 2 opens and closes at 11.2, its low: "OEC" only, no "COL" and no "HLC" after bar 1's
    // close on its high. Bar 3 closes on its high after bar 2 closed on its low: "LHC".
    QTest::newRow("an OEC bar shows no close signals but passes its own on")
        << Bars{{10, 11, 9.9, 11, 500}, {11.2, 11.8, 11.2, 11.2, 500}, {11.3, 12, 11.25, 12, 500}} << false
        << QStringList{"1:9:COH@100", "2:9:OEC@100", "3:9:COH@100", "3:8:LHC@101", "3:10:3H+@102"};
    // Bearish codes stack downwards: close on low, then the engulfing, then the reversal.
    QTest::newRow("bearish codes below the candle")
        << Bars{A, B, C, {11.3, 11.4, 10.6, 10.62, 1000}} << false
        << QStringList{"2:6:BE+@100", "2:7:KR+@101", "3:10:3H+@100", "3:13:3OU@101",
                       "4:9:COL@0",   "4:6:BE-@-1",  "4:7:KR-@-2"};
  }
  void labels() {
    QFETCH(Bars, bars);
    QFETCH(bool, isIndex);
    QFETCH(QStringList, expected);
    QCOMPARE(Label(bars, isIndex, {QString()}, {QString()}), expected);
  }

  void markers_data() {
    QTest::addColumn<Bars>("bars");
    QTest::addColumn<QStringList>("strength");
    QTest::addColumn<QStringList>("weak");
    QTest::addColumn<QStringList>("expected");
    // Rules led by an SMA comparison rate every bar that reaches the rating (SMA(10) > SMA(25)).
    const QStringList smaStrength{"SMA(10)>SMA(25),Level 1,Enabled,0"};
    const QStringList smaWeak{"SMA(10)>SMA(25),Level 2,Enabled,0"};
    QTest::newRow("rated from the third bar: strength one step above the labels, weak at the next place")
        << Bars{A, B, C} << smaStrength << smaWeak
        << QStringList{"2:6:BE+@100",  "2:7:KR+@101",       "3:10:3H+@100",
                       "3:13:3OU@101", "3:25:1@103#c0ffc0", "3:26:2@0#8080ff"};
    QTest::newRow("no rating while a bar two back has no volume")
        << Bars{NoVolume(C), A, B} << smaStrength << smaWeak << QStringList{"3:6:BE+@100", "3:7:KR+@101"};
    QTest::newRow("the codes of the bar are rated")
        << Bars{A, B, C} << QStringList{"3H+,3OU,Level 4,Enabled,2"} << QStringList{"BE-,Level 5,Enabled,1"}
        << QStringList{"2:6:BE+@100", "2:7:KR+@101", "3:10:3H+@100", "3:13:3OU@101", "3:25:4@103#00c000"};
    QTest::newRow("an empty rule list rates nothing")
        << Bars{A, B, C} << QStringList{QString()} << smaWeak
        << QStringList{"2:6:BE+@100", "2:7:KR+@101", "3:10:3H+@100", "3:13:3OU@101", "3:26:2@0#8080ff"};
  }
  void markers() {
    QFETCH(Bars, bars);
    QFETCH(QStringList, strength);
    QFETCH(QStringList, weak);
    QFETCH(QStringList, expected);
    QCOMPARE(Label(bars, false, strength, weak), expected);
  }

  void reversalKeepsItsBlank() {
    // Bar 3 is an upside reversal and the third higher close: "R+ " is drawn with its blank and
    // rated within the list "R+ .3H+".
    const Bars bars{A, {9.8, 10.2, 9.6, 9.9, 1000}, {9.95, 10.1, 9.55, 10, 1000}};
    QCOMPARE(Label(bars, false, {"R+,3H+,Level 2,Enabled,2"}, {QString()}),
             (QStringList{"3:7:R+ @100", "3:10:3H+@101", "3:25:2@103#80ff80"}));
  }

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
};

QTEST_APPLESS_MAIN(TestChartLabels)
#include "tst_chartlabels.moc"
