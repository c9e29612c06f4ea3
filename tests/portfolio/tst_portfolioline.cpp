// Portfolio lines: the columns they are written in and how readers split them.
#include <QtTest>

#include "portfolio/portfolioline.h"

using portfolio::HiddenRecord;
using portfolio::PortfolioLine;

// The declaration lets PortfolioLine be a QTest data column read by QFETCH.
Q_DECLARE_METATYPE(PortfolioLine)

namespace {

// The record holds six items split by "|||": price, cost, fee, tax, minimum fee and amount, in the
// order hiddenRecord checks.
const QString kHidden = QStringLiteral("5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50");

// What a reader gets back from a written line: every field without its blanks.
PortfolioLine readBack(PortfolioLine line) {
  // text() pads fields to their columns, and parse is expected to return them unpadded. Trimming
  // each field gives the value a round trip must equal.
  for (QString* f : {&line.symbol, &line.side, &line.date, &line.cost, &line.units, &line.amount, &line.lastPrice,
                     &line.gain, &line.localName, &line.hidden})
    *f = f->trimmed();
  return line;
}

// The purchase is a new-form buy with no last price and no gain yet. Rows copy it and change
// single fields.
PortfolioLine purchase() {
  return {"0005.HK", "B",    "05-Jan-07", "5.05", "10", "5,053.50", portfolio::kNoLastPriceText, portfolio::kNoGainText,
          "HSBC",    kHidden};
}

}  // namespace

class TstPortfolioLine : public QObject {
  Q_OBJECT

 private slots:
  void columns_data();
  void columns();
  void splitting_data();
  void splitting();
  void hiddenRecord();
  void headingsStandOverTheirColumns();
};

// When fits is false a field reaches or passes its width. The later columns then shift, so only
// the round trip can be checked, not fixed offsets.
void TstPortfolioLine::columns_data() {
  QTest::addColumn<PortfolioLine>("line");
  QTest::addColumn<bool>("fits");  // every field fits its width: the columns stay in place

  QTest::newRow("new form") << purchase() << true;
  PortfolioLine old = purchase();
  old.hidden = "5.00";
  QTest::newRow("old form, bare price") << old << true;
  PortfolioLine sale = purchase();
  sale.side = "S";
  sale.lastPrice = "5.20(05-Jan-07)";
  sale.gain = "(146.50) ";
  QTest::newRow("sale with last price") << sale << true;
  PortfolioLine widest = purchase();
  widest.symbol = "ABCDEFGH";
  widest.cost = "1,000+";
  widest.localName = "ABCDEFGHIJKLM";
  widest.lastPrice = "999.99(05-Jan@16:30)";
  widest.gain = "(9,999.99) ";
  QTest::newRow("widest that fit") << widest << true;

  // Fields that fill or pass their width still leave a blank before them.
  PortfolioLine full = purchase();
  // 22 characters fill the last-price column. The blank kept before the field pushes the gain and
  // later columns one place right.
  full.lastPrice = "1,000.00(05-Jan@16:30)";  // 22 characters
  QTest::newRow("last price fills its width") << full << false;
  full = purchase();
  // A 9-character symbol fills its column, and the blank before the side then shifts everything
  // after it.
  full.symbol = "ABCDEFGHI";
  QTest::newRow("symbol of 9") << full << false;
  full = purchase();
  full.localName = "ABCDEFGHIJKLMN";
  QTest::newRow("local name of 14") << full << false;
  full = purchase();
  full.cost = "123,456+X";
  full.units = "12345678";
  full.amount = "1,234,567,890";
  full.gain = "(123,456,789+)";
  QTest::newRow("cost, units, amount, gain filling") << full << false;
}

void TstPortfolioLine::columns() {
  QFETCH(PortfolioLine, line);
  QFETCH(bool, fits);
  const QString text = line.text();
  // parse must give back every field trimmed, whether or not the line fits its columns.
  // SymbolOfLine must give the symbol unchanged.
  QCOMPARE(PortfolioLine::parse(text), std::optional<PortfolioLine>(readBack(line)));
  QCOMPARE(portfolio::SymbolOfLine(text), line.symbol);
  if (fits) {
    // 9 + 1 + 1 + 9 + 9 + 8 + 13 + 22 + 14 + 14 characters, two blanks, the hidden record.
    QCOMPARE(text.indexOf(line.hidden, 90), 102);
    QCOMPARE(text.mid(9, 2), line.side + " ");
    QCOMPARE(text.mid(11, 9), line.date);
    QCOMPARE(text.mid(20, 9).trimmed(), line.cost);
    QCOMPARE(text.mid(37, 13).trimmed(), line.amount);
    QCOMPARE(text.mid(86, 14).trimmed(), line.localName);
    // The list shows the columns, not the hidden record.
    QCOMPARE(portfolio::VisibleColumnsOf(text), text.left(100));
  }
}

// The count shows that any run of blanks is one separator. A leading or trailing blank adds an
// empty part, and an empty text is one part.
void TstPortfolioLine::splitting_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("parts");

  QTest::newRow("written line") << purchase().text() << 10;
  QTest::newRow("any runs of blanks")
      << "A B  05-Jan-07    5.05 10 5,053.50 5.20(05-Jan-07) (146.50) HSBC     5.00|||5.05" << 10;
  QTest::newRow("short") << "A B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC" << 9;
  QTest::newRow("one too many") << "A B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC x 5.00" << 11;
  QTest::newRow("leading blank") << " A B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00" << 11;
  QTest::newRow("trailing blank") << "A B 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00 " << 11;
  QTest::newRow("empty") << "" << 1;
  // With no blank between symbol and side, "ABCDEFGHIB" stays one part, so nine parts remain.
  QTest::newRow("symbol touching the side") << "ABCDEFGHIB 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00" << 9;
  // The TAB joins "A\tB" into one part, so the extra "x" brings the count to ten.
  QTest::newRow("TABs are no blanks") << "A\tB 05-Jan-07 5.05 10 5,053.50 N/A N/A HSBC 5.00 x" << 10;
}

void TstPortfolioLine::splitting() {
  QFETCH(QString, text);
  QFETCH(int, parts);
  QCOMPARE(portfolio::SplitPortfolioLine(text).size(), parts);
  // parse succeeds exactly when the split gives ten parts.
  QCOMPARE(PortfolioLine::parse(text).has_value(), parts == 10);
  // For a line that is not ten parts, the visible columns are the whole text, since no hidden
  // record can be told apart.
  if (parts != 10) QCOMPARE(portfolio::VisibleColumnsOf(text), text);
}

// items counts the parts present, and text() rebuilds the exact original string.
void TstPortfolioLine::hiddenRecord() {
  const std::optional<HiddenRecord> r = HiddenRecord::parse(kHidden);
  QVERIFY(r);
  QCOMPARE(r->items, 6);
  QCOMPARE(QStringList({r->price, r->cost, r->fee, r->tax, r->minimumFee, r->amount}),
           QStringList({"5.00", "5.05", "0.25", "7.00", "50.00", "5,053.50"}));
  QCOMPARE(r->text(), kHidden);

  // A text with no "|||" is the old form's bare price, not a hidden record.
  QVERIFY(!HiddenRecord::parse("5.00"));  // old form
  // A two-item record still parses. The missing later items, such as the amount, come back empty.
  const std::optional<HiddenRecord> shortRecord = HiddenRecord::parse("5.00|||5.05");
  QVERIFY(shortRecord);
  QCOMPARE(shortRecord->items, 2);
  QCOMPARE(shortRecord->cost, QStringLiteral("5.05"));
  QVERIFY(shortRecord->amount.isEmpty());
}

// The headings sit in the list's fixed-pitch font, so each must start or end at the same offset as
// its column in a written line.
void TstPortfolioLine::headingsStandOverTheirColumns() {
  PortfolioLine line = purchase();
  line.lastPrice = "5.20(05-Jan-07)";
  line.gain = "(146.50) ";
  const QString text = line.text();
  const QString headings = portfolio::PortfolioHeadingsText();
  auto endOf = [](const QString& s, const QString& what) { return s.indexOf(what) + what.size(); };

  QVERIFY(headings.startsWith("Name "));
  // "B/S" starts at 7, so its "S" sits at 9, over the side letter.
  QCOMPARE(headings.indexOf("B/S") + 2, 9);  // ends over the side
  // "Date" starts at 11, where the date column starts.
  QCOMPARE(headings.indexOf("Date"), text.indexOf("05-Jan-07"));
  // Units are right-aligned in 8 places ending at 37, and "Units'00" must end there too.
  QCOMPARE(endOf(headings, "Units'00"), endOf(text, "      10"));
  QCOMPARE(endOf(headings, "Amount"), endOf(text, "5,053.50"));
  QCOMPARE(endOf(headings, "Price(As of Date)"), endOf(text, "5.20(05-Jan-07)"));
  QCOMPARE(endOf(headings, "Gain(Loss)"), endOf(text, "(146.50) "));
  QVERIFY(headings.contains(" Cost++ Units'00"));
}

QTEST_GUILESS_MAIN(TstPortfolioLine)
#include "tst_portfolioline.moc"
