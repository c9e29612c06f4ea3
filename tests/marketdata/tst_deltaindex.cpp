// The index status line: text, colour and the chart caption, in both programs' forms.
#include <QtTest>

#include "marketdata/deltaindex.h"
#include "platform/msgbox.h"
#include "tst_pricedb_fixture.h"

using namespace marketdata;

// Each test uses a context from fixture::MainContext with the index name MKT. A MsgBoxScript
// records any message box, and every test expects none to be shown.
class TestDeltaIndex : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_ctx = fixture::MainContext(*m_env);
    m_box = std::make_unique<platform::MsgBoxScript>();
    m_ctx.indexName = QStringLiteral("MKT");
  }
  void cleanup() {
    m_box.reset();
    m_env.reset();
  }

  void line_data() {
    QTest::addColumn<QStringList>("rows");  // newest first; empty: a database with no row
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("color");
    const QString latest = fixture::AdjustedRow("2008-03-14", 820, 1234567);
    QTest::newRow("rise") << QStringList{latest, fixture::AdjustedRow("2008-03-13", 800, 1)}
                          << "MKT Index: 820.00 Vol. 1,235K (+20.00, +2.44%) as of 14-Mar-08" << kDeltaIndexGreen;
    QTest::newRow("fall") << QStringList{fixture::AdjustedRow("2008-03-14", 800, 1234567),
                                         fixture::AdjustedRow("2008-03-13", 820, 1)}
                          << "MKT Index: 800.00 Vol. 1,235K (-20.00, -2.44%) as of 14-Mar-08" << kDeltaIndexRed;
    QTest::newRow("equal") << QStringList{latest, fixture::AdjustedRow("2008-03-13", 820, 1)}
                           << "MKT Index: 820.00 Vol. 1,235K (0.00, 0.00%) as of 14-Mar-08" << kDeltaIndexGrey;
    QTest::newRow("one row") << QStringList{latest} << "MKT Index: 820.00 Vol. 1,235K, *****) as of 14-Mar-08"
                             << kDeltaIndexGrey;
    QTest::newRow("previous zero") << QStringList{latest, fixture::AdjustedRow("2008-03-13", 0, 1)}
                                   << "MKT Index: 820.00 Vol. 1,235K?????, *****) as of 14-Mar-08"
                                   << kDeltaIndexLightGrey;
    // A row with a time of day carries that time into "as of". Its zero volume reads N/A.
    QTest::newRow("latest zero, no volume, real-time row")
        << QStringList{QStringLiteral("15-Mar-08 04:00 PM,0,0,0,5,0,0"), latest}
        << "MKT Index: 0.00 Vol. N/A?????, *****) as of 15-Mar-08 04:00 PM" << kDeltaIndexLightGrey;
    QTest::newRow("thousands") << QStringList{fixture::AdjustedRow("2008-03-14", 1234.5, 999),
                                              fixture::AdjustedRow("2008-03-13", 1000, 1)}
                               << "MKT Index: 1,234.50 Vol. 999 (+234.50, +19.00%) as of 14-Mar-08" << kDeltaIndexGreen;
    QTest::newRow("empty table") << QStringList{} << DeltaIndexNotAvailableText() << kDeltaIndexLightGrey;
  }
  void line() {
    QFETCH(QStringList, rows);
    QFETCH(QString, text);
    QFETCH(quint32, color);
    // The rows become the MKT database. fromDatabase is true exactly when the table has a row.
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("MKT"), fixture::History(rows)));

    const DeltaIndexLine main = CalculateDeltaIndex(m_ctx);
    QCOMPARE(main.text, text);
    QCOMPARE(main.color, color);
    QCOMPARE(main.fromDatabase, !rows.isEmpty());

    // The server variant names the line by the local name it is given and leaves the colour
    // alone when nothing was replaced.
    m_ctx.downloaderId = QStringLiteral("3");
    // With indexName cleared, the server form names the line only by its first argument.
    m_ctx.indexName.clear();
    // -7 marks "untouched": it must survive an empty table or a light grey result.
    long serverColor = -7;
    const QString serverText = CalculateDeltaIndex(QStringLiteral("MKT"), serverColor, m_ctx);
    QCOMPARE(serverText, rows.isEmpty() ? QString() : text);
    QCOMPARE(serverColor, (rows.isEmpty() || color == kDeltaIndexLightGrey) ? -7L : long(color));
    QCOMPARE(m_box->shown().size(), 0);
  }

  // None of these names gives a readable index. The "../MKT" name would reach the MKT.MDB that is
  // written above the data folder.
  void notAvailableWithoutAReadableIndex_data() {
    QTest::addColumn<QString>("indexName");
    QTest::newRow("no index name") << "";
    QTest::newRow("no index database") << "OTHER";
    QTest::newRow("unsafe index name") << "../MKT";
  }
  void notAvailableWithoutAReadableIndex() {
    QFETCH(QString, indexName);
    QVERIFY(fixture::MakeDatabase(m_ctx, QStringLiteral("MKT"), fixture::History({fixture::Row("2008-03-14", 1, 1)})));
    // MKT.MDB is written at the environment's top level, next to the data folder rather than
    // inside it, which is what "../MKT" would point to.
    m_env->writeFile(QStringLiteral("MKT.MDB"), "outside the data folder");
    m_ctx.indexName = indexName;
    const DeltaIndexLine main = CalculateDeltaIndex(m_ctx);
    QCOMPARE(main.text, QStringLiteral("Index value is not available!."));
    QCOMPARE(main.color, kDeltaIndexLightGrey);
    QVERIFY(!main.fromDatabase);
    long color = 5;
    // The server form returns an empty text and leaves the colour at 5.
    QCOMPARE(CalculateDeltaIndex(indexName, color, m_ctx), QString());
    QCOMPARE(color, 5L);
    QCOMPARE(m_box->shown().size(), 0);
  }

  // The caption is a leading space, the title, " Chart Analysis", two spaces, then the line.
  void chartCaption() {
    QCOMPARE(ChartWindowCaption(QStringLiteral("Vantrel"), QStringLiteral("MKT Index: 1.00")),
             QStringLiteral(" Vantrel Chart Analysis  MKT Index: 1.00"));
  }

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
  std::unique_ptr<platform::MsgBoxScript> m_box;
  marketdata::Context m_ctx;
};

// Runs the slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestDeltaIndex)
#include "tst_deltaindex.moc"
