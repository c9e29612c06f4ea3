// The rebuild of a security's price database from its downloaded history: the old database
// stays whole until the new one is, whatever the reply, the import or a kill brings.
#include <signal.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "marketdata/db.h"
#include "marketdata/fetch.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "recordingcontext.h"
#include "samplequoteserver.h"
#include "tst_pricedb_fixture.h"

using marketdata::RebuildStage;
using marketdata::db::Connection;
using marketdata::db::Recordset;
using samplequotes::Endpoint;

namespace {

const QString kName = QStringLiteral("ABC");

// What a database holds, for comparing: its rows in ID order and its Parameters rows, or why it
// cannot be read ("missing", "malformed: ...").
QString Contents(const QString& path) {
  if (!QFileInfo::exists(path)) return QStringLiteral("missing");
  Connection c;
  if (!c.open(path, Connection::Mode::ReadOnly)) return QStringLiteral("unreadable: ") + c.lastError();
  Recordset check;
  if (!check.open(QStringLiteral("PRAGMA integrity_check"), c))
    return QStringLiteral("malformed: ") + check.lastError();
  if (check.field(QStringLiteral("integrity_check")).toString() != QLatin1String("ok"))
    return QStringLiteral("malformed: ") + check.field(QStringLiteral("integrity_check")).toString();
  QStringList out;
  Recordset rows;
  if (!rows.open(QStringLiteral("SELECT ID, CAST([Date] AS TEXT) AS D, [Close] FROM Yahoo ORDER BY ID"), c))
    return QStringLiteral("malformed: ") + rows.lastError();
  for (; !rows.eof(); rows.moveNext())
    out << QStringLiteral("%1 %2 %3")
               .arg(rows.field(QStringLiteral("ID")).toString(), rows.field(QStringLiteral("D")).toString(),
                    rows.field(QStringLiteral("Close")).toString());
  Recordset params;
  if (!params.open(QStringLiteral("SELECT ID, YahooName FROM [Parameters]"), c))
    return QStringLiteral("malformed: ") + params.lastError();
  for (; !params.eof(); params.moveNext())
    out << QStringLiteral("P %1 %2").arg(params.field(QStringLiteral("ID")).toString(),
                                         params.field(QStringLiteral("YahooName")).toString());
  return out.join(QLatin1Char('|'));
}

QByteArray Junk() {
  QByteArray bytes(4096, '\0');
  QRandomGenerator gen(11);
  for (char& c : bytes) c = char(gen.bounded(256));
  return bytes + "\n,,,,,,\n\x01\x02\n";
}

}  // namespace

class TstRebuild : public QObject, fixture::DatabaseCase {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 14));
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() { qunsetenv("VANTREL_QUOTE_HOST"); }
  void init() {
    beginCase();
    m_ctx.fetchTimeoutMs = 10000;
    m_path = marketdata::StockDatabasePath(kName, m_ctx);
    m_server.clearRawReplies();
    // The seeded database that every case starts from.
    QVERIFY(fixture::MakeDatabase(
        m_ctx, kName, fixture::History(fixture::DailyRows(5, QDate(2008, 3, 7), [](int id) { return 50.0 + id; }))));
    m_seeded = testsupport::ReadFile(m_path);
    m_box->clear();
  }
  void cleanup() { endCase(); }

  // Replies without a price row pass the real-time step with a positive count (the step counts
  // line feeds); the rebuild refuses them before anything is touched.
  void aReplyWithoutPricesLeavesTheOldDatabase_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("status");
    QTest::newRow("HTTP 500 page with a body")
        << QByteArray(
               "<html>\n<head><title>500 Internal Server Error</title></head>\n<body>\n<h1>Internal Server "
               "Error</h1>\n</body>\n</html>\n")
        << 500;
    QTest::newRow("binary junk") << Junk() << 200;
    QTest::newRow("header alone") << QByteArray(fixture::kHeader + '\n') << 200;
    QTest::newRow("one line, no row") << QByteArray("Date,Open,High,Low,Close,Volume,Adj Close*\nTotal,1,2,3,4,5,6")
                                      << 200;
    QTest::newRow("two lines, no row") << QByteArray(fixture::kHeader +
                                                     "\n2008-03-14,1,2,3,4,5\n2008-03-13,1,2,3,4,5,6,7\n")
                                       << 200;
  }
  void aReplyWithoutPricesLeavesTheOldDatabase() {
    QFETCH(QByteArray, reply);
    QFETCH(int, status);
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(18, 0)));
    m_server.setRawReply(Endpoint::History, reply, status);
    const QString folder = m_env->dataFolder() + QStringLiteral("/$Temp$/");
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + kName + QStringLiteral(".CSV");
    QVERIFY(marketdata::GetYahooFileFromInternet(m_server.baseUrl() + QStringLiteral("/table.csv?s=ABC"), file, false,
                                                 false, m_ctx));
    QVERIFY(marketdata::AddRealtimeQuoteToCsv(file, kName, folder, m_ctx) > 0);
    QCOMPARE(marketdata::HistoryPriceRows(file), 0L);

    testsupport::RecordingContext rec(m_ctx);
    const marketdata::RebuildResult result = marketdata::RebuildStockDatabase(
        file, kName, kName, rec, {[&rec](long) { rec.note(QStringLiteral("creating")); }, {}});
    QCOMPARE(result.failed, RebuildStage::History);
    QVERIFY(!result.replaced);
    QCOMPARE(rec.log(), QStringList());
    QCOMPARE(testsupport::ReadFile(m_path), m_seeded);
    QVERIFY(!QFileInfo::exists(marketdata::RebuildFilePath(m_path)));
  }

  // A good history replaces the database; the caller hears of each stage before it starts,
  // and the import's own progress follows in the main program only.
  void aGoodHistoryReplacesTheDatabase_data() {
    QTest::addColumn<QString>("downloaderId");
    QTest::addColumn<QStringList>("log");
    QTest::newRow("main program") << QString()
                                  << QStringList{"creating 3 rows", "importing", "progress: . . .conversing",
                                                 "progress: . . .writing Yahoo name", "progress: "};
    QTest::newRow("download server") << "4" << QStringList{"creating 3 rows", "importing"};
  }
  void aGoodHistoryReplacesTheDatabase() {
    QFETCH(QString, downloaderId);
    QFETCH(QStringList, log);
    // A file left beside the database by an earlier run that was killed is removed.
    m_env->writeFile(QStringLiteral("data/ABC.MDB.new"), "half a database");
    m_env->writeFile(QStringLiteral("data/ABC.MDB.new-journal"), "its journal");
    const QString file =
        m_env->writeFile(QStringLiteral("data/h.csv"),
                         fixture::History({fixture::Row("15-Mar-08 04:00 PM", 12.5, 300),
                                           fixture::Row("14-Mar-08", 12, 200), fixture::Row("2008-03-13", 11, 100)}));
    testsupport::RecordingContext rec(m_ctx);
    rec.ctx().downloaderId = downloaderId;
    const marketdata::RebuildResult result = marketdata::RebuildStockDatabase(
        file, kName, QStringLiteral("ABC.BK"), rec,
        {[&rec](long rows) { rec.note(QStringLiteral("creating %1 rows").arg(rows)); },
         [&rec] { rec.note(QStringLiteral("importing")); }});
    QVERIFY(result.ok());
    QVERIFY(result.replaced);
    QCOMPARE(rec.log(), log);
    QCOMPARE(Contents(m_path), QStringLiteral("1 2008-03-15 16:00:00 12.5|2 2008-03-14 00:00:00 12|"
                                              "3 2008-03-13 00:00:00 11|P 1 ABC.BK"));
    for (const char* left : {"data/ABC.MDB.new", "data/ABC.MDB.new-journal", "data/ABC.MDB-journal"})
      QVERIFY2(!QFileInfo::exists(m_env->path(QLatin1String(left))), left);
    QVERIFY(m_box->shown().isEmpty());
  }

  // A failing import never replaces a database that was there: the old file stays byte for
  // byte. Where there was none yet, the rows before the failing one make the new database.
  // Either way the failure is reported.
  void aFailingImport_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("oldDatabase");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QString>("contents");  // empty: the seeded file
    const QString bad = QStringLiteral("2008-03-12,1,2,,4,5,6");
    const QStringList atFirst{bad, fixture::Row("2008-03-11", 8, 100)};
    const QStringList atThird{fixture::Row("2008-03-14", 10, 100), fixture::Row("2008-03-13", 9, 100), bad};
    QTest::newRow("first row") << atFirst << true << false << QString();
    QTest::newRow("third row") << atThird << true << false << QString();
    QTest::newRow("first row, no database yet") << atFirst << false << false << "missing";
    QTest::newRow("third row, no database yet")
        << atThird << false << true << "1 2008-03-14 00:00:00 10|2 2008-03-13 00:00:00 9";
  }
  void aFailingImport() {
    QFETCH(QStringList, rows);
    QFETCH(bool, oldDatabase);
    QFETCH(bool, replaced);
    QFETCH(QString, contents);
    if (!oldDatabase) QVERIFY(QFile::remove(m_path));
    const QString file = m_env->writeFile(QStringLiteral("data/h.csv"), fixture::History(rows));
    const marketdata::RebuildResult result = marketdata::RebuildStockDatabase(file, kName, kName, m_ctx);
    QCOMPARE(result.failed, RebuildStage::Import);
    QCOMPARE(result.replaced, replaced);
    if (contents.isEmpty())
      QCOMPARE(testsupport::ReadFile(m_path), m_seeded);
    else
      QCOMPARE(Contents(m_path), contents);
    QVERIFY(!QFileInfo::exists(marketdata::RebuildFilePath(m_path)));
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
  }

  // The old file must be free: one held by another connection, before the build or when the
  // new database is to take its place, fails as the creation fails and stays as it is.
  void aHeldDatabaseFailsAsCreationFails_data() {
    QTest::addColumn<QString>("lock");
    QTest::addColumn<bool>("duringImport");  // taken once the new database exists
    QTest::addColumn<QStringList>("log");
    const QStringList before{"creating"};
    const QStringList during{"creating", "importing"};
    QTest::newRow("reading") << "BEGIN" << false << before;
    QTest::newRow("writing") << "BEGIN IMMEDIATE" << false << before;
    QTest::newRow("exclusive") << "BEGIN EXCLUSIVE" << false << before;
    QTest::newRow("reading, from the import on") << "BEGIN" << true << during;
  }
  void aHeldDatabaseFailsAsCreationFails() {
    QFETCH(QString, lock);
    QFETCH(bool, duringImport);
    QFETCH(QStringList, log);
    const QString file =
        m_env->writeFile(QStringLiteral("data/h.csv"), fixture::History({fixture::Row("2008-03-14", 10, 100)}));
    Connection other;
    QVERIFY(other.open(m_path));
    Recordset held;
    auto hold = [&] {
      QVERIFY(other.execute(lock));
      QVERIFY(held.open(QStringLiteral("SELECT * FROM Yahoo"), other));
    };
    if (!duringImport) hold();
    testsupport::RecordingContext rec(m_ctx);
    const marketdata::RebuildResult result =
        marketdata::RebuildStockDatabase(file, kName, kName, rec,
                                         {[&rec](long) { rec.note(QStringLiteral("creating")); },
                                          [&] {
                                            rec.note(QStringLiteral("importing"));
                                            if (duringImport) hold();
                                          }});
    QCOMPARE(result.failed, RebuildStage::Creation);
    QVERIFY(!result.replaced);
    QCOMPARE(QStringList(rec.log()).filter(QRegularExpression(QStringLiteral("^[a-z]+$"))), log);
    QVERIFY(other.rollback());
    other.close();
    QCOMPARE(testsupport::ReadFile(m_path), m_seeded);
    QVERIFY(!QFileInfo::exists(marketdata::RebuildFilePath(m_path)));
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).prompt, QStringLiteral("database is locked"));
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
  }

  // The sample service writes its history dates in either style; both give the same database.
  void bothDateStylesGiveTheSameDatabase() {
    QString contents[2];
    for (const samplequotes::DateStyle style : {samplequotes::DateStyle::Iso, samplequotes::DateStyle::DayMonthYear}) {
      m_server.setDateStyle(style);
      const QString file = m_env->dataFolder() + QStringLiteral("/h.csv");
      const bool fetched = marketdata::GetYahooFileFromInternet(
          m_server.baseUrl() + QStringLiteral("/table.csv?s=XYZ&a=0&b=1&c=2008&d=2&e=13&f=2008"), file, false, false,
          m_ctx);
      m_server.setDateStyle(samplequotes::DateStyle::Iso);
      QVERIFY(fetched);
      const QByteArray history = testsupport::ReadFile(file);
      QCOMPARE(history, samplequotes::SampleQuoteServer::HistoryCsv(QStringLiteral("XYZ"), QDate(2008, 1, 1),
                                                                    QDate(2008, 3, 13), style));
      QVERIFY(history.contains(style == samplequotes::DateStyle::Iso ? "\n2008-03-13," : "\n13-Mar-08,"));
      QVERIFY(marketdata::RebuildStockDatabase(file, kName, QStringLiteral("XYZ"), m_ctx).ok());
      contents[style == samplequotes::DateStyle::Iso ? 0 : 1] = Contents(m_path);
    }
    QVERIFY(contents[0].startsWith(QLatin1String("1 2008-03-13 00:00:00 ")));
    QCOMPARE(contents[1], contents[0]);
  }

  // A process killed at any point of a rebuild leaves the old database or the new one, whole:
  // never an empty, missing or malformed file.
  void aKilledRebuildLeavesTheOldOrTheNewDatabase() {
    const QByteArray a =
        fixture::History(fixture::DailyRows(540, QDate(2008, 3, 14), [](int id) { return 100.0 + id; }));
    const QByteArray b = fixture::History(fixture::DailyRows(300, QDate(2008, 2, 14), [](int id) { return 7.0 + id; }));
    const QString fileA = m_env->writeFile(QStringLiteral("data/a.csv"), a);
    const QString fileB = m_env->writeFile(QStringLiteral("data/b.csv"), b);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(marketdata::RebuildStockDatabase(fileB, kName, kName, m_ctx).ok());
    const QString contentsB = Contents(m_path);
    QVERIFY(marketdata::RebuildStockDatabase(fileA, kName, kName, m_ctx).ok());
    const QString contentsA = Contents(m_path);
    QVERIFY(contentsA.startsWith(QLatin1String("1 2008-03-14 00:00:00 101|")));
    // Kills fall anywhere within about one rebuild after the child's last report.
    const quint32 rebuildMicroseconds = quint32(std::max<qint64>(timer.nsecsElapsed() / 2000, 1000));

    QRandomGenerator random(20080314);
    int completed = 0;
    for (int i = 0; i < 40; ++i) {
      QProcess child;
      child.start(QStringLiteral(REBUILD_CHILD),
                  {m_env->dataFolder(), kName, i % 2 ? fileA : fileB, i % 2 ? fileB : fileA});
      QVERIFY(child.waitForStarted());
      auto nextLine = [&child] {
        while (!child.canReadLine())
          if (!child.waitForReadyRead(10000)) return QByteArray("<none>");
        return child.readLine().trimmed();
      };
      QCOMPARE(nextLine(), QByteArray("ready"));
      // Let the child finish none, one or two rebuilds first.
      for (int done = 0; done < i % 3; ++done, ++completed) QCOMPARE(nextLine(), QByteArray("done"));
      QThread::usleep(random.bounded(rebuildMicroseconds));
      QCOMPARE(::kill(pid_t(child.processId()), SIGKILL), 0);
      QVERIFY(child.waitForFinished(10000));
      QCOMPARE(child.exitStatus(), QProcess::CrashExit);  // killed, not ended by a failure
      const QString contents = Contents(m_path);
      QVERIFY2(contents == contentsA || contents == contentsB, qPrintable(contents.left(200)));
    }
    QVERIFY(completed > 0);
    // Whatever a kill left beside the database goes with the next rebuild.
    QVERIFY(marketdata::RebuildStockDatabase(fileB, kName, kName, m_ctx).ok());
    QCOMPARE(Contents(m_path), contentsB);
    QVERIFY(!QFileInfo::exists(marketdata::RebuildFilePath(m_path)));
    QVERIFY(m_box->shown().isEmpty());
  }

 private:
  samplequotes::SampleQuoteServer m_server;
  QString m_path;
  QByteArray m_seeded;
};

QTEST_GUILESS_MAIN(TstRebuild)
#include "tst_rebuild.moc"
