// A download server object on its own thread, driven directly: validation of its properties,
// the one-shot start, the download run of its share with its events and texts, stop requests,
// failures of single entries and the failure exit, with the sample quote service.
#include <QtTest>
#include <memory>

#include "common/testenv.h"
#include "core/globals.h"
#include "dlserver_fixture.h"
#include "downloader/protocol/identification.h"
#include "marketdata/db.h"
#include "marketdata/deltaindex.h"
#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "platform/registry.h"

using dlserver::Downloader;
using dltest::DownloadedText;
using dltest::Item;
using dltest::RecordCount;
using dltest::RecordingSink;
using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

// The built-in identification text, used as the ID key of every configured object.
const QString kKey = QString::fromLatin1(dlprotocol::kDefaultIdentificationText);

// The helpers build events in the sink's "<code>|<text>|<third field>" form with the object's
// number in brackets; the texts must match the server's character for character, including the
// blank before the dots that only the local-name texts have.
QString Started(const QString& local, const QString& id) {
  return QStringLiteral("0|%1 . . .being import. . . from dowloader [%2]|0").arg(local, id);
}
QString Quote(const QString& symbol, const QString& id) {
  return QStringLiteral("0|%1. . .get real-time quote. . . from dowloader [%2]|0").arg(symbol, id);
}
QString Creating(const QString& local, const QString& id) {
  return QStringLiteral("0|%1 . . .creating database. . . from dowloader [%2]|0").arg(local, id);
}
QString Importing(const QString& local, const QString& id) {
  return QStringLiteral("0|%1 . . .coversing CSV to MDB. . . from dowloader [%2]|0").arg(local, id);
}
// Status 1 carries the count of records the sample service holds for the symbol.
QString Downloaded(const QString& local, const QString& symbol) {
  return QStringLiteral("1|") + DownloadedText(local, symbol, RecordCount(symbol)) + QStringLiteral("|0");
}
// The events of an entry that is downloaded and built without a fault.
QStringList Entry(const QString& symbol, const QString& local, const QString& id) {
  // The six events of a clean entry in order: start, real-time quote, downloaded, creating,
  // importing, and Status 4 closing the entry.
  return {Started(local, id),  Quote(symbol, id),    Downloaded(local, symbol),
          Creating(local, id), Importing(local, id), QStringLiteral("4||0")};
}
const QString kEntryDone = QStringLiteral("4||0");
const QString kListDone = QStringLiteral("9||0");

// Returns -1 when the file cannot be opened or has no Yahoo table, so a failed build cannot pass
// as a zero count.
long RowCount(const QString& database) {
  marketdata::db::Connection conn;
  if (!conn.open(database, marketdata::db::Connection::Mode::ReadOnly)) return -1;
  marketdata::db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM Yahoo"), conn)) return -1;
  return rs.field(QStringLiteral("n")).toLongLong();
}

}  // namespace

// Each test drives a server-side Downloader in this process, with a RecordingSink that collects
// its events, without the protocol or a separate process.
class TstDlServer : public QObject {
  Q_OBJECT

 private:
  samplequotes::SampleQuoteServer m_service;
  // A fixed clock makes the dates in the history addresses the same on every run, so run can
  // compare the exact query strings.
  std::unique_ptr<platform::FixedClock> m_clock;
  std::unique_ptr<testsupport::TestEnv> m_env;
  QString m_list;  // the stock list file path (WorkingFolder)
  QString m_temp;  // the run's temporary folder, with its trailing "/"

  // Sets every property as the client does, with the given share of the list.
  void configure(Downloader& d, const QStringList& items, const QString& id = QStringLiteral("1")) {
    d.setID(kKey);
    d.setURL(marketdata::HistoryUrlTemplate(QString()));
    d.setTempFolderName(m_temp);
    d.setDowloaderID(id);
    d.setStockDownloadList(items);
    d.setWorkingFolder(m_list);
    d.setTimeZone(0);
  }
  // The database of an entry is its local name plus ".MDB" in the data folder; for "../BAD" that
  // path leaves the folder.
  QString database(const QString& local) const { return m_env->dataFolder() + QLatin1Char('/') + local + ".MDB"; }

 private slots:
  // The quote and history hosts point to the sample service, started once for all tests, with a
  // 5000 ms fetch timeout.
  void initTestCase() {
    QVERIFY(m_service.start() > 0);
    m_service.setToday(dltest::kTradingDay);
    qputenv("VANTREL_QUOTE_HOST", m_service.hostAndPort().toUtf8());
    qputenv("VANTREL_HISTORY_HOSTS", m_service.hostAndPort().toUtf8());
    qputenv("VANTREL_FETCH_TIMEOUT_MS", "5000");
    m_clock = std::make_unique<platform::FixedClock>(dltest::kNow);
  }
  void cleanupTestCase() { m_clock.reset(); }

  // Each test gets a fresh environment: the list file holds ^IDX, which the delta index reads, and
  // the temporary folder is created first because the run writes its CSV and quote files into it.
  void init() {
    m_env = std::make_unique<testsupport::TestEnv>();
    m_list = m_env->writeFile(QStringLiteral("data/list.txt"), "^IDX\t^IDX\tY\tIndex\r\n");
    m_temp = m_env->dataFolder() + QStringLiteral("/$20080314230000$/");
    QVERIFY(QDir().mkpath(m_temp));
    // Faults and raw replies set by an earlier test would otherwise change this test's replies.
    m_service.setFault(Fault::None);
    m_service.clearRawReplies();
  }
  void cleanup() { m_env.reset(); }

  // The checks of the properties, in their order: the first failing one decides, the run
  // raises Error alone and handles no entry.
  void refusal_data() {
    // The property to spoil, its bad value, a key to store in the registry first, and the expected
    // error, where empty means the run succeeds.
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("storedKey");
    QTest::addColumn<QString>("error");

    // Nothing at all is set, so the key check, being first, decides.
    QTest::newRow("nothing set") << "none"
                                 << ""
                                 << ""
                                 << "Invalid ID Key";
    QTest::newRow("key of another case") << "ID" << kKey.toLower() << ""
                                         << "Invalid ID Key";
    QTest::newRow("key with a blank") << "ID" << kKey + ' ' << ""
                                      << "Invalid ID Key";
    // A stored key replaces the built-in one: with another key stored, the built-in key is
    // refused.
    QTest::newRow("built-in key, other key stored") << "ID" << kKey << "stored key"
                                                    << "Invalid ID Key";
    // The stored key itself is accepted, so this row expects a full run.
    QTest::newRow("stored key") << "ID"
                                << "stored key"
                                << "stored key"
                                << "";
    QTest::newRow("downloader id empty") << "DowloaderID"
                                         << ""
                                         << ""
                                         << "Invalid downloader ID";
    QTest::newRow("downloader id x1") << "DowloaderID"
                                      << "x1"
                                      << ""
                                      << "Invalid downloader ID";
    QTest::newRow("URL empty") << "URL"
                               << ""
                               << ""
                               << "Invalid or missing URL";
    QTest::newRow("temporary folder empty") << "TempFolderName"
                                            << ""
                                            << ""
                                            << "Invalid or folder name";
    QTest::newRow("working folder empty") << "WorkingFolder"
                                          << ""
                                          << ""
                                          << "Invalid or working folder name";
    QTest::newRow("list empty") << "StockDownloadList"
                                << ""
                                << ""
                                << "Stock list is empty";
  }

  // Every property is first set correctly and then one is overwritten, so the checks before it
  // pass and the spoiled one decides; on refusal the unchanged request count proves no fetch was
  // made.
  void refusal() {
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(QString, storedKey);
    QFETCH(QString, error);
    if (!storedKey.isEmpty())
      QVERIFY(mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + QStringLiteral("Downloader\\ID Key"), storedKey));

    RecordingSink sink;
    Downloader d(sink);
    if (property != QLatin1String("none")) configure(d, {Item("AAA.BK", "AAA")});
    if (property == QLatin1String("ID")) d.setID(value);
    if (property == QLatin1String("DowloaderID")) d.setDowloaderID(value);
    if (property == QLatin1String("URL")) d.setURL(value);
    if (property == QLatin1String("TempFolderName")) d.setTempFolderName(value);
    if (property == QLatin1String("WorkingFolder")) d.setWorkingFolder(value);
    if (property == QLatin1String("StockDownloadList")) d.setStockDownloadList({});
    const int before = m_service.requests().size();
    d.StartDownload();
    QVERIFY(sink.waitForEnd());
    if (error.isEmpty()) {
      QCOMPARE(sink.events(), Entry("AAA.BK", "AAA", "1") << kListDone);
    } else {
      QCOMPARE(sink.events(), QStringList{QStringLiteral("Error|") + error});
      QCOMPARE(m_service.requests().size(), before);
    }
  }

  // A share with an escaped symbol, a plain entry and the index: every event in order, the
  // addresses as sent, the databases, and the quote file of this downloader. Whatever the
  // user's locale calls the month of today's row, every database gets it.
  void run_data() {
    // A locale name per row; the empty first row leaves the user locale as it is.
    QTest::addColumn<QString>("locale");
    QTest::newRow("as it is") << QString();
    for (const char* locale : {"de_DE", "th_TH", "ru_RU", "ja_JP"}) QTest::newRow(locale) << QString::fromLatin1(locale);
  }
  void run() {
    QFETCH(QString, locale);
    const testsupport::DefaultLocale userLocale(locale);
    RecordingSink sink;
    Downloader d(sink);
    // The first symbol holds characters that must be escaped in the addresses.
    QStringList items{Item("M&M-X.BK", "MMX"), Item("ABC.BK", "ABC"), Item("^IDX", "^IDX")};
    configure(d, items, QStringLiteral("4"));
    items.clear();  // the object keeps its own copy
    const int before = m_service.requests().size();
    d.StartDownload();
    QVERIFY(sink.waitForEnd());

    // The two delta-index events go before the index's closing Status 4: after the three entries
    // there are 18 events, the first insert lands at 17, the second at 18, and Status 4 moves to
    // 19; Status 9 makes 21.
    QStringList expected = Entry("M&M-X.BK", "MMX", "4") + Entry("ABC.BK", "ABC", "4") + Entry("^IDX", "^IDX", "4");
    long color = 0;
    marketdata::Context ctx;
    ctx.workingFolder = m_env->dataFolder();
    // The delta index is computed again from the databases the run just built, and color is filled
    // by reference, giving the exact text and color the run should have sent.
    const QString indexLine = marketdata::CalculateDeltaIndex(QStringLiteral("^IDX"), color, ctx);
    QVERIFY(!indexLine.isEmpty());
    expected.insert(expected.size() - 1,
                    QStringLiteral("0|^IDX . . .is Index and being calculate delta index. . . from dowloader [4]|0"));
    expected.insert(expected.size() - 1, QStringLiteral("3|%1|%2").arg(indexLine).arg(color));
    expected << kListDone;
    QCOMPARE(sink.events(), expected);
    QVERIFY(color == marketdata::kDeltaIndexGreen || color == marketdata::kDeltaIndexRed ||
            color == marketdata::kDeltaIndexGrey);

    // Each entry makes two requests, history and then quote: index 0 is the first history, 1 its
    // quote, 4 the index's history.
    const QStringList requests = m_service.requests().mid(before);
    QCOMPARE(requests.size(), 6);
    // The history address escapes both "&" and "-", while the quote address below keeps "-" as it
    // is; "^" goes unescaped.
    QVERIFY2(requests.at(0).startsWith(QStringLiteral("/table.csv?s=M%26M%2DX.BK&a=8&b=21&c=2006&d=2&e=14&f=2008")),
             qPrintable(requests.at(0)));
    QVERIFY2(requests.at(1).startsWith(QStringLiteral("/d/quotes.csv?s=M%26M-X.BK&")), qPrintable(requests.at(1)));
    QVERIFY2(requests.at(4).startsWith(QStringLiteral("/table.csv?s=^IDX&")), qPrintable(requests.at(4)));

    const QList<std::pair<QString, QString>> built{{"MMX", "M&M-X.BK"}, {"ABC", "ABC.BK"}, {"^IDX", "^IDX"}};
    for (const auto& [local, symbol] : built) QCOMPARE(RowCount(database(local)), RecordCount(symbol));
    // The quote file is named by the downloader ID, 4 here, and the CSV by the local name.
    QVERIFY(QFileInfo::exists(m_temp + "RealtimeQuoteTemp4.csv"));
    QVERIFY(QFileInfo::exists(m_temp + "MMX.CSV"));
  }

  // Failures of one entry are Status 2 with the text of the failing step; the run goes on.
  void entryFailure_data() {
    // The fault to set up, the expected events of the failing entry, and whether a good entry
    // follows it.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("goesOn");  // a good entry follows (faults of one symbol only)

    const QString id = QStringLiteral("3");
    const QString fetchFailed = QStringLiteral("2|BAD\t(BAD.BK) <===Unknown Yahoo Download Error (dowloader [3]|0");
    // When the history fetch fails, the entry stops before the quote event, with the generic
    // download text.
    QTest::newRow("history fetch fails") << "empty reply" << QStringList{Started("BAD", id), fetchFailed, kEntryDone}
                                         << false;
    // The failing text names the requested symbol, GONE.BK, in parentheses, while the local name
    // stays BAD.
    QTest::newRow("symbol not found")
        << "not found"
        << QStringList{Started("BAD", id),
                       QStringLiteral("2|BAD\t(GONE.BK) <===Unknown Yahoo Download Error (dowloader [3]|0"), kEntryDone}
        << true;
    // A box event, in the form "Box|title|style|prompt", comes before the Status 2 of the step
    // that failed.
    QTest::newRow("database locked")
        << "locked"
        << QStringList{Started("BAD", id),
                       Quote("BAD.BK", id),
                       Downloaded("BAD", "BAD.BK"),
                       Creating("BAD", id),
                       QStringLiteral("Box| Vantrel Downloader ID [3]|16|database is locked"),
                       QStringLiteral("2|BAD\t(BAD.BK) <===Unable create local database dowloader [3]|0"),
                       kEntryDone}
        << true;
    // A history without a single price row is no download: the old database stays.
    QTest::newRow("history without prices")
        << "no rows"
        << QStringList{Started("BAD", id),
                       QStringLiteral("2|BAD\t(BAD.BK) <===Unknown Yahoo Download Error (dowloader [3]|0"), kEntryDone}
        << false;
    QTest::newRow("import fails")
        << "empty field"
        << QStringList{Started("BAD", id),
                       Quote("BAD.BK", id),
                       QStringLiteral("1|") + DownloadedText("BAD", "BAD.BK", 3) + QStringLiteral("|0"),
                       Creating("BAD", id),
                       Importing("BAD", id),
                       QStringLiteral("Box| Vantrel Downloader ID [3]|16|Data type mismatch: the value \"\" of the "
                                      "field Volume is not a number."),
                       QStringLiteral(
                           "2|BAD\t(BAD.BK) <===Unable import CSV data to database format fromdowloader [3]|0"),
                       kEntryDone}
        << false;
    // An unsafe local name is refused before any fetch: a box and Status 2, and the next entry
    // still runs.
    QTest::newRow("local name leaves the folder")
        << "unsafe name"
        << QStringList{Started("../BAD", id),
                       QStringLiteral("Box| Vantrel Downloader ID [3]|48|") + marketdata::UnsafeLocalNameText("../BAD"),
                       QStringLiteral("2|../BAD\t(BAD.BK) <===Unknown Yahoo Download Error (dowloader [3]|0"),
                       kEntryDone}
        << true;
  }

  void entryFailure() {
    QFETCH(QString, fault);
    QFETCH(QStringList, events);
    QFETCH(bool, goesOn);

    QString local = QStringLiteral("BAD");
    std::unique_ptr<marketdata::db::Connection> lock;
    // Only one fault is set per row; the "locked" row needs no service fault and fails at the
    // database instead.
    if (fault == QLatin1String("empty reply")) m_service.setFault(Fault::EmptyReply, Endpoint::History);
    QString symbol = QStringLiteral("BAD.BK");
    if (fault == QLatin1String("not found")) {
      symbol = QStringLiteral("GONE.BK");
      m_service.addUnknownSymbol(symbol);
    }
    if (fault == QLatin1String("empty field"))
      m_service.setRawReply(Endpoint::History,
                            "Date,Open,High,Low,Close,Volume,Adj Close*\n"
                            "2008-03-13,12.00,12.20,11.90,12.10,,12.10\n"
                            "2008-03-12,11.80,12.10,11.70,12.00,900,12.00\n");
    if (fault == QLatin1String("no rows"))
      m_service.setRawReply(Endpoint::History, "Date,Open,High,Low,Close,Volume,Adj Close*\n");
    if (fault == QLatin1String("unsafe name")) local = QStringLiteral("../BAD");
    // The old database is created with a Kept table; for "locked" a write transaction stays open
    // so the run cannot write it, and for "no rows" the connection is closed so the file only
    // exists.
    if (fault == QLatin1String("locked") || fault == QLatin1String("no rows")) {
      // Another program holds the old database: it stays as it is.
      lock = std::make_unique<marketdata::db::Connection>();
      QVERIFY(lock->open(database("BAD"), marketdata::db::Connection::Mode::Create));
      QVERIFY(lock->execute(QStringLiteral("CREATE TABLE Kept (x)")));
      if (fault == QLatin1String("locked"))
        QVERIFY(lock->beginTransaction(true));
      else
        lock.reset();
    }

    RecordingSink sink;
    Downloader d(sink);
    const int before = m_service.requests().size();
    QStringList items{Item(symbol, local)};
    // Rows whose fault is tied to one symbol append a good entry to show that the run goes on
    // after the failure.
    if (goesOn) {
      items << Item("ABC.BK", "ABC");
      events << Entry("ABC.BK", "ABC", "3");
    }
    configure(d, items, QStringLiteral("3"));
    d.StartDownload();
    QVERIFY(sink.waitForEnd());
    QCOMPARE(sink.events(), events << kListDone);
    // Reading Kept succeeds only if the run left the other program's file in place.
    if (fault == QLatin1String("locked") || fault == QLatin1String("no rows")) {
      if (lock) QVERIFY(lock->commit());
      lock.reset();
      // The other program's file is as it was.
      marketdata::db::Connection kept;
      QVERIFY(kept.open(database("BAD"), marketdata::db::Connection::Mode::ReadOnly));
      marketdata::db::Recordset rs;
      QVERIFY(rs.open(QStringLiteral("SELECT COUNT(*) AS n FROM Kept"), kept));
    }
    if (fault == QLatin1String("unsafe name")) {
      // Two requests means only ABC's history and quote were fetched, and no CSV was written
      // outside the data folder.
      QCOMPARE(m_service.requests().size() - before, 2);  // only the second entry's
      QVERIFY(!QFileInfo::exists(m_env->dataFolder() + "/BAD.CSV"));
    }
  }

  // An entry that does not split into three parts ends the run with Error: no Status 4 for it
  // and no Status 9.
  void failureExit() {
    RecordingSink sink;
    Downloader d(sink);
    // The middle entry has only two colon-separated parts: ABC completes, then Error replaces both
    // its Status 4 and Status 9, and DEF is never built.
    configure(d, {Item("ABC.BK", "ABC"), QStringLiteral("ABC:ABC"), Item("DEF.BK", "DEF")}, QStringLiteral("2"));
    d.StartDownload();
    QVERIFY(sink.waitForEnd());
    QCOMPARE(sink.events(), Entry("ABC.BK", "ABC", "2") << QStringLiteral("Error|Subscript out of range"));
    QVERIFY(!QFileInfo::exists(database("DEF")));
  }

  // A stop asked for while the third entry runs: that entry completes, no further one starts,
  // Status 9 follows, and the stop request is cleared for the next run. A stop before the
  // start gives Status 9 alone.
  void stop() {
    RecordingSink sink;
    Downloader d(sink);
    const QStringList items{Item("A1.BK", "A1"), Item("A2.BK", "A2"), Item("A3.BK", "A3"), Item("A4.BK", "A4")};
    configure(d, items);
    // The sink holds the run at A3's start event, so the stop arrives for certain while the third
    // entry runs.
    sink.holdAt([](const QString& e) { return e == Started("A3", "1"); });
    d.StartDownload();
    QVERIFY(sink.waitForHeld());
    d.StopDownload();
    sink.resume();
    QVERIFY(sink.waitForEnd());
    QCOMPARE(sink.events(), Entry("A1.BK", "A1", "1") + Entry("A2.BK", "A2", "1") + Entry("A3.BK", "A3", "1")
                                << kListDone);
    QVERIFY(!QFileInfo::exists(database("A4")));

    // Cleared: the next start runs the list again.
    RecordingSink sink2;
    // StopDownload before the first start makes that run report only Status 9; the run clears the
    // request, so the second start runs A4 in full.
    Downloader again(sink2);
    configure(again, {Item("A4.BK", "A4")});
    again.StopDownload();
    again.StartDownload();
    QVERIFY(sink2.waitForEnd());
    QCOMPARE(sink2.events(), QStringList{kListDone});
    again.StartDownload();
    // sink2 keeps the first run's Status 9, so waiting for the end needs more than one event.
    QVERIFY(sink2.waitFor([](const QStringList& e) { return e.size() > 1 && e.last() == kListDone; }));
    QCOMPARE(sink2.events(), QStringList{kListDone} + Entry("A4.BK", "A4", "1") << kListDone);
  }

  // The index is told by its local name: "^" first.
  void indexByLocalName() {
    RecordingSink sink;
    Downloader d(sink);
    // The symbol is ^IDX but the local name is SET, so no delta-index events appear.
    configure(d, {Item("^IDX", "SET")});
    d.StartDownload();
    QVERIFY(sink.waitForEnd());
    QCOMPARE(sink.events(), Entry("^IDX", "SET", "1") << kListDone);
  }

  // The object runs on its own thread: StartDownload returns at once, the run begins about
  // half a second later; a released object that was armed never runs.
  void startAndRelease() {
    RecordingSink sink;
    {
      Downloader d(sink);
      configure(d, {Item("ABC.BK", "ABC")});
      // StartDownload only arms the object, so it is busy at once; Release before the run begins
      // disarms it, and leaving the block destroys it with no event sent.
      d.StartDownload();
      QVERIFY(d.isBusy());
      d.Release();
      QVERIFY(!d.isBusy());
    }
    QVERIFY(sink.events().isEmpty());
    QVERIFY(!QFileInfo::exists(database("ABC")));
  }

  // Ten objects at once, as a hi-speed run has them, each with a share of its own; the sample
  // service answers all ten at the same time.
  void tenInParallel() {
    // The service holds every reply until ten requests are open, so the test stalls unless all ten
    // objects fetch at the same time; the hold is lifted at the end.
    m_service.holdUntilConcurrent(10);
    // The sinks sit behind unique_ptr so the sink each object was given does not move while the
    // vector grows.
    std::vector<std::unique_ptr<RecordingSink>> sinks;
    std::vector<std::unique_ptr<Downloader>> objects;
    for (int k = 1; k <= 10; ++k) {
      sinks.push_back(std::make_unique<RecordingSink>());
      objects.push_back(std::make_unique<Downloader>(*sinks.back()));
      const QString a = QStringLiteral("P%1A").arg(k);
      const QString b = QStringLiteral("P%1B").arg(k);
      configure(*objects.back(), {Item(a + ".BK", a), Item(b + ".BK", b)}, QString::number(k));
    }
    for (auto& o : objects) o->StartDownload();
    for (int k = 1; k <= 10; ++k) {
      QVERIFY(sinks[k - 1]->waitForEnd());
      const QString a = QStringLiteral("P%1A").arg(k);
      const QString b = QStringLiteral("P%1B").arg(k);
      const QString id = QString::number(k);
      QCOMPARE(sinks[k - 1]->events(), Entry(a + ".BK", a, id) + Entry(b + ".BK", b, id) << kListDone);
      // Each object writes its own quote file, named by its ID, so parallel runs do not share one.
      QVERIFY(QFileInfo::exists(m_temp + QStringLiteral("RealtimeQuoteTemp%1.csv").arg(k)));
    }
    m_service.holdUntilConcurrent(0);
    // At least ten requests open at once shows that the objects really ran in parallel.
    QVERIFY(m_service.maxConcurrentRequests() >= 10);
  }
};

QTEST_GUILESS_MAIN(TstDlServer)
#include "tst_dlserver.moc"
