#pragma once
// The chart's pattern labels and marker levels of one drawn bar: the candlestick tests run on
// the bar and its two predecessors, every code found becomes a text label on its label series
// (bullish codes stacked above the candle, bearish ones below it), and the bar's bullish and
// bearish codes are rated with the strength and weak marker rules; a rated bar gets a mark
// carrying its level in the level's colour.
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace analysis {

// Series numbers of the chart that the labelling writes to.
namespace chartseries {
inline constexpr int kEngulfing = 6;       // TWT, TWB, BE-, BE+, BK-, BK+, HL-, HL+
inline constexpr int kReversal = 7;        // R-, KR-, R+, KR+
inline constexpr int kCloseSignal = 8;     // HLC, LHC
inline constexpr int kCloseOnHighLow = 9;  // COL, COH, OEC
inline constexpr int kThreeCloses = 10;    // 3L-, 3H+
inline constexpr int kPiercing = 11;       // DCC, PL
inline constexpr int kStar = 12;           // ES, MS, TCs
inline constexpr int kThreeOutside = 13;   // 3OD, 3OU
inline constexpr int kStrengthMarker = 25;
inline constexpr int kWeakMarker = 26;
}  // namespace chartseries

struct ChartBar {
  double open = 0, high = 0, low = 0, close = 0;
  long volume = 0;
};

// One bar to label. bar1 and bar2 are the two bars before it (all 0 while they do not exist);
// barCounter is the number of bars drawn before this one.
struct ChartBarInput {
  ChartBar bar0, bar1, bar2;
  long barCounter = 0;
  double labelStep = 0;
  double upper = 0;             // where the first bullish label goes
  double lower = 0;             // where the first bearish label goes
  std::array<double, 6> sma{};  // the bar's SMA set, 0 = not available
  bool isIndex = false;         // an index: tested whatever its volume
};

// A point for the chart: its series, y value and label; colour empty = the series' own colour.
struct ChartLabelPoint {
  int series = 0;
  double y = 0;
  QString label;
  std::optional<quint32> colour;
};

class ChartPatternLabeler {
 public:
  // The marker rules in memory (each rule followed by "," and its signal count); a list whose
  // first element is "" rates nothing.
  ChartPatternLabeler(QStringList strengthRules, QStringList weakRules);

  // Labels and rates one bar; call once per bar, oldest first. Appends the bar's points to out.
  void labelBar(const ChartBarInput& in, std::vector<ChartLabelPoint>& out);

 private:
  QStringList m_strength;
  QStringList m_weak;
  // Whether the previous bar closed on its high or on its low.
  bool m_prevCloseOnHigh = false;
  bool m_prevCloseOnLow = false;
};

}  // namespace analysis
