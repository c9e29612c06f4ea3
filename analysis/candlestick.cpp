/*
 * Classifies single daily bars by open, close, low and high, tests one- to three-bar candlestick
 * patterns, and maps the short pattern codes to readable names. candleTypeOf is the shared
 * classifier: the engulfing, kicking, star and tweezers tests call it on each bar and branch on
 * the types, while the other tests compare prices directly. Each test returns a code or an empty
 * string. Callers combine test results with the compose functions, join one day's codes with
 * joinCodeList, and turn such a list into text with ExpandPatternCodes, which uses its own
 * replacement table rather than kCodes.
 */
#include "candlestick.h"

#include <array>

namespace analysis {

// The direction of the body picks the colour. A marubozu also needs the open and close to sit
// exactly on the range ends and both L and H to be positive. Example: O=10, C=8, L=8, H=10 gives
// BlackMarubozu; with H=11 it gives BlackCandle. A non-positive L or H still yields a plain candle
// when O differs from C.
CandleType candleTypeOf(double O, double C, double L, double H) {
  if (O > C) {
    // Exact equality is used here, so a close one tick above the low already makes the bar a plain
    // BlackCandle.
    return (L > 0 && H > 0 && O == H && C == L) ? CandleType::BlackMarubozu : CandleType::BlackCandle;
  }
  if (O < C) {
    return (L > 0 && H > 0 && O == L && C == H) ? CandleType::WhiteMarubozu : CandleType::WhiteCandle;
  }
  // Neither rising nor falling: open equals close.
  return (L > 0 && H > 0) ? CandleType::Doji : CandleType::None;
}

// CandleType::None falls through to the empty string, so a caller cannot tell None from an unknown
// value.
QString candleTypeText(CandleType type) {
  switch (type) {
    case CandleType::BlackCandle:
      return QStringLiteral("BLACK_CANDLE");
    case CandleType::BlackMarubozu:
      return QStringLiteral("BLACK_MARUBOZU");
    case CandleType::WhiteCandle:
      return QStringLiteral("WHITE_CANDLE");
    case CandleType::WhiteMarubozu:
      return QStringLiteral("WHITE_MARUBOZU");
    case CandleType::Doji:
      return QStringLiteral("DOJI");
    case CandleType::None:
      break;
  }
  return QString();
}

namespace {

constexpr std::array<PatternCodeInfo, 26> kCodes{{
    {"OEC", Direction::Bullish, "Open Equal Close"},
    {"COH", Direction::Bullish, "Close On High"},
    {"LHC", Direction::Bullish, "Low to High Close Signal"},
    {"TWB", Direction::Bullish, "Tweezers Bottom"},
    {"BE+", Direction::Bullish, "Bullish Engulfing"},
    {"BK+", Direction::Bullish, ""},
    {"R+ ", Direction::Bullish, "Upside Reversal"},
    {"KR+", Direction::Bullish, "Key Upside Reversal"},
    {"HL+", Direction::Bullish, "Harami Line"},
    {"PL ", Direction::Bullish, "Piercing Line"},
    {"3H+", Direction::Bullish, "Last 3 Days Close High"},
    {"MS ", Direction::Bullish, "Morning Star"},
    {"3OU", Direction::Bullish, "Three Outside Up"},
    {"COL", Direction::Bearish, "Close On Low"},
    {"HLC", Direction::Bearish, "High to Low Close Signal"},
    {"TWT", Direction::Bearish, "Tweezers Top"},
    {"BE-", Direction::Bearish, "Bearish Engulfing"},
    {"BK-", Direction::Bearish, ""},
    {"R- ", Direction::Bearish, "Downside Reversal"},
    {"KR-", Direction::Bearish, "Key Downside Reversal"},
    {"HL-", Direction::Bearish, "Harami Line"},
    {"DCC", Direction::Bearish, "Dark Cloud Cover"},
    {"3L-", Direction::Bearish, "Last 3 Days Close Low"},
    {"ES ", Direction::Bearish, "Evening Star"},
    {"TCs", Direction::Bearish, "Two Crows"},
    {"3OD", Direction::Bearish, "Three Outside Down"},
}};

// Replacements of ExpandPatternCodes, in the order they are applied: the key reversals go
// before the plain reversals so that "KR+" is not eaten by "R+".
constexpr std::array<std::pair<const char*, const char*>, 24> kExpansions{{
    {"KR+", "Key Upside Reversal"},
    {"R+", "Upside Reversal"},
    {"HL+", "Harami Line"},
    {"BE+", "Bullish Engulfing"},
    {"MS", "Morning Star"},
    {"3OU", "Three Outside Up"},
    {"PL", "Piercing Line"},
    {"LHC", "Low to High Close Signal"},
    {"COH", "Close On High"},
    {"3H+", "Last 3 Days Close High"},
    {"TWB", "Tweezers Bottom"},
    {"OEC", "Open Equal Close"},
    {"KR-", "Key Downside Reversal"},
    {"R-", "Downside Reversal"},
    {"HL-", "Harami Line"},
    {"BE-", "Bearish Engulfing"},
    {"ES", "Evening Star"},
    {"3OD", "Three Outside Down"},
    {"DCC", "Dark Cloud Cover"},
    {"HLC", "High to Low Close Signal"},
    {"COL", "Close On Low"},
    {"3L-", "Last 3 Days Close Low"},
    {"TWT", "Tweezers Top"},
    {"TCs", "Two Crows"},
}};

}  // namespace

std::span<const PatternCodeInfo> patternCodes() { return kCodes; }

// The blanks are stripped from the argument and trimmed from each table code, so "PL", "PL " and
// "P L" all find the same entry. The search is linear over the 26 entries, and the returned
// pointer refers into the static table.
const PatternCodeInfo* findPatternCode(QStringView code) {
  const QString bare = code.toString().remove(QLatin1Char(' '));
  for (const PatternCodeInfo& info : kCodes) {
    if (QLatin1StringView(info.code).trimmed() == bare) return &info;
  }
  return nullptr;
}

// FindCloseOnHighLow cannot report both COH and COL for one bar, because (H−C)+(C−L) equals the
// range and both parts cannot be within a tenth of it. For that reason this text form and the flag
// form below give the same answer.
QString composeCloseSignal(const QString& day1Result, const QString& day0Result) {
  if (day1Result == u"COL" && day0Result == u"COH") return QStringLiteral("LHC");
  if (day1Result == u"COH" && day0Result == u"COL") return QStringLiteral("HLC");
  return QString();
}

QString composeCloseSignal(bool isCOH1, bool isCOL1, bool isCOH0, bool isCOL0) {
  if (isCOL1 && isCOH0) return QStringLiteral("LHC");
  if (isCOH1 && isCOL0) return QStringLiteral("HLC");
  return QString();
}

// engulfing21 is the FindEngulfing result for day 2 against day 1. Day 0 must then close beyond
// day 1's close in the engulfing direction.
QString composeThreeOutside(const QString& engulfing21, double C0, double C1) {
  if (engulfing21 == u"BE+" && C0 > C1) return QStringLiteral("3OU");
  if (engulfing21 == u"BE-" && C0 < C1) return QStringLiteral("3OD");
  return QString();
}

// The extra open test also requires day 0's own body to point in the pattern's direction.
QString composeThreeOutsideChart(const QString& engulfing21, double C0, double C1, double O0) {
  if (engulfing21 == u"BE+" && C0 > C1 && C0 > O0) return QStringLiteral("3OU");
  if (engulfing21 == u"BE-" && C0 < C1 && C0 < O0) return QStringLiteral("3OD");
  return QString();
}

// Example: {"OEC", "", "PL "} builds "OEC.PL ." and the chop leaves "OEC.PL ". When every code is
// empty, the list stays empty and nothing is chopped.
QString joinCodeList(const QStringList& codes) {
  QString list;
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    list += code;
    list += QLatin1Char('.');
  }
  if (!list.isEmpty()) list.chop(1);
  return list;
}

// Example: "OEC.PL .KR+" loses its blanks to become "OEC.PL.KR+". KR+ is replaced before R+ can
// match inside it, and PL and OEC follow, which gives "Open Equal Close; Piercing Line; Key Upside
// Reversal". Blanks are removed before any name is inserted, so the spaces inside names survive.
QString ExpandPatternCodes(const QString& codes) {
  QString text = codes;
  text.remove(QLatin1Char(' '));
  for (const auto& [code, name] : kExpansions) {
    text.replace(QLatin1StringView(code), QLatin1StringView(name), Qt::CaseSensitive);
  }
  text.replace(QLatin1Char('.'), QLatin1StringView("; "));
  return text;
}

}  // namespace analysis

namespace mdlGlobal {

using analysis::CandleType;
using analysis::candleTypeOf;

// Takes the same argument order as candleTypeOf (open, close, low, high) and returns "" for
// CandleType::None.
QString GetCandleType(double O, double C, double L, double H) {
  return analysis::candleTypeText(candleTypeOf(O, C, L, H));
}

// Day 0's range must strictly exceed day 1's at both ends, and its body must cover day 1's.
// Example: day 1 has O=10, C=9, L=8.5, H=10.5; day 0 has O=8.8, C=10.2, L=8.4, H=10.6. Day 0 is a
// WhiteCandle, 10.6>10.5, 8.4<8.5, 10.2>10 and 8.8<9, so the result is "BE+". A marubozu never
// qualifies on either day, because candleTypeOf gives it its own type.
QString FindEngulfing(double O1, double C1, double L1, double H1, double O0, double C0, double L0, double H0) {
  const CandleType t1 = candleTypeOf(O1, C1, L1, H1);
  const CandleType t0 = candleTypeOf(O0, C0, L0, H0);
  if ((t1 == CandleType::Doji || t1 == CandleType::BlackCandle) && t0 == CandleType::WhiteCandle) {
    // The day-0 bar engulfs day 1 by its whole range and by its body.
    if (H0 > H1 && L0 < L1 && C0 > O1 && O0 < C1) return QStringLiteral("BE+");
    // A bullish type pair rules out the bearish test, so this branch returns at once.
    return QString();
  }
  if ((t1 == CandleType::WhiteCandle || t1 == CandleType::Doji) && t0 == CandleType::BlackCandle) {
    if (H0 > H1 && L0 < L1 && C0 < O1 && O0 > C1) return QStringLiteral("BE-");
  }
  return QString();
}

// Both bars must be marubozus of opposite colours. The code then depends only on how day 0's open
// lies against day 1's open.
QString FindKicking(double O1, double C1, double L1, double H1, double O0, double C0, double L0, double H0) {
  const CandleType t1 = candleTypeOf(O1, C1, L1, H1);
  const CandleType t0 = candleTypeOf(O0, C0, L0, H0);
  if (t1 == CandleType::BlackMarubozu && t0 == CandleType::WhiteMarubozu) {
    return O1 < O0 ? QStringLiteral("BK+") : QString();
  }
  if (t1 == CandleType::WhiteMarubozu && t0 == CandleType::BlackMarubozu) {
    return O1 > O0 ? QStringLiteral("BK-") : QString();
  }
  return QString();
}

// Compares day 0's close with the midpoint of day 1's body. Example: O1=10, C1=8 gives a half of 1
// and a midpoint of 9. With L1=7.8, H1=10.2, O0=7.5 and C0=9.5, the open is below the low and the
// close is under the high and above 9, so the result is "PL ".
QString FindPiercingDarkCloud(double O1, double C1, double O0, double C0, double L1, double H1) {
  if (C1 < O1 && O0 < L1 && C0 < H1) {
    const double half = (O1 - C1) / 2;
    const double mid = C1 + half;
    return mid < C0 ? QStringLiteral("PL ") : QString();
  }
  if (C1 > O1 && C0 > L1 && O0 > H1) {
    const double half = (C1 - O1) / 2;
    const double mid = O1 + half;
    if (mid > C0) return QStringLiteral("DCC");
  }
  return QString();
}

// Day 1 enters only through its range, which must gap fully below (MS) or above (ES) day 2's
// range. Day 0 may touch that gap, as the tests use >= and <=. Note the argument order: day 0's
// high comes before its low.
QString FindStar(double C2, double O2, double L1, double L2, double H1, double H2, double O0, double C0, double H0,
                 double L0) {
  const CandleType t2 = candleTypeOf(O2, C2, L2, H2);
  const CandleType t0 = candleTypeOf(O0, C0, L0, H0);
  if (t2 == CandleType::BlackCandle) {
    return (H1 < L2 && t0 == CandleType::WhiteCandle && L0 >= H1) ? QStringLiteral("MS ") : QString();
  }
  if (t2 == CandleType::WhiteCandle) {
    return (L1 > H2 && t0 == CandleType::BlackCandle && H0 <= L1) ? QStringLiteral("ES ") : QString();
  }
  return QString();
}

// The tests run in order and the first match wins. Each key form adds one condition to its plain
// form and is tried first, and the bullish tests come before the bearish ones. Example: a bar with
// L0<L1 and C0>C1 returns "KR+" if H0>H1, otherwise "R+ ".
QString FindReversal(double L0, double L1, double C0, double C1, double H0, double H1) {
  if (L0 < L1 && C0 > C1 && H0 > H1) return QStringLiteral("KR+");
  if (L0 < L1 && C0 > C1) return QStringLiteral("R+ ");
  if (H0 > H1 && C0 < C1 && L0 < L1) return QStringLiteral("KR-");
  if (H0 > H1 && C0 < C1) return QStringLiteral("R- ");
  return QString();
}

// Both steps must be strict, so a repeated close yields "".
QString FindThreeCloses(double C0, double C1, double C2) {
  if (C0 < C1 && C1 < C2) return QStringLiteral("3L-");
  if (C0 > C1 && C1 > C2) return QStringLiteral("3H+");
  return QString();
}

// A range of zero or less makes the tenth at least the range, so the bar is rejected with both
// flags false. Example: H=10, L=8, C=9.85 gives a tenth of 0.2 and 0.15 below the high, so the
// result is "COH".
QString FindCloseOnHighLow(double H, double L, double C, bool& isCOH, bool& isCOL) {
  const double range = H - L;
  const double tenth = 0.1 * range;
  if (tenth >= range) {  // zero or negative range
    isCOH = false;
    isCOL = false;
    return QString();
  }
  QString result;
  const double belowHigh = H - C;
  isCOH = tenth >= belowHigh;
  if (isCOH) result = QStringLiteral("COH");
  const double aboveLow = C - L;
  isCOL = tenth >= aboveLow;
  if (isCOL) result = QStringLiteral("COL");
  return result;
}

// Day 0's body must lie strictly inside day 1's opposite-coloured body and be smaller than a tenth
// of it. Example: C1=12, O1=10 gives a tenth of 0.2; O0=11.1, C0=11 gives a body of 0.1, so the
// result is "HL-".
QString FindHarami(double C1, double O1, double O0, double C0) {
  if (C1 > O1 && O0 > C0 && O0 < C1 && C0 > O1) {
    const double tenth = 0.1 * (C1 - O1);
    const double body0 = O0 - C0;
    return tenth > body0 ? QStringLiteral("HL-") : QString();
  }
  if (C1 < O1 && O0 < C0 && O0 > C1 && C0 < O1) {
    const double tenth = 0.1 * (O1 - C1);
    const double body0 = C0 - O0;
    if (tenth > body0) return QStringLiteral("HL+");
  }
  return QString();
}

// Uses only closes and day 0's open. A doji that closes at or above the previous close counts, and
// the bar's low and high are ignored.
QString FindOpenEqualClose(double O0, double C0, double C1) {
  return (O0 == C0 && C0 >= C1) ? QStringLiteral("OEC") : QString();
}

// For TWT, day 1 must be a plain white candle and day 0 a doji or black candle with exactly the
// same high, and day 0's low must stay above day 1's open. TWB mirrors this with equal lows and
// day 0's high below day 1's open.
QString FindTweezers(double O0, double C0, double O1, double C1, double L0, double H0, double L1, double H1) {
  const CandleType t1 = candleTypeOf(O1, C1, L1, H1);
  const CandleType t0 = candleTypeOf(O0, C0, L0, H0);
  if (t1 == CandleType::WhiteCandle) {
    return ((t0 == CandleType::Doji || t0 == CandleType::BlackCandle) && H1 == H0 && L0 > O1) ? QStringLiteral("TWT")
                                                                                              : QString();
  }
  if (t1 == CandleType::BlackCandle) {
    return ((t0 == CandleType::Doji || t0 == CandleType::WhiteCandle) && L1 == L0 && H0 < O1) ? QStringLiteral("TWB")
                                                                                              : QString();
  }
  return QString();
}

// Day 2 must be white and days 1 and 0 black, with both black closes above day 2's close. Day 0's
// body must be larger than day 1's but smaller than day 2's.
QString FindTwoCrows(double C1, double C2, double O1, double O2, double O0, double C0) {
  const double body2 = C2 - O2;
  const double body1 = O1 - C1;
  const double body0 = O0 - C0;
  if (C2 > O2 && O1 > C1 && O0 > C0 && body0 > body1 && body2 > body0 && C1 > C2 && C0 > C2) {
    return QStringLiteral("TCs");
  }
  return QString();
}

}  // namespace mdlGlobal
