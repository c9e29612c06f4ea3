// The main window's downloads outside a download run (one security, the index) against the
// local sample quote service, and the sweep of its temporary folders.
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "marketdata/tempfolders.h"
#include "platform/clock.h"
#include "samplequoteserver.h"

using samplequotes::Endpoint;
using samplequotes::Fault;
using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::ReadFile;

// Registering Fault as a metatype lets it serve as a column type in QTest::addColumn and QFETCH,
// which singleDownload_data and singleDownload rely on.
Q_DECLARE_METATYPE(samplequotes::Fault)

namespace {

// Compared whole against the recorded prompts in indexRefreshRefused, so its wording and trailing
// space must match the window's own text exactly.
const QString kNoIndex = QStringLiteral("There is no idex in first item in Main or Favorites stock list!. ");
// The index line a freshly loaded window shows. indexRefreshFetchesTheIndexSymbol checks it first,
// so a later "IDX Index: " line can only come from the refresh itself.
const QString kNotAvailable = QStringLiteral("Index value is not available!.");

// A list whose index entry is `indexLine` ("symbol\tlocal"), with S1.BK/S1 and S2.BK/S2.
QByteArray ListWithIndex(const QByteArray& indexLine) {
  // Each line has four tab-separated fields and ends in CRLF. For example, "^MKT\t^MKT" becomes
  // "^MKT\t^MKT\tY\tIndex\r\n", followed by the two stock lines.
  return indexLine + "\tY\tIndex\r\nS1.BK\tS1\tN\tOne\r\nS2.BK\tS2\tN\tTwo\r\n";
}

// The history requests the service received, without their day range.
QStringList HistoryRequests(const samplequotes::SampleQuoteServer& server) {
  // The server's request log spans every case, so callers take a count first and compare only the
  // slice after it.
  QStringList out;
  // section(&, 0, 0) keeps the text before the first '&', turning "/table.csv?s=S1.BK&a=0&b=1"
  // into "/table.csv?s=S1.BK". Requests to other paths are skipped.
  for (const QString& r : server.requests())
    if (r.startsWith(QLatin1String("/table.csv"))) out << r.section(QLatin1Char('&'), 0, 0);
  return out;
}

// When this question comes first, deleteTempFolders also checks that its box offers OK and Cancel,
// shows a question icon and makes the second button the default.
const QString kDeleteQuestion =
    QStringLiteral("Please confirm to permanently delete all temporary folders in working folder. ");
// Expected only in the OK row, after every temporary folder has gone.
const QString kDeleted = QStringLiteral("All temporary folders have been deleted. ");

}  // namespace

class TstRefreshWindow : public QObject {
  Q_OBJECT

  samplequotes::SampleQuoteServer m_server;

  // A main window over a list loaded from the data folder, start-up over, the clock on a
  // trading afternoon, the service answering.
  struct Window : MainWindowFixture {
    // The window's clock is pinned to the same day the server treats as today, so the history it
    // serves and the window's date agree.
    platform::FixedClock clock{QDateTime(QDate(2008, 3, 14), QTime(16, 30))};
    explicit Window(const QByteArray& list) {
      loadList(list);
      // The flag is global; each Window clears it after loading its list so the actions under test
      // run as they would after start-up.
      mdlGlobal::gIsStarting = false;
    }
    // Databases appear here as local + ".MDB", and downloaded histories appear under "$Temp$/".
    QString file(const QString& name) const { return env.dataFolder() + QLatin1Char('/') + name; }
  };

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 14));
    // The history host is given as a full base URL and the quote host as host:port, both pointing
    // at the local sample server.
    qputenv("VANTREL_HISTORY_HOSTS", m_server.baseUrl().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
  }
  // A fault set on the server persists. Resetting it before each case stops one row's fault from
  // reaching the next.
  void init() { m_server.setFault(Fault::None); }

  // ---------------------------------------------------------------- one security

  void singleDownload_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("local");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("request");  // "" when nothing is asked of the service
    QTest::addColumn<QString>("message");  // "" when done; else the start of the result's message
    QTest::newRow("stock") << "S1.BK"
                           << "S1" << Fault::None << "/table.csv?s=S1.BK"
                           << "";
    // The '^' is percent-encoded as %5E in the request, and a local name starting with '^'
    // refreshes the index line.
    QTest::newRow("index name with ^: escaped, index line refreshed") << "^MKT"
                                                                      << "^MKT" << Fault::None << "/table.csv?s=%5EMKT"
                                                                      << "";
    // The local name alone decides whether the index line is computed again.
    QTest::newRow("symbol with ^, local name without") << "^MKT"
                                                       << "MKT" << Fault::None << "/table.csv?s=%5EMKT"
                                                       << "";
    // Here the local name has '^' while the symbol does not, so the request is unescaped yet the
    // index line is still recomputed.
    QTest::newRow("local name with ^, symbol without") << "MKT"
                                                       << "^MKT" << Fault::None << "/table.csv?s=MKT"
                                                       << "";
    QTest::newRow("fetch fails: the old database stays") << "S1.BK"
                                                         << "S1" << Fault::EmptyReply << "/table.csv?s=S1.BK"
                                                         << "Download of 'S1.BK' failed: Unknown Yahoo Download Error.";
    QTest::newRow("connection dropped: the old database stays")
        << "S1.BK"
        << "S1" << Fault::DropConnection << "/table.csv?s=S1.BK"
        << "Download of 'S1.BK' failed: Unknown Yahoo Download Error.";
    // Refused before anything happens: no request is made, and neither a database nor a $Temp$
    // folder is created. The result counts as an error, not a failed download.
    QTest::newRow("local name leaving the data folder") << "S1.BK"
                                                        << "../S1" << Fault::None << ""
                                                        << "The local name \"../S1\" cannot be used";
  }
  void singleDownload() {
    QFETCH(QString, symbol);
    QFETCH(QString, local);
    QFETCH(Fault, fault);
    QFETCH(QString, request);
    QFETCH(QString, message);
    Window f(ListWithIndex("^MKT\t^MKT"));
    frmMain* w = f.w.get();
    const QString database = f.file(local + ".MDB");
    QByteArray before = "<missing>";
    // For fault rows, a clean download first makes the database whose bytes must survive. The
    // fault is set only afterwards, and only on the history endpoint.
    if (fault != Fault::None) {
      QVERIFY(w->DownloadYahooByStockName(symbol, local).done());  // an older database
      before = ReadFile(database);
      m_server.setFault(fault, Endpoint::History);
    }
    const int asked = HistoryRequests(m_server).size();
    // A sentinel: it stays "mark" unless the download rewrites the index line, which only a local
    // name starting with '^' should do.
    w->lblDeltaIndex->setText(QStringLiteral("mark"));

    const marketdata::SingleDownloadResult result = w->DownloadYahooByStockName(symbol, local);
    QCOMPARE(f.prompts(), QStringList());  // no box of its own
    // An empty expected message means success; otherwise only the start of the message is checked,
    // since its tail may vary.
    QCOMPARE(result.done(), message.isEmpty());
    QVERIFY2(message.isEmpty() ? result.message.isEmpty() : result.message.startsWith(message),
             qPrintable(result.message));
    QCOMPARE(HistoryRequests(m_server).mid(asked), request.isEmpty() ? QStringList() : QStringList{request});
    // There are three outcomes. Done leaves a CSV and a database of more than 1000 bytes. Failed
    // leaves the earlier database byte for byte. An error is refused before it starts.
    if (result.done()) {
      QVERIFY(QFileInfo(f.file("$Temp$/" + local + ".CSV")).isFile());
      QVERIFY(ReadFile(database).size() > 1000);
      if (local.startsWith(QLatin1Char('^')))
        QVERIFY2(w->lblDeltaIndex->text().startsWith("^MKT Index: "), qPrintable(w->lblDeltaIndex->text()));
      else
        QCOMPARE(w->lblDeltaIndex->text(), QStringLiteral("mark"));
    } else if (result.failed()) {
      QCOMPARE(ReadFile(database), before);
    } else {
      QVERIFY(result.error());
      QVERIFY(!QFileInfo::exists(f.env.path("S1.MDB")));
      QVERIFY(!QFileInfo::exists(f.file("$Temp$")));
    }
    // Whatever the outcome, the status line is cleared and the busy state is released.
    QCOMPARE(w->lblStatus1->text(), QString());
    QVERIFY(!w->IsBusy());
  }

  // ---------------------------------------------------------------- the index

  void indexRefreshFetchesTheIndexSymbol() {
    Window f(ListWithIndex("^IDX\tIDX"));
    frmMain* w = f.w.get();
    QCOMPARE(w->lblDeltaIndex->text(), kNotAvailable);
    const int asked = HistoryRequests(m_server).size();
    // Emitting the button's signal rather than calling the slot also proves the button is
    // connected.
    emit w->cmdRefreshIndex->Click();  // the button is connected
    QCOMPARE(f.prompts(), QStringList());
    // The entry's own symbol, not its local name; the line follows the fresh database.
    QCOMPARE(HistoryRequests(m_server).mid(asked), QStringList{"/table.csv?s=%5EIDX"});
    QVERIFY(QFileInfo(f.file("IDX.MDB")).isFile());
    QVERIFY2(w->lblDeltaIndex->text().startsWith("IDX Index: "), qPrintable(w->lblDeltaIndex->text()));
    // All five tabs must be enabled again once the refresh ends.
    for (int tab = 0; tab < 5; ++tab) QVERIFY(w->ssTabMainMenu->widget(tab)->isEnabled());
  }

  void indexRefreshThatFails() {
    Window f(ListWithIndex("^IDX\tIDX"));
    frmMain* w = f.w.get();
    // Tab 1 is selected, and a clean refresh first builds IDX.MDB and the index line that the
    // failing refresh must leave unchanged.
    w->ssTabMainMenu->setCurrentIndex(1);
    w->cmdRefreshIndex_Click();
    const QByteArray before = ReadFile(f.file("IDX.MDB"));
    const QString line = w->lblDeltaIndex->text();
    m_server.setFault(Fault::EmptyReply, Endpoint::History);
    bool tabsLocked = false;
    // The hook runs while the box is up and records whether tab 1 was still locked at that moment.
    f.boxes.onShow = [&](const platform::MsgBoxRequest&) { tabsLocked = !w->ssTabMainMenu->widget(1)->isEnabled(); };
    w->cmdRefreshIndex_Click();
    QCOMPARE(f.prompts(), QStringList{"Download of '^IDX' failed: Unknown Yahoo Download Error."});
    QCOMPARE(f.boxes.shown().first().style, int(platform::vbExclamation));
    QVERIFY(!tabsLocked);  // the box comes once everything is given back
    QCOMPARE(ReadFile(f.file("IDX.MDB")), before);
    QCOMPARE(w->lblDeltaIndex->text(), line);
    QCOMPARE(w->ssTabMainMenu->currentIndex(), 1);
    for (int tab = 0; tab < 5; ++tab) QVERIFY(w->ssTabMainMenu->widget(tab)->isEnabled());
  }

  void indexRefreshRefused_data() {
    QTest::addColumn<bool>("hasIndex");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("no index name") << false << false << QStringList{kNoIndex};
    QTest::newRow("during other work") << true << true << QStringList{};
  }
  void indexRefreshRefused() {
    QFETCH(bool, hasIndex);
    QFETCH(bool, busy);
    QFETCH(QStringList, prompts);
    Window f(ListWithIndex("^IDX\tIDX"));
    // Clearing the global index name makes the refresh find no index, so it shows kNoIndex instead
    // of fetching.
    if (!hasIndex) mdlGlobal::gstrIndexName.clear();
    const int asked = m_server.requests().size();
    {
      // The BusyScope lives only inside this block. It is gone before prompts are compared, and a
      // busy window refuses silently, sending no request of any kind.
      std::optional<frmMain::BusyScope> work;
      if (busy) work.emplace(*f.w, frmMain::Work::SingleRefresh);
      f.w->cmdRefreshIndex_Click();
    }
    QCOMPARE(f.prompts(), prompts);
    QCOMPARE(m_server.requests().size(), asked);
  }

  // ---------------------------------------------------------------- temporary folders

  void deleteTempFolders_data() {
    QTest::addColumn<bool>("listLoaded");
    QTest::addColumn<bool>("busy");     // a download goes on
    QTest::addColumn<bool>("blocked");  // the run folder holds a folder of its own
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("left");
    // Entries are listed sorted by name. In the OK row $Notes$ and list.txt stay, while $Temp$ and
    // the timestamp-named folder go.
    const QStringList all{"$20080314163005$", "$Notes$", "$Temp$", "list.txt"};
    QTest::newRow("OK") << true << false << false << int(platform::vbOK) << QStringList{kDeleteQuestion, kDeleted}
                        << QStringList{"$Notes$", "list.txt"};
    QTest::newRow("Cancel") << true << false << false << int(platform::vbCancel) << QStringList{kDeleteQuestion} << all;
    QTest::newRow("no list loaded") << false << false << false << int(platform::vbOK)
                                    << QStringList{marketdata::NoDataFolderText()} << all;
    QTest::newRow("during a download") << true << true << false << int(platform::vbOK) << QStringList{} << all;
    // A sub-folder makes the timestamp folder fail to delete. The expected listing keeps $Temp$ as
    // well, so nothing is removed.
    QTest::newRow("a folder that cannot go")
        << true << false << true << int(platform::vbOK)
        << QStringList{kDeleteQuestion, "Can not delete temporary folder '$20080314163005$': Directory not empty.  "}
        << QStringList{"$20080314163005$", "$Notes$", "$Temp$", "list.txt"};
  }
  void deleteTempFolders() {
    QFETCH(bool, listLoaded);
    QFETCH(bool, busy);
    QFETCH(bool, blocked);
    QFETCH(int, answer);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, left);
    MainWindowFixture f;
    const QString data = f.env.dataFolder();
    f.env.writeFile("data/$20080314163005$/A.CSV", "x");
    f.env.writeFile("data/$Temp$/B.CSV", "x");
    f.env.writeFile("data/$Notes$/keep.txt", "x");
    if (blocked) QVERIFY(QDir().mkpath(data + "/$20080314163005$/sub"));
    f.env.writeFile("data/list.txt", ListBytes(3, 0));
    if (listLoaded) f.loadList(ListBytes(3, 0));
    mdlGlobal::gIsStarting = false;
    QCOMPARE(f.w->lblYahooDataFolder->text().isEmpty(), !listLoaded);

    // The answer is queued before the click, so the confirmation box receives it when shown.
    f.boxes.answer(answer);
    {
      std::optional<frmMain::BusyScope> download;
      if (busy) download.emplace(*f.w, frmMain::Work::Download);
      f.w->cmdDeleteTempFolder_Click();
    }
    QCOMPARE(f.prompts(), prompts);
    // The box style is checked only when the confirmation was actually asked.
    if (!prompts.isEmpty() && prompts.first() == kDeleteQuestion)
      QCOMPARE(f.boxes.shown().first().style, platform::vbOKCancel | platform::vbQuestion | platform::vbDefaultButton2);
    // Sorting by name makes the comparison with the expected list independent of directory order.
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), left);
  }
};

// QTEST_MAIN is used here because the fixture builds real widgets.
QTEST_MAIN(TstRefreshWindow)
#include "tst_refreshwindow.moc"
