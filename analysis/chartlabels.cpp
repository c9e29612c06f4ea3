#include "chartlabels.h"

#include "analysis/candlestick.h"
#include "analysis/markerrules.h"

namespace analysis {

namespace {

struct Placer {
  const ChartBarInput& in;
  std::vector<ChartLabelPoint>& out;
  double upper;
  double lower;
  QString bullish;
  QString bearish;

  // In the code lists "PL ", "MS " and "ES " lose their blank; the reversal codes keep theirs.
  static QString listForm(const QString& code) {
    if (code == QLatin1String("PL ") || code == QLatin1String("MS ") || code == QLatin1String("ES "))
      return code.trimmed();
    return code;
  }
  void bull(int series, const QString& code) {
    out.push_back({series, upper, code, std::nullopt});
    upper += in.labelStep;
    bullish += listForm(code) + QLatin1Char('.');
  }
  void bear(int series, const QString& code) {
    out.push_back({series, lower, code, std::nullopt});
    lower -= in.labelStep;
    bearish += listForm(code) + QLatin1Char('.');
  }
  // Places the code a test returned: its bearish code, else its bullish code, else nothing.
  void place(int series, const QString& found, QLatin1String bearishCode, QLatin1String bullishCode) {
    if (found.isEmpty()) return;
    if (found == bearishCode)
      bear(series, found);
    else if (found == bullishCode)
      bull(series, found);
  }
};

QString FinishList(QString list) {
  if (list.isEmpty()) return list;
  list.chop(1);
  return list.trimmed();
}

bool HasRules(const QStringList& rules) { return !rules.isEmpty() && !rules.first().isEmpty(); }

}  // namespace

ChartPatternLabeler::ChartPatternLabeler(QStringList strengthRules, QStringList weakRules)
    : m_strength(std::move(strengthRules)), m_weak(std::move(weakRules)) {}

void ChartPatternLabeler::labelBar(const ChartBarInput& in, std::vector<ChartLabelPoint>& out) {
  using namespace mdlGlobal;
  namespace cs = chartseries;
  const double O0 = in.bar0.open, H0 = in.bar0.high, L0 = in.bar0.low, C0 = in.bar0.close;
  const double O1 = in.bar1.open, H1 = in.bar1.high, L1 = in.bar1.low, C1 = in.bar1.close;
  const double O2 = in.bar2.open, H2 = in.bar2.high, L2 = in.bar2.low, C2 = in.bar2.close;
  Placer p{in, out, in.upper, in.lower, QString(), QString()};

  // Whether this bar closed on its high or low, from its own prices even when its own labels
  // are not drawn (an "OEC" bar, a bar without volume): the next bar's HLC and LHC always
  // compare it with the bar right before it.
  bool closeOnHigh = false, closeOnLow = false;
  FindCloseOnHighLow(H0, L0, C0, closeOnHigh, closeOnLow);

  // One-bar tests.
  if (in.isIndex || in.bar0.volume > 0) {
    if (!FindOpenEqualClose(O0, C0, C1).isEmpty()) {
      p.bull(cs::kCloseOnHighLow, QStringLiteral("OEC"));
    } else {
      if (closeOnLow)
        p.bear(cs::kCloseOnHighLow, QStringLiteral("COL"));
      else if (closeOnHigh)
        p.bull(cs::kCloseOnHighLow, QStringLiteral("COH"));
      if (m_prevCloseOnHigh && closeOnLow)
        p.bear(cs::kCloseSignal, QStringLiteral("HLC"));
      else if (m_prevCloseOnLow && closeOnHigh)
        p.bull(cs::kCloseSignal, QStringLiteral("LHC"));
    }
  }

  // Two-bar tests, once there is a bar before this one (with volume, for a stock).
  if (in.barCounter > 0 && (in.isIndex || (in.bar0.volume > 0 && in.bar1.volume > 0))) {
    p.place(cs::kEngulfing, FindTweezers(O0, C0, O1, C1, L0, H0, L1, H1), QLatin1String("TWT"), QLatin1String("TWB"));
    p.place(cs::kEngulfing, FindEngulfing(O1, C1, L1, H1, O0, C0, L0, H0), QLatin1String("BE-"), QLatin1String("BE+"));
    p.place(cs::kEngulfing, FindKicking(O1, C1, L1, H1, O0, C0, L0, H0), QLatin1String("BK-"), QLatin1String("BK+"));
    const QString reversal = FindReversal(L0, L1, C0, C1, H0, H1);
    if (reversal == QLatin1String("R- ") || reversal == QLatin1String("KR-"))
      p.bear(cs::kReversal, reversal);
    else if (reversal == QLatin1String("R+ ") || reversal == QLatin1String("KR+"))
      p.bull(cs::kReversal, reversal);
    p.place(cs::kEngulfing, FindHarami(C1, O1, O0, C0), QLatin1String("HL-"), QLatin1String("HL+"));
    p.place(cs::kPiercing, FindPiercingDarkCloud(O1, C1, O0, C0, L1, H1), QLatin1String("DCC"), QLatin1String("PL "));
  }

  // Three-bar tests and the rating, once there are two bars before this one.
  if (in.barCounter > 1 && (in.isIndex || (in.bar0.volume > 0 && in.bar1.volume > 0 && in.bar2.volume > 0))) {
    p.place(cs::kThreeCloses, FindThreeCloses(C0, C1, C2), QLatin1String("3L-"), QLatin1String("3H+"));
    p.place(cs::kStar, FindStar(C2, O2, L1, L2, H1, H2, O0, C0, H0, L0), QLatin1String("ES "), QLatin1String("MS "));
    const QString crows = FindTwoCrows(C1, C2, O1, O2, O0, C0);
    if (!crows.isEmpty()) p.bear(cs::kStar, crows);
    const QString outside = composeThreeOutsideChart(FindEngulfing(O2, C2, L2, H2, O1, C1, L1, H1), C0, C1, O0);
    if (outside == QLatin1String("3OD"))
      p.bear(cs::kThreeOutside, outside);
    else if (outside == QLatin1String("3OU"))
      p.bull(cs::kThreeOutside, outside);

    const QString bullish = FinishList(p.bullish);
    const QString bearish = FinishList(p.bearish);
    if (HasRules(m_strength)) {
      int32_t level = 0;
      EvaluateMarkerLevel(m_strength, m_weak, bullish, level, QStringLiteral("STRENGTH"), in.sma);
      if (level > 0)
        out.push_back({cs::kStrengthMarker, p.upper + in.labelStep, QString::number(level),
                       quint32(GetLevelColor(QStringLiteral("STRENGTH"), level))});
    }
    if (HasRules(m_weak)) {
      int32_t level = 0;
      EvaluateMarkerLevel(m_strength, m_weak, bearish, level, QStringLiteral("WEAK"), in.sma);
      if (level > 0)
        out.push_back(
            {cs::kWeakMarker, p.lower, QString::number(level), quint32(GetLevelColor(QStringLiteral("WEAK"), level))});
    }
  }

  m_prevCloseOnHigh = closeOnHigh;
  m_prevCloseOnLow = closeOnLow;
}

}  // namespace analysis
