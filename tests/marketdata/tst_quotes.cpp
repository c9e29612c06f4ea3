// Today's real-time row in a downloaded history, and the date and time-zone procedures
// behind it, with the quote served by the local sample quote service.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <ctime>

#include "common/testenv.h"
#include "marketdata/fetch.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "recordingcontext.h"
#include "samplequoteserver.h"

using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

// The asterisk closing the header is the mark after which AddRealtimeQuoteToCsv inserts today's
// row. A data line ending in an asterisk gets one too, as the "every header mark" row shows, and
// fetchedHistoryGetsTodaysRow finds the insertion point by searching for "*\n".
const QByteArray kHeader("Date,Open,High,Low,Close,Volume,Adj Close*\n");
// Newest first, ending on 13 March, the day before the sample service's trading day.
const QByteArray kRows(
    "2008-03-13,12.00,12.20,11.90,12.10,1000,12.10\n"
    "2008-03-12,11.80,12.10,11.70,12.00,900,12.00\n");
// The service's quote line for 14 March 2008 at 4:00pm; each row adds its own line ending.
const QByteArray kQuote("\"AB\",12.50,\"3/14/2008\",\"4:00pm\",+0.40,12.10,12.60,12.05,123400");
const QByteArray kQuoteValues(",12.10,12.60,12.05,12.50,123400,12.50\n");

// A byte string with every byte of the literal, NUL bytes included.
template <qsizetype N>
QByteArray Bytes(const char (&text)[N]) {
  // N - 1 drops only the literal's terminating NUL. Building from a plain const char* would stop
  // at the first embedded NUL, which the odd-history rows need to keep.
  return QByteArray(text, N - 1);
}

// tzset makes the C library read TZ again, so the time-zone functions under test see the new zone
// at once.
void SetZone(const QByteArray& zone) {
  qputenv("TZ", zone);
  tzset();
}

}  // namespace

// One SampleQuoteServer answers every test's quote and history requests. Its fault and scripted
// replies are reset before each row, and the host variables set in initTestCase send requests to
// it.
class TstQuotes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    // The service trades on Friday 14 March 2008: its histories end on the 13th.
    m_server.setToday(QDate(2008, 3, 14));
    // Both host variables name this server; cleanupTestCase removes them again.
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
    qputenv("VANTREL_HISTORY_HOSTS", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("VANTREL_QUOTE_HOST");
    qunsetenv("VANTREL_HISTORY_HOSTS");
  }
  void init() {
    // Without this reset, a fault or raw reply set by one row would answer the next row's
    // requests.
    m_server.setFault(Fault::None);
    m_server.clearRawReplies();
  }

  // expected is AddRealtimeQuoteToCsv's result, which the rows show as the history's line count,
  // plus one once a quote row is built. kHeader + kRows has 3 lines, giving 3 when the quote fails
  // and 4 when the row is added. The 404 page, an empty history and one without a line feed give
  // 0. quoteFetched says whether a quote request reached the server, and messages lists the box
  // prompts in order.
  void addRealtimeRow_data() {
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<Fault>("quoteFault");
    QTest::addColumn<QByteArray>("quoteReply");  // empty: the service's own quote
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("timeZoneHours");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("expectedHistory");  // empty: left as downloaded
    QTest::addColumn<bool>("quoteFetched");
    QTest::addColumn<QStringList>("messages");

    const QByteArray history = kHeader + kRows;
    const QDateTime noon(QDate(2008, 3, 15), QTime(12, 0));
    const QByteArray crlf = kQuote + "\r\n";
    // The row lands right after the header's "*\n", the downloaded rows follow unchanged, and the
    // rewritten file ends with one added CR LF.
    const QByteArray withRow = kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n";
    const Fault none = Fault::None;
    // The 4:00pm trade of 14 March at timeZoneHours -7 gets 5 + 7 hours added, giving 04:00 on the
    // 15th, which is before noon and is kept.
    QTest::newRow("row after the header")
        << history << none << crlf << noon << -7 << 4 << withRow << true << QStringList();
    // At 03:00 the converted 04:00 on the 15th still lies ahead of the clock, so the row is dated
    // a day earlier, 14-Mar-08 04:00 AM.
    QTest::newRow("future row moves a day back")
        << history << none << crlf << QDateTime(QDate(2008, 3, 15), QTime(3, 0)) << -7 << 4
        << kHeader + "14-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n"
        << true << QStringList();
    // With 6 hours, 16:00 + 5 - 6 is 15:00 on the 14th, written as 03:00 PM.
    QTest::newRow("user west of the exchange")
        << history << none << crlf << noon << 6 << 4 << kHeader + "14-Mar-08 03:00 PM" + kQuoteValues + kRows + "\r\n"
        << true << QStringList();
    // The exchange's 12 o'clock: 12:30pm is half past noon, 12:05am five past midnight.
    QTest::newRow("trade at 12:30pm")
        << history << none << QByteArray("\"AB\",12.50,\"3/14/2008\",\"12:30pm\",+0.40,12.10,12.60,12.05,123400\r\n")
        << noon << -7 << 4 << kHeader + "15-Mar-08 12:30 AM" + kQuoteValues + kRows + "\r\n" << true << QStringList();
    // 12:05am is 00:05 on the 14th, and 12 hours later it is 12:05 PM that day. 12:30pm above
    // becomes 24:30, that is 00:30 on the 15th.
    QTest::newRow("trade at 12:05am")
        << history << none << QByteArray("\"AB\",12.50,\"3/14/2008\",\"12:05am\",+0.40,12.10,12.60,12.05,123400\r\n")
        << noon << -7 << 4 << kHeader + "14-Mar-08 12:05 PM" + kQuoteValues + kRows + "\r\n" << true << QStringList();
    // A quote line ended by LF alone gives the same row as one ended by CR LF.
    QTest::newRow("quote line ended by LF alone") << history << none << kQuote + "\n"
                                                  << noon << -7 << 4 << withRow << true << QStringList();
    const QByteArray marked("2008-03-13,12.00,12.20,11.90,12.10,1000,12.10*\n");
    const QByteArray last("2008-03-12,11.80,12.10,11.70,12.00,900,12.00\n");
    // The header and the first data line both end in the mark, and each is followed by a row, yet
    // the result is still 4, one more than the three lines given.
    QTest::newRow("every header mark gets the row")
        << kHeader + marked + last << none << crlf << noon << -7 << 4
        << kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + marked + "15-Mar-08 04:00 AM" + kQuoteValues + last + "\r\n"
        << true << QStringList();
    // With no mark anywhere the file is still rewritten with the closing CR LF but no row, and the
    // result still counts the row.
    QTest::newRow("no header mark: rewritten without a row")
        << QByteArray("Date\n") + kRows << none << crlf << noon << -7 << 4 << QByteArray("Date\n") + kRows + "\r\n"
        << true << QStringList();
    // 99999999999 does not fit a 32-bit Long and passes into the row unchanged as text.
    QTest::newRow("volume beyond the Long range copied as text")
        << history << none
        << QByteArray("\"AB\",12.50,\"3/14/2008\",\"4:00pm\",+0.40,12.10,12.60,12.05,99999999999\r\n") << noon << -7
        << 4 << kHeader + "15-Mar-08 04:00 AM,12.10,12.60,12.05,12.50,99999999999,12.50\n" + kRows + "\r\n"
        << true << QStringList();

    // Odd histories: only the date of the newest row matters here; every other byte stays.
    const QByteArray oddRows = Bytes(
        "2008-03-11,1,2,0.5,1.5,100\n"
        "2008-03-10,1,2\n"
        "last Friday,1,2,0.5,1.5,100,1.5\n"
        "2008-03-07,1,2,0.5,1.5,99999999999,1.5\n"
        "2008-03-06,1,2,0\0,1.5,100,1.5\n");
    const QByteArray sixFields = kHeader + "2008-03-13,1,2,0.5,1.5,100\n" + oddRows;
    const QByteArray eightFields = kHeader + "2008-03-13,1,2,0.5,1.5,100,1.5,x\n" + oddRows;
    const QByteArray dateOnly = kHeader + "13-Mar-08\n" + oddRows;
    const QByteArray row = "15-Mar-08 04:00 AM" + kQuoteValues;
    // Each of these histories has 7 lines before the row, so the result is 8. The lines after the
    // newest keep their short fields, non-date, oversized volume and NUL byte exactly.
    QTest::newRow("newest row of six fields")
        << sixFields << none << crlf << noon << -7 << 8 << kHeader + row + sixFields.mid(kHeader.size()) + "\r\n"
        << true << QStringList();
    QTest::newRow("newest row of eight fields")
        << eightFields << none << crlf << noon << -7 << 8 << kHeader + row + eightFields.mid(kHeader.size()) + "\r\n"
        << true << QStringList();
    QTest::newRow("newest row with its date alone")
        << dateOnly << none << crlf << noon << -7 << 8 << kHeader + row + dateOnly.mid(kHeader.size()) + "\r\n"
        << true << QStringList();
    // A NUL inside the newest date makes it no date: the box reads "Type mismatch", no quote is
    // fetched and the file stays as given.
    QTest::newRow("NUL byte in the newest date")
        << kHeader + Bytes("2008-03-13\0,1,2,0.5,1.5,100,1.5\n") + kRows << none << crlf << noon << -7 << 4
        << QByteArray() << false << QStringList{"Type mismatch"};

    // A newest row already dated the clock's 15 March, daily or real-time, means no quote is asked
    // for and the file is left alone.
    QTest::newRow("newest row is today") << kHeader + "2008-03-15,1,1,1,1,1,1\n" + kRows << none << crlf << noon << -7
                                         << 4 << QByteArray() << false << QStringList();
    QTest::newRow("real-time row of today") << kHeader + "15-Mar-08 04:00 AM,1,1,1,1,1,1\n" + kRows << none << crlf
                                            << noon << -7 << 4 << QByteArray() << false << QStringList();
    // The quote's 14 March is not after the newest history day, so the quote is fetched but no row
    // is written, and the result is the plain line count, 4.
    QTest::newRow("quote not newer than history") << kHeader + "2008-03-14,1,1,1,1,1,1\n" + kRows << none << crlf
                                                  << noon << -7 << 4 << QByteArray() << true << QStringList();
    // An "n/a" quote, a blank quote line, and replies that are empty, too slow, dropped or cut off
    // all give the plain count 3, no row and no box.
    QTest::newRow("n/a quote in lower case") << history << none << QByteArray("\"AB\",0.00,\"n/a\",\"n/a\",n/a\r\n")
                                             << noon << -7 << 3 << QByteArray() << true << QStringList();
    QTest::newRow("service's N/A quote") << history << Fault::NotAvailableQuote << QByteArray() << noon << -7 << 3
                                         << QByteArray() << true << QStringList();
    QTest::newRow("blank quote line") << history << none << QByteArray("   \r\n\"AB\"") << noon << -7 << 3
                                      << QByteArray() << true << QStringList();
    QTest::newRow("empty quote reply") << history << Fault::EmptyReply << crlf << noon << -7 << 3 << QByteArray()
                                       << true << QStringList();
    QTest::newRow("slow quote reply") << history << Fault::SlowReply << crlf << noon << -7 << 3 << QByteArray() << true
                                      << QStringList();
    QTest::newRow("quote connection dropped")
        << history << Fault::DropConnection << crlf << noon << -7 << 3 << QByteArray() << true << QStringList();
    QTest::newRow("quote stops halfway") << history << Fault::StopHalfway << crlf << noon << -7 << 3 << QByteArray()
                                         << true << QStringList();
    // The 404 page returns 0 without a quote request or a box. A history of only a header and one
    // row returns 2, also without a quote request.
    QTest::newRow("not found page") << QByteArray("<html>\n<title>404 page not found</title>\n</html>\n") << none
                                    << crlf << noon << -7 << 0 << QByteArray() << false << QStringList();
    QTest::newRow("two line feeds") << kHeader + "2008-03-13,1,1,1,1,1,1\n"
                                    << none << crlf << noon << -7 << 2 << QByteArray() << false << QStringList();
    // A history without any line feed, or an empty one, shows "Subscript out of range" and returns
    // 0.
    QTest::newRow("no line feed") << QByteArray("Date*") << none << crlf << noon << -7 << 0 << QByteArray() << false
                                  << QStringList{"Subscript out of range"};
    QTest::newRow("empty history") << QByteArray() << none << crlf << noon << -7 << 0 << QByteArray() << false
                                   << QStringList{"Subscript out of range"};
    // A second line that is no date shows "Type mismatch" before any quote is asked for.
    QTest::newRow("second line not a date") << kHeader + "yesterday,1,1\n" + kRows << none << crlf << noon << -7 << 4
                                            << QByteArray() << false << QStringList{"Type mismatch"};
    // Month 13 first triggers ConvertDateFormat's own warning, then the row's date fails with
    // "Type mismatch"; the result stays 3.
    QTest::newRow("quote month 13") << history << none
                                    << QByteArray("\"AB\",12.50,\"13/14/2008\",\"4:00pm\",0,1,1,1,1\r\n") << noon << -7
                                    << 3 << QByteArray() << true
                                    << QStringList{"Error while convert date format!. ", "Type mismatch"};
    // Too few fields shows "Subscript out of range". When the quote's date is not newer, the same
    // short line shows nothing, so the fields after the date are read only once the date passes.
    QTest::newRow("short quote line") << history << none << QByteArray("\"AB\",12.50,\"3/14/2008\",\"4:00pm\"\r\n")
                                      << noon << -7 << 3 << QByteArray() << true
                                      << QStringList{"Subscript out of range"};
    QTest::newRow("short quote line, not newer")
        << kHeader + "2008-03-14,1,1,1,1,1,1\n" + kRows << none << QByteArray("\"AB\",12.50,\"3/14/2008\"\r\n") << noon
        << -7 << 4 << QByteArray() << true << QStringList();
  }
  void addRealtimeRow() {
    QFETCH(QByteArray, history);
    QFETCH(Fault, quoteFault);
    QFETCH(QByteArray, quoteReply);
    QFETCH(QDateTime, now);
    QFETCH(int, timeZoneHours);
    QFETCH(int, expected);
    QFETCH(QByteArray, expectedHistory);
    QFETCH(bool, quoteFetched);
    QFETCH(QStringList, messages);

    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    // The fixed clock sets the row's moment, which decides both whether the history is current and
    // whether a converted time lies in the future.
    platform::FixedClock clock(now);
    m_server.setFault(quoteFault, Endpoint::Quote);
    // An empty quoteReply leaves the server's own quote for AB.
    if (!quoteReply.isEmpty()) m_server.setRawReply(Endpoint::Quote, quoteReply);
    const QString file = env.writeFile("data/$Temp$/AB.CSV", history);
    const QString temp = env.dataFolder() + "/$Temp$/";
    // Counting from here keeps earlier rows' requests out of the comparison.
    const qsizetype requestsBefore = m_server.requests().size();
    testsupport::RecordingContext rec(context());
    rec.ctx().timeZoneHours = timeZoneHours;
    // The slow reply has to outlast the timeout, and 300 ms keeps the row short.
    if (quoteFault == Fault::SlowReply) rec.ctx().fetchTimeoutMs = 300;

    QCOMPARE(marketdata::AddRealtimeQuoteToCsv(file, "AB", temp, rec), long(expected));
    QCOMPARE(testsupport::ReadFile(file), expectedHistory.isEmpty() ? history : expectedHistory);
    QCOMPARE(m_server.requests().size() - requestsBefore, quoteFetched ? 1 : 0);
    // A NotAvailableQuote reply still brings a body, so it counts as arrived: it is saved to the
    // temp file and followed by a yield.
    const bool quoteArrived = quoteFault == Fault::None || quoteFault == Fault::NotAvailableQuote;
    // The progress text before the quote is fetched, one yield once it has arrived.
    QStringList work;
    if (quoteFetched) work << ". . .get real-time quote";
    if (quoteFetched && quoteArrived) work << "yield";
    // RecordingContext logs each progress text with a "progress: " prefix; stripping it leaves the
    // exact sequence of progress and yield calls.
    QCOMPARE(QStringList(rec.log()).replaceInStrings("progress: ", ""), work);
    // The reply is saved as RealtimeQuoteTemp.csv only when a body arrived.
    QCOMPARE(QFileInfo::exists(temp + "RealtimeQuoteTemp.csv"), quoteFetched && quoteArrived);
    QStringList shown;
    for (const auto& box : boxes.shown()) {
      shown << box.prompt;
      // Every box uses the exclamation icon with an OK button and the title from context().
      QCOMPARE(box.style, int(platform::vbExclamation | platform::vbOKOnly));
      QCOMPARE(box.title, QStringLiteral("Test Title"));
    }
    QCOMPARE(shown, messages);
  }

  // The download server's variant: its own quote file, progress naming the downloader, its
  // own time-zone hours; the quote address carries the symbol percent-encoded.
  void serverVariant() {
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(12, 0)));
    m_server.setRawReply(Endpoint::Quote, kQuote + "\r\n");
    const QString file = env.writeFile("data/$20080315120000$/ABCD.CSV", kHeader + kRows);
    const QString temp = env.dataFolder() + "/$20080315120000$/";
    testsupport::RecordingContext rec(context());
    // A downloader ID names the temp file RealtimeQuoteTemp4.csv, puts the symbol before the
    // progress text and appends " from dowloader [4]".
    rec.ctx().downloaderId = QStringLiteral("4");
    rec.ctx().timeZoneHours = -7;

    QCOMPARE(marketdata::AddRealtimeQuoteToCsv(file, "AB-C&D", temp, rec), 4L);
    QCOMPARE(testsupport::ReadFile(file), kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n");
    QCOMPARE(rec.progress(), QStringList{"AB-C&D. . .get real-time quote. . . from dowloader [4]"});
    QVERIFY(QFileInfo::exists(temp + "RealtimeQuoteTemp4.csv"));
    QVERIFY(!QFileInfo::exists(temp + "RealtimeQuoteTemp.csv"));
    // The quote address encodes only "&", as %26, and keeps "-", while the history address in the
    // next test writes "-" as %2D.
    QCOMPARE(m_server.requests().last(), QStringLiteral("/d/quotes.csv?s=AB-C%26D&f=sl1d1t1c1ohgv&e=.csv"));
    QVERIFY(boxes.shown().isEmpty());
  }

  // A history fetched from the service under the address of its symbol gets today's row from
  // the quote of the same security; the service's "Not Found" page gets none.
  void fetchedHistoryGetsTodaysRow_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<Fault>("historyFault");
    QTest::addColumn<Fault>("quoteFault");
    QTest::addColumn<QString>("historyTarget");
    QTest::addColumn<QString>("quoteTarget");  // empty: no quote is asked for
    // Both suffixes are fixed text, so each row checks the exact request path the server saw.
    const QString range = QStringLiteral("&a=8&b=22&c=2006&d=2&e=14&f=2008&g=d&ignore=.csv");
    const QString fields = QStringLiteral("&f=sl1d1t1c1ohgv&e=.csv");
    const Fault none = Fault::None;
    QTest::newRow("symbol with minus and ampersand")
        << "AB-C&D" << none << none << "/table.csv?s=AB%2DC%26D" + range << "/d/quotes.csv?s=AB-C%26D" + fields;
    QTest::newRow("index") << "^MKT" << none << none << "/table.csv?s=^MKT" + range << "/d/quotes.csv?s=^MKT" + fields;
    QTest::newRow("quote line ended by LF alone")
        << "XYZ" << none << Fault::LoneLfQuoteLine << "/table.csv?s=XYZ" + range << "/d/quotes.csv?s=XYZ" + fields;
    QTest::newRow("50 MB history") << "BIG" << Fault::HugeHistory << none << "/table.csv?s=BIG" + range
                                   << "/d/quotes.csv?s=BIG" + fields;
    // An empty quoteTarget means the call must return 0, send no quote request and leave the
    // fetched bytes untouched.
    QTest::newRow("unknown symbol") << "UNKNOWN" << none << none << "/table.csv?s=UNKNOWN" + range << QString();
  }
  void fetchedHistoryGetsTodaysRow() {
    QFETCH(QString, symbol);
    QFETCH(Fault, historyFault);
    QFETCH(Fault, quoteFault);
    QFETCH(QString, historyTarget);
    QFETCH(QString, quoteTarget);
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(12, 0)));
    m_server.setFault(historyFault, Endpoint::History);
    m_server.setFault(quoteFault, Endpoint::Quote);
    const QString temp = env.dataFolder() + "/$Temp$/";
    const QString file = env.writeFile("data/$Temp$/X.CSV", "old");
    marketdata::Context ctx = context();
    // -7 hours places the 4:00pm quote of 14 March at 15-Mar-08 04:00 AM, before the clock's noon.
    ctx.timeZoneHours = -7;

    const QString url = marketdata::HistoryUrl(marketdata::HistoryUrlTemplate(QString()), symbol,
                                               marketdata::SymbolEscaping::DownloadRun);
    QVERIFY(marketdata::GetYahooFileFromInternet(url, file, false, false, ctx));
    QCOMPARE(m_server.requests().last(), historyTarget);
    const QByteArray fetched = testsupport::ReadFile(file);
    const qsizetype requestsBefore = m_server.requests().size();
    const long result = marketdata::AddRealtimeQuoteToCsv(file, symbol, temp, ctx);
    const QStringList quoteRequests = m_server.requests().mid(requestsBefore);
    QVERIFY(boxes.shown().isEmpty());

    if (quoteTarget.isEmpty()) {
      QCOMPARE(result, 0L);
      QVERIFY(quoteRequests.isEmpty());
      QVERIFY(testsupport::ReadFile(file) == fetched);
      return;
    }
    QCOMPARE(quoteRequests, QStringList{quoteTarget});
    // The expected row is rebuilt from the server's own quote line for the same symbol and day:
    // quotes stripped, then fields 5, 6, 7, 1, 8 and 1.
    const QList<QByteArray> quote =
        samplequotes::SampleQuoteServer::QuoteLine(symbol, QDate(2008, 3, 14)).replace('"', "").split(',');
    const QByteArray row = "15-Mar-08 04:00 AM," + quote[5] + ',' + quote[6] + ',' + quote[7] + ',' + quote[1] + ',' +
                           quote[8] + ',' + quote[1] + '\n';
    // One more than the fetched line count, since the added row counts.
    QCOMPARE(result, long(fetched.count('\n') + 1));
    // The row right after the header mark, every fetched byte around it, one CR LF at the end.
    const QByteArray written = testsupport::ReadFile(file);
    // at points just past the first "*\n", where the row goes.
    const qsizetype at = fetched.indexOf("*\n") + 2;
    // The size leaves room for exactly one row and the closing CR LF, so a second inserted row or
    // a lost byte fails here.
    QCOMPARE(written.size(), fetched.size() + row.size() + 2);
    QVERIFY(QByteArrayView(written).first(at) == QByteArrayView(fetched).first(at));
    QCOMPARE(written.mid(at, row.size()), row);
    QVERIFY(QByteArrayView(written).sliced(at + row.size(), fetched.size() - at) == QByteArrayView(fetched).sliced(at));
    QVERIFY(written.endsWith("\r\n"));
  }

  // Without a set trading day the sample service quotes the last close that has happened by
  // its clock, and its histories end the day before, as a real service's do: the real-time
  // step adds one row for that close, never a second bar beside the history's newest day.
  void sampleServiceQuotesTheLastClose_data() {
    QTest::addColumn<QDateTime>("utcNow");
    QTest::addColumn<int>("userHoursEast");  // the user's zone; the user's clock shows that moment
    QTest::addColumn<QDate>("newestHistoryDay");
    QTest::addColumn<QDateTime>("todaysRow");  // in the user's local time
    // UTC moments for the service clock; local builds times without a zone, in the form the user's
    // clock receives them.
    const auto utc = [](int day, int hour, int minute) {
      return QDateTime(QDate(2008, 3, day), QTime(hour, minute), Qt::UTC);
    };
    const auto local = [](int day, int hour) { return QDateTime(QDate(2008, 3, day), QTime(hour, 0)); };
    // Friday 14 March 2008: the exchange closes at 21:00 UTC.
    QTest::newRow("Friday before the close") << utc(14, 15, 0) << 0 << QDate(2008, 3, 12) << local(13, 21);
    QTest::newRow("Friday after the close") << utc(14, 21, 30) << 0 << QDate(2008, 3, 13) << local(14, 21);
    QTest::newRow("Saturday") << utc(15, 10, 0) << 0 << QDate(2008, 3, 13) << local(14, 21);
    // Seven hours east, Friday 20:30 UTC is still before the close, so Thursday's 21:00 UTC close
    // shows as Friday 04:00 local. Monday 03:00 UTC quotes Friday's close, Saturday 04:00 local.
    QTest::newRow("before the close, east of UTC") << utc(14, 20, 30) << 7 << QDate(2008, 3, 12) << local(14, 4);
    QTest::newRow("Monday morning, east of UTC") << utc(17, 3, 0) << 7 << QDate(2008, 3, 13) << local(15, 4);
  }
  void sampleServiceQuotesTheLastClose() {
    QFETCH(QDateTime, utcNow);
    QFETCH(int, userHoursEast);
    QFETCH(QDate, newestHistoryDay);
    QFETCH(QDateTime, todaysRow);
    samplequotes::SampleQuoteServer demo;
    QVERIFY(demo.start() > 0);
    // Every time the demo server consults its clock it gets utcNow.
    demo.setClock([utcNow] { return utcNow; });
    qputenv("VANTREL_QUOTE_HOST", demo.hostAndPort().toUtf8());
    // Runs even when a QVERIFY returns early and points the quote host back at m_server for later
    // tests. The history address uses demo.baseUrl directly, so only the quote host changes.
    const auto restoreHost = qScopeGuard([this] { qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8()); });
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    // The user's wall clock is UTC shifted east: 17 March 03:00 UTC at 7 hours east is 10:00.
    // Rebuilding from date and time drops the UTC spec.
    const QDateTime userNow = utcNow.addSecs(userHoursEast * 3600);
    platform::FixedClock clock(QDateTime(userNow.date(), userNow.time()));
    marketdata::Context ctx = context();
    // timeZoneHours counts the other way from userHoursEast.
    ctx.timeZoneHours = -userHoursEast;

    const QString temp = env.dataFolder() + "/$Temp$/";
    QVERIFY(QDir().mkpath(temp));
    const QString file = temp + "ABC.CSV";
    const QString url = marketdata::HistoryUrl(demo.baseUrl() + "/table.csv?s=XXXXXXXXXX" +
                                                   marketdata::GetURLDayRange() + "&g=d&ignore=.csv",
                                               QStringLiteral("ABC"), marketdata::SymbolEscaping::DownloadRun);
    QVERIFY(marketdata::GetYahooFileFromInternet(url, file, false, false, ctx));
    QVERIFY(marketdata::AddRealtimeQuoteToCsv(file, QStringLiteral("ABC"), temp, ctx) > 0);
    QVERIFY(boxes.shown().isEmpty());
    const QList<QByteArray> lines = testsupport::ReadFile(file).split('\n');
    QVERIFY(lines.size() > 3);
    // lines[1] is the inserted row and lines[2] the newest downloaded day, so the new row never
    // sits beside a bar for the same close.
    QCOMPARE(marketdata::ParseRealtimeRowDate(QString::fromLatin1(lines[1].split(',')[0])), todaysRow);
    QCOMPARE(QDate::fromString(QString::fromLatin1(lines[2].split(',')[0]), Qt::ISODate), newestHistoryDay);
  }

  void convertDateFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("runtimeError");
    // The input is month first and the output day first with the month's name, keeping the
    // separator: 3/14/2008 becomes 14/Mar/2008, and 12-1-08 becomes 1-Dec-08.
    QTest::newRow("quote date") << "3/14/2008"
                                << "/"
                                << "14/Mar/2008" << false << false;
    QTest::newRow("December, other separator") << "12-1-08"
                                               << "-"
                                               << "1-Dec-08" << false << false;
    // A month outside 1..12, or fewer than three parts, shows the warning box and returns empty
    // text. "N/A" splits into two parts, just like "3/14".
    QTest::newRow("month 13") << "13/14/2008"
                              << "/"
                              << "" << true << false;
    QTest::newRow("month 0") << "0/14/2008"
                             << "/"
                             << "" << true << false;
    QTest::newRow("two parts") << "3/14"
                               << "/"
                               << "" << true << false;
    QTest::newRow("month not a number") << "N/A"
                                        << "/"
                                        << "" << true << false;
    // With three parts and a month that is no number, or one that is too large or not finite, no
    // box is shown and the error text is set instead.
    QTest::newRow("three parts, month not a number") << "x/14/2008"
                                                     << "/"
                                                     << "" << false << true;
    for (const char* month : {"1e300", "nan", "inf", "-9.3e18"})
      QTest::newRow(month) << QString::fromLatin1(month) + "/14/2008"
                           << "/"
                           << "" << false << true;
  }
  void convertDateFormat() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, expected);
    QFETCH(bool, warned);
    QFETCH(bool, runtimeError);
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    QString error;
    // error stays empty unless the call reports a runtime error.
    QCOMPARE(marketdata::ConvertDateFormat(text, separator, context(), &error), expected);
    QCOMPARE(!error.isEmpty(), runtimeError);
    QCOMPARE(boxes.shown().size(), warned ? 1 : 0);
    if (warned) QCOMPARE(boxes.shown().first().prompt, QStringLiteral("Error while convert date format!. "));
  }

  // Today's row's date reads back as written, in the user's locale or in English, at either
  // end of the 12-hour clock; texts of another form are no such date.
  void realtimeRowDate_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("time");
    // Five locales times 00:05, 12:30 and 23:59 on 1 December 2008 cover both ends of the 12-hour
    // clock and the hour after noon.
    for (const char* locale : {"C", "de_DE", "th_TH", "ru_RU", "ja_JP"})
      for (const QTime clock : {QTime(0, 5), QTime(12, 30), QTime(23, 59)})
        QTest::addRow("%s %s", locale, qPrintable(clock.toString())) << QString::fromLatin1(locale)
                                                                       << QDateTime(QDate(2008, 12, 1), clock);
  }
  void realtimeRowDate() {
    QFETCH(QString, locale);
    QFETCH(QDateTime, time);
    testsupport::TestEnv env;
    const testsupport::DefaultLocale userLocale(locale);
    platform::FixedClock clock(QDateTime(QDate(2008, 12, 2), QTime(12, 0)));
    const QString text = marketdata::RealtimeRowDateText(time);
    QCOMPARE(marketdata::ParseRealtimeRowDate(text), time);
    // Replaces everything before the first space with the English date; section from field 1 runs
    // to the last field, so the time and its suffix stay.
    QCOMPARE(marketdata::ParseRealtimeRowDate(QStringLiteral("01-Dec-08 ") + text.section(QLatin1Char(' '), 1)),
             time);
    // Each must be rejected: a trailing character, the last three characters cut off, an ISO date,
    // an unknown month name, and hour 13 with PM.
    for (const QString& other : {text + QStringLiteral("x"), text.left(text.size() - 3), QStringLiteral("2008-12-01"),
                                 QStringLiteral("01-Foo-08 12:30 PM"), QStringLiteral("01-Dec-08 13:30 PM")})
      QVERIFY2(!marketdata::ParseRealtimeRowDate(other).isValid(), qPrintable(other));
  }

  void convertToLocalTime_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    // ConvertToLocalTime gives time - offset - hours. 16:00 on 14 March with offset -5 and hours
    // -7 becomes 28:00, that is 04:00 on the 15th. Hours 5 cancels the offset and returns the
    // close itself, and 22:00 on 31 December plus 14 hours is 12:00 on 1 January 2009.
    const QDateTime close(QDate(2008, 3, 14), QTime(16, 0));
    QTest::newRow("east of UTC") << close << -5 << -7 << QDateTime(QDate(2008, 3, 15), QTime(12, 0))
                                 << QDateTime(QDate(2008, 3, 15), QTime(4, 0));
    // A result later than the clock moves back one day, while a result equal to the clock stays.
    QTest::newRow("in the future: a day back") << close << -5 << -7 << QDateTime(QDate(2008, 3, 15), QTime(3, 59))
                                               << QDateTime(QDate(2008, 3, 14), QTime(4, 0));
    QTest::newRow("exactly now stays") << close << -5 << -7 << QDateTime(QDate(2008, 3, 15), QTime(4, 0))
                                       << QDateTime(QDate(2008, 3, 15), QTime(4, 0));
    QTest::newRow("exchange's own zone") << close << -5 << 5 << QDateTime(QDate(2008, 3, 15), QTime(12, 0)) << close;
    QTest::newRow("across a year end") << QDateTime(QDate(2008, 12, 31), QTime(22, 0)) << -5 << -9
                                       << QDateTime(QDate(2009, 1, 2), QTime(0, 0))
                                       << QDateTime(QDate(2009, 1, 1), QTime(12, 0));
  }
  void convertToLocalTime() {
    QFETCH(QDateTime, time);
    QFETCH(int, offset);
    QFETCH(int, hours);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, expected);
    platform::FixedClock clock(now);
    const QDateTime local = marketdata::ConvertToLocalTime(time, offset, hours);
    // Only date and time are compared, so the result's time spec does not matter.
    QCOMPARE(local.date(), expected.date());
    QCOMPARE(local.time(), expected.time());
  }

  void timeZoneBias_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("daylightWindow");
    QTest::addColumn<int>("bias");
    // The window runs from the first Sunday of April through the last Sunday of October, both
    // inclusive, judged by the clock's date. The bias is minutes west of UTC: the zone's standard
    // offset plus 60 inside the window. So UTC gives 0 or 60, Bangkok -420 + 60 = -360, Kolkata
    // -330 outside, and New York 300 + 60 = 360 despite its own summer time.
    QTest::newRow("Saturday before first Sunday of April") << QByteArray("UTC") << QDate(2008, 4, 5) << false << 0;
    QTest::newRow("first Sunday of April") << QByteArray("UTC") << QDate(2008, 4, 6) << true << 60;
    QTest::newRow("first of April a Sunday") << QByteArray("UTC") << QDate(2007, 4, 1) << true << 60;
    QTest::newRow("last Sunday of October") << QByteArray("UTC") << QDate(2008, 10, 26) << true << 60;
    QTest::newRow("Monday after") << QByteArray("UTC") << QDate(2008, 10, 27) << false << 0;
    QTest::newRow("east, inside the window") << QByteArray("Asia/Bangkok") << QDate(2008, 7, 1) << true << -360;
    QTest::newRow("half-hour zone") << QByteArray("Asia/Kolkata") << QDate(2008, 1, 10) << false << -330;
    QTest::newRow("own summer time ignored") << QByteArray("America/New_York") << QDate(2008, 7, 1) << true << 360;
  }
  void timeZoneBias() {
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    QFETCH(bool, daylightWindow);
    QFETCH(int, bias);
    platform::FixedClock clock(QDateTime(today, QTime(12, 0)));
    SetZone(zone);
    const bool inWindow = marketdata::IsDaylightSavingPeriod();
    const long minutes = marketdata::GetTimeZoneBiasMinutes();
    // Restoring UTC before the comparisons keeps a failing QCOMPARE, which returns at once, from
    // leaving the zone set for later tests.
    SetZone("UTC");
    QCOMPARE(inWindow, daylightWindow);
    QCOMPARE(minutes, long(bias));
  }

 private:
  // The title is what every box check expects. 10 s is the default timeout, lowered only for the
  // slow-reply row.
  static marketdata::Context context() {
    marketdata::Context ctx;
    ctx.messageTitle = QStringLiteral("Test Title");
    ctx.fetchTimeoutMs = 10000;
    return ctx;
  }

  // Started once in initTestCase and shared by every test except sampleServiceQuotesTheLastClose's
  // quote, which comes from its own demo server.
  samplequotes::SampleQuoteServer m_server;
};

QTEST_GUILESS_MAIN(TstQuotes)
#include "tst_quotes.moc"
