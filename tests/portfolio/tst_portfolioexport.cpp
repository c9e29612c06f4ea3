// The portfolio's CSV export, read back with a strict CSV reader.
#include <QDir>
#include <QtTest>

#include "common/testenv.h"
#include "csvreader.h"
#include "portfolio/export.h"
#include "portfolio/portfolioline.h"

using portfolio::PortfolioLine;

namespace {

// The fixed export time. It comes back as the last record, "05-Jan-2007 04:30:15 PM", so 16:30:15
// is written on a 12-hour clock with PM.
const QDateTime kNow(QDate(2007, 1, 5), QTime(16, 30, 15));
// The header as the strict reader returns it. " As of Date" keeps its leading blank, and
// emptyPortfolio shows these names are written without quotes.
const QStringList kHeader{"Stock Name", "B/S",   "Date",        "Cost++",    "Unit'00",
                          "Amount",     "Price", " As of Date", "Gain(Loss)"};
const QStringList kDateLine{"Export Date: 05-Jan-2007 04:30:15 PM"};

// Side, date, shown cost "5.05", units "1,000", amount "505,350.00" and local name "LOCAL" are
// fixed here. Each row varies only the symbol, last price, gain and hidden record.
PortfolioLine Line(const QString& symbol, const QString& lastPrice, const QString& gain, const QString& hidden) {
  return {symbol, "B", "05-Jan-07", "5.05", "1,000", "505,350.00", lastPrice, gain, "LOCAL", hidden};
}

}  // namespace

class TstPortfolioExport : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a written line's text with the nine fields the CSV reader must get back: the
  // local name and the hidden record do not appear as fields.
  void rows_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("row");
    // With this six-item hidden record the row takes cost "5.0535" from its second item and amount
    // "1234567.50" from its sixth item, commas dropped. The shown "5.05" and "505,350.00" are not
    // used.
    const QString hidden = QStringLiteral("5.00|||5.0535|||0.25|||7.00|||50.00|||1,234,567.50");
    // "5.20(14-Mar-08)" splits into price "5.20" and date "14-Mar-08". Gain "14,650.00 " loses its
    // comma and trailing blank.
    QTest::newRow("full cost and amount from the hidden record, commas removed")
        << Line("ABC.BK", "5.20(14-Mar-08)", "14,650.00 ", hidden).text()
        << QStringList{"ABC.BK", "B", "05-Jan-07", "5.0535", "1000", "1234567.50", "5.20", "14-Mar-08", "14650.00"};
    QTest::newRow("a name whose comma is removed")
        << Line("X,Y.BK", "5.20(14-Mar-08)", "14,650.00 ", hidden).text()
        << QStringList{"XY.BK", "B", "05-Jan-07", "5.0535", "1000", "1234567.50", "5.20", "14-Mar-08", "14650.00"};
    // Both placeholder texts turn into "N/A" in the price, date and gain fields.
    QTest::newRow("no last price: N/A in price, date and gain")
        << Line("ABC.BK", portfolio::kNoLastPriceText, portfolio::kNoGainText, hidden).text()
        << QStringList{"ABC.BK", "B", "05-Jan-07", "5.0535", "1000", "1234567.50", "N/A", "N/A", "N/A"};
    // With the bare "5.00" of the old form there is no hidden cost, so the shown "5.05" and
    // "505350.00" are used. The loss keeps its parentheses and loses its comma.
    QTest::newRow("old form: cost and amount as shown, a loss in parentheses")
        << Line("ABC.BK", "1,004.50(14-Mar@16:30)", "(1,146.50) ", "5.00").text()
        << QStringList{"ABC.BK", "B", "05-Jan-07", "5.05", "1000", "505350.00", "1004.50", "14-Mar@16:30", "(1146.50)"};
    // The quote inside "Q\"T" must be escaped for the strict reader to accept the record. "1,000+"
    // keeps its plus sign.
    QTest::newRow("a double quote in a field reads back whole")
        << Line("Q\"T", "5.20(14-Mar-08)", "1,000+", hidden).text()
        << QStringList{"Q\"T", "B", "05-Jan-07", "5.0535", "1000", "1234567.50", "5.20", "14-Mar-08", "1000+"};
  }
  void rows() {
    QFETCH(QString, line);
    QFETCH(QStringList, row);
    const portfolio::PortfolioCsv csv = portfolio::BuildPortfolioCsv({line}, kNow);
    const auto records = testsupport::ReadCsv(QString::fromUtf8(csv.bytes));
    // On a failed strict parse, the raw bytes are printed to show which record is malformed.
    QVERIFY2(records, csv.bytes.constData());
    // The data row sits between the header and the export-date record.
    QCOMPARE(*records, (QList<QStringList>{kHeader, row, kDateLine}));
    QVERIFY(csv.unreadable.isEmpty());
  }

  // Unreadable lines are reported by their index in the input, counted from 0. The CSV keeps only
  // the header, the good line and the date record.
  void unreadableLinesAreLeftOut() {
    const QString good = Line("ABC.BK", "5.20(14-Mar-08)", "14,650.00 ", "5.00").text();
    const portfolio::PortfolioCsv csv =
        portfolio::BuildPortfolioCsv({QStringLiteral("ABC.BK B 05-Jan-07 nine parts only"), good, QString()}, kNow);
    QCOMPARE(csv.unreadable, (QList<int>{0, 2}));
    const auto records = testsupport::ReadCsv(QString::fromUtf8(csv.bytes));
    QVERIFY(records);
    QCOMPARE(records->size(), 3);
    QCOMPARE(records->at(1).first(), QStringLiteral("ABC.BK"));
    // The message carries the line number passed in, here 2, inside its fixed wording.
    QCOMPARE(portfolio::UnreadableExportLineText(2), QStringLiteral("Error, can not read Portfolio line #2!.  "));
  }

  // The file is replaced whole or not at all, a failure at the last step included; what an
  // export cut short left beside it goes with the next export to that file.
  void writeFile() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/holdings.csv", "old");
    const QByteArray csv = portfolio::BuildPortfolioCsv({}, kNow).bytes;
    // The write is stopped part-way, so one save temporary stays beside the file.
    QVERIFY(testsupport::KilledWhileSaving([&] { portfolio::WritePortfolioCsv(path, csv); }));
    QCOMPARE(testsupport::SaveTemporaries(path).size(), 1);
    // These files only resemble the export's temporaries or copies. The cleanup must leave them
    // alone.
    const QStringList others{"holdings.csv.before", "holdings.csv.Xy12Zq", "other.csv.vantrel-save-Xy12Zq"};
    for (const QString& name : others) env.writeFile("data/" + name, "someone else's");
    QString error;
    {
      // The file-size cap makes the write fail with EFBIG. Leaving the block lifts the cap before
      // the next write.
      testsupport::FileSizeLimit limit(16);
      error = portfolio::WritePortfolioCsv(path, csv);
    }
    QCOMPARE(error, QStringLiteral("The export file \"%1\" could not be written: %2").arg(path, qt_error_string(EFBIG)));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("old"));
    // An empty string means the write succeeded.
    QCOMPARE(portfolio::WritePortfolioCsv(path, csv), QString());
    QCOMPARE(testsupport::ReadFile(path), csv);
    // The listing is sorted by name. It shows the killed save's temporary gone and the look-alikes
    // kept.
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList{"holdings.csv"} + others);
  }

  // An empty portfolio still gets the header and the date record, each ended by CR LF.
  void emptyPortfolio() {
    const portfolio::PortfolioCsv csv = portfolio::BuildPortfolioCsv({}, kNow);
    QCOMPARE(csv.bytes, QByteArray("Stock Name,B/S,Date,Cost++,Unit'00,Amount,Price, As of Date,Gain(Loss)\r\n"
                                   "Export Date: 05-Jan-2007 04:30:15 PM\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstPortfolioExport)
#include "tst_portfolioexport.moc"
