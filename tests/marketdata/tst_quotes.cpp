// Today's real-time row in a downloaded history, and the date and time-zone procedures
// behind it, with the quote served by the local sample quote service.
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <ctime>

#include "common/testenv.h"
#include "core/globals.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "samplequoteserver.h"

using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

const QByteArray kHeader("Date,Open,High,Low,Close,Volume,Adj Close*\n");
const QByteArray kRows(
    "2008-03-13,12.00,12.20,11.90,12.10,1000,12.10\n"
    "2008-03-12,11.80,12.10,11.70,12.00,900,12.00\n");
const QByteArray kQuote("\"AB\",12.50,\"3/14/2008\",\"4:00pm\",+0.40,12.10,12.60,12.05,123400");
const QByteArray kQuoteValues(",12.10,12.60,12.05,12.50,123400,12.50\n");

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SetZone(const QByteArray& zone) {
  qputenv("TZ", zone);
  tzset();
}

}  // namespace

class TstQuotes : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() { qunsetenv("VANTREL_QUOTE_HOST"); }
  void init() {
    m_server.setFault(Fault::None);
    m_server.clearRawReplies();
  }

  void addRealtimeRow_data() {
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<QByteArray>("quoteReply");  // empty: the service sends an empty reply
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("timeZoneHours");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QByteArray>("expectedHistory");  // empty: left as downloaded
    QTest::addColumn<bool>("quoteFetched");
    QTest::addColumn<QStringList>("messages");

    const QByteArray history = kHeader + kRows;
    const QDateTime noon(QDate(2008, 3, 15), QTime(12, 0));
    const QByteArray crlf = kQuote + "\r\n";
    QTest::newRow("row after the header") << history << crlf << noon << -7 << 4
                                          << kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n" << true
                                          << QStringList();
    QTest::newRow("future row moves a day back")
        << history << crlf << QDateTime(QDate(2008, 3, 15), QTime(3, 0)) << -7 << 4
        << kHeader + "14-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n" << true << QStringList();
    QTest::newRow("user west of the exchange") << history << crlf << noon << 6 << 4
                                               << kHeader + "14-Mar-08 03:00 PM" + kQuoteValues + kRows + "\r\n"
                                               << true << QStringList();
    QTest::newRow("quote line ended by LF alone") << history << kQuote + "\n" << noon << -7 << 4
                                                  << kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n"
                                                  << true << QStringList();
    QTest::newRow("newest row is today") << kHeader + "2008-03-15,1,1,1,1,1,1\n" + kRows << crlf << noon << -7 << 3
                                         << QByteArray() << false << QStringList();
    QTest::newRow("quote not newer than history") << kHeader + "2008-03-14,1,1,1,1,1,1\n" + kRows << crlf << noon
                                                  << -7 << 3 << QByteArray() << true << QStringList();
    QTest::newRow("n/a quote in lower case") << history << QByteArray("\"AB\",0.00,\"n/a\",\"n/a\",n/a\r\n") << noon
                                             << -7 << 3 << QByteArray() << true << QStringList();
    QTest::newRow("blank quote line") << history << QByteArray("   \r\n\"AB\"") << noon << -7 << 3 << QByteArray()
                                      << true << QStringList();
    QTest::newRow("empty quote reply") << history << QByteArray() << noon << -7 << 3 << QByteArray() << true
                                       << QStringList();
    QTest::newRow("not found page") << QByteArray("<html>\n<title>404 page not found</title>\n</html>\n") << crlf
                                    << noon << -7 << 0 << QByteArray() << false << QStringList();
    QTest::newRow("two line feeds") << kHeader + "2008-03-13,1,1,1,1,1,1\n" << crlf << noon << -7 << 2
                                    << QByteArray() << false << QStringList();
    QTest::newRow("no line feed") << QByteArray("Date*") << crlf << noon << -7 << 0 << QByteArray() << false
                                  << QStringList{"Subscript out of range"};
    QTest::newRow("second line not a date") << kHeader + "yesterday,1,1\n" + kRows << crlf << noon << -7 << 4
                                            << QByteArray() << false << QStringList{"Type mismatch"};
    QTest::newRow("quote month 13") << history << QByteArray("\"AB\",12.50,\"13/14/2008\",\"4:00pm\",0,1,1,1,1\r\n")
                                    << noon << -7 << 3 << QByteArray() << true
                                    << QStringList{"Error while convert date format!. ", "Type mismatch"};
    QTest::newRow("short quote line") << history << QByteArray("\"AB\",12.50,\"3/14/2008\",\"4:00pm\"\r\n") << noon
                                      << -7 << 3 << QByteArray() << true << QStringList{"Subscript out of range"};
  }
  void addRealtimeRow() {
    QFETCH(QByteArray, history);
    QFETCH(QByteArray, quoteReply);
    QFETCH(QDateTime, now);
    QFETCH(int, timeZoneHours);
    QFETCH(int, expected);
    QFETCH(QByteArray, expectedHistory);
    QFETCH(bool, quoteFetched);
    QFETCH(QStringList, messages);

    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    platform::FixedClock clock(now);
    mdlGlobal::glngTimeZoneHours = timeZoneHours;
    if (quoteReply.isEmpty())
      m_server.setFault(Fault::EmptyReply, Endpoint::Quote);
    else
      m_server.setRawReply(Endpoint::Quote, quoteReply);
    const QString file = env.writeFile("data/$Temp$/AB.CSV", history);
    const QString temp = env.dataFolder() + "/$Temp$/";
    const qsizetype requestsBefore = m_server.requests().size();
    QStringList progress;
    marketdata::Context ctx = context();
    ctx.progress = [&progress](const QString& text) { progress << text; };

    QCOMPARE(marketdata::AddRealtimeQuoteToCsv(file, "AB", temp, ctx), long(expected));
    QCOMPARE(ReadAll(file), expectedHistory.isEmpty() ? history : expectedHistory);
    QCOMPARE(m_server.requests().size() - requestsBefore, quoteFetched ? 1 : 0);
    QCOMPARE(progress, quoteFetched ? QStringList{". . .get real-time quote"} : QStringList());
    QCOMPARE(QFileInfo::exists(temp + "RealtimeQuoteTemp.csv"), quoteFetched && !quoteReply.isEmpty());
    QStringList shown;
    for (const auto& box : boxes.shown()) {
      shown << box.prompt;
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
    mdlGlobal::glngTimeZoneHours = 0;
    m_server.setRawReply(Endpoint::Quote, kQuote + "\r\n");
    const QString file = env.writeFile("data/$20080315120000$/ABCD.CSV", kHeader + kRows);
    const QString temp = env.dataFolder() + "/$20080315120000$/";
    QStringList progress;
    marketdata::Context ctx = context();
    ctx.isServer = true;
    ctx.timeZoneHours = -7;
    ctx.progress = [&progress](const QString& text) { progress << text; };

    QCOMPARE(marketdata::AddRealtimeQuoteToCsv(file, "AB-C&D", temp, ctx, "4"), 4L);
    QCOMPARE(ReadAll(file), kHeader + "15-Mar-08 04:00 AM" + kQuoteValues + kRows + "\r\n");
    QCOMPARE(progress, QStringList{"AB-C&D. . .get real-time quote. . . from dowloader [4]"});
    QVERIFY(QFileInfo::exists(temp + "RealtimeQuoteTemp4.csv"));
    QVERIFY(!QFileInfo::exists(temp + "RealtimeQuoteTemp.csv"));
    QCOMPARE(m_server.requests().last(), QStringLiteral("/d/quotes.csv?s=AB-C%26D&f=sl1d1t1c1ohgv&e=.csv"));
    QVERIFY(boxes.shown().isEmpty());
  }

  void convertDateFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("runtimeError");
    QTest::newRow("quote date") << "3/14/2008" << "/" << "14/Mar/2008" << false << false;
    QTest::newRow("December, other separator") << "12-1-08" << "-" << "1-Dec-08" << false << false;
    QTest::newRow("month 13") << "13/14/2008" << "/" << "" << true << false;
    QTest::newRow("month 0") << "0/14/2008" << "/" << "" << true << false;
    QTest::newRow("two parts") << "3/14" << "/" << "" << true << false;
    QTest::newRow("month not a number") << "N/A" << "/" << "" << true << false;
    QTest::newRow("three parts, month not a number") << "x/14/2008" << "/" << "" << false << true;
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
    QCOMPARE(marketdata::ConvertDateFormat(text, separator, context(), &error), expected);
    QCOMPARE(!error.isEmpty(), runtimeError);
    QCOMPARE(boxes.shown().size(), warned ? 1 : 0);
    if (warned) QCOMPARE(boxes.shown().first().prompt, QStringLiteral("Error while convert date format!. "));
  }

  void convertToLocalTime_data() {
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime close(QDate(2008, 3, 14), QTime(16, 0));
    QTest::newRow("east of UTC") << close << -5 << -7 << QDateTime(QDate(2008, 3, 15), QTime(12, 0))
                                 << QDateTime(QDate(2008, 3, 15), QTime(4, 0));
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
    QCOMPARE(local.date(), expected.date());
    QCOMPARE(local.time(), expected.time());
  }

  void timeZoneBias_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("daylightWindow");
    QTest::addColumn<int>("bias");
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
    SetZone("UTC");
    QCOMPARE(inWindow, daylightWindow);
    QCOMPARE(minutes, long(bias));
  }

 private:
  static marketdata::Context context() {
    marketdata::Context ctx;
    ctx.messageTitle = QStringLiteral("Test Title");
    ctx.fetchTimeoutMs = 10000;
    return ctx;
  }

  samplequotes::SampleQuoteServer m_server;
};

QTEST_GUILESS_MAIN(TstQuotes)
#include "tst_quotes.moc"
