#pragma once
// Candlestick vocabulary: the type of one daily bar, the pattern tests over one to three
// consecutive bars, the table of the 26 pattern codes and their readable names.
//
// Day 0 is the newest bar examined, day 1 the one before, day 2 the one before that.
// Prices are compared exactly as stored: no tolerance anywhere. Every difference, half
// and tenth is held in a double before it is compared (the library is built without
// floating-point contraction, so no fused multiply-add changes a boundary).
//
// The tests keep no state and return the code found or "". The returned texts are
// static literals, so a test allocates nothing.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <span>

namespace mdlGlobal {

// Candle type of one bar: "BLACK_CANDLE", "BLACK_MARUBOZU", "WHITE_CANDLE",
// "WHITE_MARUBOZU", "DOJI" or "". Note the order of the prices: open, close, low, high.
QString GetCandleType(double O, double C, double L, double H);

QString FindEngulfing(double O1, double C1, double L1, double H1, double O0, double C0, double L0, double H0);
QString FindKicking(double O1, double C1, double L1, double H1, double O0, double C0, double L0, double H0);
QString FindPiercingDarkCloud(double O1, double C1, double O0, double C0, double L1, double H1);
QString FindStar(double C2, double O2, double L1, double L2, double H1, double H2, double O0, double C0, double H0,
                 double L0);
QString FindReversal(double L0, double L1, double C0, double C1, double H0, double H1);
QString FindThreeCloses(double C0, double C1, double C2);
// One bar; isCOH and isCOL are always written.
QString FindCloseOnHighLow(double H, double L, double C, bool& isCOH, bool& isCOL);
QString FindHarami(double C1, double O1, double O0, double C0);
QString FindOpenEqualClose(double O0, double C0, double C1);
QString FindTweezers(double O0, double C0, double O1, double C1, double L0, double H0, double L1, double H1);
QString FindTwoCrows(double C1, double C2, double O1, double O2, double O0, double C0);

}  // namespace mdlGlobal

namespace analysis {

// The candle type as a value, for callers that classify many bars.
enum class CandleType { None, BlackCandle, BlackMarubozu, WhiteCandle, WhiteMarubozu, Doji };
CandleType candleTypeOf(double O, double C, double L, double H);
QString candleTypeText(CandleType type);

enum class Direction { Bullish, Bearish };

struct PatternCodeInfo {
  const char* code;  // as the tests return it; five codes carry one trailing blank
  Direction direction;
  const char* name;  // readable name; "" for the kicking codes, which keep their code
};

// All 26 codes: the 13 bullish ones, then the 13 bearish ones.
std::span<const PatternCodeInfo> patternCodes();
// The entry of a code, blanks ignored ("PL" finds "PL "); nullptr for an unknown code.
const PatternCodeInfo* findPatternCode(QStringView code);

// Codes composed by the callers from test results.
// "LHC" when day 1 closed on its low ("COL") and day 0 on its high ("COH"); "HLC" the other
// way round; else "". Takes the texts FindCloseOnHighLow returned.
QString composeCloseSignal(const QString& day1Result, const QString& day0Result);
// The same from the flags of FindCloseOnHighLow (the chart's form).
QString composeCloseSignal(bool isCOH1, bool isCOL1, bool isCOH0, bool isCOL0);
// Three outside up/down from FindEngulfing on days 2, 1: "3OU" on "BE+" with C0 > C1,
// "3OD" on "BE-" with C0 < C1. The chart's form also asks C0 > O0 (up) or C0 < O0 (down).
QString composeThreeOutside(const QString& engulfing21, double C0, double C1);
QString composeThreeOutsideChart(const QString& engulfing21, double C0, double C1, double O0);

// The code list of one day: every code followed by "." and the last "." removed; codes keep
// their blanks ("OEC.PL .3H+"). Empty codes are left out.
QString joinCodeList(const QStringList& codes);

// The readable text of a code list: blanks removed, every known code replaced by its name,
// "." by "; ". The kicking codes pass through unchanged.
QString ExpandPatternCodes(const QString& codes);

}  // namespace analysis
