// A portfolio line valued again by the price refresh: its last price, its gain and the gain's
// text forms, every other part kept.
#include <QtTest>

#include "portfolio/refresh.h"

using portfolio::LastQuote;
using portfolio::PortfolioLine;

// Both declarations let the types be QTest data columns.
Q_DECLARE_METATYPE(PortfolioLine)
Q_DECLARE_METATYPE(LastQuote)

namespace {

// 10 lots at 5.00 with commission: 5,053.50 in all.
PortfolioLine Purchase() {
  // At 5.20 the gain is 10 × 100 × 5.20 = 5,200.00 minus the amount 5,053.50, giving 146.50.
  return {"ABC.BK",
          "B",
          "05-Jan-07",
          "5.05",
          "10",
          "5,053.50",
          portfolio::kNoLastPriceText,
          portfolio::kNoGainText,
          "ABC",
          "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"};
}

}  // namespace

class TstPortfolioRefresh : public QObject {
  Q_OBJECT

 private slots:
  // A gain is written with a trailing blank and a loss in parentheses. Past 10 characters for a
  // gain or 12 for a loss, the cents are cut and a "+" added: "100,000.00 " becomes "100,000+".
  void gainText_data() {
    QTest::addColumn<double>("gain");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0.00 ";
    QTest::newRow("gain of 10 characters") << 99999.99 << "99,999.99 ";
    QTest::newRow("gain of 11 characters") << 100000.0 << "100,000+";
    QTest::newRow("loss of 12 characters") << -99999.99 << "(99,999.99) ";
    QTest::newRow("loss of 13 characters") << -100000.0 << "(100,000+)";
  }
  void gainText() {
    QFETCH(double, gain);
    QFETCH(QString, text);
    QCOMPARE(portfolio::RefreshGainText(gain), text);
  }

  void line_data() {
    QTest::addColumn<PortfolioLine>("line");
    QTest::addColumn<LastQuote>("quote");
    QTest::addColumn<QString>("lastPrice");
    QTest::addColumn<QString>("gain");

    // The quote date is after the 05-Jan-07 trade, so the price counts.
    const LastQuote close{5.20, QStringLiteral("14-Mar-08")};
    QTest::newRow("purchase") << Purchase() << close << "5.20(14-Mar-08)"
                              << "146.50 ";
    PortfolioLine sale = Purchase();
    sale.side = "S";
    // For a sale the same 146.50 difference is a loss and is written "(146.50) ".
    QTest::newRow("sale: a rise is a loss") << sale << close << "5.20(14-Mar-08)"
                                            << "(146.50) ";
    PortfolioLine old = Purchase();
    old.hidden = "5.00";
    // 10 × 100 × (5.20 − 5.00) = 200.00: the old form uses the bare price and ignores fees.
    QTest::newRow("old form: quantity x 100 x price, no commission") << old << close << "5.20(14-Mar-08)"
                                                                     << "200.00 ";
    PortfolioLine lots = Purchase();
    lots.units = "1,000";
    lots.hidden = "5.00";
    // "1,000" is read as 1000, so 1000 × 100 × 0.20 = 20,000.00.
    QTest::newRow("old form, thousands in the quantity") << lots << close << "5.20(14-Mar-08)"
                                                         << "20,000.00 ";
    // On the trade day itself a quote with a time is shown as "05-Jan@16:30", with the year
    // dropped.
    QTest::newRow("price of the trade day with a time of day")
        << Purchase() << LastQuote{5.20, QStringLiteral("05-Jan-07 16:30")} << "5.20(05-Jan@16:30)"
        << "146.50 ";
    // A quote dated before the trade leaves the last price and gain as placeholders.
    QTest::newRow("price older than the trade") << Purchase() << LastQuote{5.20, QStringLiteral("04-Jan-07")}
                                                << portfolio::kNoLastPriceText << portfolio::kNoGainText;
    // A default LastQuote carries no price and is treated like the older quote.
    QTest::newRow("no price (no database)")
        << Purchase() << LastQuote{} << portfolio::kNoLastPriceText << portfolio::kNoGainText;
    PortfolioLine free = Purchase();
    free.units = "1";
    free.hidden = "0.00|||0.00|||0.00|||0.00|||0.00|||0.00";
    // With a zero amount the gain is 1 × 100 × 1.00125 = 100.125. Rounding half to even gives
    // 100.12, and the price shows as "1.00".
    QTest::newRow("half a cent rounds to the even cent")
        << free << LastQuote{1.00125, QStringLiteral("14-Mar-08")} << "1.00(14-Mar-08)"
        << "100.12 ";
  }
  void line() {
    QFETCH(PortfolioLine, line);
    QFETCH(LastQuote, quote);
    QFETCH(QString, lastPrice);
    QFETCH(QString, gain);
    // nullopt means the line could not be valued. Each row here expects a text.
    const std::optional<QString> text = portfolio::RefreshedLineText(line, quote);
    QVERIFY(text);
    PortfolioLine expected = line;
    expected.lastPrice = lastPrice;
    expected.gain = gain;
    // The columns as the editor writes them, with one blank before the hidden record.
    QCOMPARE(*text, expected.text(1));
    QVERIFY(text->endsWith(QLatin1String("ABC ") + line.hidden));
    // Reading the line back yields the gain without its trailing blank.
    QCOMPARE(PortfolioLine::parse(*text)->gain, gain.trimmed());
  }

  // Lines that cannot be valued are not valued at all (the caller keeps them as they are),
  // whether or not a price counts for them.
  void unreadableLine_data() {
    QTest::addColumn<PortfolioLine>("line");
    PortfolioLine date = Purchase();
    // 31-Feb-07 is no calendar date, so the trade date cannot be compared with the quote's.
    date.date = "31-Feb-07";
    QTest::newRow("trade date not a date") << date;
    PortfolioLine noAmount = Purchase();
    // Five items leave the amount empty, so the cost basis is missing.
    noAmount.hidden = "5.00|||5.05|||0.25|||7.00|||50.00";
    QTest::newRow("hidden record without its amount") << noAmount;
    PortfolioLine badAmount = Purchase();
    // The letter O in place of a zero makes the amount unreadable.
    badAmount.hidden = "5.00|||5.05|||0.25|||7.00|||50.00|||5,O53.50";
    QTest::newRow("amount not a number") << badAmount;
    PortfolioLine badUnits = Purchase();
    // The letter O makes the quantity "1O" unreadable.
    badUnits.units = "1O";
    QTest::newRow("quantity not a number") << badUnits;
    PortfolioLine badPrice = Purchase();
    // "five" has no "|||", so it is read as an old-form price, and it is not a number.
    badPrice.hidden = "five";
    QTest::newRow("old form, price not a number") << badPrice;
  }
  void unreadableLine() {
    QFETCH(PortfolioLine, line);
    // The line is refused both with a usable quote and with none, so no placeholder text is
    // written over it.
    QVERIFY(!portfolio::RefreshedLineText(line, LastQuote{5.20, QStringLiteral("14-Mar-08")}));
    QVERIFY(!portfolio::RefreshedLineText(line, LastQuote{}));
  }
};

QTEST_GUILESS_MAIN(TstPortfolioRefresh)
#include "tst_portfoliorefresh.moc"
