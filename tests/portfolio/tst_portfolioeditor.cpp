// The portfolio editor's rules: box checks, the order of the Add/Update checks, the figures of a
// trade with their texts, the line built, the overflow, and filling the editor.
#include <QtTest>

#include "common/testenv.h"
#include "core/globals.h"
#include "platform/registry.h"
#include "portfolio/editor.h"

using namespace portfolio;

// Registers EditorBox with Qt's meta-type system so it can serve as a column type in
// validationOrder_data.
Q_DECLARE_METATYPE(portfolio::EditorBox)

namespace {

// The fixed trade time of every worked trade; lastPrice_data compares quote times against it as
// they are.
const QDateTime kTradeDate(QDate(2007, 1, 5), QTime(14, 0));

// The worked purchase: 10 lots at 5.00, fee 0.25 %, minimum 50, tax 7 %.
EditorBoxes workedPurchase() {
  // 10 lots at 5.00 are worth 5,000.00. The 0.25 % fee of 12.50 is below the minimum, so the fee
  // is 50.00 and 53.50 with 7 % tax, which gives an amount of 5,053.50 and a unit cost of 5.0535,
  // shown as 5.05.
  EditorBoxes b;
  b.symbol = "0005.HK";
  b.localName = "HSBC";
  b.price = "5.00";
  b.volume = "10";
  b.fee = "0.25";
  b.tax = "7.00";
  b.minimumFee = "50.00";
  b.tradeDate = kTradeDate;
  return b;
}

// What a reader gets back from a written line: every field without its blanks.
PortfolioLine readBack(PortfolioLine line) {
  // Parsing returns fields without their padding, so each written field, the hidden record
  // included, is trimmed before the two lines are compared.
  for (QString* f : {&line.symbol, &line.side, &line.date, &line.cost, &line.units, &line.amount, &line.lastPrice,
                     &line.gain, &line.localName, &line.hidden})
    *f = f->trimmed();
  return line;
}

// Fixed-width columns for symbol, side, date, cost, units and amount come first. Then N/A for the
// missing last price and gain, the local name, and the hidden record: price, cost, fee, tax,
// minimum fee and full amount, joined by "|||".
const QString kPurchaseLine =
    "0005.HK  B 05-Jan-07     5.05      10     5,053.50            N/A                N/A            HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
// The same trade with side S and a later quote of 5.20: 1,000 units at 5.20 are 5,200.00 against
// 5,053.50, so the gain column shows 146.50 in parentheses.
const QString kSaleLine =
    "0005.HK  S 05-Jan-07     5.05      10     5,053.50       5.20(08-Jan-07)     (146.50)           HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";

}  // namespace

// The env member prepares the environment once for the whole object; storedDefaults builds a fresh
// one of its own.
class TstPortfolioEditor : public QObject {
  Q_OBJECT
  testsupport::TestEnv env;

 private slots:
  void boxChecks_data();
  void boxChecks();
  void validationOrder_data();
  void validationOrder();
  void figures_data();
  void figures();
  void workedLinesWhateverTheLocale();
  void lastPrice_data();
  void lastPrice();
  void gainTexts_data();
  void gainTexts();
  void overflow_data();
  void overflow();
  void fillFromLine_data();
  void fillFromLine();
  void storedDefaults();
  void addModeDefaults();
};

void TstPortfolioEditor::boxChecks_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("focusBack");

  // Only price and volume give messages; a failing fee, tax or minimum fee is reset to 0.00 and
  // gets the focus back without any message.
  const QString price = kInvalidBuyPriceText, volume = kInvalidBuyVolumeText;
  // Price accepts 0.01 through 99,999.99 and rewrites what it accepts with separators and two
  // decimals; refused input keeps its typed text.
  QTest::newRow("price top") << "price" << "99,999.99" << "99,999.99" << "" << false;
  QTest::newRow("price bottom") << "price" << "0.01" << "0.01" << "" << false;
  QTest::newRow("price rewritten") << "price" << "1234.5" << "1,234.50" << "" << false;
  QTest::newRow("price over") << "price" << "100,000" << "100,000" << price << true;
  QTest::newRow("price 0") << "price" << "0" << "0" << price << true;
  QTest::newRow("price text") << "price" << "abc" << "abc" << price << true;
  // 1e400 is beyond the range of a double and is refused like any other non-number.
  QTest::newRow("price beyond doubles") << "price" << "1e400" << "1e400" << price << true;
  // An empty box passes here; the missing price is refused later by ValidateTrade (see
  // validationOrder_data).
  QTest::newRow("price empty passes") << "price" << "" << "" << "" << false;
  // Volume up to 99,999 is accepted and gets separators; 0.4 rounds to 0 and passes, leaving
  // ValidateTrade to refuse it.
  QTest::newRow("volume top") << "volume" << "99999" << "99,999" << "" << false;
  QTest::newRow("volume over") << "volume" << "100,000" << "100,000" << volume << true;
  QTest::newRow("volume 0.4 becomes 0") << "volume" << "0.4" << "0" << "" << false;
  QTest::newRow("volume negative") << "volume" << "-3" << "-3" << volume << true;
  QTest::newRow("volume empty passes") << "volume" << "" << "" << "" << false;
  // In these rows the fee accepts 0 through 10, and the tax accepts 20 but not 20.5.
  QTest::newRow("fee 10") << "fee" << "10" << "10.00" << "" << false;
  QTest::newRow("fee 0") << "fee" << "0" << "0.00" << "" << false;
  QTest::newRow("fee 10.01 reset") << "fee" << "10.01" << "0.00" << "" << true;
  QTest::newRow("fee negative reset") << "fee" << "-1" << "0.00" << "" << true;
  QTest::newRow("fee text reset") << "fee" << "x" << "0.00" << "" << true;
  QTest::newRow("fee empty reset") << "fee" << "" << "0.00" << "" << true;
  QTest::newRow("tax 20") << "tax" << "20" << "20.00" << "" << false;
  QTest::newRow("tax 20.5 reset") << "tax" << "20.5" << "0.00" << "" << true;
  QTest::newRow("minimum fee rewritten") << "minimum" << "1234.5" << "1,234.50" << "" << false;
  // No upper bound shows for the minimum fee: 1e9 is written out in full.
  QTest::newRow("minimum fee has no top") << "minimum" << "1e9" << "1,000,000,000.00" << "" << false;
  QTest::newRow("minimum fee negative reset") << "minimum" << "-1" << "0.00" << "" << true;
}

void TstPortfolioEditor::boxChecks() {
  QFETCH(QString, box);
  QFETCH(QString, input);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(bool, focusBack);
  // Any box name other than the four listed falls through to CheckMinimumFee.
  const BoxCheck r = box == "price"    ? CheckBuyPrice(input)
                     : box == "volume" ? CheckBuyVolume(input)
                     : box == "fee"    ? CheckBuyFee(input)
                     : box == "tax"    ? CheckBuyTax(input)
                                       : CheckMinimumFee(input);
  QCOMPARE(r.text, text);
  QCOMPARE(r.message, message);
  QCOMPARE(r.focusBack, focusBack);
}

void TstPortfolioEditor::validationOrder_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("value");
  QTest::addColumn<EditorBox>("box");
  QTest::addColumn<QString>("message");

  // The field column names the boxes to overwrite, joined by "+"; an empty field leaves the worked
  // purchase valid.
  QTest::newRow("all good") << "" << "" << EditorBox::None << "";
  QTest::newRow("no symbol") << "symbol" << "" << EditorBox::YahooStockName << kMissingSymbolText;
  // A symbol holding a blank or a line break is refused, while an empty one has its own message.
  QTest::newRow("symbol with a blank") << "symbol" << "0005 HK" << EditorBox::YahooStockName << kInvalidSymbolText;
  QTest::newRow("symbol with a line break") << "symbol" << "A\nB" << EditorBox::YahooStockName << kInvalidSymbolText;
  QTest::newRow("no local name") << "local" << "" << EditorBox::LocalStockName << kInvalidLocalNameText;
  QTest::newRow("local name with a blank") << "local" << "HS BC" << EditorBox::LocalStockName << kInvalidLocalNameText;
  // A local name is refused when empty, when it holds a blank, or when it contains a slash, as in
  // ../ or a/b; length is not limited in these rows.
  QTest::newRow("local name leaving the folder") << "local" << "../HSBC" << EditorBox::LocalStockName
                                                 << kInvalidLocalNameText;
  QTest::newRow("local name with a slash") << "local" << "a/b" << EditorBox::LocalStockName << kInvalidLocalNameText;
  QTest::newRow("long names are fine") << "local" << "ABCDEFGHIJKLMNOPQ" << EditorBox::None << "";
  QTest::newRow("no price") << "price" << "" << EditorBox::BuyPrice << kMissingPriceText;
  // 0.00 counts as a missing price, just as a volume of 0 counts as missing.
  QTest::newRow("price 0") << "price" << "0.00" << EditorBox::BuyPrice << kMissingPriceText;
  QTest::newRow("volume 0 (from 0.4)") << "volume" << "0" << EditorBox::BuyVolume << kMissingVolumeText;
  QTest::newRow("volume text") << "volume" << "ten" << EditorBox::BuyVolume << kMissingVolumeText;
  QTest::newRow("fee negative") << "fee" << "-1" << EditorBox::BuyFee << kMissingFeeText;
  QTest::newRow("minimum fee text") << "minimum" << "x" << EditorBox::MinimumFee << kMissingMinimumFeeText;
  QTest::newRow("tax negative") << "tax" << "-0.5" << EditorBox::BuyTax << kMissingTaxText;
  // The first failing check wins: price before volume, fee before minimum fee before tax.
  QTest::newRow("price and volume") << "price+volume" << "" << EditorBox::BuyPrice << kMissingPriceText;
  // With fee, minimum and tax all bad only the fee is reported; with minimum and tax bad, the
  // minimum fee comes first.
  QTest::newRow("fee, minimum and tax") << "fee+minimum+tax" << "x" << EditorBox::BuyFee << kMissingFeeText;
  QTest::newRow("minimum and tax") << "minimum+tax" << "x" << EditorBox::MinimumFee << kMissingMinimumFeeText;
}

void TstPortfolioEditor::validationOrder() {
  QFETCH(QString, field);
  QFETCH(QString, value);
  QFETCH(EditorBox, box);
  QFETCH(QString, message);
  EditorBoxes b = workedPurchase();
  // SkipEmptyParts makes the empty field of the all-good row overwrite nothing.
  for (const QString& f : field.split('+', Qt::SkipEmptyParts)) {
    // Any name not listed writes the tax box.
    QString* target = f == "symbol"    ? &b.symbol
                      : f == "local"   ? &b.localName
                      : f == "price"   ? &b.price
                      : f == "volume"  ? &b.volume
                      : f == "fee"     ? &b.fee
                      : f == "minimum" ? &b.minimumFee
                                       : &b.tax;
    *target = value;
  }
  const EditorCheck check = ValidateTrade(b);
  QCOMPARE(check.box, box);
  QCOMPARE(check.message, message);
  // ComputeTrade must stop at the same box ValidateTrade reports and succeed only when none is
  // reported.
  const TradeResult r = ComputeTrade(b, {});
  QCOMPARE(r.ok(), box == EditorBox::None);
  QCOMPARE(r.box, box);
}

void TstPortfolioEditor::figures_data() {
  QTest::addColumn<QString>("volume");
  QTest::addColumn<QString>("price");
  QTest::addColumn<QString>("fee");
  QTest::addColumn<QString>("minimum");
  QTest::addColumn<QString>("tax");
  // V is the volume after rounding. In every row G equals V × price × 100, C is the fee after the
  // minimum plus tax on it, A is G + C and U is A ÷ (V × 100).
  QTest::addColumn<double>("V");
  QTest::addColumn<double>("G");
  QTest::addColumn<double>("C");
  QTest::addColumn<double>("A");
  QTest::addColumn<double>("U");
  QTest::addColumn<QString>("cost");
  QTest::addColumn<QString>("amount");
  QTest::addColumn<QString>("fullAmount");

  QTest::newRow("minimum raises the fee, tax on it")
      << "10" << "5.00" << "0.25" << "50.00" << "7.00" << 10.0 << 5000.0 << 53.5 << 5053.5 << 5.0535 << "5.05"
      << "5,053.50" << "5,053.50";
  // 0.25 % of 100,000.00 is 250.00, above the minimum, and 7 % tax makes 267.50; the unit cost
  // 10.02675 shows as 10.03.
  QTest::newRow("fee above the minimum")
      << "100" << "10.00" << "0.25" << "50.00" << "7.00" << 100.0 << 100000.0 << 267.5 << 100267.5 << 10.02675
      << "10.03" << "100,267.50" << "100,267.50";
  QTest::newRow("no minimum, no tax") << "1" << "3.00" << "0.25" << "0.00" << "0.00" << 1.0 << 300.0 << 0.75 << 300.75
                                      << 3.0075 << "3.01" << "300.75" << "300.75";
  // A cost of 1,234.50 needs 8 characters, so the column shows it rounded as 1,235+.
  QTest::newRow("cost past 7 characters") << "1" << "1,234.50" << "0.00" << "0.00" << "0.00" << 1.0 << 123450.0 << 0.0
                                          << 123450.0 << 1234.5 << "1,235+" << "123,450.00" << "123,450.00";
  // 1,000,000.00 needs 12 characters, so the amount column shows 1,000,000+.
  QTest::newRow("amount past 11 characters")
      << "100" << "100.00" << "0.00" << "0.00" << "0.00" << 100.0 << 1000000.0 << 0.0 << 1000000.0 << 100.0
      << "100.00" << "1,000,000+" << "1,000,000.00";
  // 2.5 lots round half to even, to 2 rather than 3.
  QTest::newRow("lots round halves to even") << "2.5" << "10.00" << "0.00" << "0.00" << "0.00" << 2.0 << 2000.0 << 0.0
                                             << 2000.0 << 10.0 << "10.00" << "2,000.00" << "2,000.00";
}

void TstPortfolioEditor::figures() {
  QFETCH(QString, volume);
  QFETCH(QString, price);
  QFETCH(QString, fee);
  QFETCH(QString, minimum);
  QFETCH(QString, tax);
  EditorBoxes b = workedPurchase();
  b.volume = volume;
  b.price = price;
  b.fee = fee;
  b.minimumFee = minimum;
  b.tax = tax;
  const TradeResult r = ComputeTrade(b, {});
  QVERIFY(r.ok());
  QTEST(r.figures.V, "V");
  QTEST(r.figures.G, "G");
  QTEST(r.figures.C, "C");
  QTEST(r.figures.A, "A");
  QTEST(r.figures.U, "U");
  QTEST(r.line.cost, "cost");
  QTEST(r.line.amount, "amount");
  // The hidden record keeps the full amount even when the amount column is shortened.
  const std::optional<HiddenRecord> hidden = r.line.hiddenRecord();
  QVERIFY(hidden);
  QTEST(hidden->amount, "fullAmount");
  // The written line must parse back into exactly the fields written, trimmed.
  QCOMPARE(PortfolioLine::parse(r.line.text()), std::optional<PortfolioLine>(readBack(r.line)));
}

void TstPortfolioEditor::workedLinesWhateverTheLocale() {
  // Commas and points and English months also under a locale that writes "5.053,50" and "Jan.".
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const TradeResult purchase = ComputeTrade(workedPurchase(), {});
  EditorBoxes saleBoxes = workedPurchase();
  saleBoxes.sell = true;
  const TradeResult sale = ComputeTrade(saleBoxes, {5.20, "08-Jan-07"});
  // Restored before any check, because a failing QCOMPARE returns at once and would otherwise
  // leave the German locale in place for later tests.
  QLocale::setDefault(QLocale::c());

  QVERIFY(purchase.ok());
  QCOMPARE(purchase.line.text(), kPurchaseLine);
  QCOMPARE(purchase.line.hidden, QStringLiteral("5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"));
  // No quote was passed, so the last price does not count.
  QVERIFY(!purchase.lastPriceCounts);
  QVERIFY(sale.ok());
  // The sale's 5,053.50 less the quote's 1,000 × 5.20 = 5,200.00 gives -146.5.
  QCOMPARE(sale.gain, -146.5);
  QCOMPARE(sale.line.text(), kSaleLine);
}

void TstPortfolioEditor::lastPrice_data() {
  QTest::addColumn<double>("price");
  QTest::addColumn<QString>("date");
  QTest::addColumn<QString>("lastPrice");
  QTest::addColumn<QString>("gain");

  // The trade is dated 05-Jan-07 at 14:00, as Add proposes the current time; the price's date
  // and time are compared with it as they are.
  QTest::newRow("daily bar of the trade day") << 5.20 << "05-Jan-07" << kNoLastPriceText << kNoGainText;
  QTest::newRow("quote earlier on the trade day") << 5.20 << "05-Jan-07 10:30 AM" << kNoLastPriceText << kNoGainText;
  // At 5.20 the holding is worth 5,200.00 against 5,053.50, a gain of 146.50; a quote with a time
  // shows day, month and a 24-hour time.
  QTest::newRow("quote at the trade's minute") << 5.20 << "05-Jan-07 02:00 PM" << "5.20(05-Jan@14:00)" << "146.50 ";
  // 5.00 gives 5,000.00 - 5,053.50, a loss of 53.50 shown in parentheses.
  QTest::newRow("later day") << 5.00 << "08-Jan-07" << "5.00(08-Jan-07)" << "(53.50) ";
  QTest::newRow("day before") << 5.20 << "04-Jan-07 04:00 PM" << kNoLastPriceText << kNoGainText;
  // A zero price or an empty date means no last price and no gain.
  QTest::newRow("no price") << 0.0 << "05-Jan-07" << kNoLastPriceText << kNoGainText;
  QTest::newRow("no date") << 5.20 << "" << kNoLastPriceText << kNoGainText;
  // 1,000 units at 1,000.00 are 1,000,000.00; less 5,053.50 that is a gain of 994,946.50.
  QTest::newRow("1,000 with a time fills its column")
      << 1000.0 << "05-Jan-07 04:30 PM" << "1,000.00(05-Jan@16:30)" << "994,946.50 ";
}

void TstPortfolioEditor::lastPrice() {
  QFETCH(double, price);
  QFETCH(QString, date);
  const TradeResult r = ComputeTrade(workedPurchase(), {price, date});
  QVERIFY(r.ok());
  QTEST(r.line.lastPrice, "lastPrice");
  QTEST(r.line.gain, "gain");
  // lastPriceCounts must be true exactly when a last price was written.
  QCOMPARE(r.lastPriceCounts, r.line.lastPrice != kNoLastPriceText);
  QCOMPARE(PortfolioLine::parse(r.line.text()), std::optional<PortfolioLine>(readBack(r.line)));
}

void TstPortfolioEditor::gainTexts_data() {
  QTest::addColumn<double>("gain");
  QTest::addColumn<QString>("text");
  // Gains end in a blank so their digits line up with a loss's closing parenthesis.
  QTest::newRow("zero") << 0.0 << "0.00 ";
  QTest::newRow("gain") << 146.5 << "146.50 ";
  QTest::newRow("loss") << -146.5 << "(146.50) ";
  QTest::newRow("11 characters stay") << 100000.0 << "100,000.00 ";
  QTest::newRow("largest two-decimal gain") << 999999.99 << "999,999.99 ";
  // A text that is too long keeps only its whole part, rounded, with "+" in place of the decimals;
  // -1,234,567.89 becomes (1,234,568+).
  QTest::newRow("12 characters shorten") << 1000000.0 << "1,000,000+";
  QTest::newRow("loss of 11 characters") << -9999.99 << "(9,999.99) ";
  QTest::newRow("loss of 12 characters") << -10000.0 << "(10,000+)";
  QTest::newRow("big loss") << -1234567.89 << "(1,234,568+)";
}

void TstPortfolioEditor::gainTexts() {
  QFETCH(double, gain);
  QTEST(EditorGainText(gain), "text");
}

void TstPortfolioEditor::overflow_data() {
  QTest::addColumn<QString>("volume");
  QTest::addColumn<QString>("price");
  QTest::addColumn<bool>("overflow");
  QTest::addColumn<QString>("amount");
  // 99,999 lots × 99,999.99 × 100 is far past what the amount column can hold, so the status is
  // Overflow and the amount stays empty.
  QTest::newRow("largest lots at the largest price") << "99,999" << "99,999.99" << true << "";
  // 10,000 × 999.99 × 100 is 999,990,000.00, and its shortened form 999,990,000+ fits in 12
  // characters; 1,000,000,000+ needs 14 and overflows.
  QTest::newRow("12 characters fit") << "10,000" << "999.99" << false << "999,990,000+";
  QTest::newRow("14 characters do not") << "10,000" << "1,000.00" << true << "";
  QTest::newRow("beyond doubles") << "1e300" << "1e300" << true << "";
}

void TstPortfolioEditor::overflow() {
  QFETCH(QString, volume);
  QFETCH(QString, price);
  QFETCH(bool, overflow);
  EditorBoxes b = workedPurchase();
  b.volume = volume;
  b.price = price;
  // Fees are zeroed so the amount equals the trade value alone.
  b.fee = b.tax = b.minimumFee = "0.00";
  const TradeResult r = ComputeTrade(b, {5.0, "05-Jan-07"});
  QCOMPARE(r.status, overflow ? TradeResult::Status::Overflow : TradeResult::Status::Ok);
  QCOMPARE(r.message, overflow ? kOverflowText : QString());
  QTEST(r.line.amount, "amount");
}

void TstPortfolioEditor::fillFromLine_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("boxes");  // local name, date, price, volume, fee, tax, minimum fee, side

  // The unreadable message names the symbol passed to FillFromLine.
  const QString unreadable = "Can not read Portfolio line item for '0005.HK'!.  ";
  // A line with a hidden record fills price, fee, tax and minimum fee from that record rather than
  // from the defaults.
  QTest::newRow("hidden record") << kSaleLine << ""
                                 << QStringList{"HSBC", "2007-01-05", "5.00", "10", "0.25", "7.00", "50.00", "S"};
  // The price comes from the hidden record, so a shortened cost column does no harm.
  QTest::newRow("shortened cost does not matter")
      << "A        B 05-Jan-07   1,235+       1   123,450.00   N/A  N/A   L  1,234.50|||1,234.50|||0.00|||0.00|||0.00|||"
         "123,450.00"
      << "" << QStringList{"L", "2007-01-05", "1,234.50", "1", "0.00", "0.00", "0.00", "B"};
  // A line whose last part is a bare price carries no fee figures, so fee, tax and minimum fee
  // come from the stored defaults.
  QTest::newRow("old form: bare price, stored defaults")
      << "0011.HK  B 07-Feb-07    12.00   1,200    6,000.00   N/A   N/A   HANGSENG  12.00" << ""
      << QStringList{"HANGSENG", "2007-02-07", "12.00", "1,200", "0.10", "5.00", "30.00", "B"};
  // A missing last part, an impossible date or a hidden record of only three fields each make the
  // line unreadable.
  QTest::newRow("nine parts") << "0005.HK  B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC" << unreadable << QStringList();
  QTest::newRow("date that is no date") << "0005.HK  B 35-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00" << unreadable
                                        << QStringList();
  QTest::newRow("short hidden record") << "0005.HK  B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00|||5.05|||0.25"
                                       << unreadable << QStringList();
}

void TstPortfolioEditor::fillFromLine() {
  QFETCH(QString, line);
  QFETCH(QString, message);
  QFETCH(QStringList, boxes);
  EditorDefaults defaults;
  defaults.fee = "0.10";
  defaults.tax = "5.00";
  defaults.minimumFee = "30.00";
  // The defaults differ from the worked figures, so each row can tell which source filled a box.
  const EditorFill fill = FillFromLine(line, "0005.HK", defaults);
  QCOMPARE(fill.message, message);
  // The boxes are compared only for lines that could be read.
  if (!fill.ok()) return;
  // The date is compared in ISO form so that the check does not depend on the locale.
  QCOMPARE(QStringList({fill.localName, fill.tradeDate.date().toString(Qt::ISODate), fill.price, fill.volume, fill.fee,
                        fill.tax, fill.minimumFee, fill.sell ? "S" : "B"}),
           boxes);
}

void TstPortfolioEditor::storedDefaults() {
  // A fresh environment has nothing stored, so every default reads 0.00 and refresh is off.
  testsupport::TestEnv fresh;
  const QString root = mdlGlobal::gstrRegistryRoot;
  EditorDefaults d = ReadEditorDefaults(root);
  QCOMPARE(QStringList({d.fee, d.tax, d.minimumFee}), QStringList({"0.00", "0.00", "0.00"}));
  QVERIFY(!d.refreshPrice);  // nothing stored yet: cleared

  // The third argument is stored as Refresh Price, written as 1 when true.
  QVERIFY(WriteEditorSettings(root, workedPurchase(), true));
  d = ReadEditorDefaults(root);
  QCOMPARE(QStringList({d.fee, d.tax, d.minimumFee}), QStringList({"0.25", "7.00", "50.00"}));
  QVERIFY(d.refreshPrice);
  // Stored below the program's root, beside every other setting.
  QCOMPARE(mdlGlobal::RegReadString(root + "Portfolio\\Buy Fee"), QStringLiteral("0.25"));
  QCOMPARE(mdlGlobal::RegReadString(root + "Portfolio\\Refresh Price"), QStringLiteral("1"));
  // Nothing may be written at the bare path without the root.
  QCOMPARE(mdlGlobal::RegReadString("Portfolio\\Buy Fee"), QString());
  // Writing false turns the refresh setting off again.
  QVERIFY(WriteEditorSettings(root, workedPurchase(), false));
  QVERIFY(!ReadEditorDefaults(root).refreshPrice);
}

void TstPortfolioEditor::addModeDefaults() {
  const QTime t(10, 15);
  // A weekend moves back to the Friday before it and keeps the time; weekdays are left as they
  // are.
  QCOMPARE(DefaultTradeDate(QDateTime(QDate(2007, 1, 6), t)), QDateTime(QDate(2007, 1, 5), t));  // Saturday
  QCOMPARE(DefaultTradeDate(QDateTime(QDate(2007, 1, 7), t)), QDateTime(QDate(2007, 1, 5), t));  // Sunday
  QCOMPARE(DefaultTradeDate(QDateTime(QDate(2007, 1, 8), t)), QDateTime(QDate(2007, 1, 8), t));  // Monday
  QCOMPARE(DefaultTradeDate(QDateTime(QDate(2007, 1, 5), t)), QDateTime(QDate(2007, 1, 5), t));  // Friday

  // A zero price leaves the box empty; other prices get separators and two decimals.
  QCOMPARE(AddModePriceText(0), QString());
  QCOMPARE(AddModePriceText(1234.5), QStringLiteral("1,234.50"));
  QCOMPARE(LastUpdateText("05-Jan-07"), QStringLiteral("Last update: 05-Jan-07"));
  QCOMPARE(LastUpdateText("05-Jan-07 04:30 PM"), QStringLiteral("Last update: 05-Jan-07 04:30 PM"));
  // An empty update time reads N/A.
  QCOMPARE(LastUpdateText(""), QStringLiteral("Last update: N/A"));
}

// A main without a GUI, since every check here calls functions directly and uses no widgets.
QTEST_GUILESS_MAIN(TstPortfolioEditor)
#include "tst_portfolioeditor.moc"
