// Building a security's price database and importing its history.
#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <QtTest>

#include "marketdata/db.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
#include "tst_pricedb_fixture.h"

using marketdata::db::Connection;
using marketdata::db::Recordset;

namespace {

// The file change counter of a database's header, which every committed write transaction
// raises by one: it tells how many commits built the file.
int commitCount(const QString& path) {
  // Only the first 28 bytes are needed, because the counter occupies bytes 24 through 27 of the
  // header.
  const QByteArray header = testsupport::ReadFile(path).left(28);
  // A missing file or one shorter than a header gives -1, so a comparison with a real count then
  // fails. The "<missing>" text that ReadFile gives for an absent file is only 9 bytes and ends
  // here.
  if (header.size() < 28) return -1;
  // The counter is stored big-endian, so it is converted to host order before the cast.
  return int(qFromBigEndian<quint32>(header.constData() + 24));
}

}  // namespace

// Each test function runs against a fresh environment. The message-box script records every
// message the code under test shows, and the context's progress callback collects each progress
// text, so tests can assert on both.
class TestPriceDb : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before every test function. Each test therefore starts with a new folder, a
  // context aimed at that folder's data folder, an empty progress list and a new message recorder.
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_ctx = fixture::MainContext(*m_env);
    // The lambda captures this, but it is stored in m_ctx, a member, so it cannot outlive the test
    // object.
    m_ctx.onProgress = [this](const QString& text) { m_progress << text; };
    m_progress.clear();
    m_box = std::make_unique<platform::MsgBoxScript>();
  }
  // Qt Test runs cleanup after every test function, including a failed one. Releasing both members
  // here lets the next init start from nothing.
  void cleanup() {
    m_box.reset();
    m_env.reset();
  }

  // The path must be the data folder plus the local name with an .MDB suffix. Building the tables
  // and then the indexes must succeed without showing any message.
  void createsTheTablesAsDefined() {
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    QCOMPARE(path, m_env->dataFolder() + QStringLiteral("/ABC.MDB"));
    QVERIFY(marketdata::CreateStockDatabase(path, m_ctx));
    QVERIFY(marketdata::CreateStockIndexes(path, m_ctx));
    QCOMPARE(m_box->shown().size(), 0);
    QCOMPARE(commitCount(path), 1);  // the tables; the index check writes nothing
    // No journal file may remain beside the database once creation returns.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));

    Connection c;
    QVERIFY(c.open(path));
    // Columns are compared in their declared order, because columns() sorts by cid.
    QCOMPARE(columns(c, "Yahoo"), QStringList({"ID", "Date", "Open", "High", "Low", "Close", "Volume", "Adj_Close"}));
    QCOMPARE(columns(c, "Parameters"), QStringList({"ID", "YahooName"}));
    // Defaults of a row given nothing.
    QVERIFY(c.execute(QStringLiteral("INSERT INTO Yahoo DEFAULT VALUES")));
    QVERIFY(c.execute(QStringLiteral("INSERT INTO [Parameters] DEFAULT VALUES")));
    Recordset rs;
    // Cross-joining the two one-row tables gives a single row that holds the fields of both, so
    // one recordset checks every default.
    QVERIFY(rs.open(QStringLiteral("SELECT * FROM Yahoo, [Parameters] AS P"), c));
    // A Date given nothing defaults to midnight on 1 January 1900.
    QCOMPARE(rs.field(QStringLiteral("Date")).toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    QCOMPARE(rs.field(QStringLiteral("Volume")).toLongLong(), 0);
    QCOMPARE(rs.field(QStringLiteral("Adj_Close")).toDouble(), 0.0);
    QCOMPARE(rs.field(QStringLiteral("YahooName")).toString(), QStringLiteral("N/A"));
  }

  // Creating over an existing database with one row and a stale journal must leave an empty Yahoo
  // table and no journal.
  void rebuildingReplacesTheOldFileAndItsJournals() {
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History({fixture::Row("2008-03-14", 5, 10)})));
    m_env->writeFile(QStringLiteral("data/ABC.MDB-journal"), "stale journal");
    QVERIFY(marketdata::CreateStockDatabase(path, m_ctx));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QCOMPARE(rowCount(path, "Yahoo"), 0);

    // A file that is no database at all is replaced as well.
    m_env->writeFile(QStringLiteral("data/ABC.MDB"), "not a database");
    QVERIFY(marketdata::CreateStockDatabase(path, m_ctx));
    QCOMPARE(rowCount(path, "Yahoo"), 0);
    QCOMPARE(m_box->shown().size(), 0);
  }

  // Each row names the transaction that a second connection opens on the file before creation is
  // tried.
  void aDatabaseInUseElsewhereIsKept_data() {
    QTest::addColumn<QString>("lock");  // the transaction another program holds on the file
    QTest::newRow("reading") << "BEGIN";
    QTest::newRow("writing") << "BEGIN IMMEDIATE";
    QTest::newRow("exclusive") << "BEGIN EXCLUSIVE";
  }
  void aDatabaseInUseElsewhereIsKept() {
    QFETCH(QString, lock);
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History({fixture::Row("2008-03-14", 5, 10)})));
    const QByteArray before = testsupport::ReadFile(path);
    {
      Connection other;
      QVERIFY(other.open(path));
      // Opening a recordset after BEGIN makes even the plain deferred transaction actually hold a
      // lock on the file.
      QVERIFY(other.execute(lock));
      Recordset rs;
      QVERIFY(rs.open(QStringLiteral("SELECT * FROM Yahoo"), other));
      // Creation must fail while the other connection is still in scope. Leaving the block closes
      // that connection before the file is checked.
      QVERIFY(!marketdata::CreateStockDatabase(path, m_ctx));
    }
    // Byte-for-byte equality shows that the refused creation changed nothing, and the single row
    // survives.
    QCOMPARE(testsupport::ReadFile(path), before);
    QCOMPARE(rowCount(path, "Yahoo"), 1);
    // Exactly one critical message is shown, carrying the context's title and the lock error as
    // its prompt.
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
    QCOMPARE(m_box->shown().at(0).title, QStringLiteral("Vantrel"));
    QCOMPARE(m_box->shown().at(0).prompt, QStringLiteral("database is locked"));
  }

  void importIntoADatabaseLockedElsewhereFails() {
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    QVERIFY(marketdata::CreateStockDatabase(path, m_ctx));
    const QString csv = m_env->writeFile(QStringLiteral("h.csv"), fixture::History({fixture::Row("2008-03-14", 1, 1)}));
    Connection other;
    QVERIFY(other.open(path));
    QVERIFY(other.execute(QStringLiteral("BEGIN EXCLUSIVE")));
    // The import must fail rather than write into a file another connection holds exclusively.
    QVERIFY(!marketdata::ImportCsvToDatabase(csv, QStringLiteral("ABC"), QStringLiteral("ABC"), m_ctx));
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
    QCOMPARE(m_box->shown().at(0).prompt, QStringLiteral("database is locked"));
    // The last progress text is empty even on failure, which clears the progress display.
    QCOMPARE(m_progress.last(), QString());
    // Rolling back releases the lock so rowCount can open the file, where it must find no row.
    QVERIFY(other.rollback());
    QCOMPARE(rowCount(path, "Yahoo"), 0);
  }

  // Each row names a folder below the temporary folder and whether an older database is placed
  // there first.
  void aFolderThatCannotHoldTheFileFails_data() {
    QTest::addColumn<QString>("folder");  // below the temporary folder
    QTest::addColumn<bool>("oldFile");    // an older database lies in it
    QTest::newRow("missing folder") << "data/no/such/folder" << false;
    QTest::newRow("a file in the folder's place") << "data/plain.txt" << false;
    QTest::newRow("read-only folder") << "ro" << false;
    QTest::newRow("read-only folder with an old database") << "ro" << true;
  }
  void aFolderThatCannotHoldTheFileFails() {
    QFETCH(QString, folder);
    QFETCH(bool, oldFile);
    // Writing this file means "data/plain.txt" can never serve as a folder for the database.
    m_env->writeFile(QStringLiteral("data/plain.txt"), "text");
    const QString dir = m_env->path(folder);
    const QString path = dir + QStringLiteral("/ABC.MDB");
    QByteArray before = testsupport::ReadFile(path);  // "<missing>" when there is no old file
    if (folder == QLatin1String("ro")) {
      QVERIFY(QDir().mkpath(dir));
      if (oldFile) {
        // MakeDatabase writes its history file into the context's working folder. It is therefore
        // aimed at the read-only folder before that folder loses write permission.
        m_ctx.workingFolder = dir;
        QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"),
                                      fixture::History({fixture::Row("2008-03-14", 5, 10)})));
        // With the history file removed, the folder holds only the database when its permissions
        // drop.
        QFile::remove(dir + QStringLiteral("/history-ABC.csv"));
        before = testsupport::ReadFile(path);
      }
      // The owner may still list and enter the folder but can no longer create or replace files in
      // it.
      QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    }
    bool created = false;
    {
      testsupport::PermissionsBind bind;
      // Creation is tried only while the PermissionsBind object is alive.
      created = marketdata::CreateStockDatabase(path, m_ctx);
    }
    // Write permission is restored before any check runs, because a failing check would end the
    // test early.
    if (folder == QLatin1String("ro"))
      QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!created);
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
    QCOMPARE(m_box->shown().at(0).title, QStringLiteral("Vantrel"));
    QVERIFY(!m_box->shown().at(0).prompt.isEmpty());
    // The old database, or the missing-file text, must be unchanged: a failed creation neither
    // deletes nor alters what was already there.
    QCOMPARE(testsupport::ReadFile(path), before);
    QCOMPARE(QFileInfo::exists(path), oldFile);
  }

  void importKeepsOnlyWellFormedLines_data() {
    QTest::addColumn<QByteArray>("history");
    // Row a is dated 14 March 2008 and row b 13 March 2008. Each row gives the history bytes and
    // the dates expected in ID order.
    QTest::addColumn<QStringList>("dates");  // the imported dates, ID 1 first
    const QString a = fixture::Row("2008-03-14", 10, 100);
    const QString b = fixture::Row("2008-03-13", 9, 200);
    QTest::newRow("header and final LF") << fixture::History({a, b}) << QStringList{"2008-03-14", "2008-03-13"};
    // Lines with 6 or 8 fields, or with a non-date first field, are skipped without failing the
    // import.
    QTest::newRow("6 and 8 fields, non-date")
        << fixture::History({a, "2008-03-12,1,2,3,4,5", "2008-03-11,1,2,3,4,5,6,7", "Total,1,2,3,4,5,6", b})
        << QStringList{"2008-03-14", "2008-03-13"};
    // Putting a NUL at index 2 breaks the date of row a, so only row b is stored.
    QTest::newRow("NUL byte in a date") << fixture::History({QString(a).replace(2, 1, QChar(0)), b})
                                        << QStringList{"2008-03-13"};
    // A CR line end stops reading: row a is stored, and row b after the CRLF is not.
    QTest::newRow("read up to the first CR")
        << (fixture::History({a}) + "\r\n" + b.toUtf8() + "\n") << QStringList{"2008-03-14"};
    // 30 February is rejected, while 29 February exists because 2008 is a leap year.
    QTest::newRow("impossible day, leap day")
        << fixture::History({a, "2008-02-30,1,2,3,4,5,6", fixture::Row("2008-02-29", 9, 200)})
        << QStringList{"2008-03-14", "2008-02-29"};
    // A page that is no history stores no row, yet the build still succeeds.
    QTest::newRow("no accepted row") << QByteArray("<html>Not Found</html>") << QStringList{};
    // The real-time row keeps its time, and it is stored as ID 1 ahead of the daily row.
    QTest::newRow("real-time row with its time") << fixture::History({fixture::Row("15-Mar-08 04:00 AM", 11, 300), a})
                                                 << QStringList{"2008-03-15 04:00:00", "2008-03-14"};
  }
  void importKeepsOnlyWellFormedLines() {
    QFETCH(QByteArray, history);
    QFETCH(QStringList, dates);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), history));
    QCOMPARE(m_box->shown().size(), 0);
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    QCOMPARE(importedDates(path), dates);
    QCOMPARE(commitCount(path), 2);  // the tables, then all rows and Parameters at once
    Connection c;
    QVERIFY(c.open(path));
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT * FROM [Parameters]"), c));
    QCOMPARE(rs.recordCount(), 1);
    QCOMPARE(rs.field(QStringLiteral("ID")).toInt(), 1);
    // YahooName holds the symbol passed to the import, SymbolOf("ABC"), and not the local name.
    QCOMPARE(rs.field(QStringLiteral("YahooName")).toString(), QStringLiteral("ABC.BK"));
    // The import reports exactly these progress texts and ends with an empty one.
    QCOMPARE(m_progress, QStringList({". . .conversing", ". . .writing Yahoo name", ""}));
  }

  // Histories dated "dd-Mon-yy" are read directly, to exactly the days the general date reader
  // gives them, whatever the user's locale calls its months.
  void dayMonthYearDates_data() {
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << "C";
    QTest::newRow("German") << "de_DE";
    QTest::newRow("French") << "fr_FR";
  }
  void dayMonthYearDates() {
    QFETCH(QString, locale);
    // The fixed clock gives the two-digit years a known "today" to be read against.
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 15), QTime(12, 0)));
    // The texts mix valid, impossible and oddly formed dates. Whatever ParseDate accepts becomes
    // the expected list.
    const QStringList texts{"14-Mar-08",  "3-mar-08", "29-FEB-2008", "31-Feb-08", "14-Mai-08", "14-Dez-08",
                            "14-Sept-08", "1-Jan-30", "14-Mar-1999", "14-Mar-8",  "x4-Mar-08", "14-Mar-08 "};
    QStringList rows;
    QStringList expected;
    // The default locale is set before both ParseDate and the import, and reset right after the
    // build but before any check. A failing check therefore cannot leave the locale changed for
    // later tests.
    QLocale::setDefault(QLocale(locale));
    for (const QString& text : texts) {
      rows << fixture::Row(text, 1, 1);
      const QDateTime general = platform::ParseDate(text);
      // Only the days the general reader accepts are expected, in their original order, and the
      // import must keep exactly those.
      if (general.isValid()) expected << general.date().toString(Qt::ISODate);
    }
    const bool made = fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History(rows));
    QLocale::setDefault(QLocale::c());
    QVERIFY(made);
    // This guard keeps the comparison meaningful: if the general reader accepted almost nothing,
    // matching it would prove little.
    QVERIFY(expected.size() >= 5);
    QCOMPARE(importedDates(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)), expected);
  }

  // From 2030 on, the two-digit year of today's row ("DD-MMM-YY HH:MM AM/PM") still reads as
  // this century, so the row stays the newest; "dd-Mon-yy" history rows likewise.
  void twoDigitYearsFrom2030() {
    // "Today" is 2 January 2030, so "30" must read as 2030 and "29" as 2029. That keeps the
    // real-time row first.
    platform::FixedClock clock(QDateTime(QDate(2030, 1, 2), QTime(12, 0)));
    QVERIFY(fixture::MakeDatabase(
        m_ctx, QStringLiteral("ABC"),
        fixture::History({fixture::Row("02-Jan-30 04:00 AM", 11, 300), fixture::Row("31-Dec-29", 10, 100),
                          fixture::Row("28-Dec-29", 9, 100)})));
    QCOMPARE(importedDates(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)),
             QStringList({"2030-01-02 04:00:00", "2029-12-31", "2029-12-28"}));
  }

  void importStoresTheRowsNewestFirst() {
    // A real-time row and 370 daily rows: 371 rows, ID 1 today's row with its time.
    QStringList rows = fixture::DailyRows(370, QDate(2008, 3, 14), [](int id) { return 100.0 + id; });
    // The fields are date, open, high, low, close, volume and adjusted close.
    rows.prepend(QStringLiteral("15-Mar-08 04:00 AM,1.5,2.25,1.25,2,1234567,2"));
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History(rows)));
    Connection c;
    QVERIFY(c.open(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)));
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT * FROM Yahoo ORDER BY ID"), c));
    // 370 daily rows plus the one real-time row make 371.
    QCOMPARE(rs.recordCount(), 371);
    QCOMPARE(rs.field(QStringLiteral("ID")).toInt(), 1);
    QCOMPARE(rs.field(QStringLiteral("Date")).toDateTime(), QDateTime(QDate(2008, 3, 15), QTime(4, 0)));
    QCOMPARE(rs.field(QStringLiteral("Open")).toDouble(), 1.5);
    QCOMPARE(rs.field(QStringLiteral("High")).toDouble(), 2.25);
    QCOMPARE(rs.field(QStringLiteral("Low")).toDouble(), 1.25);
    QCOMPARE(rs.field(QStringLiteral("Close")).toDouble(), 2.0);
    QCOMPARE(rs.field(QStringLiteral("Volume")).toLongLong(), 1234567);
    QCOMPARE(rs.field(QStringLiteral("Adj_Close")).toDouble(), 2.0);
    rs.moveNext();
    QCOMPARE(rs.field(QStringLiteral("ID")).toInt(), 2);
    QCOMPARE(rs.field(QStringLiteral("Date")).toDateTime(), QDateTime(QDate(2008, 3, 14), QTime(0, 0)));
    QCOMPARE(rs.field(QStringLiteral("Close")).toDouble(), 101.0);
  }

  void volumeIsRoundedToAWholeNumber() {
    // Volume is a whole-number column: fractions round, halves to the even number.
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"),
                                  fixture::History({"2008-03-14,1,1,1,1,1234.6,1", "2008-03-13,1,1,1,1,1234.4,1",
                                                    "2008-03-12,1,1,1,1,1234.5,1", "2008-03-11,1,1,1,1,1235.5,1"})));
    Connection c;
    QVERIFY(c.open(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)));
    Recordset rs;
    QVERIFY(rs.open(QStringLiteral("SELECT Volume FROM Yahoo ORDER BY ID"), c));
    QList<qint64> volumes;
    for (; !rs.eof(); rs.moveNext()) volumes << rs.field(QStringLiteral("Volume")).toLongLong();
    // The four volumes round as 1234.6 → 1235, 1234.4 → 1234, 1234.5 → 1234 and 1235.5 → 1236,
    // with halves going to the even number.
    QCOMPARE(volumes, (QList<qint64>{1235, 1234, 1234, 1236}));
  }

  void aValueThatDoesNotFitStopsTheImportKeepingEarlierRows_data() {
    QTest::addColumn<QString>("badLine");
    QTest::newRow("empty field") << QStringLiteral("2008-03-12,1,2,,4,5,6");
    // 2147483648 is one more than the largest 32-bit signed integer.
    QTest::newRow("volume beyond Long") << QStringLiteral("2008-03-12,1,2,3,4,2147483648,6");
    QTest::newRow("not a number") << QStringLiteral("2008-03-12,1,2,3,x4,5,6");
    QTest::newRow("NUL in a price") << QStringLiteral("2008-03-12,1,2,3,4") + QChar(0) + QStringLiteral(",5,6");
  }
  void aValueThatDoesNotFitStopsTheImportKeepingEarlierRows() {
    QFETCH(QString, badLine);
    // The second row's volume, 2147483647, is the largest value that fits, so it must be accepted.
    // The bad line comes third, and a valid row follows it.
    const QByteArray history =
        fixture::History({fixture::Row("2008-03-14", 10, 100), fixture::Row("2008-03-13", 9, 2147483647), badLine,
                          fixture::Row("2008-03-11", 8, 100)});
    QVERIFY(!fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), history));
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
    QCOMPARE(m_box->shown().at(0).title, QStringLiteral("Vantrel"));
    QVERIFY(!m_box->shown().at(0).prompt.isEmpty());
    const QString path = marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx);
    // Rows before the bad line stay stored, while the row after it is never stored.
    QCOMPARE(importedDates(path), QStringList({"2008-03-14", "2008-03-13"}));
    QCOMPARE(commitCount(path), 2);  // the rows before the error are committed once
    // The Parameters row is not written once the import stops.
    QCOMPARE(rowCount(path, "Parameters"), 0);
    QCOMPARE(m_progress.last(), QString());
  }

  void importRefusesWhatItCannotReach_data() {
    QTest::addColumn<QString>("localName");
    QTest::newRow("no database") << QStringLiteral("NONE");
    // These names point outside the data folder, contain a separator, or are cut short by a NUL.
    QTest::newRow("parent folder") << QStringLiteral("../ABC");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("NUL cuts the name short") << (QStringLiteral("ABC") + QChar(0) + QStringLiteral("x"));
  }
  void importRefusesWhatItCannotReach() {
    QFETCH(QString, localName);
    const QString csv = m_env->writeFile(QStringLiteral("h.csv"), fixture::History({fixture::Row("2008-03-14", 1, 1)}));
    QVERIFY(!marketdata::ImportCsvToDatabase(csv, localName, QStringLiteral("ABC"), m_ctx));
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).icon(), int(platform::vbCritical));
    // StockDatabasePath gives an empty path exactly for names that IsSafeLocalName rejects. "NONE"
    // is a safe name whose database simply does not exist.
    QVERIFY(marketdata::StockDatabasePath(localName, m_ctx).isEmpty() == !platform::IsSafeLocalName(localName));
    // The refused import creates no database, neither in the environment's root nor for NONE.
    QVERIFY(!QFileInfo::exists(m_env->path(QStringLiteral("ABC.MDB"))));
    QVERIFY(!QFileInfo::exists(m_env->dataFolder() + QStringLiteral("/NONE.MDB")));
  }

  void serverVariantShowsNoProgressAndUsesItsTitle() {
    // A non-empty downloader ID must suppress every progress text, on success and on failure
    // alike.
    m_ctx.downloaderId = QStringLiteral("3");
    m_ctx.messageTitle = QStringLiteral(" Vantrel Downloader ID [3]");
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History({fixture::Row("2008-03-14", 1, 1)})));
    QVERIFY(m_progress.isEmpty());
    // This second build fails on its empty high field, and its one message must carry the
    // context's title.
    QVERIFY(!fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), fixture::History({"2008-03-14,1,,1,1,1,1"})));
    QVERIFY(m_progress.isEmpty());
    QCOMPARE(m_box->shown().size(), 1);
    QCOMPARE(m_box->shown().at(0).title, QStringLiteral(" Vantrel Downloader ID [3]"));
  }

 private:
  static QStringList columns(Connection& c, const char* table) {
    QStringList names;
    Recordset rs;
    if (rs.open(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), c, {QString(table)}))
      for (; !rs.eof(); rs.moveNext()) names << rs.field(QStringLiteral("name")).toString();
    return names;
  }
  static int rowCount(const QString& path, const char* table) {
    Connection c;
    Recordset rs;
    // Returns -1 when the file or the table cannot be read, so a comparison with a count fails.
    // The table name goes in brackets, which keeps "Parameters" usable as a name.
    if (!c.open(path) || !rs.open(QStringLiteral("SELECT COUNT(*) AS N FROM [%1]").arg(table), c)) return -1;
    return rs.field(QStringLiteral("N")).toInt();
  }
  // The stored date texts in ID order, bare days without their time.
  static QStringList importedDates(const QString& path) {
    QStringList dates;
    Connection c;
    Recordset rs;
    // The CAST shows the date in its stored text form. The "<unreadable>" list can match no
    // expected list.
    if (!c.open(path) || !rs.open(QStringLiteral("SELECT ID, CAST([Date] AS TEXT) AS D FROM Yahoo ORDER BY ID"), c))
      return {QStringLiteral("<unreadable>")};
    for (int id = 1; !rs.eof(); rs.moveNext(), ++id) {
      // IDs must run 1, 2, 3 and so on without a gap, otherwise a marker list is returned.
      if (rs.field(QStringLiteral("ID")).toInt() != id) return {QStringLiteral("<gap in ID>")};
      // Dropping midnight lets daily rows compare as bare days, while a value such as "2008-03-15
      // 04:00:00" keeps its time.
      dates << rs.field(QStringLiteral("D")).toString().remove(QStringLiteral(" 00:00:00"));
    }
    return dates;
  }

  // This member owns the temporary folder. init replaces it and cleanup releases it.
  std::unique_ptr<testsupport::TestEnv> m_env;
  // Records each message shown, with its icon, title and prompt.
  std::unique_ptr<platform::MsgBoxScript> m_box;
  // The context passed to every call under test, built from m_env's data folder.
  marketdata::Context m_ctx;
  // Collects the texts the code under test reports through m_ctx.onProgress.
  QStringList m_progress;
};

// Runs the test functions with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestPriceDb)
#include "tst_pricedb.moc"
