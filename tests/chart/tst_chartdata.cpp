// The price data a chart drawing reads once gives the answers of the per-bar queries.
#include <QtTest>

#include "marketdata/chartdata.h"
#include "marketdata/db.h"
#include "marketdata/queries.h"
#include "platform/msgbox.h"
#include "tests/marketdata/tst_pricedb_fixture.h"

// Each test function gets its own environment from init and gives it up in cleanup, so no database
// built by one test is seen by the next.
class TestChartData : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test function: a new TestEnv and a context pointing at it, so each test
  // builds its databases afresh.
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_ctx = fixture::MainContext(*m_env);
  }
  void cleanup() {
    // Dropping the environment here means the next init never starts from the previous test's
    // files.
    m_env.reset();
  }

  void averagesMatchTheQuery() {
    platform::MsgBoxScript boxes;
    // Closes with many decimals, so that the order of summing shows in the last bits.
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("ABC"),
                                  fixture::History(fixture::DailyRows(
                                      130, QDate(2008, 3, 14), [](int id) { return 10 + id / 7.0 + id % 3 * 0.01; }))));
    marketdata::db::Connection c;
    QVERIFY(c.open(marketdata::StockDatabasePath(QStringLiteral("ABC"), m_ctx)));
    marketdata::CloseAverages averages;
    // Rows up to ID 400 are read; with 130 rows that covers all of them, while the stretch 100 to
    // 401 below reaches past the limit and gets no value.
    QVERIFY(averages.load(c, 400));
    // The last start with 180 days asks for 130 to 309, mostly past the 130 rows, and still
    // expects a value, so a stretch only partly inside the data is averaged over the rows it
    // holds.
    for (long first : {1L, 7L, 60L, 121L, 130L})
      for (long days : {1L, 10L, 25L, 60L, 180L}) {
        const std::optional<double> mine = averages.average(first, first + days - 1);
        QVERIFY(mine);
        // Exactly the engine's value: the same rows, summed in the same order.
        const double theirs = marketdata::GetAverageClose(first, first + days - 1, c, m_ctx);
        // Exact equality rather than QCOMPARE's fuzzy double compare; 17 significant digits in the
        // failure text are enough to tell any two doubles apart.
        QVERIFY2(*mine == theirs, qPrintable(QString::number(*mine, 'g', 17) + " " + QString::number(theirs, 'g', 17)));
      }
    QVERIFY(!averages.average(131, 140));  // no row in the stretch
    QVERIFY(!averages.average(100, 401));  // past what was read
    // Neither the load nor any query may have shown a message box.
    QCOMPARE(boxes.shown().size(), 0);
  }

  void indexClosesMatchTheQuery_data() {
    QTest::addColumn<QString>("indexName");
    QTest::addColumn<QDateTime>("day");
    QTest::addColumn<double>("close");
    QTest::addColumn<long>("volume");  // 7 = unchanged
    const QDateTime day(QDate(2008, 3, 14), QTime(0, 0));
    QTest::newRow("a day it holds") << "^SETI" << day << 12.0 << 999L;
    // The fixture holds 13 March twice, close 11 with volume 1000 and then close 10 with volume
    // 3000; both lookups must return the first.
    QTest::newRow("the first row of a day held twice") << "^SETI" << day.addDays(-1) << 11.0 << 1000L;
    // Midnight of 15 March does not match the row stamped 04:00 that day, so the close is 0 and
    // the volume stays at 7.
    QTest::newRow("a bare day is not the real-time row") << "^SETI" << day.addDays(1) << 0.0 << 7L;
    QTest::newRow("the real-time row at its time")
        << "^SETI" << QDateTime(QDate(2008, 3, 15), QTime(4, 0)) << 12.5 << 2500L;
    QTest::newRow("a day it does not hold") << "^SETI" << day.addDays(-30) << 0.0 << 7L;
    QTest::newRow("no index") << "" << day << 0.0 << 7L;
    QTest::newRow("no index database") << "^NONE" << day << 0.0 << 7L;
  }
  void indexClosesMatchTheQuery() {
    QFETCH(QString, indexName);
    QFETCH(QDateTime, day);
    QFETCH(double, close);
    QFETCH(long, volume);
    platform::MsgBoxScript boxes;
    QVERIFY(fixture::MakeDatabase(
        m_ctx, QStringLiteral("^SETI"),
        fixture::History({QStringLiteral("15-Mar-08 04:00 AM,1,1,1,12.5,2500,12.5"),
                          fixture::AdjustedRow("2008-03-14", 12, 999), fixture::AdjustedRow("2008-03-13", 11, 1000),
                          fixture::AdjustedRow("2008-03-13", 10, 3000)})));
    // GetIndexCloseOnDate takes the index from the context, so the name is set there before either
    // lookup.
    m_ctx.indexName = indexName;
    marketdata::IndexCloses closes;
    // Loading an empty or unknown index name must not fail loudly: the box count checked below
    // stays 0.
    closes.load(indexName, m_ctx);
    // Both volumes start at 7 so that a lookup finding nothing can be seen to leave its out
    // argument untouched.
    long mine = 7, theirs = 7;
    QCOMPARE(closes.closeOnDate(day, mine), close);
    QCOMPARE(mine, volume);
    QCOMPARE(marketdata::GetIndexCloseOnDate(day, theirs, m_ctx), close);
    QCOMPARE(theirs, volume);
    QCOMPARE(boxes.shown().size(), 0);
  }

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
  marketdata::Context m_ctx;
};

QTEST_APPLESS_MAIN(TestChartData)
#include "tst_chartdata.moc"
