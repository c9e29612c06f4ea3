// The trade calculator: quantity to trade, units a budget buys, commission with tax, ticks, the
// ticker and ladder, and what leaving each box does.
#include <QtTest>

#include "portfolio/calculator.h"

using namespace portfolio;

namespace {

// Commission 0.21 %, tax 7 %, minimum 50; a budget of 100,000 at 10.00.
CalculatorBoxes baseBoxes() {
  // Commission 0.21 %, tax 7 % and minimum 50, with a budget of 100,000 at 10.00. qtyToTrade
  // "1,000" is what iniQty 1,000 divided by 1 gives.
  CalculatorBoxes b;
  b.iniQty = "1,000";
  // Divisors below 10 carry two leading blanks, the same form DivisorItems returns ("  1" to "
  // 9", then "10" to "15").
  b.divBy = "  1";
  b.price = "10.00";
  b.comm = "0.21";
  b.vat = "7.00";
  b.minComm = "50";
  b.budget = "100,000.00";
  b.priceMaxBuy = "10.00";
  b.qtyToTrade = "1,000";
  return b;
}

// buyTarget is a flat array of rows of seven cells each. Row r starts at index 7*r, so r = 2 reads
// indices 14 to 20.
QStringList row(const TradeTicker& t, int r) {
  QStringList out;
  for (int c = 0; c < 7; ++c) out << t.buyTarget[size_t(7 * r + c)];
  return out;
}

}  // namespace

class TstCalculator : public QObject {
  Q_OBJECT

 private slots:
  void quantityToTrade_data();
  void quantityToTrade();
  void commissionAndTax_data();
  void commissionAndTax();
  void maxUnitsToBuy_data();
  void maxUnitsToBuy();
  void ticks_data();
  void ticks();
  void workedBuyTicker();
  void ladderStepsInWholeCents();
  void sellLadderStopsAtZero();
  void invalidTradeValue();
  void leavingBoxes_data();
  void leavingBoxes();
};

// The expected captions are units divided by the divisor, rounded to a whole unit, then cut down
// to whole hundreds. For example 1,998 / 5 = 399.6 gives 400 and stays 400; 301 / 2 = 150.5 gives
// 151 and becomes 100; 123,456,789 / 15 = 8,230,452.6 gives 8,230,453 and becomes 8,230,400.
void TstCalculator::quantityToTrade_data() {
  QTest::addColumn<QString>("units");
  QTest::addColumn<QString>("divisor");
  QTest::addColumn<QString>("caption");
  QTest::newRow("1,000 / 3") << "1,000" << "  3" << "300";
  QTest::newRow("1,998 / 5: 399.6 rounds up") << "1,998" << "  5" << "400";
  QTest::newRow("999 / 2: 499.5 rounds up") << "999" << "  2" << "500";
  QTest::newRow("301 / 2") << "301" << "  2" << "100";
  QTest::newRow("1,500 / 10") << "1,500" << "10" << "100";
  QTest::newRow("50 / 1") << "50" << "  1" << "0";
  QTest::newRow("whole hundreds") << "600" << "  3" << "200";
  // The sign of the units is dropped, so -1000 / 3 gives the same 300 as 1,000 / 3.
  QTest::newRow("negative units") << "-1000" << "  3" << "300";
  QTest::newRow("large") << "123,456,789" << "15" << "8,230,400";
  // Text units, a zero divisor and an empty divisor all give a caption of "0".
  QTest::newRow("units not a number") << "abc" << "  3" << "0";
  QTest::newRow("divisor 0") << "1000" << "0" << "0";
  QTest::newRow("no divisor") << "1000" << "" << "0";
}

void TstCalculator::quantityToTrade() {
  QFETCH(QString, units);
  QFETCH(QString, divisor);
  QFETCH(QString, caption);
  const QtyToTrade q = CalcQtyToTrade(units, divisor);
  QCOMPARE(q.caption, caption);
  // isZero holds exactly when the caption is "0".
  QCOMPARE(q.isZero(), caption == "0");

  // The divisor list does not depend on the row, so every row repeats the same checks on it.
  const QStringList items = DivisorItems();
  QCOMPARE(items.size(), 15);
  QCOMPARE(items.first(), QStringLiteral("  1"));
  QCOMPARE(items.at(8), QStringLiteral("  9"));
  QCOMPARE(items.last(), QStringLiteral("15"));
}

// Commission is the percentage of the amount or the minimum, whichever is larger, plus tax on that
// commission. 10,000 × 0.21 % = 21 is below 50, so 50 + 3.50 = 53.50. 100,000 gives 210 + 14.70 =
// 224.70. With no minimum, 21 + 1.47 = 22.47.
void TstCalculator::commissionAndTax_data() {
  QTest::addColumn<double>("amount");
  QTest::addColumn<double>("minimum");
  QTest::addColumn<double>("expected");
  QTest::newRow("minimum applies") << 10000.0 << 50.0 << 53.5;
  QTest::newRow("percentage above the minimum") << 100000.0 << 50.0 << 224.7;
  QTest::newRow("no minimum") << 10000.0 << 0.0 << 22.47;
  QTest::newRow("nothing traded pays the minimum") << 0.0 << 50.0 << 53.5;
}

void TstCalculator::commissionAndTax() {
  QFETCH(double, amount);
  QFETCH(double, minimum);
  QFETCH(double, expected);
  // The rates are fixed at 0.21 and 7; only the minimum comes from the row.
  QCOMPARE(CalcCommissionAndTax(amount, {0.21, 7, minimum}), expected);
}

void TstCalculator::maxUnitsToBuy_data() {
  QTest::addColumn<QString>("budget");
  QTest::addColumn<QString>("price");
  QTest::addColumn<QString>("minimum");
  QTest::addColumn<QString>("comm");
  QTest::addColumn<QString>("units");
  // One unit with commission and tax costs 10 × (1 + 0.0021 × 1.07) = 10.02247. 100,000 / 10.02247
  // = 9,977.6, so 9,977 units fit, and the caption is cut down to 9,900.
  QTest::newRow("100,000 at 10.00 buys 9,977, shown 9,900") << "100,000.00" << "10.00" << "0" << "0.21" << "9,900";
  QTest::newRow("the minimum does not matter there") << "100,000.00" << "10.00" << "50" << "0.21" << "9,900";
  QTest::newRow("price 0") << "100,000.00" << "0.00" << "50" << "0.21" << "0";
  QTest::newRow("budget not a number") << "lots" << "10.00" << "50" << "0.21" << "0";
  QTest::newRow("commission not a number") << "100,000.00" << "10.00" << "50" << "" << "0";
  // The sign of the budget is dropped.
  QTest::newRow("negative budget counts as its amount") << "-100,000" << "10.00" << "50" << "0.21" << "9,900";
  // One unit costs 9.5213465: 105 units, though 100 with the minimum commission cost 1,003.50.
  QTest::newRow("1,000 at 9.50 leaves the minimum out") << "1,000" << "9.50" << "50" << "0.21" << "100";
  // At 1.00 a unit costs 1.002247, so 1,000 buys 997 units, shown as 900. The minimum of 1,000 is
  // ignored.
  QTest::newRow("a minimum above the budget plays no part") << "1,000" << "1.00" << "1,000" << "0.21" << "900";
  QTest::newRow("large budget, tiny price") << "1e12" << "0.01" << "1e11" << "0.21" << "99,775,803,768,900";
  // 1,053.50 is 100 units plus the 53.50 minimum commission. Leaving the minimum out gives 105
  // units, which are still shown as 100.
  QTest::newRow("budget of 100 units exactly") << "1,053.50" << "10.00" << "50" << "0.21" << "100";
}

void TstCalculator::maxUnitsToBuy() {
  QFETCH(QString, budget);
  QFETCH(QString, price);
  QFETCH(QString, minimum);
  QFETCH(QString, comm);
  QFETCH(QString, units);
  CalculatorBoxes b = baseBoxes();
  b.budget = budget;
  b.priceMaxBuy = price;
  b.minComm = minimum;
  b.comm = comm;
  QCOMPARE(CalcMaxUnitsToBuy(b), units);
  // Whatever it shows, the units with the percentage commission and its tax fit the budget.
  double n = 0, p = 0, total = 0;
  TradeCosts noMinimum = TradeCosts::fromBoxes(b);
  noMinimum.minimumCommission = 0;
  if (ReadNumber(units, &n) && n > 0 && ReadNumber(price, &p) && ReadNumber(budget, &total))
    QVERIFY(n * p + CalcCommissionAndTax(n * p, noMinimum) <= std::fabs(total));
}

void TstCalculator::ticks_data() {
  QTest::addColumn<double>("price");
  QTest::addColumn<QString>("side");
  QTest::addColumn<double>("next");
  // Each price moves by the tick of its band, and a band's top price still uses that band's tick.
  // So 5.00 moves by 0.02 and 5.01 by 0.05; 400.00 moves by 2 and 400.01 by 4.
  QTest::newRow("1.99 up to 2.00") << 1.99 << "BUY" << 2.00;
  QTest::newRow("2.00 up") << 2.00 << "BUY" << 2.02;
  QTest::newRow("2.00 down") << 2.00 << "SELL" << 1.98;
  QTest::newRow("5.00 up") << 5.00 << "BUY" << 5.02;
  QTest::newRow("5.01 up") << 5.01 << "BUY" << 5.06;
  QTest::newRow("5.01 down") << 5.01 << "SELL" << 4.96;
  QTest::newRow("10.01 up") << 10.01 << "BUY" << 10.11;
  QTest::newRow("25.01 up") << 25.01 << "BUY" << 25.26;
  QTest::newRow("50.01 up") << 50.01 << "BUY" << 50.51;
  QTest::newRow("100.01 up") << 100.01 << "BUY" << 101.01;
  QTest::newRow("400.00 up") << 400.00 << "BUY" << 402.00;
  QTest::newRow("400.01 up") << 400.01 << "BUY" << 404.01;
  QTest::newRow("1,000 down") << 1000.0 << "SELL" << 996.0;
  // Selling from 0.01 reaches 0.0.
  QTest::newRow("0.01 down") << 0.01 << "SELL" << 0.0;
  QTest::newRow("a drifted 5.00999 is 5.01") << 4.97 + 0.02 + 0.02 << "BUY" << 5.06;
  // The side is matched exactly, so lower-case "buy" gives 0.0.
  QTest::newRow("other side") << 5.0 << "buy" << 0.0;
}

void TstCalculator::ticks() {
  QFETCH(double, price);
  QFETCH(QString, side);
  QTEST(NextTickPrice(price, side), "next");
}

// The cells are side, quantity, price, amount, commission, net and profit, each ending in a blank.
// The buy's commission is the 50 minimum plus 7 % tax = 53.50, and -107.00 is two such commissions
// at an unchanged price. Row 0 sells one tick up at 10.05: 10,050 − 53.50 = 9,996.50, less
// 10,053.50 gives −57.00. Later rows step by 0.10, reaching 10.95 at row 9.
void TstCalculator::workedBuyTicker() {
  const TradeTicker t = CalcTradeTicker("B", baseBoxes());
  QVERIFY(t.ok());
  QCOMPARE(QStringList(t.ticker.begin(), t.ticker.end()),
           QStringList({" B ", "1,000 ", "10.00 ", "10,000.00 ", "53.50 ", "10,053.50 ", "-107.00 "}));
  QCOMPARE(row(t, 0), QStringList({" S ", "1,000 ", "10.05 ", "10,050.00 ", "-53.50 ", "9,996.50 ", "-57.00 "}));
  QCOMPARE(row(t, 1), QStringList({" S ", "1,000 ", "10.15 ", "10,150.00 ", "-53.50 ", "10,096.50 ", "43.00 "}));
  QCOMPARE(row(t, 9).at(2), QStringLiteral("10.95 "));

  // A sell shows its commission as negative and its net as the amount less commission.
  const TradeTicker s = CalcTradeTicker("S", baseBoxes());
  QCOMPARE(QStringList(s.ticker.begin(), s.ticker.end()),
           QStringList({" S ", "1,000 ", "10.00 ", "10,000.00 ", "-53.50 ", "9,946.50 ", "-107.00 "}));
  // Buying back one tick lower: 9,946.50 - 53.50 - 9,950.00.
  QCOMPARE(row(s, 0), QStringList({" B ", "1,000 ", "9.95 ", "9,950.00 ", "53.50 ", "10,003.50 ", "-57.00 "}));
}

// Each rung is a whole cent even after repeated double steps. From 4.97 up, the 0.02 tick runs
// through 5.01, then 0.05 applies. From 5.15 down, 0.05 steps reach 5.00, then 0.02 applies.
void TstCalculator::ladderStepsInWholeCents() {
  CalculatorBoxes b = baseBoxes();
  b.price = "4.97";
  QStringList prices;
  const TradeTicker up = CalcTradeTicker("B", b);
  for (int r = 0; r < 10; ++r) prices << row(up, r).at(2);
  QCOMPARE(prices, QStringList({"4.99 ", "5.01 ", "5.06 ", "5.11 ", "5.16 ", "5.21 ", "5.26 ", "5.31 ", "5.36 ",
                                "5.41 "}));
  prices.clear();
  b.price = "5.15";
  const TradeTicker down = CalcTradeTicker("S", b);
  for (int r = 0; r < 10; ++r) prices << row(down, r).at(2);
  QCOMPARE(prices, QStringList({"5.10 ", "5.05 ", "5.00 ", "4.98 ", "4.96 ", "4.94 ", "4.92 ", "4.90 ", "4.88 ",
                                "4.86 "}));
}

// From 0.04 the buy-back rungs fall to 0.03, 0.02 and 0.01. Once the next price would be 0, every
// remaining row has all seven cells empty.
void TstCalculator::sellLadderStopsAtZero() {
  CalculatorBoxes b = baseBoxes();
  b.price = "0.04";
  b.qtyToTrade = "100";
  const TradeTicker t = CalcTradeTicker("S", b);
  QVERIFY(t.ok());
  QCOMPARE(row(t, 0).mid(0, 3), QStringList({" B ", "100 ", "0.03 "}));
  QCOMPARE(row(t, 2).at(2), QStringLiteral("0.01 "));
  for (int r = 3; r < 10; ++r) QCOMPARE(row(t, r), QStringList(7, QString()));
}

// A zero, negative, text or empty price gives the invalid-trade message and leaves both the ticker
// and the ladder empty.
void TstCalculator::invalidTradeValue() {
  for (const QString price : {"0", "0.00", "-1", "abc", ""}) {
    CalculatorBoxes b = baseBoxes();
    b.price = price;
    const TradeTicker t = CalcTradeTicker("B", b);
    QCOMPARE(t.message, kInvalidTradeValueText);
    QVERIFY(t.ticker[0].isEmpty());
    QVERIFY(t.buyTarget[0].isEmpty());
  }
}

// text is what the box shows after leaving it. A non-empty message means the entry was rejected
// and focus goes back to the box.
void TstCalculator::leavingBoxes_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("maxToBuy");    // "-" when not recomputed
  QTest::addColumn<QString>("qtyToTrade");  // "-" when not set
  QTest::addColumn<bool>("warning");

  // At 5 % a unit costs 10 × (1 + 0.05 × 1.07) = 10.535, so 100,000 buys 9,492 units, shown as
  // 9,400. A rejected commission keeps its typed text and nothing is recomputed. A blank becomes
  // "0" with no message.
  QTest::newRow("comm 5") << "comm" << "5" << "5.00" << "" << "9,400" << "-" << false;
  QTest::newRow("comm 0.01") << "comm" << " 0.01 " << "0.01" << "" << "9,900" << "-" << false;
  QTest::newRow("comm 5.01") << "comm" << "5.01" << "5.01" << kInvalidCommText << "-" << "-" << false;
  QTest::newRow("comm 0") << "comm" << "0" << "0" << kInvalidCommText << "-" << "-" << false;
  QTest::newRow("comm text") << "comm" << "x" << "x" << kInvalidCommText << "-" << "-" << false;
  QTest::newRow("comm empty becomes 0") << "comm" << " " << "0" << "" << "-" << "-" << false;
  // The tax box has no range: any text stays as typed and the units follow it.
  QTest::newRow("tax 0") << "vat" << "0" << "0" << "" << "9,900" << "-" << false;
  QTest::newRow("tax 25.5") << "vat" << "25.5" << "25.5" << "" << "9,900" << "-" << false;
  QTest::newRow("tax negative") << "vat" << "-1" << "-1" << "" << "9,900" << "-" << false;
  // A tax this negative makes the unit cost no longer positive, so the units shown are 0.
  QTest::newRow("tax making a unit cost nothing") << "vat" << "-100000" << "-100000" << "" << "0" << "-" << false;
  QTest::newRow("tax text") << "vat" << "abc" << "abc" << "" << "0" << "-" << false;
  // Blanks are trimmed, the fraction is cut rather than rounded, and the sign is dropped.
  QTest::newRow("minimum whole") << "minComm" << " 1,234.7 " << "1,234" << "" << "9,900" << "-" << false;
  QTest::newRow("minimum negative") << "minComm" << "-50" << "50" << "" << "9,900" << "-" << false;
  QTest::newRow("minimum text") << "minComm" << "fifty" << "fifty" << kInvalidMinCommText << "-" << "-" << false;
  // Budget and price are shown with thousands separators and two decimals, and their sign is
  // dropped.
  QTest::newRow("budget") << "budget" << "100000" << "100,000.00" << "" << "9,900" << "-" << false;
  QTest::newRow("budget negative") << "budget" << "-100,000" << "100,000.00" << "" << "9,900" << "-" << false;
  QTest::newRow("budget text") << "budget" << "all" << "all" << kInvalidBudgetText << "-" << "-" << false;
  QTest::newRow("price") << "price" << "-10" << "10.00" << "" << "9,900" << "-" << false;
  QTest::newRow("price text") << "price" << "ten" << "ten" << kInvalidPriceText << "-" << "-" << false;
  // At 20.00 a unit costs 20.04494, giving 4,988 units, shown as 4,900.
  QTest::newRow("max-buy price") << "priceMaxBuy" << "20" << "20.00" << "" << "4,900" << "-" << false;
  QTest::newRow("max-buy price 0") << "priceMaxBuy" << "0" << "0.00" << "" << "0" << "-" << false;
  QTest::newRow("units") << "iniQty" << " 1,998 " << "1,998" << "" << "-" << "1,900" << false;
  // 0.4 clears the box and raises the zero-quantity warning. A typed 0 stays "0" and raises no
  // warning.
  QTest::newRow("units 0.4") << "iniQty" << "0.4" << "" << "" << "-" << "0" << true;
  QTest::newRow("units 0") << "iniQty" << "0" << "0" << "" << "-" << "0" << false;
  QTest::newRow("units negative") << "iniQty" << "-1000.7" << "1,000" << "" << "-" << "1,000" << false;
  QTest::newRow("units text") << "iniQty" << "many" << "many" << kInvalidIniQtyText << "-" << "-" << false;
}

void TstCalculator::leavingBoxes() {
  QFETCH(QString, box);
  QFETCH(QString, input);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(QString, maxToBuy);
  QFETCH(QString, qtyToTrade);
  QFETCH(bool, warning);
  CalculatorBoxes b = baseBoxes();
  CalcBoxCheck r;
  // The comma operator sets the box text first and then calls its leave handler with the updated
  // boxes.
  if (box == "comm") b.comm = input, r = LeaveComm(b);
  if (box == "vat") b.vat = input, r = LeaveVat(b);
  if (box == "minComm") b.minComm = input, r = LeaveMinComm(b);
  if (box == "budget") b.budget = input, r = LeaveBudget(b);
  if (box == "price") b.price = input, r = LeavePrice(b);
  if (box == "priceMaxBuy") b.priceMaxBuy = input, r = LeavePriceMaxBuy(b);
  if (box == "iniQty") b.iniQty = input, r = LeaveIniQty(b);
  QCOMPARE(r.text, text);
  QCOMPARE(r.message, message);
  QCOMPARE(r.focusBack, !message.isEmpty());
  // An absent optional becomes "-", the marker the data rows use for a value that was not set.
  QCOMPARE(r.maxToBuy.value_or("-"), maxToBuy);
  QCOMPARE(r.qtyToTrade.value_or("-"), qtyToTrade);
  QCOMPARE(r.zeroQuantityWarning, warning);
}

QTEST_GUILESS_MAIN(TstCalculator)
#include "tst_calculator.moc"
