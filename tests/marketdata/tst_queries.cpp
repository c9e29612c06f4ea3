// Queries on a security's price database: counts, averages, SMA sets, index close, last quote.
#include <QtTest>

#include "marketdata/db.h"
#include "marketdata/queries.h"
#include "platform/msgbox.h"
#include "tst_pricedb_fixture.h"

using marketdata::SmaSet;
using marketdata::db::Connection;

// Checks the marketdata query functions against price databases that the fixture builds inside a
// fresh test environment for each data row. It covers volume text, the SMA set taken from a
// reference row, record counts and average close on a connection the caller opened, an index's
// close on a given date, and the last quote of a named security. init() and cleanup() give each
// row a new environment, main context and message-box script. Most slots end by checking that no
// box was shown. The macro registers SmaSet as a metatype so it can be used as a QFETCH column.
Q_DECLARE_METATYPE(SmaSet)

class TestQueries : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before every data row, and m_ctx is rebuilt from the new environment, so no
  // row sees the databases, context or boxes of the row before.
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_ctx = fixture::MainContext(*m_env);
    m_box = std::make_unique<platform::MsgBoxScript>();
  }
  void cleanup() {
    // Releases the message-box script before the environment, the reverse of the order init
    // creates them.
    m_box.reset();
    m_env.reset();
  }

  // Zero gives "N/A" rather than "0", and up to 999 the number is printed as it is. From 1000 the
  // value is divided by 1000, rounded and grouped: 1234567 is 1234.567, which rounds to 1235 and
  // shows as "1,235K". A half rounds away from zero (2500 gives "3K", not "2K"), 1499 gives "1K",
  // and the largest 32-bit value 2147483647 gives "2,147,484K".
  void volumeText_data() {
    QTest::addColumn<qint64>("volume");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << "N/A";
    QTest::newRow("999") << qint64(999) << "999";
    QTest::newRow("1000") << qint64(1000) << "1K";
    QTest::newRow("1234567") << qint64(1234567) << "1,235K";
    QTest::newRow("half rounds away from zero") << qint64(2500) << "3K";
    QTest::newRow("below half") << qint64(1499) << "1K";
    QTest::newRow("largest Long") << qint64(2147483647) << "2,147,484K";
  }
  void volumeText() {
    QFETCH(qint64, volume);
    QFETCH(QString, text);
    QCOMPARE(marketdata::VolumeText(volume), text);
  }

  // Slots hold SMA(10), (25), (50), (60), (120) and (180), which from ID 1 are 5.5, 13, 25.5,
  // 30.5, 60.5 and 90.5. The rows show each stays 0 until the table is long enough: 19 rows give
  // all zeros, 20 give SMA(10), 119 add 25 and 50, 120 add 60, and 360 add 120 and 180. From ID
  // 100 of 120 rows, SMA(10) averages 100..109 to 104.5, while 25, 50 and 60 all average 100..120
  // to 110. SMA(120) and SMA(180) stay 0 because the total count is still 120.
  void smaSet_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("referenceId");
    QTest::addColumn<SmaSet>("expected");
    // Close of the row with ID i is i, so SMA(n) from ID 1 is (n + 1) / 2.
    QTest::newRow("19 rows") << 19 << 1 << SmaSet{0, 0, 0, 0, 0, 0};
    QTest::newRow("20 rows") << 20 << 1 << SmaSet{5.5, 0, 0, 0, 0, 0};
    QTest::newRow("119 rows") << 119 << 1 << SmaSet{5.5, 13, 25.5, 0, 0, 0};
    QTest::newRow("120 rows") << 120 << 1 << SmaSet{5.5, 13, 25.5, 30.5, 0, 0};
    QTest::newRow("360 rows") << 360 << 1 << SmaSet{5.5, 13, 25.5, 30.5, 60.5, 90.5};
    // Stretches past the oldest row average the rows that exist (100..120).
    QTest::newRow("reference near the oldest row") << 120 << 100 << SmaSet{104.5, 110, 110, 110, 0, 0};
  }
  // Each row's close equals its ID through the lambda, and count comes from GetRecordCount, so a
  // wrong count fails before CalcSmaSet runs on it.
  void smaSet() {
    QFETCH(int, rows);
    QFETCH(int, referenceId);
    QFETCH(SmaSet, expected);
    QVERIFY(fixture::MakeDatabase(
        m_ctx, QStringLiteral("ABC"),
        fixture::History(fixture::DailyRows(rows, QDate(2008, 3, 14), [](int id) { return double(id); }))));
    Connection c;
    QVERIFY(c.open(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)));
    const long count = marketdata::GetRecordCount(c, m_ctx);
    QCOMPARE(count, long(rows));
    SmaSet sma;
    // Starting every slot at -1 exposes any slot CalcSmaSet leaves unwritten, since each expected
    // slot is either an average or 0.
    sma.fill(-1);
    marketdata::CalcSmaSet(referenceId, sma, count, c, m_ctx);
    QCOMPARE(sma, expected);
    // CalcSmaSet works on the caller's connection and must leave it open.
    QVERIFY(c.isOpen());
    QCOMPARE(m_box->shown().size(), 0);
  }

  // On an empty table GetAverageClose returns 0 and shows "Invalid use of Null", while
  // GetRecordCount returns 0 with no box. After the table is dropped, GetRecordCount again returns
  // 0 but shows a box naming the missing table. Both boxes carry the critical icon and the
  // program's fixed title, so exactly two are expected.
  void failuresOnALentConnectionShowTheirText() {
    const QString path = m_env->dataFolder() + QStringLiteral("/empty.MDB");
    QVERIFY(marketdata::CreateStockDatabase(path, m_ctx));
    Connection c;
    QVERIFY(c.open(path));
    QCOMPARE(marketdata::GetAverageClose(1, 10, c, m_ctx), 0.0);  // no rows: Null
    QCOMPARE(marketdata::GetRecordCount(c, m_ctx), 0L);
    QVERIFY(c.executeScript(QStringLiteral("DROP TABLE Yahoo;")));
    QCOMPARE(marketdata::GetRecordCount(c, m_ctx), 0L);
    QCOMPARE(m_box->shown().size(), 2);
    QCOMPARE(m_box->shown().at(0).prompt, QStringLiteral("Invalid use of Null"));
    QVERIFY(m_box->shown().at(1).prompt.contains(QStringLiteral("Yahoo")));
    for (const auto& box : m_box->shown()) {
      QCOMPARE(box.icon(), int(platform::vbCritical));
      QCOMPARE(box.title, QStringLiteral("Vantrel"));
    }
  }

  // MKT holds a real-time row stamped 15-Mar-08 04:00 AM with last field 830 and volume 5000, and
  // a daily row for 14 March with close 820 and volume 1234567. The lookup needs the real-time
  // row's own time, so midnight of the 15th finds nothing. A missing day, an empty name, an absent
  // database or a name with a path part each return 0, leave the volume at its -1 start and show
  // no box.
  void indexCloseOnDate_data() {
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<double>("close");
    QTest::addColumn<long>("volume");
    const QDateTime realtime(QDate(2008, 3, 15), QTime(4, 0));
    QTest::newRow("daily row") << "MKT" << QDateTime(QDate(2008, 3, 14), QTime(0, 0)) << 820.0 << 1234567L;
    QTest::newRow("bare day of the real-time row") << "MKT" << QDateTime(QDate(2008, 3, 15), QTime(0, 0)) << 0.0 << -1L;
    QTest::newRow("real-time row at its time") << "MKT" << realtime << 830.0 << 5000L;
    QTest::newRow("day not held") << "MKT" << QDateTime(QDate(2008, 3, 16), QTime(0, 0)) << 0.0 << -1L;
    QTest::newRow("no index name") << "" << QDateTime(QDate(2008, 3, 14), QTime(0, 0)) << 0.0 << -1L;
    QTest::newRow("no index database") << "OTHER" << QDateTime(QDate(2008, 3, 14), QTime(0, 0)) << 0.0 << -1L;
    QTest::newRow("unsafe index name") << "../MKT" << QDateTime(QDate(2008, 3, 14), QTime(0, 0)) << 0.0 << -1L;
  }
  void indexCloseOnDate() {
    QFETCH(QString, indexName);
    QFETCH(QDateTime, day);
    QFETCH(double, close);
    QFETCH(long, volume);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("MKT"),
                                  fixture::History({QStringLiteral("15-Mar-08 04:00 AM,1,1,1,835,5000,830"),
                                                    fixture::AdjustedRow("2008-03-14", 820, 1234567)})));
    // The name is set after the database exists, so every row looks for the same MKT file under
    // its own name.
    m_ctx.indexName = indexName;
    // -1 marks a volume the lookup never wrote.
    long vol = -1;
    QCOMPARE(marketdata::GetIndexCloseOnDate(day, vol, m_ctx), close);
    QCOMPARE(vol, volume);
    QCOMPARE(m_box->shown().size(), 0);
  }

  // The real-time row's adjusted close is 12.5 with volume 2500, shown as "3K". The daily rows
  // give 12 with volume 0 ("N/A") and 11 with 1000 ("1K"). An empty date asks for the newest row
  // and gets that row's date back; a given date asks for that day, and for 15-Mar-08 the real-time
  // row answers while the date text stays as given. Spaces around the name are ignored, and a
  // missing or path-like name returns 0 and keeps the date passed in.
  void lastQuote_data() {
    QTest::addColumn<QByteArray>("history");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<QString>("dateIn");
    QTest::addColumn<double>("close");
    QTest::addColumn<QString>("dateOut");
    QTest::addColumn<QString>("volumeOut");
    const QByteArray withRealtime = fixture::History(
        {QStringLiteral("15-Mar-08 04:00 AM,1,1,1,17.5,2500,12.5"), fixture::AdjustedRow("2008-03-14", 12, 999)});
    const QByteArray daily =
        fixture::History({fixture::AdjustedRow("2008-03-14", 12, 0), fixture::AdjustedRow("2008-03-13", 11, 1000)});
    QTest::newRow("newest is the real-time row") << withRealtime << " ABC "
                                                 << "" << 12.5 << "15-Mar-08 04:00 AM"
                                                 << "3K";
    QTest::newRow("newest is a daily row") << daily << "ABC"
                                           << "" << 12.0 << "14-Mar-08"
                                           << "N/A";
    QTest::newRow("a given day") << daily << "ABC"
                                 << "13-Mar-08" << 11.0 << "13-Mar-08"
                                 << "1K";
    QTest::newRow("the day of the real-time row") << withRealtime << "ABC"
                                                  << "15-Mar-08" << 12.5 << "15-Mar-08"
                                                  << "3K";
    QTest::newRow("a day not held") << daily << "ABC"
                                    << "10-Mar-08" << 0.0 << "10-Mar-08"
                                    << "N/A";
    QTest::newRow("no database") << daily << "NONE"
                                 << "" << 0.0 << ""
                                 << "N/A";
    QTest::newRow("no database, date kept") << daily << "NONE"
                                            << "13-Mar-08" << 0.0 << "13-Mar-08"
                                            << "N/A";
    QTest::newRow("unsafe name") << daily << "../ABC"
                                 << "" << 0.0 << ""
                                 << "N/A";
  }
  void lastQuote() {
    QFETCH(QByteArray, history);
    QFETCH(QString, localName);
    QFETCH(QString, dateIn);
    QFETCH(double, close);
    QFETCH(QString, dateOut);
    QFETCH(QString, volumeOut);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"), history));
    double adjClose = -1;
    QString date = dateIn;
    // Starting at "N/A" hides whether a failing call writes the volume;
    // aFailedQuoteOverwritesTheVolumeText starts from "1K" to show it.
    QString volume = QStringLiteral("N/A");
    marketdata::GetLastQuote(localName, adjClose, date, volume, m_ctx);
    QCOMPARE(adjClose, close);
    QCOMPARE(date, dateOut);
    QCOMPARE(volume, volumeOut);
    QCOMPARE(m_box->shown().size(), 0);
  }

  // A failed lookup writes 0 and "N/A" over the previous quote but keeps the caller's date.
  void aFailedQuoteOverwritesTheVolumeText() {
    double adjClose = 5;
    QString date = QStringLiteral("13-Mar-08");
    QString volume = QStringLiteral("1K");
    marketdata::GetLastQuote(QStringLiteral("NONE"), adjClose, date, volume, m_ctx);
    QCOMPARE(adjClose, 0.0);
    QCOMPARE(volume, QStringLiteral("N/A"));
    QCOMPARE(date, QStringLiteral("13-Mar-08"));
  }

 private:
  // Per-row environment; m_ctx is built from it in init.
  std::unique_ptr<testsupport::TestEnv> m_env;
  // Records the message boxes shown, so slots can count them and read their prompt, icon and
  // title.
  std::unique_ptr<platform::MsgBoxScript> m_box;
  marketdata::Context m_ctx;
};

QTEST_GUILESS_MAIN(TestQueries)
#include "tst_queries.moc"
