// The main window's hi-speed download against the sample quote service (in-process) and the real
// KwDownloader program: whole runs of 10, 19 and 50 securities, entries that share a local name,
// entries that fail, a refused downloader, a stop in the middle, a server that is killed or
// hangs, the stop question while the run ends, and the handling of each event code.
#include <signal.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QtTest>
#include <optional>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "core/globals.h"
#include "downloader/client/downloader.h"
#include "marketdata/db.h"
#include "marketdata/deltaindex.h"
#include "marketdata/hispeed.h"
#include "platform/clock.h"
#include "platform/ole.h"
#include "samplequoteserver.h"

using platform::vbCancel;
using platform::vbOK;
using samplequotes::Fault;

namespace {

// The service trades on Friday 14 March 2008; both programs' clocks read 11 PM (UTC).
const QDateTime kNow(QDate(2008, 3, 14), QTime(23, 0));
const QDate kRangeStart(2006, 9, 21);  // the first day the day range of kNow asks for
const QString kStartLine = QStringLiteral("Start Import @ Friday, 14/Mar/2008 11:00:00 PM");
const QString kFolderLine = QStringLiteral("Temp folder is $20080314230000$");
const QString kStartQuestion = QStringLiteral("Please confirm to start Hi-Speed download from Yahoo. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop Hi-Speed download data from Yahoo. ");
const QString kShutdown = QStringLiteral(", all downloaders will be shutdown!.  ");

QString Symbol(int i) { return i == 0 ? QStringLiteral("^IDX") : QStringLiteral("S%1.BK").arg(i); }
QString Local(int i) { return i == 0 ? QStringLiteral("^IDX") : QStringLiteral("S%1").arg(i); }

// The index ("^IDX", also its local name) and `ticked - 1` securities, all ticked, then one that
// is not.
QByteArray ListBytes(int ticked) {
  QByteArray out;
  for (int i = 0; i < ticked; ++i)
    out += Symbol(i).toUtf8() + '\t' + Local(i).toUtf8() + "\tY\tName " + QByteArray::number(i) + "\r\n";
  return out + "U.BK\tU\tN\tNot ticked\r\n";
}

// A list of the given securities (symbol, local name), all ticked, then one that is not.
QByteArray ListBytes(const QList<QPair<QString, QString>>& securities) {
  QByteArray out;
  for (const auto& [symbol, local] : securities)
    out += symbol.toUtf8() + '\t' + local.toUtf8() + "\tY\tName of " + symbol.toUtf8() + "\r\n";
  return out + "U.BK\tU\tN\tNot ticked\r\n";
}

long RecordCount(const QString& symbol) {
  return long(samplequotes::SampleQuoteServer::HistoryCsv(symbol, kRangeStart, kNow.date().addDays(-1)).count('\n'));
}

QString SuccessLine(const QString& symbol, const QString& local) {
  return local + QStringLiteral("\t(") + symbol + QLatin1Char(')') + QString(15 - symbol.size(), QLatin1Char(' ')) +
         QString::number(RecordCount(symbol)) + QStringLiteral(" record(s).");
}
QString SuccessLine(int i) { return SuccessLine(Symbol(i), Local(i)); }

QStringList LogLines(const QString& dataFolder) {
  const QByteArray bytes = testsupport::ReadFile(dataFolder + QStringLiteral("/Yahoo.log"));
  if (!bytes.endsWith("\r\n")) return {QString::fromUtf8(bytes)};
  return QString::fromUtf8(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}

QString TotalsLine(long downloaded, long errors) {
  return QStringLiteral("Total downloaded: %1, Error found: %2 record(s)").arg(downloaded).arg(errors);
}

int RowCount(const QString& database) {
  marketdata::db::Connection c;
  marketdata::db::Recordset rs;
  if (!c.open(database, marketdata::db::Connection::Mode::ReadOnly) ||
      !rs.open(QStringLiteral("SELECT COUNT(*) AS N FROM Yahoo"), c))
    return -1;
  return rs.field(QStringLiteral("N")).toInt();
}

QString StoredSymbol(const QString& database) {
  marketdata::db::Connection c;
  marketdata::db::Recordset rs;
  if (!c.open(database, marketdata::db::Connection::Mode::ReadOnly) ||
      !rs.open(QStringLiteral("SELECT YahooName FROM [Parameters]"), c))
    return QString();
  return rs.field(QStringLiteral("YahooName")).toString();
}

int DatabaseCount(const QString& dataFolder) {
  return int(QDir(dataFolder).entryList({QStringLiteral("*.MDB")}, QDir::Files).size());
}

// A log that a run started `late` seconds after kNow left behind: start and folder lines first,
// then lines of the securities, then the elapsed and the totals line, whose figures are those of
// the lines between. Returns the lines between.
QStringList CheckClosedLog(const QStringList& log, int late = 0) {
  const QString startLine =
      late ? kStartLine.chopped(5) + QStringLiteral("%1 PM").arg(late, 2, 10, QLatin1Char('0')) : kStartLine;
  const QString folderLine =
      late ? kFolderLine.chopped(3) + QStringLiteral("%1$").arg(late, 2, 10, QLatin1Char('0')) : kFolderLine;
  if (log.size() < 4) return QStringList{QStringLiteral("<short log>")} + log;
  const QStringList middle = log.mid(2, log.size() - 4);
  long downloaded = 0;
  long errors = 0;
  for (const QString& line : middle) (line.contains(QStringLiteral(") <===")) ? errors : downloaded) += 1;
  if (log.at(0) != startLine || log.at(1) != folderLine || !log.at(log.size() - 2).startsWith("Elapsed time: ") ||
      log.last() != TotalsLine(downloaded, errors))
    return QStringList{QStringLiteral("<bad frame>")} + log;
  return middle;
}

}  // namespace

class TstHiSpeed : public QObject {
  Q_OBJECT

 private:
  samplequotes::SampleQuoteServer m_server;

  // Ticks hi-speed mode and starts a run, confirming the question.
  static void Start(testsupport::MainWindowFixture& f) {
    QVERIFY(f.w->chkHiSpeedMode->isEnabled());
    f.w->chkHiSpeedMode->setChecked(true);
    f.boxes.answer(vbOK);
    f.w->cmdImportYahoo_Click();
    QVERIFY(f.w->mIsHiSpeedRunning);
  }
  static bool Idle(const frmMain& w) { return !w.mIsHiSpeedRunning && w.cmdImportYahoo->Caption() == "Start Download"; }

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(kNow.date());
    qputenv("VANTREL_HISTORY_HOSTS", m_server.hostAndPort().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
    qputenv("VANTREL_NOW", kNow.toString(Qt::ISODate).toUtf8());
    QVERIFY(QFileInfo(qEnvironmentVariable("VANTREL_KWDOWNLOADER")).isExecutable());
  }
  void init() {
    m_server.setFault(Fault::None);
    m_server.setLatencyMs(0);
  }
  void cleanup() { KwDownloader::EndServer(); }

  // Downloaders 1 to 9 get n / 10 entries each in list order, downloader 10 the rest.
  void shares_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<QList<int>>("sizes");
    QTest::newRow("10") << 10 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("19") << 19 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 10};
    QTest::newRow("25") << 25 << QList<int>{2, 2, 2, 2, 2, 2, 2, 2, 2, 7};
    QTest::newRow("50") << 50 << QList<int>{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
  }
  void shares() {
    QFETCH(int, n);
    QFETCH(QList<int>, sizes);
    QStringList entries;
    for (int i = 0; i < n; ++i) entries << QString::number(i);
    const QList<QStringList> shares = marketdata::HiSpeedShares(entries);
    QList<int> got;
    QStringList joined;
    for (const QStringList& share : shares) {
      got << int(share.size());
      joined += share;
    }
    QCOMPARE(got, sizes);
    QCOMPARE(joined, entries);
  }

  // Entries that share a local name (blanks and case aside) go to one downloader, in list
  // order; the split counts each local name once.
  void sharesKeepALocalNameTogether_data() {
    QTest::addColumn<QStringList>("names");  // local names in list order
    QTest::addColumn<QList<int>>("sizes");
    QStringList ten;
    for (int i = 0; i < 10; ++i) ten << QStringLiteral("N%1").arg(i);
    QTest::newRow("a name twice, far apart") << ten + QStringList{"N0"} << QList<int>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("a name in another case") << ten + QStringList{"n5"} << QList<int>{1, 1, 1, 1, 1, 2, 1, 1, 1, 1};
    QTest::newRow("19 entries, one name three times")
        << ten + QStringList{"N1", "N10", "N11", "N12", "N1", "N13", "N14", "N15", "N16"}
        << QList<int>{1, 3, 1, 1, 1, 1, 1, 1, 1, 8};
    QTest::newRow("fewer names than downloaders")
        << QStringList{"A", "B", "A", "C", "B", "A", "C", "A", "B", "A"} << QList<int>{5, 3, 2, 0, 0, 0, 0, 0, 0, 0};
  }
  void sharesKeepALocalNameTogether() {
    QFETCH(QStringList, names);
    QFETCH(QList<int>, sizes);
    QStringList entries;
    for (int i = 0; i < names.size(); ++i)
      entries << QStringLiteral("S%1.BK%2:%3%4:Name %1")
                     .arg(i)
                     .arg(QString(8, QLatin1Char(' ')))
                     .arg(names.at(i))
                     .arg(QString(10 - names.at(i).size(), QLatin1Char(' ')));
    const QList<QStringList> shares = marketdata::HiSpeedShares(entries);
    QList<int> got;
    QHash<QString, int> downloaderOfName;
    QStringList all;
    for (int k = 0; k < shares.size(); ++k) {
      got << int(shares.at(k).size());
      for (const QString& entry : shares.at(k)) {
        const QString name = entry.section(QLatin1Char(':'), 1, 1).trimmed().toUpper();
        QCOMPARE(downloaderOfName.value(name, k), k);
        downloaderOfName.insert(name, k);
        all << entry;
      }
    }
    QCOMPARE(got, sizes);
    std::sort(all.begin(), all.end(), [&](const QString& a, const QString& b) {
      return entries.indexOf(a) < entries.indexOf(b);
    });
    QCOMPARE(all, entries);  // each entry once
    for (const QStringList& share : shares)  // in list order
      QVERIFY(std::is_sorted(share.begin(), share.end(), [&](const QString& a, const QString& b) {
        return entries.indexOf(a) < entries.indexOf(b);
      }));
  }

  // Whole runs: every ticked security downloaded by the downloader its share gave it, the log
  // with its lines (in the order the events came, so compared as a set), the counters, the
  // labels, the index status line from the index's downloader.
  void wholeRun_data() {
    QTest::addColumn<int>("ticked");
    QTest::newRow("10 securities") << 10;
    QTest::newRow("19 securities") << 19;
    QTest::newRow("50 securities") << 50;
  }
  void wholeRun() {
    QFETCH(int, ticked);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    f.loadList(ListBytes(ticked));
    Start(f);
    QCOMPARE(w.cmdImportYahoo->Caption(), QStringLiteral("Stop Download"));
    QVERIFY(w.IsBusyWith(frmMain::Work::HiSpeedDownload));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 60000);

    QCOMPARE(f.prompts(), QStringList{kStartQuestion});
    QCOMPARE(f.boxes.shown().first().style, int(platform::vbQuestion | platform::vbOKCancel));
    QStringList expected;
    for (int i = 0; i < ticked; ++i) expected << SuccessLine(i);
    QStringList lines = CheckClosedLog(LogLines(data));
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    QCOMPARE(LogLines(data).at(LogLines(data).size() - 2), QStringLiteral("Elapsed time: 00:00:00"));

    for (int i = 0; i < ticked; ++i) QVERIFY(RowCount(data + QLatin1Char('/') + Local(i) + ".MDB") > 300);
    QVERIFY(!QFileInfo::exists(data + QStringLiteral("/U.MDB")));
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, long(ticked));
    QCOMPARE(w.mDownloadCounters.mlngDownloadErrors, 0L);
    QCOMPARE(w.mDownloadCounters.mlngRemainingCount, 0L);
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected %1/%2").arg(ticked).arg(ticked + 1));
    QVERIFY(w.lblStatus->text().isEmpty());
    QVERIFY(w.lblStatus1->text().isEmpty());
    QVERIFY(w.cmdImportYahoo->isEnabled());
    QVERIFY(!w.IsBusy());
    for (const auto& d : w.YahooDownloader) QVERIFY(!d);

    marketdata::Context ctx;
    ctx.workingFolder = data;
    long color = 0;
    const QString indexLine = marketdata::CalculateDeltaIndex(QStringLiteral("^IDX"), color, ctx);
    QCOMPARE(w.lblDeltaIndex->text(), indexLine);
    QVERIFY(w.lblDeltaIndex->styleSheet().contains(platform::OleColor(quint32(color)).name()));

    // Downloader N fetched the quotes of its share last to first: its quote file holds the last.
    QStringList entries;
    for (int i = 0; i < ticked; ++i) entries << Symbol(i);
    const QList<QStringList> shares = marketdata::HiSpeedShares(entries);
    for (int N = 1; N <= 10; ++N) {
      const QByteArray quote =
          testsupport::ReadFile(data + QStringLiteral("/$20080314230000$/RealtimeQuoteTemp%1.csv").arg(N));
      QVERIFY2(quote.startsWith('"' + shares.at(N - 1).last().toUtf8() + '"'), quote.constData());
    }
  }

  // Entries that share a local name are taken one after the other by one downloader: no
  // downloader trips over another's files, each entry is logged and counted once, and the
  // database is whole, from the later entry. Where fewer local names than downloaders are
  // ticked, the downloaders without a share are not started and the run still ends.
  void sameLocalNameTickedTwice_data() {
    QTest::addColumn<int>("names");  // S0 .. S<names - 1>, and S1 once more under another symbol
    QTest::newRow("11 names, one twice") << 11;
    QTest::newRow("9 names, one twice") << 9;
  }
  void sameLocalNameTickedTwice() {
    QFETCH(int, names);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    m_server.setLatencyMs(200);  // every first fetch of the run is on its way at once
    QList<QPair<QString, QString>> securities;
    for (int i = 0; i < names; ++i) securities.append({Symbol(i), Local(i)});
    // At the head of the tenth downloader's share by position, while the first S1 heads the
    // second's: split by position alone, the two would run at the same time.
    securities.insert(9, {QStringLiteral("S1X.BK"), Local(1)});
    f.loadList(ListBytes(securities));
    Start(f);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 60000);

    QCOMPARE(f.prompts(), QStringList{kStartQuestion});
    QStringList expected;
    for (const auto& [symbol, local] : securities) expected << SuccessLine(symbol, local);
    QStringList lines = CheckClosedLog(LogLines(data));
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, long(securities.size()));
    QCOMPARE(w.mDownloadCounters.mlngDownloadErrors, 0L);
    QCOMPARE(w.mDownloadCounters.mlngRemainingCount, 0L);
    QCOMPARE(DatabaseCount(data), names);
    QVERIFY(RowCount(data + QStringLiteral("/S1.MDB")) > 300);
    QCOMPARE(StoredSymbol(data + QStringLiteral("/S1.MDB")), QStringLiteral("S1X.BK"));
  }

  // Entries that fail inside a downloader: an unknown symbol (nothing to import) counts as an
  // error only; a database that cannot be put in place counts as downloaded and as an error.
  // The run goes on, and the log's lines and totals say so.
  void failingEntry_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<long>("downloaded");
    QTest::newRow("unknown symbol") << "unknown" << "(UNKNOWN) <===Unknown Yahoo Download Error (dowloader [4]" << 9L;
    QTest::newRow("database cannot be replaced")
        << "database" << "(S3.BK) <===Unable create local database dowloader [4]" << 10L;
  }
  void failingEntry() {
    QFETCH(QString, fault);
    QFETCH(QString, failure);
    QFETCH(long, downloaded);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    QList<QPair<QString, QString>> securities;
    for (int i = 0; i < 10; ++i) securities.append({Symbol(i), Local(i)});
    if (fault == "unknown") securities[3].first = QStringLiteral("UNKNOWN");
    if (fault == "database") QVERIFY(QDir(data).mkdir(QStringLiteral("S3.MDB")));  // no file can take its place
    f.loadList(ListBytes(securities));
    Start(f);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 60000);

    QStringList expected;
    for (const auto& [symbol, local] : securities)
      if (symbol != "UNKNOWN") expected << SuccessLine(symbol, local);
    expected << QStringLiteral("S3\t") + failure;
    QStringList lines = CheckClosedLog(LogLines(data));
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    QCOMPARE(LogLines(data).last(), TotalsLine(downloaded, 1));
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, downloaded);
    QCOMPARE(w.mDownloadCounters.mlngDownloadErrors, 1L);
    QCOMPARE(w.mDownloadCounters.mlngRemainingCount, 0L);
    QCOMPARE(DatabaseCount(data), 9);
    QVERIFY(!QFileInfo(data + "/S3.MDB").isFile());
  }

  // A downloader that refuses its properties stops all ten: the message, then a closed log.
  void refusedDownloader() {
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    m_server.setLatencyMs(1500);  // the others are still at their first fetch
    f.loadList(ListBytes(10));
    Start(f);
    // Properties are read when a run starts, half a second after StartDownload.
    w.YahooDownloader[4]->setID(QStringLiteral("not the key"));
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 20000);

    QCOMPARE(f.prompts(), (QStringList{kStartQuestion, QStringLiteral("Invalid ID Key") + kShutdown}));
    QCOMPARE(f.boxes.shown().last().style, int(platform::vbOKOnly));
    QCOMPARE(f.boxes.shown().last().title, QStringLiteral("Vantrel"));
    const QStringList log = LogLines(data);
    QCOMPARE(log, (QStringList{kStartLine, kFolderLine, QStringLiteral("Elapsed time: 00:00:00"), TotalsLine(0, 0)}));
    // The others were released in their first entry: nothing of theirs arrives any more.
    QTest::qWait(2500);
    QCOMPARE(LogLines(data), log);
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, 0L);
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected 10/11"));
  }

  // The user stops a run in the middle: the entries in progress end silently, nothing more is
  // logged or counted, and the log is closed with the figures so far.
  void stopInTheMiddle() {
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    m_server.setLatencyMs(100);
    f.loadList(ListBytes(50));
    Start(f);
    QTRY_VERIFY_WITH_TIMEOUT(w.mDownloadCounters.mlngRemainingCount <= 40, 30000);
    f.boxes.answer(vbOK);
    w.cmdImportYahoo_Click();
    QVERIFY(Idle(w));

    QCOMPARE(f.prompts(), (QStringList{kStartQuestion, kStopQuestion}));
    QCOMPARE(f.boxes.shown().last().style, int(platform::vbQuestion | platform::vbOKCancel));
    const QStringList log = LogLines(data);
    const QStringList lines = CheckClosedLog(log);
    QVERIFY2(lines.size() >= 10 && lines.size() < 50, qPrintable(lines.join('\n')));
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, long(lines.size()));
    QTest::qWait(1500);
    QCOMPARE(LogLines(data), log);
    // At most the ten entries in progress were finished after the stop.
    QVERIFY(DatabaseCount(data) >= lines.size() && DatabaseCount(data) <= lines.size() + 10);
  }

  // The server is killed or hangs mid-run: the run ends through the Error path with a text of
  // our own, the log is closed, and the next run starts a fresh server.
  void serverGone_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("error");
    QTest::newRow("killed") << int(SIGKILL) << KwDownloader::ServerEndedText();
    QTest::newRow("hung") << int(SIGSTOP) << KwDownloader::ServerHungText();
  }
  void serverGone() {
    QFETCH(int, signal);
    QFETCH(QString, error);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    m_server.setLatencyMs(100);
    f.loadList(ListBytes(50));
    Start(f);
    QTRY_VERIFY_WITH_TIMEOUT(w.mDownloadCounters.mlngRemainingCount <= 45, 30000);
    const qint64 pid = KwDownloader::ServerProcessId();
    QCOMPARE(::kill(pid_t(pid), signal), 0);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 20000);

    QCOMPARE(f.prompts(), (QStringList{kStartQuestion, error + kShutdown}));
    const QStringList lines = CheckClosedLog(LogLines(data));
    QVERIFY2(lines.size() < 50, qPrintable(lines.join('\n')));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)));

    m_server.setLatencyMs(0);
    clock.advance(1000);  // a run folder of its own
    Start(f);
    QVERIFY(KwDownloader::ServerProcessId() != pid);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 60000);
    QCOMPARE(CheckClosedLog(LogLines(data), 1).size(), 50);
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, 50L);
  }

  // Events go on while the stop question is open: the run may end meanwhile (the answer then
  // stops nothing more), and the schedule may start the next run, which the answer leaves alone.
  void runEndsWhileStopQuestionIsOpen_data() {
    QTest::addColumn<bool>("nextRunStarts");
    QTest::newRow("run ends") << false;
    QTest::newRow("run ends, the schedule starts the next") << true;
  }
  void runEndsWhileStopQuestionIsOpen() {
    QFETCH(bool, nextRunStarts);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    f.loadList(ListBytes(10));
    Start(f);
    bool asked = false;
    f.boxes.onShow = [&](const platform::MsgBoxRequest& box) {
      if (box.prompt != kStopQuestion) return;
      asked = true;
      QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 30000);
      if (!nextRunStarts) return;
      clock.advance(1000);
      w.mIsScheduledRun = true;
      w.cmdImportYahoo_Click();
      w.mIsScheduledRun = false;
    };
    f.boxes.answer(vbOK);
    w.cmdImportYahoo_Click();
    QVERIFY(asked);
    QCOMPARE(w.mIsHiSpeedRunning, nextRunStarts);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 30000);
    const QStringList lines = CheckClosedLog(LogLines(data), nextRunStarts ? 1 : 0);
    QCOMPARE(lines.size(), 10);
    QVERIFY(!lines.join('\n').contains(QStringLiteral("<===")));
  }

  // A stop asked for while the start yields ends the run before any downloader is made.
  void stopWhileStarting() {
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    f.loadList(ListBytes(10));
    w.chkHiSpeedMode->setChecked(true);
    f.boxes.answer(vbOK);  // start
    f.boxes.answer(vbOK);  // stop
    // The second click waits in the event queue for the start's first yield.
    QMetaObject::invokeMethod(
        &w, [&] { w.cmdImportYahoo_Click(); }, Qt::QueuedConnection);
    w.cmdImportYahoo_Click();
    QVERIFY(Idle(w));
    QCOMPARE(w.lstYahooSecuritiesList->maximumHeight(), QWIDGETSIZE_MAX);
    QCOMPARE(f.prompts(), (QStringList{kStartQuestion, kStopQuestion}));
    for (const auto& d : w.YahooDownloader) QVERIFY(!d);
    QCOMPARE(KwDownloader::ServerProcessId(), 0);
    QTest::qWait(1000);
    QCOMPARE(DatabaseCount(data), 0);
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, 0L);
  }

  // A start that fails (the log cannot be made, the server program cannot be started) shows why
  // and ends the run through the stop: the window is idle again, nothing is downloaded.
  void startFails_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");  // the start of the message
    QTest::newRow("log cannot be created") << "log" << "";
    QTest::newRow("server cannot be started") << "server" << "The download server ";
  }
  void startFails() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    const QString data = f.env.dataFolder();
    f.loadList(ListBytes(10));
    if (fault == "log") QVERIFY(QDir(data).mkdir(QStringLiteral("Yahoo.log")));
    const QByteArray program = qgetenv("VANTREL_KWDOWNLOADER");
    if (fault == "server") qputenv("VANTREL_KWDOWNLOADER", (data + QStringLiteral("/no-such-server")).toUtf8());
    QVERIFY(w.chkHiSpeedMode->isEnabled());
    w.chkHiSpeedMode->setChecked(true);
    f.boxes.answer(vbOK);
    w.cmdImportYahoo_Click();
    qputenv("VANTREL_KWDOWNLOADER", program);

    QVERIFY(Idle(w));
    QCOMPARE(f.prompts().size(), 2);
    QVERIFY2(f.prompts().last().startsWith(message) && !f.prompts().last().isEmpty(), qPrintable(f.prompts().last()));
    QCOMPARE(f.boxes.shown().last().style, int(platform::vbExclamation | platform::vbOKOnly));
    QCOMPARE(f.boxes.shown().last().title, mdlGlobal::gstrSoftwareTitle);
    QVERIFY(w.cmdImportYahoo->isEnabled());
    QVERIFY(!w.IsBusy());
    QVERIFY(w.lblStatus->text().isEmpty());
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected 10/11"));
    for (const auto& d : w.YahooDownloader) QVERIFY(!d);
    QCOMPARE(KwDownloader::ServerProcessId(), 0);
    // The log that was opened is closed with its totals.
    if (fault == "server") QCOMPARE(CheckClosedLog(LogLines(data)), QStringList());
    QCOMPARE(DatabaseCount(data), 0);
  }

  // The questions before a hi-speed start: the confirmation, the armed schedule; a start by the
  // schedule asks nothing, and other work going on leaves the download alone.
  void questionsBeforeAStart_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("scheduleTickedAfter");
    const QString schedule = QStringLiteral(
        "Schedule download must be disabled before start download. Would you like to disable it before continue "
        "download?. ");
    QTest::newRow("confirmed") << "" << QList<int>{vbOK} << QStringList{kStartQuestion} << true << false;
    QTest::newRow("cancelled") << "" << QList<int>{vbCancel} << QStringList{kStartQuestion} << false << false;
    QTest::newRow("schedule armed, disarmed")
        << "schedule" << QList<int>{vbOK} << QStringList{schedule} << true << false;
    QTest::newRow("schedule armed, kept")
        << "schedule" << QList<int>{vbCancel} << QStringList{schedule} << false << true;
    QTest::newRow("started by the schedule") << "scheduled" << QList<int>() << QStringList() << true << false;
    QTest::newRow("other work going on") << "busy" << QList<int>() << QStringList() << false << false;
  }
  void questionsBeforeAStart() {
    QFETCH(QString, situation);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, prompts);
    QFETCH(bool, runs);
    QFETCH(bool, scheduleTickedAfter);
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow);
    frmMain& w = *f.w;
    f.loadList(ListBytes(10));
    w.chkHiSpeedMode->setChecked(true);
    if (situation == QLatin1String("schedule")) w.chkEnableSchedule->setChecked(true);
    w.mIsScheduledRun = situation == QLatin1String("scheduled");
    std::optional<frmMain::BusyScope> other;
    if (situation == QLatin1String("busy")) other.emplace(w, frmMain::Work::Finder);
    for (int answer : answers) f.boxes.answer(answer);

    w.cmdImportYahoo_Click();
    w.mIsScheduledRun = false;
    QCOMPARE(w.mIsHiSpeedRunning, runs);
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 30000);

    QCOMPARE(f.prompts(), prompts);
    for (const platform::MsgBoxRequest& box : f.boxes.shown()) {
      QCOMPARE(box.style, int(platform::vbQuestion | platform::vbOKCancel));
      QCOMPARE(box.title, QStringLiteral("Vantrel"));
    }
    if (runs)
      QCOMPARE(CheckClosedLog(LogLines(f.env.dataFolder())).size(), 10);
    else
      QVERIFY(!QFileInfo::exists(f.env.dataFolder() + QStringLiteral("/Yahoo.log")));
    QCOMPARE(w.chkEnableSchedule->isChecked(), scheduleTickedAfter);
  }

  // The schedule's minute on the main timer starts a hi-speed run over the ticked entries: no
  // question, the servers' run goes through to its log, and the schedule is armed again with
  // its interval from the start's time (the start returns once the downloaders are started).
  void scheduledStartOnTheTimer() {
    testsupport::MainWindowFixture f;
    platform::FixedClock clock(kNow.addSecs(-1));
    frmMain& w = *f.w;
    f.loadList(ListBytes(12));
    mdlGlobal::gIsStarting = false;
    w.chkHiSpeedMode->setChecked(true);
    w.dtpSchedule->setDateTime(QDateTime(QDate(2008, 3, 1), kNow.time()));
    w.cboEveryMinute->setCurrentText(QStringLiteral("15 Min."));
    w.chkEnableSchedule->setChecked(true);

    w.tmrMyTimer_Timer();  // a second early
    QCoreApplication::processEvents();
    QVERIFY(!w.mIsHiSpeedRunning);

    clock.set(kNow);
    w.tmrMyTimer_Timer();
    QVERIFY(!w.mIsHiSpeedRunning);  // the start is queued behind the tick
    QCoreApplication::processEvents();
    QVERIFY(w.mIsHiSpeedRunning);
    QCOMPARE(w.cmdImportYahoo->Caption(), QStringLiteral("Stop Download"));
    QVERIFY(w.chkEnableSchedule->isChecked());
    QCOMPARE(w.dtpSchedule->time(), QTime(23, 15));

    // Ticks during the run start nothing more.
    w.tmrMyTimer_Timer();
    QCoreApplication::processEvents();
    QTRY_VERIFY_WITH_TIMEOUT(Idle(w), 60000);
    QCOMPARE(f.prompts(), QStringList());
    QCOMPARE(CheckClosedLog(LogLines(f.env.dataFolder())).size(), 12);
    QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, 12L);
    QVERIFY(!w.mIsScheduledRun);
    QVERIFY(w.chkEnableSchedule->isChecked());
    QCOMPARE(w.dtpSchedule->time(), QTime(23, 15));
  }

  // Each event code of downloader N, as its handler takes it.
  void statusCodes() {
    testsupport::MainWindowFixture f;
    frmMain& w = *f.w;
    f.loadList(ListBytes(10));
    w.mlngActiveDownloaders = 10;
    w.mDownloadCounters.mlngRemainingCount = 10;

    w.YahooDownloader_Status(7, 0, QStringLiteral("S7 . . .being import. . . from dowloader [7]"), 0);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("S7 . . .being import. . . from dowloader [7]"));
    w.YahooDownloader_Status(7, 5, QStringLiteral("ignored"), 0);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Downloader [7] Unknown status. . ."));
    w.YahooDownloader_Status(10, -1, QString(), 0);
    QCOMPARE(w.lblStatus->text(), QStringLiteral("Downloader [10] Unknown status. . ."));

    // An open chart window takes the index line into its caption; other windows keep theirs.
    QWidget chart;
    chart.setObjectName(QStringLiteral("frmChartAnalysis"));
    chart.setWindowTitle(QStringLiteral("old"));
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    w.YahooDownloader_Status(2, 3, QStringLiteral("^IDX Index: 820.00 Vol. 1,235K (+20.00, +2.44%) as of 14-Mar-08"),
                             0xC000);
    QCOMPARE(w.lblDeltaIndex->text(),
             QStringLiteral("^IDX Index: 820.00 Vol. 1,235K (+20.00, +2.44%) as of 14-Mar-08"));
    QVERIFY(w.lblDeltaIndex->styleSheet().contains(platform::OleColor(0xC000).name()));
    QCOMPARE(chart.windowTitle(), " " + mdlGlobal::gstrSoftwareTitle +
                                      " Chart Analysis  ^IDX Index: 820.00 Vol. 1,235K (+20.00, +2.44%) as of 14-Mar-08");
    QCOMPARE(other.windowTitle(), QStringLiteral("other"));

    w.YahooDownloader_Status(2, 4, QString(), 0);
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Remaining 9/11"));

    w.YahooDownloader_Status(3, 9, QString(), 0);
    w.YahooDownloader_Status(1, 9, QString(), 0);
    QCOMPARE(w.lblStatus1->text(), QStringLiteral(" . . .Done  [3] [1]"));
    QCOMPARE(w.mlngActiveDownloaders, 8L);
  }
};

QTEST_MAIN(TstHiSpeed)
#include "tst_hispeed.moc"
