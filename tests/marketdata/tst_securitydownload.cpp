// The download of one security against the local sample quote service: which step fails for
// each kind of reply, what the database then holds, and when the callers hear of each step.
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include "common/testenv.h"
#include "marketdata/db.h"
#include "marketdata/fetch.h"
#include "marketdata/securitydownload.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "recordingcontext.h"
#include "samplequoteserver.h"
#include "tst_pricedb_fixture.h"

using marketdata::SecurityStage;
using marketdata::db::Connection;
using marketdata::db::Recordset;
using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

const QString kSymbol = QStringLiteral("ABC.BK");
const QString kName = QStringLiteral("ABC");
// The service trades on Friday 14 March 2008; the user's clock reads 10 PM (UTC) that day, so
// the 4:00pm quote of the exchange (UTC-5) is 9 PM local time.
const QDateTime kNow(QDate(2008, 3, 14), QTime(22, 0));

enum class Reply { Normal, NotAvailableQuote, Unknown, ErrorPage, Empty, LockedDatabase, UnsafeName };

int RowCount(const QString& path) {
  Connection c;
  Recordset rs;
  if (!c.open(path, Connection::Mode::ReadOnly) || !rs.open(QStringLiteral("SELECT COUNT(*) AS N FROM Yahoo"), c))
    return -1;
  return rs.field(QStringLiteral("N")).toInt();
}

QDateTime NewestDate(const QString& path) {
  Connection c;
  Recordset rs;
  if (!c.open(path, Connection::Mode::ReadOnly) || !rs.open(QStringLiteral("SELECT [Date] FROM Yahoo WHERE ID = 1"), c))
    return {};
  return rs.field(QStringLiteral("Date")).toDateTime();
}

}  // namespace

Q_DECLARE_METATYPE(Reply)
Q_DECLARE_METATYPE(SecurityStage)

class TstSecurityDownload : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(kNow.date());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() { qunsetenv("VANTREL_QUOTE_HOST"); }

  void stepsByReply_data() {
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<SecurityStage>("failed");
    QTest::addColumn<QStringList>("steps");  // what the caller heard, in order
    QTest::addColumn<QList<int>>("boxIcons");
    QTest::addColumn<bool>("withTodaysRow");  // the new database's newest row is today's quote
    QTest::addColumn<QString>("locale");      // the user's locale during the download; "": as it is
    const QStringList both{"accepted", "importing"};
    QTest::newRow("history and quote") << Reply::Normal << SecurityStage::None << both << QList<int>() << true << "";
    // Today's row carries the month as the user's locale writes it; it is stored all the same.
    for (const char* locale : {"en_US", "de_DE", "th_TH", "ru_RU", "ja_JP"})
      QTest::addRow("history and quote, %s", locale)
          << Reply::Normal << SecurityStage::None << both << QList<int>() << true << QString::fromLatin1(locale);
    QTest::newRow("quote N/A: history alone")
        << Reply::NotAvailableQuote << SecurityStage::None << both << QList<int>() << false << "";
    QTest::newRow("unknown symbol") << Reply::Unknown << SecurityStage::Realtime << QStringList() << QList<int>()
                                    << false << "";
    // The page's second line is no date: the real-time step says so and counts its lines, but
    // the page holds no price row.
    QTest::newRow("error page") << Reply::ErrorPage << SecurityStage::Realtime << QStringList()
                                << QList<int>{platform::vbExclamation} << false << "";
    QTest::newRow("empty reply") << Reply::Empty << SecurityStage::Fetch << QStringList() << QList<int>() << false
                                 << "";
    QTest::newRow("old database held") << Reply::LockedDatabase << SecurityStage::Creation << QStringList{"accepted"}
                                       << QList<int>{platform::vbCritical} << false << "";
    QTest::newRow("local name leaving the folder") << Reply::UnsafeName << SecurityStage::Fetch << QStringList()
                                                   << QList<int>{platform::vbExclamation} << false << "";
  }
  void stepsByReply() {
    QFETCH(Reply, reply);
    QFETCH(SecurityStage, failed);
    QFETCH(QStringList, steps);
    QFETCH(QList<int>, boxIcons);
    QFETCH(bool, withTodaysRow);
    QFETCH(QString, locale);

    testsupport::TestEnv env;
    const testsupport::DefaultLocale userLocale(locale);
    platform::MsgBoxScript boxes;
    platform::FixedClock clock(kNow);
    m_server.setFault(Fault::None);
    m_server.clearRawReplies();
    const QString runFolder = env.dataFolder() + QStringLiteral("/$20080314220000$");
    QVERIFY(QDir().mkpath(runFolder));
    testsupport::RecordingContext rec(fixture::MainContext(env));
    const QString dbPath = marketdata::StockDatabasePath(kName, rec);
    QVERIFY(fixture::MakeDatabase(rec, kName, fixture::History({fixture::Row("2008-01-02", 5, 100)})));
    const QByteArray old = testsupport::ReadFile(dbPath);

    QString localName = kName;
    Connection holder;
    Recordset held;
    switch (reply) {
      case Reply::NotAvailableQuote:
        m_server.setSymbolFault(kSymbol, Fault::NotAvailableQuote, Endpoint::Quote);
        break;
      case Reply::Unknown:
        m_server.setSymbolRawReply(kSymbol, Endpoint::History, "<html><body><h1>Not Found</h1></body></html>\n", 404);
        break;
      case Reply::ErrorPage:
        m_server.setSymbolRawReply(kSymbol, Endpoint::History,
                                   "<html>\n<head><title>500 Internal Server Error</title></head>\n<body>\n"
                                   "<h1>Internal Server Error</h1>\n</body>\n</html>\n",
                                   500);
        break;
      case Reply::Empty:
        m_server.setSymbolFault(kSymbol, Fault::EmptyReply, Endpoint::History);
        break;
      case Reply::LockedDatabase:
        QVERIFY(holder.open(dbPath));
        QVERIFY(holder.execute(QStringLiteral("BEGIN")));
        QVERIFY(held.open(QStringLiteral("SELECT * FROM Yahoo"), holder));
        break;
      case Reply::UnsafeName:
        localName = QStringLiteral("../ABC");
        break;
      case Reply::Normal:
        break;
    }

    const QStringList requestsBefore = m_server.requests();
    const QString url = marketdata::HistoryUrl(m_server.baseUrl() + QStringLiteral("/table.csv?s=XXXXXXXXXX") +
                                                   marketdata::GetURLDayRange() + QStringLiteral("&g=d&ignore=.csv"),
                                               kSymbol, marketdata::SymbolEscaping::DownloadRun);
    QStringList heard;
    long acceptedCount = -1;
    const marketdata::SecurityDownloadResult result =
        marketdata::DownloadSecurity(url, kSymbol, localName, runFolder, rec,
                                     {[&](long n) {
                                        heard << QStringLiteral("accepted");
                                        acceptedCount = n;
                                      },
                                      [&] { heard << QStringLiteral("importing"); }});
    if (reply == Reply::LockedDatabase) {
      held.close();
      holder.rollback();
      holder.close();
    }

    QCOMPARE(result.failed, failed);
    QCOMPARE(heard, steps);
    QList<int> icons;
    for (const platform::MsgBoxRequest& box : boxes.shown()) icons << box.icon();
    QCOMPARE(icons, boxIcons);
    QCOMPARE(result.accepted, steps.contains(QStringLiteral("accepted")));
    if (result.accepted) QCOMPARE(acceptedCount, result.recordCount);
    if (reply == Reply::UnsafeName) QCOMPARE(m_server.requests(), requestsBefore);

    // The history went to the run's folder under the local name; the database is new only
    // when every step succeeded, and otherwise the old one byte for byte.
    if (reply != Reply::UnsafeName && reply != Reply::Empty)
      QVERIFY(QFileInfo::exists(runFolder + QLatin1Char('/') + kName + QStringLiteral(".CSV")));
    QCOMPARE(result.replaced, result.ok());
    if (!result.ok()) {
      QCOMPARE(testsupport::ReadFile(dbPath), old);
      return;
    }
    const QDate from = kNow.date().addDays(-540);  // the day range's start, a weekday
    QVERIFY(from.dayOfWeek() <= 5);
    const QByteArray history = samplequotes::SampleQuoteServer::HistoryCsv(kSymbol, from, kNow.date().addDays(-1));
    const int historyRows = int(history.count('\n')) - 1;
    // The count is the number of rows stored.
    QCOMPARE(RowCount(dbPath), historyRows + (withTodaysRow ? 1 : 0));
    QCOMPARE(result.recordCount, long(RowCount(dbPath)));
    QCOMPARE(NewestDate(dbPath),
             withTodaysRow ? QDateTime(kNow.date(), QTime(21, 0)) : QDateTime(QDate(2008, 3, 13), QTime(0, 0)));
  }

 private:
  samplequotes::SampleQuoteServer m_server;
};

QTEST_GUILESS_MAIN(TstSecurityDownload)
#include "tst_securitydownload.moc"
