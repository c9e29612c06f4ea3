// The SQLite layer: parameters, dates that compare as date-times, record sets, aggregates.
#include <QFileInfo>
#include <QtTest>

#include "common/testenv.h"
#include "marketdata/db.h"

using marketdata::db::Connection;
using marketdata::db::Recordset;

// Each test gets a fresh data folder and a database created by init. Its Yahoo table holds three
// rows inserted in this order, so they get IDs 1 to 3: 15 March 04:00, then the bare days 14 and
// 13 March. The tests rely on those IDs and dates.
class TestDb : public QObject {
  Q_OBJECT

 private slots:
  // Create mode makes the file; the ReadOnly and ReadWrite modes tried later refuse a file that
  // does not exist.
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_path = m_env->dataFolder() + QStringLiteral("/t.MDB");
    QVERIFY(m_conn.open(m_path, Connection::Mode::Create));
    QVERIFY2(m_conn.executeScript(QStringLiteral("CREATE TABLE Yahoo (ID INTEGER PRIMARY KEY, [Date] DATETIME, "
                                                 "[Close] DOUBLE, Volume INTEGER, Note TEXT);")),
             qPrintable(m_conn.lastError()));
    // The first row carries a time of day, so ID 1 is the newest. The second note mixes quotes, a
    // semicolon and SQL words. The third note is a null QVariant, which is stored as Null.
    const QVariantList rows[] = {
        {QDateTime(QDate(2008, 3, 15), QTime(4, 0)), 11.5, 100, QStringLiteral("real-time")},
        {QDate(2008, 3, 14), 10.0, 200, QStringLiteral("it's \"quoted\"; DROP TABLE Yahoo;--")},
        {QDate(2008, 3, 13), 9.0, 300, QVariant()},
    };
    // Every value goes in through a ? parameter, so the second note is stored as plain data and
    // the statement is not split at its semicolon.
    for (const auto& row : rows)
      QVERIFY2(
          m_conn.execute(QStringLiteral("INSERT INTO Yahoo ([Date], [Close], Volume, Note) VALUES (?, ?, ?, ?)"), row),
          qPrintable(m_conn.lastError()));
  }
  // m_conn is one member reused by every test, so it is closed here before the next init opens a
  // new file with it.
  void cleanup() {
    m_conn.close();
    m_env.reset();
  }

  // A bare day compares as that day at 00:00. With = it misses 15 March 04:00 and matches the 14
  // March row. With <= on 15 March it gets 2 rows (13 and 14). With <= on 15 March 04:01 it gets
  // all 3.
  void datesCompareAsDateTimes_data() {
    QTest::addColumn<QVariant>("day");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    const QString eq = QStringLiteral("SELECT * FROM Yahoo WHERE [Date] = ?");
    const QString le = QStringLiteral("SELECT * FROM Yahoo WHERE [Date] <= ?");
    QTest::newRow("bare day does not match the real-time row") << QVariant(QDate(2008, 3, 15)) << eq << 0;
    QTest::newRow("exact date-time matches") << QVariant(QDateTime(QDate(2008, 3, 15), QTime(4, 0))) << eq << 1;
    QTest::newRow("bare day matches a daily row") << QVariant(QDate(2008, 3, 14)) << eq << 1;
    QTest::newRow("on or before a bare day") << QVariant(QDate(2008, 3, 15)) << le << 2;
    QTest::newRow("on or before a later time") << QVariant(QDateTime(QDate(2008, 3, 15), QTime(4, 1))) << le << 3;
  }
  void datesCompareAsDateTimes() {
    QFETCH(QVariant, day);
    QFETCH(QString, sql);
    QFETCH(int, rows);
    Recordset rs;
    // The day is bound as the only parameter, and the row count is checked against the table.
    QVERIFY2(rs.open(sql, m_conn, {day}), qPrintable(rs.lastError()));
    QCOMPARE(rs.recordCount(), rows);
  }

  // Field names match whatever their case ("date", "CLOSE"). The descending order puts the 04:00
  // row of 15 March first.
  void recordsetReadsForwardByName() {
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT * FROM Yahoo ORDER BY [Date] DESC LIMIT 2"), m_conn));
    QVERIFY(rs.isOpen());
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.field(QStringLiteral("date")).toDateTime(), QDateTime(QDate(2008, 3, 15), QTime(4, 0)));
    QCOMPARE(rs.field(QStringLiteral("CLOSE")).toDouble(), 11.5);
    rs.moveNext();
    // The second record is 14 March, and its note comes back character for character.
    QCOMPARE(rs.field(QStringLiteral("Note")).toString(), QStringLiteral("it's \"quoted\"; DROP TABLE Yahoo;--"));
    QCOMPARE(rs.field(QStringLiteral("Volume")).toLongLong(), 200);
    // An unknown field name gives an invalid QVariant, not a failure.
    QVERIFY(!rs.field(QStringLiteral("NoSuchField")).isValid());
    rs.moveNext();
    // Past the last record eof is true and every field reads as invalid.
    QVERIFY(rs.eof());
    QVERIFY(!rs.field(QStringLiteral("Close")).isValid());
    rs.close();
    QVERIFY(!rs.isOpen());
  }

  // CAST shows the stored form: the date and the time to the second, as text.
  void storedDatesStayReadableText() {
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT CAST([Date] AS TEXT) AS D FROM Yahoo WHERE ID = 1"), m_conn));
    QCOMPARE(rs.field(QStringLiteral("D")).toString(), QStringLiteral("2008-03-15 04:00:00"));
  }

  // IDs 10 to 20 match none of the three rows. An aggregate still yields one row: AVG and MIN are
  // Null (invalid), and COUNT is 0.
  void aggregatesOverNoRowsAreNull() {
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT AVG([Close]) AS A, MIN([Close]) AS Mn, COUNT(*) AS N FROM Yahoo "
                                   "WHERE [ID] Between ? And ?"),
                    m_conn, {10, 20}));
    QVERIFY(!rs.eof());
    QVERIFY(!rs.field(QStringLiteral("A")).isValid());
    QVERIFY(!rs.field(QStringLiteral("Mn")).isValid());
    QCOMPARE(rs.field(QStringLiteral("N")).toInt(), 0);
  }

  void failuresCarryADescription_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("params");
    QTest::newRow("bad SQL") << QStringLiteral("SELEC * FROM Yahoo") << QVariantList{};
    QTest::newRow("missing table") << QStringLiteral("SELECT * FROM Nope") << QVariantList{};
    QTest::newRow("too few parameters") << QStringLiteral("SELECT * FROM Yahoo WHERE ID = ?") << QVariantList{};
    // A second statement after the first is refused as a whole, not run in part.
    QTest::newRow("second statement") << QStringLiteral("SELECT 1; DELETE FROM Yahoo") << QVariantList{};
  }
  // Both Recordset::open and Connection::execute fail with a description. The connection stays
  // usable afterwards, and the count of 3 shows that no DELETE ran.
  void failuresCarryADescription() {
    QFETCH(QString, sql);
    QFETCH(QVariantList, params);
    Recordset rs;
    QVERIFY(!rs.open(sql, m_conn, params));
    QVERIFY(!rs.isOpen());
    QVERIFY(rs.eof());
    QVERIFY(!rs.lastError().isEmpty());
    QVERIFY(!m_conn.execute(sql, params));
    QVERIFY(!m_conn.lastError().isEmpty());
    QVERIFY(rs.open(QStringLiteral("SELECT COUNT(*) AS N FROM Yahoo"), m_conn));
    QCOMPARE(rs.field(QStringLiteral("N")).toInt(), 3);
  }

  // One prepared statement is run several times. Binds that are not renewed carry over to the next
  // run. An empty QByteArrayView is stored as an empty text, not as Null.
  void commandRunsOneStatementManyTimes() {
    marketdata::db::Command insert;
    QVERIFY(insert.prepare(m_conn, QStringLiteral("INSERT INTO Yahoo (ID, [Close], Note) VALUES (?, ?, ?)")));
    QVERIFY(insert.bindInt64(1, 10) && insert.bindDouble(2, 1.25) && insert.bindText(3, QByteArrayView()));
    QVERIFY(insert.execute());
    QVERIFY(insert.bindInt64(1, 11) && insert.bindText(3, "second"));
    QVERIFY(insert.execute());  // the close of the run before stays bound
    QVERIFY(!insert.execute());  // ID 11 again
    QVERIFY(m_conn.lastError().contains(QStringLiteral("UNIQUE")));
    insert.close();
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT [Close], Note, typeof(Note) AS T FROM Yahoo WHERE ID >= 10 ORDER BY ID"),
                    m_conn));
    QCOMPARE(rs.recordCount(), 2);
    QCOMPARE(rs.field(QStringLiteral("T")).toString(), QStringLiteral("text"));  // an empty text is no Null
    rs.moveNext();
    QCOMPARE(rs.field(QStringLiteral("Close")).toDouble(), 1.25);
    QCOMPARE(rs.field(QStringLiteral("Note")).toString(), QStringLiteral("second"));
  }

  // Only Create mode makes a file. A Connection that was never opened also refuses execute and any
  // Recordset on it.
  void openingAMissingFileNeverCreatesIt() {
    const QString missing = m_env->dataFolder() + QStringLiteral("/missing.MDB");
    for (auto mode : {Connection::Mode::ReadOnly, Connection::Mode::ReadWrite}) {
      Connection c;
      QVERIFY(!c.open(missing, mode));
      QVERIFY(!c.lastError().isEmpty());
      QVERIFY(!QFileInfo::exists(missing));
    }
    Connection closed;
    QVERIFY(!closed.execute(QStringLiteral("SELECT 1")));
    Recordset rs;
    QVERIFY(!rs.open(QStringLiteral("SELECT 1"), closed));
  }

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
  // Path of the database that init creates in the test's data folder.
  QString m_path;
  Connection m_conn;
};

// Runs the slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestDb)
#include "tst_db.moc"
