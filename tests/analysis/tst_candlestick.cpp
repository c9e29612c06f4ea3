// Candle types, the pattern tests at their boundaries, the composed codes and the readable names.
#include <QtTest>

#include <functional>

#include "analysis/candlestick.h"
#include "common/testenv.h"

using namespace mdlGlobal;

namespace {

using Prices = QList<double>;

// Every test by name, taking its prices in its own parameter order.
QString runTest(const QString& name, const Prices& p) {
  // Built once on the first call. Each lambda reads fixed positions of the row's prices, so a row
  // must carry at least as many prices as its test takes: eight for Engulfing, ten for Star, three
  // for ThreeCloses.
  static const QHash<QString, std::function<QString(const Prices&)>> tests = {
      {"Engulfing", [](const Prices& a) { return FindEngulfing(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
      {"Kicking", [](const Prices& a) { return FindKicking(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
      {"PiercingDarkCloud", [](const Prices& a) { return FindPiercingDarkCloud(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"Star",
       [](const Prices& a) { return FindStar(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]); }},
      {"Reversal", [](const Prices& a) { return FindReversal(a[0], a[1], a[2], a[3], a[4], a[5]); }},
      {"ThreeCloses", [](const Prices& a) { return FindThreeCloses(a[0], a[1], a[2]); }},
      {"Harami", [](const Prices& a) { return FindHarami(a[0], a[1], a[2], a[3]); }},
      {"OpenEqualClose", [](const Prices& a) { return FindOpenEqualClose(a[0], a[1], a[2]); }},
      {"Tweezers", [](const Prices& a) { return FindTweezers(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]); }},
      {"TwoCrows", [](const Prices& a) { return FindTwoCrows(a[0], a[1], a[2], a[3], a[4], a[5]); }},
  };
  // The row's test column has to match one of the table's keys exactly, or there is no function to
  // call.
  return tests.value(name)(p);
}

}  // namespace

// Data-driven checks of the candlestick finders. Each _data slot adds named rows, and its partner
// slot runs once per row, fetching the columns by name and comparing. The remaining slots check
// fixed values of the code composers, the code list join and the code table.
class TestCandlestick : public QObject {
  Q_OBJECT

 private slots:
  void candleType_data();
  void candleType();
  void patternTests_data();
  void patternTests();
  void closeOnHighLow_data();
  void closeOnHighLow();
  void composedCodes();
  void codeList();
  void expandPatternCodes_data();
  void expandPatternCodes();
  void everyCodeExpandsToItsName();

 private:
  // Lives as long as the test object, so whatever TestEnv prepares holds for every slot.
  testsupport::TestEnv m_env;
};

// Prices in the order open, close, low, high. Example: {10, 9, 8.5, 10.5} closes below its open,
// so it is black; {10, 9, 9, 10} also opens on its high and closes on its low, so it is a
// marubozu.
void TestCandlestick::candleType_data() {
  QTest::addColumn<Prices>("ocLH");
  QTest::addColumn<QString>("expected");
  QTest::newRow("black candle") << Prices{10, 9, 8.5, 10.5} << "BLACK_CANDLE";
  QTest::newRow("black marubozu") << Prices{10, 9, 9, 10} << "BLACK_MARUBOZU";
  QTest::newRow("black, open on high only") << Prices{10, 9, 8.5, 10} << "BLACK_CANDLE";
  // Opening on the high and closing on the low would make a marubozu, but with a low of 0 the row
  // expects a plain black candle.
  QTest::newRow("black shape with low 0") << Prices{10, 0, 0, 10} << "BLACK_CANDLE";
  QTest::newRow("white candle") << Prices{9, 10, 8.5, 10.5} << "WHITE_CANDLE";
  QTest::newRow("white marubozu") << Prices{9, 10, 9, 10} << "WHITE_MARUBOZU";
  QTest::newRow("white, close on high only") << Prices{9, 10, 8.5, 10} << "WHITE_CANDLE";
  // Same as the black row: open on a low of 0 and close on the high still give only a plain white
  // candle.
  QTest::newRow("white shape with low 0") << Prices{0, 10, 0, 10} << "WHITE_CANDLE";
  QTest::newRow("doji") << Prices{9.5, 9.5, 9, 10} << "DOJI";
  // With open, close, low and high all 9.5 there is no range at all, and the type is still a doji.
  QTest::newRow("doji without range") << Prices{9.5, 9.5, 9.5, 9.5} << "DOJI";
  // An equal open and close with a low or high of 0 gives no type at all, where the same shape
  // with real prices is a doji.
  QTest::newRow("open = close, low 0") << Prices{9.5, 9.5, 0, 10} << "";
  QTest::newRow("open = close, high 0") << Prices{9.5, 9.5, 9, 0} << "";
}

void TestCandlestick::candleType() {
  QFETCH(Prices, ocLH);
  QFETCH(QString, expected);
  QCOMPARE(GetCandleType(ocLH[0], ocLH[1], ocLH[2], ocLH[3]), expected);
}

// Each row names its test, gives the prices in that test's own order (see each group's comment)
// and the expected code. Two-letter codes come back padded with a space to three characters, as
// "PL ", "MS " and "R+ ".
void TestCandlestick::patternTests_data() {
  QTest::addColumn<QString>("test");
  QTest::addColumn<Prices>("args");  // in the test's own parameter order
  QTest::addColumn<QString>("expected");

  // Engulfing: O1, C1, L1, H1, O0, C0, L0, H0
  QTest::newRow("BE+") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 8.8, 10.2, 8.4, 10.6} << "BE+";
  // Day 1 may be a doji (open = close = 9.5): day 0 opens at 9.4, closes at 9.6 and its range 8.9
  // to 10.1 covers day 1's, so it is still BE+.
  QTest::newRow("BE+ after doji") << "Engulfing" << Prices{9.5, 9.5, 9, 10, 9.4, 9.6, 8.9, 10.1} << "BE+";
  // These four rows each set one bound to equality and all expect no code, so every comparison is
  // strict: H0 above H1, L0 below L1, C0 above O1, O0 below C1.
  QTest::newRow("BE+ H0 = H1") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 8.8, 10.2, 8.4, 10.5} << "";
  QTest::newRow("BE+ L0 = L1") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 8.8, 10.2, 8.5, 10.6} << "";
  QTest::newRow("BE+ C0 = O1") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 8.8, 10, 8.4, 10.6} << "";
  QTest::newRow("BE+ O0 = C1") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 9, 10.2, 8.4, 10.6} << "";
  // Every bound holds here (8.4 < 9, 10.6 > 10, 8.4 < 8.5, 10.6 > 10.5), yet a white marubozu on
  // day 0 gives no code.
  QTest::newRow("BE+ white marubozu") << "Engulfing" << Prices{10, 9, 8.5, 10.5, 8.4, 10.6, 8.4, 10.6} << "";
  QTest::newRow("BE-") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10.2, 8.8, 8.4, 10.6} << "BE-";
  QTest::newRow("BE- after doji") << "Engulfing" << Prices{9.5, 9.5, 9, 10, 9.6, 9.4, 8.9, 10.1} << "BE-";
  QTest::newRow("BE- H0 = H1") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10.2, 8.8, 8.4, 10.5} << "";
  QTest::newRow("BE- L0 = L1") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10.2, 8.8, 8.5, 10.6} << "";
  QTest::newRow("BE- C0 = O1") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10.2, 9, 8.4, 10.6} << "";
  QTest::newRow("BE- O0 = C1") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10, 8.8, 8.4, 10.6} << "";
  QTest::newRow("BE- black marubozu") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 10.6, 8.4, 8.4, 10.6} << "";
  // Day 1 is white (9 to 10), so no bullish engulfing, however day 0 covers it.
  QTest::newRow("two white bars") << "Engulfing" << Prices{9, 10, 8.5, 10.5, 8.8, 10.2, 8.4, 10.6} << "";

  // Kicking: O1, C1, L1, H1, O0, C0, L0, H0
  QTest::newRow("BK+") << "Kicking" << Prices{10, 9, 9, 10, 10.5, 11, 10.5, 11} << "BK+";
  // BK+ takes a black marubozu on day 1 and a white one on day 0 opening above day 1's open; equal
  // opens (10 = 10) fail, and so does a day 1 whose low 8.5 lies below its close.
  QTest::newRow("BK+ equal opens") << "Kicking" << Prices{10, 9, 9, 10, 10, 11, 10, 11} << "";
  QTest::newRow("BK+ after plain black") << "Kicking" << Prices{10, 9, 8.5, 10, 10.5, 11, 10.5, 11} << "";
  // The mirror: white marubozu on day 1, black marubozu on day 0 opening at 8.5, below day 1's
  // open of 9.
  QTest::newRow("BK-") << "Kicking" << Prices{9, 10, 9, 10, 8.5, 8, 8, 8.5} << "BK-";
  QTest::newRow("BK- equal opens") << "Kicking" << Prices{9, 10, 9, 10, 9, 8, 8, 9} << "";
  QTest::newRow("BK- before plain black") << "Kicking" << Prices{9, 10, 9, 10, 8.5, 8, 7.9, 8.5} << "";

  // PiercingDarkCloud: O1, C1, O0, C0, L1, H1
  QTest::newRow("PL") << "PiercingDarkCloud" << Prices{10, 8, 7, 9.5, 7.5, 10.5} << "PL ";
  // A close of exactly 9 is not above the midpoint, so there is no code.
  QTest::newRow("PL close on midpoint") << "PiercingDarkCloud" << Prices{10, 8, 7, 9, 7.5, 10.5} << "";
  // The midpoint is C1 + (O1 - C1) / 2 in doubles, 0.5349999999999999 here, just below the close.
  QTest::newRow("PL midpoint in doubles") << "PiercingDarkCloud" << Prices{1, 0.07, 0.05, 0.535, 0.06, 1.05} << "PL ";
  // An open equal to day 1's low of 7.5 fails: the open has to be strictly below it.
  QTest::newRow("PL open on low") << "PiercingDarkCloud" << Prices{10, 8, 7.5, 9.5, 7.5, 10.5} << "";
  QTest::newRow("PL close on high") << "PiercingDarkCloud" << Prices{10, 8, 7, 10.5, 7.5, 10.5} << "";
  // Day 1 with open = close = 9 has no body to pierce.
  QTest::newRow("PL day 1 without body") << "PiercingDarkCloud" << Prices{9, 9, 7, 9.5, 7.5, 10.5} << "";
  // Day 1 rises from 8 to 10, midpoint 9; day 0 opens at 11, above day 1's high of 10.5, and
  // closes at 8.5, below the midpoint.
  QTest::newRow("DCC") << "PiercingDarkCloud" << Prices{8, 10, 11, 8.5, 7.5, 10.5} << "DCC";
  QTest::newRow("DCC close on midpoint") << "PiercingDarkCloud" << Prices{8, 10, 11, 9, 7.5, 10.5} << "";
  QTest::newRow("DCC open on high") << "PiercingDarkCloud" << Prices{8, 10, 10.5, 8.5, 7.5, 10.5} << "";
  QTest::newRow("DCC close on low") << "PiercingDarkCloud" << Prices{8, 10, 11, 7.5, 7.5, 10.5} << "";
  QTest::newRow("DCC day 1 without body") << "PiercingDarkCloud" << Prices{9, 9, 11, 8.5, 7.5, 10.5} << "";

  // Star: C2, O2, L1, L2, H1, H2, O0, C0, H0, L0
  QTest::newRow("MS L0 = H1") << "Star" << Prices{10, 12, 8, 9.5, 9, 12.5, 9.2, 11, 11.2, 9} << "MS ";
  QTest::newRow("MS H1 = L2") << "Star" << Prices{10, 12, 8, 9.5, 9.5, 12.5, 9.6, 11, 11.2, 9.5} << "";
  QTest::newRow("MS L0 below H1") << "Star" << Prices{10, 12, 8, 9.5, 9, 12.5, 9.2, 11, 11.2, 8.9} << "";
  QTest::newRow("MS white marubozu") << "Star" << Prices{10, 12, 8, 9.5, 9, 12.5, 9.2, 11, 11, 9.2} << "";
  // The mirror: day 0's high may equal day 1's low (13 = 13), but day 1's low on day 2's high
  // (12.5) or a day 0 high of 13.1 above day 1's low gives nothing.
  QTest::newRow("ES H0 = L1") << "Star" << Prices{12, 10, 13, 9.5, 14, 12.5, 12.8, 11, 13, 10.8} << "ES ";
  QTest::newRow("ES L1 = H2") << "Star" << Prices{12, 10, 12.5, 9.5, 14, 12.5, 12.4, 11, 12.5, 10.8} << "";
  QTest::newRow("ES H0 above L1") << "Star" << Prices{12, 10, 13, 9.5, 14, 12.5, 12.8, 11, 13.1, 10.8} << "";
  // Day 2 opening and closing at 10 has no body, so no star.
  QTest::newRow("doji day 2") << "Star" << Prices{10, 10, 8, 9.5, 9, 12.5, 9.2, 11, 11.2, 9} << "";

  // Reversal: L0, L1, C0, C1, H0, H1
  QTest::newRow("KR+ outside bar") << "Reversal" << Prices{8, 9, 11, 10, 12, 11} << "KR+";
  QTest::newRow("KR- outside bar") << "Reversal" << Prices{8, 9, 9, 10, 12, 11} << "KR-";
  QTest::newRow("outside bar, equal closes") << "Reversal" << Prices{8, 9, 10, 10, 12, 11} << "";
  // Without the higher high the plain codes remain: R+ needs only the lower low and the higher
  // close, R- only the higher high and the lower close.
  QTest::newRow("R+ high not above") << "Reversal" << Prices{8, 9, 11, 10, 11, 11} << "R+ ";
  QTest::newRow("R- low not below") << "Reversal" << Prices{9, 9, 9, 10, 12, 11} << "R- ";
  // Equal lows stop R+ and equal highs stop R-, even with the close moving the right way.
  QTest::newRow("up, lows equal") << "Reversal" << Prices{9, 9, 11, 10, 12, 11} << "";
  QTest::newRow("down, highs equal") << "Reversal" << Prices{8, 9, 9, 10, 11, 11} << "";
  QTest::newRow("inside bar") << "Reversal" << Prices{9.5, 9, 11, 10, 10.5, 11} << "";

  // ThreeCloses: C0, C1, C2
  QTest::newRow("3L-") << "ThreeCloses" << Prices{9, 10, 11} << "3L-";
  QTest::newRow("3H+") << "ThreeCloses" << Prices{11, 10, 9} << "3H+";
  QTest::newRow("equal closes") << "ThreeCloses" << Prices{11, 10, 10} << "";
  QTest::newRow("3H+ C0 = C1") << "ThreeCloses" << Prices{10, 10, 9} << "";
  QTest::newRow("3L- C0 = C1") << "ThreeCloses" << Prices{10, 10, 11} << "";
  QTest::newRow("3L- C1 = C2") << "ThreeCloses" << Prices{9, 10, 10} << "";

  // Harami: C1, O1, O0, C0
  QTest::newRow("HL-") << "Harami" << Prices{20, 10, 15.5, 15} << "HL-";
  // A body of 1 is exactly a tenth of day 1's body of 10 and fails, so day 0's body must be
  // smaller than that tenth.
  QTest::newRow("HL- body a tenth") << "Harami" << Prices{20, 10, 16, 15} << "";
  // The small body may not touch day 1's close or open, and a doji day 0 gives no code either.
  QTest::newRow("HL- open on close") << "Harami" << Prices{20, 10, 20, 19.5} << "";
  QTest::newRow("HL- close on open") << "Harami" << Prices{20, 10, 10.5, 10} << "";
  QTest::newRow("HL- doji day 0") << "Harami" << Prices{20, 10, 15, 15} << "";
  // The mirror over a black day 1 from 20 to 10: day 0 white from 15 to 15.5.
  QTest::newRow("HL+") << "Harami" << Prices{10, 20, 15, 15.5} << "HL+";
  QTest::newRow("HL+ body a tenth") << "Harami" << Prices{10, 20, 15, 16} << "";
  QTest::newRow("HL+ open on close") << "Harami" << Prices{10, 20, 10, 10.5} << "";
  QTest::newRow("HL+ close on open") << "Harami" << Prices{10, 20, 19.5, 20} << "";
  QTest::newRow("HL+ doji day 0") << "Harami" << Prices{10, 20, 15, 15} << "";
  // In doubles 0.1 * (0.4 - 0.1) is just above 0.23 - 0.2: no tolerance hides the difference.
  QTest::newRow("HL+ doubles, no tolerance") << "Harami" << Prices{0.1, 0.4, 0.2, 0.23} << "HL+";

  // OpenEqualClose: O0, C0, C1
  QTest::newRow("OEC equal close") << "OpenEqualClose" << Prices{10, 10, 10} << "OEC";
  QTest::newRow("OEC below previous") << "OpenEqualClose" << Prices{10, 10, 10.01} << "";
  QTest::newRow("OEC open not close") << "OpenEqualClose" << Prices{10, 10.5, 9} << "";

  // Tweezers: O0, C0, O1, C1, L0, H0, L1, H1
  QTest::newRow("TWT") << "Tweezers" << Prices{11.5, 10.5, 10, 11, 10.2, 12, 9.5, 12} << "TWT";
  QTest::newRow("TWT doji") << "Tweezers" << Prices{11, 11, 10, 11, 10.5, 12, 9.5, 12} << "TWT";
  // Highs of 12.01 and 12 differ, and the match is exact, with no tolerance.
  QTest::newRow("TWT highs differ") << "Tweezers" << Prices{11.5, 10.5, 10, 11, 10.2, 12.01, 9.5, 12} << "";
  // A day 0 low of 10, equal to day 1's open, gives no code, where 10.2 above it passes.
  QTest::newRow("TWT L0 = O1") << "Tweezers" << Prices{11.5, 10.5, 10, 11, 10, 12, 9.5, 12} << "";
  // Day 1 is black from 11 to 10, day 0 white from 9.5 to 10.5, both lows exactly 9. A low of
  // 8.99, a day 0 high equal to day 1's open of 11, or a white marubozu day 0 each give nothing.
  QTest::newRow("TWB") << "Tweezers" << Prices{9.5, 10.5, 11, 10, 9, 10.8, 9, 11.5} << "TWB";
  QTest::newRow("TWB lows differ") << "Tweezers" << Prices{9.5, 10.5, 11, 10, 8.99, 10.8, 9, 11.5} << "";
  QTest::newRow("TWB H0 = O1") << "Tweezers" << Prices{9.5, 10.5, 11, 10, 9, 11, 9, 11.5} << "";
  QTest::newRow("TWB white marubozu") << "Tweezers" << Prices{9, 10.8, 11, 10, 9, 10.8, 9, 11.5} << "";
  // Day 1 opens on its low and closes on its high, a white marubozu; with it the equal highs give
  // no code.
  QTest::newRow("white marubozu day 1") << "Tweezers" << Prices{11.5, 10.5, 10, 12, 10.2, 12, 10, 12} << "";

  // TwoCrows: C1, C2, O1, O2, O0, C0
  QTest::newRow("TCs") << "TwoCrows" << Prices{16, 15, 17, 10, 18, 16} << "TCs";
  // Day 0's body of 1 equals day 1's and fails: it must be longer.
  QTest::newRow("TCs equal black bodies") << "TwoCrows" << Prices{16, 15, 17, 10, 17.5, 16.5} << "";
  // A close on day 2's close of 15, by day 0 or by day 1, fails: both must stay above it.
  QTest::newRow("TCs day 0 closes on C2") << "TwoCrows" << Prices{16, 15, 17, 10, 18, 15} << "";
  QTest::newRow("TCs day 1 closes on C2") << "TwoCrows" << Prices{15, 15, 17, 10, 18.5, 16} << "";
  QTest::newRow("TCs day 1 without body") << "TwoCrows" << Prices{16, 15, 16, 10, 18, 16} << "";
  // Day 0's body, 21 down to 16, is 5, as long as day 2's 10 to 15, and fails: it must be shorter.
  QTest::newRow("TCs day 0 body as long as day 2") << "TwoCrows" << Prices{16, 15, 17, 10, 21, 16} << "";
}

void TestCandlestick::patternTests() {
  QFETCH(QString, test);
  QFETCH(Prices, args);
  QFETCH(QString, expected);
  QCOMPARE(runTest(test, args), expected);
}

// Prices are high, low, close; the flags are the values the call must write back.
void TestCandlestick::closeOnHighLow_data() {
  QTest::addColumn<Prices>("hlc");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("coh");
  QTest::addColumn<bool>("col");
  // With no range, or a high below the low, there is no code and both flags end false.
  QTest::newRow("H = L") << Prices{10, 10, 10} << "" << false << false;
  QTest::newRow("H below L") << Prices{9, 10, 9.5} << "" << false << false;
  // The range is 10, a tenth of it 1. A close of 9 is exactly a tenth below the high and counts as
  // COH; a close of 1 is a tenth above the low and counts as COL.
  QTest::newRow("a tenth below high") << Prices{10, 0, 9} << "COH" << true << false;
  QTest::newRow("on high") << Prices{10, 0, 10} << "COH" << true << false;
  QTest::newRow("a tenth above low") << Prices{10, 0, 1} << "COL" << false << true;
  // 0.1 * 3.1 and 3.1 - 2.79 are the same double, 0.31000000000000005.
  QTest::newRow("a tenth below high in doubles") << Prices{3.1, 0, 2.79} << "COH" << true << false;
  // The smallest step past 1 puts the close just outside the tenth, so the bound is inclusive and
  // exact.
  QTest::newRow("one ulp above a tenth") << Prices{10, 0, 1.0000000000000002} << "" << false << false;
  QTest::newRow("middle") << Prices{10, 0, 5} << "" << false << false;
}

void TestCandlestick::closeOnHighLow() {
  QFETCH(Prices, hlc);
  QFETCH(QString, expected);
  QFETCH(bool, coh);
  QFETCH(bool, col);
  bool isCOH = !coh;  // the flags must be written in every case
  bool isCOL = !col;
  QCOMPARE(FindCloseOnHighLow(hlc[0], hlc[1], hlc[2], isCOH, isCOL), expected);
  QCOMPARE(isCOH, coh);
  QCOMPARE(isCOL, col);
}

// COL then COH composes LHC and the reverse HLC; the same code twice gives nothing. The four-flag
// form reads as two COH/COL pairs in the same order: false, true then true, false is COL then COH.
void TestCandlestick::composedCodes() {
  using namespace analysis;
  QCOMPARE(composeCloseSignal(QStringLiteral("COL"), QStringLiteral("COH")), QStringLiteral("LHC"));
  QCOMPARE(composeCloseSignal(QStringLiteral("COH"), QStringLiteral("COL")), QStringLiteral("HLC"));
  QCOMPARE(composeCloseSignal(QStringLiteral("COH"), QStringLiteral("COH")), QString());
  QCOMPARE(composeCloseSignal(false, true, true, false), QStringLiteral("LHC"));
  QCOMPARE(composeCloseSignal(true, false, false, true), QStringLiteral("HLC"));
  QCOMPARE(composeCloseSignal(false, false, true, false), QString());

  // Three outside: the finder needs a higher (lower) close; the chart also a white (black) day 0.
  QCOMPARE(composeThreeOutside(QStringLiteral("BE+"), 11, 10), QStringLiteral("3OU"));
  QCOMPARE(composeThreeOutside(QStringLiteral("BE+"), 10, 10), QString());
  QCOMPARE(composeThreeOutside(QStringLiteral("BE-"), 9, 10), QStringLiteral("3OD"));
  QCOMPARE(composeThreeOutside(QStringLiteral("BE-"), 11, 10), QString());
  QCOMPARE(composeThreeOutside(QStringLiteral("BE-"), 10, 10), QString());
  // The fourth number is day 0's open: with a close of 11, an open of 12 makes day 0 black and
  // gives nothing for the chart, while 10.5 makes it white and gives 3OU.
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE+"), 11, 10, 12), QString());
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE+"), 11, 10, 10.5), QStringLiteral("3OU"));
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE-"), 9, 10, 8), QString());
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE-"), 9, 10, 9.5), QStringLiteral("3OD"));
  // Each strict comparison of the chart's rule at its equality: C0 = C1, then C0 = O0.
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE+"), 10, 10, 9), QString());
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE+"), 11, 10, 11), QString());
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE-"), 10, 10, 11), QString());
  QCOMPARE(composeThreeOutsideChart(QStringLiteral("BE-"), 9, 10, 9), QString());
}

// Codes join with a dot, empty ones are skipped, and a three-character padded code keeps its
// space.
void TestCandlestick::codeList() {
  QCOMPARE(analysis::joinCodeList({"OEC", "PL ", "3H+"}), QStringLiteral("OEC.PL .3H+"));
  QCOMPARE(analysis::joinCodeList({"", "MS ", ""}), QStringLiteral("MS "));
  QCOMPARE(analysis::joinCodeList({}), QString());
}

void TestCandlestick::expandPatternCodes_data() {
  QTest::addColumn<QString>("codes");
  QTest::addColumn<QString>("expected");
  // Each dot-separated code becomes its name, joined with "; ".
  QTest::newRow("mixed") << "OEC.PL .KR+" << "Open Equal Close; Piercing Line; Key Upside Reversal";
  // BK+ has no name, so it stays as written.
  QTest::newRow("kicking kept") << "BK+.HL-" << "BK+; Harami Line";
  // The key reversals expand on their own, not as a plain R- inside KR-.
  QTest::newRow("key before plain reversals")
      << "R+ .KR-.R- " << "Upside Reversal; Key Downside Reversal; Downside Reversal";
  QTest::newRow("three-day codes") << "3OU.3H+.MS .TCs.ES .3OD"
                                   << "Three Outside Up; Last 3 Days Close High; Morning Star; Two Crows; "
                                      "Evening Star; Three Outside Down";
  QTest::newRow("close signals") << "LHC.HLC.COH.COL"
                                 << "Low to High Close Signal; High to Low Close Signal; Close On High; Close On Low";
  // The unpadded MS still expands, while lower-case codes are kept as they are.
  QTest::newRow("every occurrence, case-sensitive") << "MS.ms.MS .tcs" << "Morning Star; ms; Morning Star; tcs";
  QTest::newRow("empty") << "" << "";
}

void TestCandlestick::expandPatternCodes() {
  QFETCH(QString, codes);
  QFETCH(QString, expected);
  QCOMPARE(analysis::ExpandPatternCodes(codes), expected);
}

// Checks the code table: 26 codes, 13 of them bullish. Each code expands to its name, or to itself
// when it has none, and its trimmed form finds its own table entry. The address comparison holds
// only if codes refers to the same entries findPatternCode returns.
void TestCandlestick::everyCodeExpandsToItsName() {
  const auto codes = analysis::patternCodes();
  QCOMPARE(codes.size(), size_t(26));
  int bullish = 0;
  for (const analysis::PatternCodeInfo& info : codes) {
    const QString code = QString::fromLatin1(info.code);
    const QString name = QString::fromLatin1(info.name);
    QCOMPARE(analysis::ExpandPatternCodes(code), name.isEmpty() ? code : name);
    QCOMPARE(analysis::findPatternCode(code.trimmed()), &info);
    if (info.direction == analysis::Direction::Bullish) ++bullish;
  }
  QCOMPARE(bullish, 13);
  // A code missing from the table finds no entry.
  QVERIFY(analysis::findPatternCode(u"XYZ") == nullptr);
}

// Runs the slots without a GUI application, since no test here needs widgets.
QTEST_GUILESS_MAIN(TestCandlestick)
#include "tst_candlestick.moc"
