// The indicator functions against values worked by hand and against a second, plainly written
// implementation, including the first defined value of each.
#include <QtTest>
#include <cmath>
#include <vector>

#include "analysis/indicators.h"

using Values = std::vector<double>;
Q_DECLARE_METATYPE(Values)

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

QString Text(const Values& v) {
  QStringList parts;
  for (double x : v) parts << (std::isnan(x) ? QStringLiteral("-") : QString::number(x, 'g', 12));
  return parts.join(QLatin1Char(' '));
}

void CompareSeries(const Values& actual, const Values& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) same = Same(actual[i], expected[i]);
  if (!same) QFAIL(qPrintable(QStringLiteral("got      %1\nexpected %2").arg(Text(actual), Text(expected))));
}

// EMA written the textbook way: a seed, then w * value + (1 - w) * previous.
Values PlainEma(const Values& v, int n, size_t from) {
  Values out(v.size(), kNaN);
  if (v.size() < from + size_t(n)) return out;
  double seed = 0;
  for (size_t i = from; i < from + size_t(n); ++i) seed += v[i];
  out[from + size_t(n) - 1] = seed / n;
  const double w = 2.0 / (n + 1);
  for (size_t i = from + size_t(n); i < v.size(); ++i) out[i] = w * v[i] + (1 - w) * out[i - 1];
  return out;
}

}  // namespace

class TestIndicators : public QObject {
  Q_OBJECT

 private slots:
  void movingAverage() {
    CompareSeries(analysis::SimpleMovingAverage(Values{1, 2, 3, 4, 5}, 3), Values{kNaN, kNaN, 2, 3, 4});
    CompareSeries(analysis::SimpleMovingAverage(Values{1, 2}, 3), Values{kNaN, kNaN});
    CompareSeries(analysis::SimpleMovingAverage(Values{1, 2}, 0), Values{kNaN, kNaN});
  }

  void rsi_data() {
    QTest::addColumn<Values>("opens");  // empty: the RSI of closes
    QTest::addColumn<Values>("closes");
    QTest::addColumn<int>("period");
    QTest::addColumn<Values>("expected");
    // Changes +1, -0.5, +1, +0.5, -1. First value: gains 2/3, losses 1/6, RS 4 -> 80. Then
    // gains 11/18, losses 2/18 -> 100 - 100 / 6.5; then 11/27 against 11/27 -> 50.
    QTest::newRow("closes, worked by hand")
        << Values{} << Values{10, 11, 10.5, 11.5, 12, 11} << 3 << Values{kNaN, kNaN, kNaN, 80, 100 - 100 / 6.5, 50};
    // Each bar's close against its open: +1, -0.5, +1, -0.5. First value at the third bar:
    // 2/3 against 1/6 -> 80; then 4/9 against 5/18 -> RS 1.6.
    QTest::newRow("opens and closes, worked by hand")
        << Values{10, 11, 11, 10} << Values{11, 10.5, 12, 9.5} << 3 << Values{kNaN, kNaN, 80, 100 - 100 / 2.6};
    QTest::newRow("no loss gives 100") << Values{} << Values{1, 2, 3, 4} << 2 << Values{kNaN, kNaN, 100, 100};
    QTest::newRow("no change gives 50") << Values{} << Values{5, 5, 5} << 2 << Values{kNaN, kNaN, 50};
    QTest::newRow("too few bars") << Values{} << Values{1, 2, 3} << 3 << Values{kNaN, kNaN, kNaN};
    QTest::newRow("period below 1") << Values{} << Values{1, 2, 3} << 0 << Values{kNaN, kNaN, kNaN};
    QTest::newRow("no bars") << Values{} << Values{} << 14 << Values{};
  }
  void rsi() {
    QFETCH(Values, opens);
    QFETCH(Values, closes);
    QFETCH(int, period);
    QFETCH(Values, expected);
    CompareSeries(
        opens.empty() ? analysis::RsiOfCloses(closes, period) : analysis::RsiOfOpensAndCloses(opens, closes, period),
        expected);
  }

  void macdWorkedByHand() {
    // Periods 2, 3 and 2 on closes 1, 2, 4, 8, 16: EMA(2) 3/2, 19/6, 115/18, 691/54 from the
    // second bar; EMA(3) 7/3, 31/6, 127/12 from the third; MACD 5/6, 11/9, 239/108; its EMA(2)
    // 37/36, 589/324 from the fourth bar; their differences 7/36 and 32/81.
    const analysis::MacdLines m = analysis::Macd(Values{1, 2, 4, 8, 16}, 2, 3, 2);
    CompareSeries(m.macd, Values{kNaN, kNaN, 5.0 / 6, 11.0 / 9, 239.0 / 108});
    CompareSeries(m.signal, Values{kNaN, kNaN, kNaN, 37.0 / 36, 589.0 / 324});
    CompareSeries(m.histogram, Values{kNaN, kNaN, kNaN, 7.0 / 36, 32.0 / 81});
  }

  void macdAgainstPlainEmas() {
    Values closes;
    for (int i = 0; i < 80; ++i) closes.push_back(50 + 10 * std::sin(i / 7.0) + 0.3 * i);
    const analysis::MacdLines m = analysis::Macd(closes);
    const Values fast = PlainEma(closes, 12, 0), slow = PlainEma(closes, 26, 0);
    Values macd(closes.size(), kNaN);
    for (size_t i = 25; i < closes.size(); ++i) macd[i] = fast[i] - slow[i];
    const Values signal = PlainEma(macd, 9, 25);
    Values histogram(closes.size(), kNaN);
    for (size_t i = 33; i < closes.size(); ++i) histogram[i] = macd[i] - signal[i];
    CompareSeries(m.macd, macd);
    CompareSeries(m.signal, signal);
    CompareSeries(m.histogram, histogram);
    // The first defined values: MACD at the 26th bar, signal and difference at the 34th.
    QVERIFY(std::isnan(m.macd[24]) && !std::isnan(m.macd[25]));
    QVERIFY(std::isnan(m.signal[32]) && !std::isnan(m.signal[33]));
    QVERIFY(std::isnan(m.histogram[32]) && !std::isnan(m.histogram[33]));
    QVERIFY(std::isnan(analysis::Macd(Values(33, 1.0)).signal.back()));
  }
};

QTEST_APPLESS_MAIN(TestIndicators)
#include "tst_indicators.moc"
