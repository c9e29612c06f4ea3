// The normal download run of the main window against the sample quote service (in-process):
// a whole run with every kind of failure, a stop during a run, the errors that end a run, and
// the questions before a start.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "core/maincontext.h"
#include "marketdata/db.h"
#include "marketdata/deltaindex.h"
#include "marketdata/pricedb.h"
#include "platform/clock.h"
#include "samplequoteserver.h"
#include "tst_pricedb_fixture.h"

using marketdata::db::Connection;
using marketdata::db::Recordset;
using platform::vbCancel;
using platform::vbOK;
using samplequotes::Endpoint;
using samplequotes::Fault;

namespace {

// The service trades on Friday 14 March 2008 and the user's clock reads 10 PM (UTC): the
// exchange's 4:00pm quote is today's row at 9 PM.
const QDateTime kNow(QDate(2008, 3, 14), QTime(22, 0));
const QString kRunFolder = QStringLiteral("$20080314220000$");
const QString kStartLine = QStringLiteral("Start Import @ Friday, 14/Mar/2008 10:00:00 PM");
const QString kStartQuestion = QStringLiteral("Please confirm to start download from Yahoo. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop download data from Yahoo. ");

QByteArray Entry(const char* symbol, const char* local, bool ticked) {
  return QByteArray(symbol) + '\t' + local + '\t' + (ticked ? "Y" : "N") + "\tName of " + local + "\r\n";
}

// The price rows the service sends for the run's day range (up to the day before).
int HistoryRows() {
  const QByteArray csv = samplequotes::SampleQuoteServer::HistoryCsv(QStringLiteral("X"), kNow.date().addDays(-540),
                                                                     kNow.date().addDays(-1));
  return int(csv.count('\n')) - 1;
}

// What a price database holds: its row count, the date of ID 1 and its Parameters rows.
struct DbState {
  int rows = -1;
  QDateTime newest;
  QStringList parameters;
};

DbState ReadDb(const QString& path) {
  DbState s;
  Connection c;
  if (!QFileInfo::exists(path) || !c.open(path, Connection::Mode::ReadOnly)) return s;
  Recordset rs;
  if (rs.open(QStringLiteral("SELECT COUNT(*) AS N FROM Yahoo"), c)) s.rows = rs.field(QStringLiteral("N")).toInt();
  Recordset first;
  if (first.open(QStringLiteral("SELECT [Date] FROM Yahoo WHERE ID = 1"), c) && !first.eof())
    s.newest = first.field(QStringLiteral("Date")).toDateTime();
  Recordset params;
  if (params.open(QStringLiteral("SELECT ID, YahooName FROM [Parameters]"), c))
    for (; !params.eof(); params.moveNext())
      s.parameters << params.field(QStringLiteral("ID")).toString() + QLatin1Char(' ') +
                          params.field(QStringLiteral("YahooName")).toString();
  return s;
}

QStringList LogLines(const QString& dataFolder) {
  const QByteArray bytes = testsupport::ReadFile(dataFolder + QStringLiteral("/Yahoo.log"));
  if (!bytes.endsWith("\r\n")) return {QString::fromUtf8(bytes)};
  return QString::fromUtf8(bytes.chopped(2)).split(QStringLiteral("\r\n"));
}

QString Success(const QString& local, const QString& symbol, int count) {
  return local + QStringLiteral("\t(") + symbol + QLatin1Char(')') + QString(15 - symbol.size(), QLatin1Char(' ')) +
         QString::number(count) + QStringLiteral(" record(s).");
}

}  // namespace

class TstDownloadRun : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(kNow.date());
    qputenv("VANTREL_HISTORY_HOSTS", m_server.hostAndPort().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
  }
  void init() {
    m_server.setFault(Fault::None);
    m_server.clearRawReplies();
    m_server.setLatencyMs(0);
    m_server.setRequestObserver({});
  }

  void wholeRun();
  void wholeRunInEveryLocale_data();
  void wholeRunInEveryLocale();
  void stopDuringASecurity_data();
  void stopDuringASecurity();
  void runTimeErrorsEndTheRun_data();
  void runTimeErrorsEndTheRun();
  void questionsBeforeAStart_data();
  void questionsBeforeAStart();

 private:
  samplequotes::SampleQuoteServer m_server;
};

// Nine ticked securities, one after the other: the index, a plain one, an unknown symbol, an
// "N/A" quote, an empty reply, an error page, a history whose import fails part-way, a database
// that another program holds, and a security whose local name differs from the index name only
// in case. One entry is not ticked.
void TstDownloadRun::wholeRun() {
  testsupport::MainWindowFixture f;
  platform::FixedClock clock(kNow);
  frmMain& w = *f.w;
  const QString data = f.env.dataFolder();
  m_server.addUnknownSymbol(QStringLiteral("GHOST.BK"));
  m_server.setSymbolFault(QStringLiteral("NAQ.BK"), Fault::NotAvailableQuote, Endpoint::Quote);
  m_server.setSymbolFault(QStringLiteral("EMPTY.BK"), Fault::EmptyReply, Endpoint::History);
  m_server.setSymbolRawReply(QStringLiteral("ERR.BK"), Endpoint::History,
                             "<html>\n<head><title>500 Internal Server Error</title></head>\n<body>\n"
                             "<h1>Internal Server Error</h1>\n</body>\n</html>\n",
                             500);
  m_server.setSymbolRawReply(QStringLiteral("BIGVOL.BK"), Endpoint::History,
                             "Date,Open,High,Low,Close,Volume,Adj Close*\n2008-03-13,5,6,4,5,1000,5\n"
                             "2008-03-12,5,6,4,5,99999999999,5\n");

  f.loadList(Entry("^SAMPLE", "^SAMPLE", true) + Entry("ALPHA.BK", "ALPHA", true) + Entry("GHOST.BK", "GHOST", true) +
             Entry("NAQ.BK", "NAQ", true) + Entry("EMPTY.BK", "EMPTY", true) + Entry("ERR.BK", "ERR", true) +
             Entry("BIGVOL.BK", "BIGVOL", true) + Entry("LOCKED.BK", "LOCKED", true) + Entry("SKIP.BK", "SKIP", false) +
             Entry("^SAMPLEX", "^Sample", true));
  QCOMPARE(mdlGlobal::gstrIndexName, QStringLiteral("^SAMPLE"));

  // Older databases of the securities whose download fails before a new one is complete.
  marketdata::Context ctx = mdlGlobal::DefaultContext(data);
  QMap<QString, QByteArray> old;
  for (const char* name : {"GHOST", "EMPTY", "ERR", "LOCKED"}) {
    QVERIFY(
        fixture::MakeDatabase(ctx, QString::fromLatin1(name), fixture::History({fixture::Row("2008-01-02", 5, 7)})));
    old[QString::fromLatin1(name)] = testsupport::ReadFile(data + QLatin1Char('/') + name + QStringLiteral(".MDB"));
  }
  Connection holder;
  QVERIFY(holder.open(data + QStringLiteral("/LOCKED.MDB")));
  QVERIFY(holder.execute(QStringLiteral("BEGIN")));
  Recordset held;
  QVERIFY(held.open(QStringLiteral("SELECT * FROM Yahoo"), holder));

  // The index line right after the index's import (taken once the next security is asked
  // for); then a mark that only another index refresh would replace.
  QString indexLineAfterImport;
  m_server.setRequestObserver([&](const QString& target) {
    if (!target.startsWith(QLatin1String("/table.csv?s=ALPHA.BK"))) return;
    QMetaObject::invokeMethod(
        &w,
        [&] {
          indexLineAfterImport = w.lblDeltaIndex->text();
          w.lblDeltaIndex->setText(QStringLiteral("mark"));
        },
        Qt::QueuedConnection);
  });

  // The window while the boxes of the steps wait for OK.
  QStringList duringBoxes;
  const int idleListHeight = w.lstYahooSecuritiesList->height();
  f.boxes.onShow = [&](const platform::MsgBoxRequest&) {
    duringBoxes << QStringList{w.lblYahooListCount->text(),
                               w.lblStatus->text(),
                               w.cmdImportYahoo->Caption(),
                               w.lblDateTime[2]->text(),
                               w.cmdBrowseYahooData->isEnabled() ? "enabled" : "locked",
                               QString::number(idleListHeight - w.lstYahooSecuritiesList->height()),
                               w.IsBusy() ? "busy" : "idle"}
                       .join(QLatin1Char('|'));
  };
  f.boxes.answer(vbOK);
  w.cmdImportYahoo_Click();
  held.close();
  holder.rollback();
  holder.close();

  // Boxes: the start question, then the steps' own: the error page's second line is no date,
  // the import meets a volume beyond its column, the held database.
  QCOMPARE(f.prompts(), (QStringList{kStartQuestion, "Type mismatch",
                                     "Overflow: the value \"99999999999\" of the field Volume does not fit its column.",
                                     "database is locked"}));
  QList<int> icons;
  for (const auto& box : f.boxes.shown()) icons << (box.icon() | box.buttons());
  QCOMPARE(icons, (QList<int>{platform::vbQuestion | platform::vbOKCancel, platform::vbExclamation,
                              platform::vbCritical, platform::vbCritical}));
  QCOMPARE(duringBoxes.value(1), QStringLiteral("Remaining 4/10|Stock 'ERR (ERR.BK)' being import. . .|Stop Download|"
                                                "14-Mar-2008 10:00:00 PM |locked|17|busy"));
  QCOMPARE(duringBoxes.value(3).section(QLatin1Char('|'), 0, 1),
           QStringLiteral("Remaining 2/10|Stock 'LOCKED (LOCKED.BK)' being import. . ."));

  // The log, line by line.
  const int rows = HistoryRows();
  const int withQuote = rows + 1;  // the rows stored: the history's and today's
  QCOMPARE(
      LogLines(data),
      (QStringList{kStartLine, QStringLiteral("Temp folder is ") + kRunFolder, Success("^SAMPLE", "^SAMPLE", withQuote),
                   Success("ALPHA", "ALPHA.BK", withQuote), "GHOST\t(GHOST.BK) <===Data Download Error",
                   Success("NAQ", "NAQ.BK", withQuote - 1), "EMPTY\t(EMPTY.BK) <===Unknown Yahoo Download Error.",
                   "ERR\t(ERR.BK) <===Data Download Error", Success("BIGVOL", "BIGVOL.BK", 3),
                   "BIGVOL\t(BIGVOL.BK) <===Unable import CSV data to database format.",
                   Success("LOCKED", "LOCKED.BK", withQuote), "LOCKED\t(LOCKED.BK) <===Unable create local database.",
                   Success("^Sample", "^SAMPLEX", withQuote), "Elapsed time: 00:00:00",
                   "Total downloaded: 6, Error found: 5 record(s)"}));
  QCOMPARE(w.mDownloadCounters.mlngDownloadedCount, 6L);
  QCOMPARE(w.mDownloadCounters.mlngDownloadErrors, 5L);
  QCOMPARE(w.mDownloadCounters.mlngRemainingCount, 0L);

  // The databases: ID 1 is today's row (the quote's 9 PM), or the newest day without a quote.
  const QDateTime today(kNow.date(), QTime(21, 0));
  const QDateTime yesterday(QDate(2008, 3, 13), QTime(0, 0));
  const auto db = [&](const QString& name) { return ReadDb(data + QLatin1Char('/') + name + QStringLiteral(".MDB")); };
  for (const auto& [name, symbol] : {std::pair{"^SAMPLE", "^SAMPLE"}, {"ALPHA", "ALPHA.BK"}, {"^Sample", "^SAMPLEX"}}) {
    const DbState s = db(QString::fromLatin1(name));
    QCOMPARE(s.rows, rows + 1);
    QCOMPARE(s.newest, today);
    QCOMPARE(s.parameters, QStringList{QStringLiteral("1 ") + symbol});
  }
  QCOMPARE(db("NAQ").rows, rows);
  QCOMPARE(db("NAQ").newest, yesterday);
  // The import stopped at the volume beyond its column and kept the rows before it.
  QCOMPARE(db("BIGVOL").rows, 2);
  QCOMPARE(db("BIGVOL").parameters, QStringList());
  for (auto it = old.cbegin(); it != old.cend(); ++it)
    QVERIFY2(testsupport::ReadFile(data + QLatin1Char('/') + it.key() + QStringLiteral(".MDB")) == it.value(),
             qPrintable(it.key()));
  QVERIFY(!QFileInfo::exists(data + QStringLiteral("/SKIP.MDB")));
  QVERIFY(QFileInfo::exists(data + QLatin1Char('/') + kRunFolder + QStringLiteral("/ALPHA.CSV")));

  // The index line came from the index's new database, and only the index refreshed it.
  ctx.indexName = QStringLiteral("^SAMPLE");
  const marketdata::DeltaIndexLine expected = marketdata::CalculateDeltaIndex(ctx);
  QVERIFY(expected.fromDatabase);
  QVERIFY(expected.text.startsWith(QStringLiteral("^SAMPLE Index: ")));
  QVERIFY(expected.text.endsWith(QStringLiteral(" as of 14-Mar-08 09:00 PM")));
  QCOMPARE(indexLineAfterImport, expected.text);
  QCOMPARE(w.lblDeltaIndex->text(), QStringLiteral("mark"));

  // The window is idle again.
  QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected 9/10"));
  QCOMPARE(w.cmdImportYahoo->Caption(), QStringLiteral("Start Download"));
  QVERIFY(w.cmdImportYahoo->isEnabled());
  const QList<QWidget*> controls{
      w.cmdBrowseYahooData, w.cboHostList, w.chkEnableSchedule, w.cmdDeleteTempFolder, w.cmdSwitchMainFavorites,
      w.cmdStartFinder,     w.cmdExit};
  for (QWidget* c : controls) QVERIFY2(c->isEnabled(), qPrintable(c->objectName()));
  QVERIFY(w.lblStatus->text().isEmpty());
  QVERIFY(w.lblStatus1->text().isEmpty());
  QCOMPARE(w.lstYahooSecuritiesList->maximumHeight(), QWIDGETSIZE_MAX);
  QVERIFY(!w.IsBusy());
  QCOMPARE(w.windowTitle(), w.mstrWindowCaption);
  QVERIFY(!w.mDownloadLog.isOpen());
}

// Today's row carries the month as the user's locale writes it. Whatever the locale, every
// database gets it as its newest row, and the log counts the rows stored.
void TstDownloadRun::wholeRunInEveryLocale_data() {
  QTest::addColumn<QString>("locale");
  for (const char* locale : {"en_US", "de_DE", "th_TH", "ru_RU", "ja_JP"})
    QTest::newRow(locale) << QString::fromLatin1(locale);
}

void TstDownloadRun::wholeRunInEveryLocale() {
  QFETCH(QString, locale);
  testsupport::MainWindowFixture f;
  const testsupport::DefaultLocale userLocale(locale);
  platform::FixedClock clock(kNow);
  const QString data = f.env.dataFolder();
  f.loadList(Entry("^SAMPLE", "^SAMPLE", true) + Entry("ALPHA.BK", "ALPHA", true));
  f.boxes.answer(vbOK);
  f.w->cmdImportYahoo_Click();

  QCOMPARE(f.prompts(), QStringList{kStartQuestion});
  const int rows = HistoryRows() + 1;
  QCOMPARE(LogLines(data).mid(2),
           (QStringList{Success("^SAMPLE", "^SAMPLE", rows), Success("ALPHA", "ALPHA.BK", rows),
                        "Elapsed time: 00:00:00", "Total downloaded: 2, Error found: 0 record(s)"}));
  for (const char* name : {"^SAMPLE", "ALPHA"}) {
    const DbState s = ReadDb(data + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".MDB"));
    QCOMPARE(s.rows, rows);
    QCOMPARE(s.newest, QDateTime(kNow.date(), QTime(21, 0)));
  }
}

// The user asks to stop while a security is being fetched from a slow service: that security
// is finished and logged, no further one is asked for, and the log ends with its totals. A
// stop the user cancels leaves the run going.
void TstDownloadRun::stopDuringASecurity_data() {
  QTest::addColumn<QString>("stopAt");
  QTest::addColumn<QStringList>("log");  // after the start and folder lines
  QTest::addColumn<QString>("countLabel");
  QTest::addColumn<int>("answer");  // to the stop question
  QTest::addColumn<bool>("hiSpeedBoxMeanwhile");  // ticks made during the run enable the ticked hi-speed box
  const int n = HistoryRows() + 1;
  const QStringList all{Success("^IDX", "^IDX", n),
                        Success("A", "A.BK", n),
                        Success("B", "B.BK", n),
                        Success("C", "C.BK", n),
                        "Elapsed time: 00:00:00",
                        "Total downloaded: 4, Error found: 0 record(s)"};
  const QStringList stoppedAtA{Success("^IDX", "^IDX", n), Success("A", "A.BK", n), "Elapsed time: 00:00:00",
                               "Total downloaded: 2, Error found: 0 record(s)"};
  QTest::newRow("the last security") << "C.BK" << all << "Total selected 4/4" << int(vbOK) << false;
  QTest::newRow("a security before the last") << "A.BK" << stoppedAtA << "Total selected 4/4" << int(vbOK) << false;
  // Cancel to the stop question: the run goes on to its end.
  QTest::newRow("stop cancelled") << "A.BK" << all << "Total selected 4/4" << int(vbCancel) << false;
  // The stop still reaches the normal run.
  QTest::newRow("hi-speed box enabled during the run")
      << "A.BK" << stoppedAtA << "Total selected 4/4" << int(vbOK) << true;
}

void TstDownloadRun::stopDuringASecurity() {
  QFETCH(QString, stopAt);
  QFETCH(QStringList, log);
  QFETCH(QString, countLabel);
  QFETCH(int, answer);
  QFETCH(bool, hiSpeedBoxMeanwhile);
  const bool stops = answer != vbCancel;
  testsupport::MainWindowFixture f;
  platform::FixedClock clock(kNow);
  frmMain& w = *f.w;
  f.loadList(Entry("^IDX", "^IDX", true) + Entry("A.BK", "A", true) + Entry("B.BK", "B", true) +
             Entry("C.BK", "C", true));
  // Ticked but disabled at the start (fewer than ten ticked): the run is a normal one.
  w.chkHiSpeedMode->setChecked(hiSpeedBoxMeanwhile);
  m_server.setLatencyMs(50);
  // The click arrives while the service answers; the window sees it at its next pause.
  QString afterStop;
  m_server.setRequestObserver([&](const QString& target) {
    if (!target.startsWith(QStringLiteral("/table.csv?s=") + stopAt + QLatin1Char('&'))) return;
    if (hiSpeedBoxMeanwhile)
      QMetaObject::invokeMethod(&w, [&] { w.chkHiSpeedMode->setEnabled(true); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&w, "cmdImportYahoo_Click", Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &w,
        [&] {
          afterStop = w.lblStatus1->text() + QLatin1Char('|') +
                      (w.cursor().shape() == Qt::WaitCursor ? QStringLiteral("hourglass") : QStringLiteral("arrow"));
        },
        Qt::QueuedConnection);
  });
  f.boxes.answer(vbOK);
  f.boxes.answer(answer);
  w.cmdImportYahoo_Click();

  QCOMPARE(f.prompts(), (QStringList{kStartQuestion, kStopQuestion}));
  if (stops)
    QCOMPARE(afterStop, QStringLiteral(". . .download is stopping|hourglass"));
  else
    QVERIFY2(!afterStop.startsWith(QStringLiteral(". . .download is stopping")) && afterStop.endsWith("|arrow"),
             qPrintable(afterStop));
  QCOMPARE(LogLines(f.env.dataFolder()).mid(2), log);
  const QString last = log.value(log.size() - 3).section(QLatin1Char('\t'), 0, 0);
  QVERIFY(!m_server.requests().filter(QStringLiteral("/table.csv?s=") + stopAt + QLatin1Char('&')).isEmpty());
  // Nothing after the security that was running when the stop came (a cancelled stop: every one).
  const QStringList asked = m_server.requests().filter(QStringLiteral("/table.csv"));
  const QString lastAsked = stops ? stopAt : QStringLiteral("C.BK");
  QVERIFY2(asked.last().startsWith(QStringLiteral("/table.csv?s=") + lastAsked), qPrintable(asked.last()));
  QVERIFY(QFileInfo::exists(f.env.dataFolder() + QLatin1Char('/') + last + QStringLiteral(".MDB")));
  QCOMPARE(w.lblYahooListCount->text(), countLabel);
  QCOMPARE(w.cmdImportYahoo->Caption(), QStringLiteral("Start Download"));
  QVERIFY(w.cursor().shape() != Qt::WaitCursor);
  QVERIFY(!w.IsBusy());
}

// A run-time error ends the run at once: the log keeps what was written and is closed, the
// window is idle again, then the error's text shows with the critical icon.
void TstDownloadRun::runTimeErrorsEndTheRun_data() {
  QTest::addColumn<QString>("cause");
  QTest::addColumn<QStringList>("log");
  QTest::addColumn<QString>("message");  // the start of the box's text
  const QString folderLine = QStringLiteral("Temp folder is ") + kRunFolder;
  const int n = HistoryRows() + 1;
  // Two runs started within the same second meet the same temporary folder.
  QTest::newRow("temporary folder exists")
      << "second run" << QStringList{kStartLine, folderLine} << "Cannot create the temporary folder";
  QTest::newRow("entry without three parts")
      << "odd entry" << QStringList{kStartLine, folderLine, Success("^IDX", "^IDX", n)}
      << "The list entry \"ODD ENTRY\" does not hold";
  QTest::newRow("log cannot be created") << "log is a folder" << QStringList{"<missing>"}
                                         << "Cannot create the download log";
}

void TstDownloadRun::runTimeErrorsEndTheRun() {
  QFETCH(QString, cause);
  QFETCH(QStringList, log);
  QFETCH(QString, message);
  testsupport::MainWindowFixture f;
  platform::FixedClock clock(kNow);
  frmMain& w = *f.w;
  const QString data = f.env.dataFolder();
  f.loadList(Entry("^IDX", "^IDX", true) + Entry("A.BK", "A", true));
  if (cause == QLatin1String("second run")) {
    f.boxes.answer(vbOK);
    w.cmdImportYahoo_Click();
    QCOMPARE(LogLines(data).size(), 6);
    f.boxes.clear();
  } else if (cause == QLatin1String("odd entry")) {
    auto* odd = new QListWidgetItem(QStringLiteral("ODD ENTRY"));
    odd->setFlags(odd->flags() | Qt::ItemIsUserCheckable);
    odd->setCheckState(Qt::Checked);
    w.lstYahooSecuritiesList->insertItem(1, odd);
  } else {
    QVERIFY(QDir().mkpath(data + QStringLiteral("/Yahoo.log")));
  }
  const int requestsBefore = int(m_server.requests().size());

  QString titleAtBox;
  f.boxes.onShow = [&](const platform::MsgBoxRequest& box) {
    if (box.icon() == platform::vbCritical)
      titleAtBox = w.windowTitle() + QLatin1Char('|') + w.cmdImportYahoo->Caption() + QLatin1Char('|') +
                   (w.cmdBrowseYahooData->isEnabled() ? "enabled" : "locked");
  };
  f.boxes.answer(vbOK);
  w.cmdImportYahoo_Click();

  QCOMPARE(f.boxes.shown().size(), 2);
  const platform::MsgBoxRequest& box = f.boxes.shown().at(1);
  QVERIFY2(box.prompt.startsWith(message), qPrintable(box.prompt));
  QCOMPARE(box.icon(), int(platform::vbCritical));
  QCOMPARE(box.title, mdlGlobal::gstrSoftwareTitle);
  // The window was idle again before the box came; its caption no longer says a download runs.
  QCOMPARE(titleAtBox, w.mstrWindowCaption + QStringLiteral("|Start Download|enabled"));
  if (cause == QLatin1String("log is a folder")) {
    QVERIFY(QFileInfo(data + QStringLiteral("/Yahoo.log")).isDir());
    QVERIFY(!QFileInfo::exists(data + QLatin1Char('/') + kRunFolder));
  } else {
    QCOMPARE(LogLines(data), log);
  }
  QVERIFY(!w.mDownloadLog.isOpen());
  const int requests = int(m_server.requests().size()) - requestsBefore;
  QCOMPARE(requests, cause == QLatin1String("odd entry") ? 2 : 0);  // the index's history and quote
  QVERIFY(w.lblStatus->text().isEmpty());
  QVERIFY(w.lblStatus1->text().isEmpty());
  QCOMPARE(w.lstYahooSecuritiesList->maximumHeight(), QWIDGETSIZE_MAX);
  QVERIFY(!w.IsBusy());
}

// The questions before a start: nothing ticked, the armed schedule, the confirmation; a run the
// schedule starts asks nothing; hi-speed mode and other work leave the normal run alone.
void TstDownloadRun::questionsBeforeAStart_data() {
  QTest::addColumn<QString>("situation");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<bool>("runs");
  QTest::addColumn<bool>("scheduleTickedAfter");
  const QString schedule = QStringLiteral(
      "Schedule download must be disabled before start download. Would you like to disable it before continue "
      "download?. ");
  QTest::newRow("nothing ticked") << "nothing ticked" << QList<int>()
                                  << QStringList{"There is no selected items to download!. "} << false << false;
  QTest::newRow("confirmed") << "" << QList<int>{vbOK} << QStringList{kStartQuestion} << true << false;
  QTest::newRow("cancelled") << "" << QList<int>{vbCancel} << QStringList{kStartQuestion} << false << false;
  QTest::newRow("schedule armed, disarmed") << "schedule" << QList<int>{vbOK} << QStringList{schedule} << true << false;
  QTest::newRow("schedule armed, kept") << "schedule" << QList<int>{vbCancel} << QStringList{schedule} << false << true;
  QTest::newRow("started by the schedule") << "scheduled" << QList<int>() << QStringList() << true << false;
  QTest::newRow("hi-speed mode") << "hi-speed" << QList<int>{vbCancel}
                                 << QStringList{"Please confirm to start Hi-Speed download from Yahoo. "} << false
                                 << false;
  QTest::newRow("other work going on") << "busy" << QList<int>() << QStringList() << false << false;
}

void TstDownloadRun::questionsBeforeAStart() {
  QFETCH(QString, situation);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(bool, runs);
  QFETCH(bool, scheduleTickedAfter);
  testsupport::MainWindowFixture f;
  platform::FixedClock clock(kNow);
  frmMain& w = *f.w;
  if (situation == QLatin1String("hi-speed")) {
    f.loadList(testsupport::ListBytes(11, 10));
    QVERIFY(w.chkHiSpeedMode->isEnabled());
    w.chkHiSpeedMode->setChecked(true);
  } else {
    f.loadList(Entry("^IDX", "^IDX", situation != QLatin1String("nothing ticked")) + Entry("A.BK", "A", false));
  }
  if (situation == QLatin1String("schedule")) w.chkEnableSchedule->setChecked(true);
  if (situation == QLatin1String("scheduled")) w.mIsScheduledRun = true;
  std::optional<frmMain::BusyScope> other;
  if (situation == QLatin1String("busy")) other.emplace(w, frmMain::Work::Finder);
  for (int answer : answers) f.boxes.answer(answer);

  w.cmdImportYahoo_Click();

  QStringList shown = f.prompts();
  for (int i = 0; i < shown.size() && i < prompts.size(); ++i)
    if (shown[i].startsWith(prompts[i])) shown[i] = prompts[i];
  QCOMPARE(shown, prompts);
  if (!f.boxes.shown().isEmpty()) {
    const platform::MsgBoxRequest& first = f.boxes.shown().first();
    const bool question = prompts.first() != QLatin1String("There is no selected items to download!. ");
    QCOMPARE(first.icon(), int(question ? platform::vbQuestion : platform::vbExclamation));
    QCOMPARE(first.buttons(), int(question ? platform::vbOKCancel : platform::vbOKOnly));
    QCOMPARE(first.title, mdlGlobal::gstrSoftwareTitle);
  }
  QCOMPARE(QFileInfo::exists(f.env.dataFolder() + QStringLiteral("/Yahoo.log")), runs);
  QCOMPARE(w.chkEnableSchedule->isChecked(), scheduleTickedAfter);
  QCOMPARE(w.cmdImportYahoo->Caption(), QStringLiteral("Start Download"));
}

QTEST_MAIN(TstDownloadRun)
#include "tst_downloadrun.moc"
