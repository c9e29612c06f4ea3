// The finder run in the main window: the start, schedule and stop questions, the hit list and
// status, the stored results per option, the CSV file, the pause and stop between databases,
// bad databases and bad input, and the controls on every way out of a run.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "analysis/finder.h"
#include "analysis/finderwindow_fixture.h"
#include "core/stocklistview.h"
#include "platform/ole.h"

namespace {

const QString kStartQuestion = QStringLiteral("Please confirm to start pattern finder. ");
const QString kBothQuestion = QStringLiteral(
    "For seletion both Positive and Negative Signaling, the Strength/Weak Marker Level will not be searched, \r\n"
    "Please confirm to start pattern finder anyway. ");
const QString kScheduleQuestion = QStringLiteral(
    "Schedule download must be disabled before start Pattern Finder. Would you like to disable it before continue?. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop pattern finder. ");

}  // namespace

using namespace finderfixture;

class TestFinderWindow : public QObject {
  Q_OBJECT

 private slots:
  void runPerOption_data();
  void runPerOption();
  void csvAppend();
  void minimumVolume_data();
  void minimumVolume();
  void lastDate_data();
  void lastDate();
  void questions_data();
  void questions();
  void badInput();
  void stopBetweenDatabases();
  void pauseBetweenDatabases();
};

void TestFinderWindow::runPerOption_data() {
  QTest::addColumn<int>("option");
  QTest::addColumn<bool>("hideZero");
  QTest::addColumn<QString>("question");
  QTest::addColumn<QString>("csvName");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("Positive") << 0 << false << kStartQuestion << "Pattern Positive.csv" << QStringList{AbcLine("3")};
  QTest::newRow("Negative") << 1 << false << kStartQuestion << "Pattern Negative.csv" << QStringList{DefLine("0")};
  QTest::newRow("Negative, Hide Zero Level") << 1 << true << kStartQuestion << "Pattern Negative.csv" << QStringList{};
  QTest::newRow("Both") << 2 << true << kBothQuestion << "All Pattern.csv" << QStringList{AbcLine("-"), DefLine("-")};
}

void TestFinderWindow::runPerOption() {
  QFETCH(int, option);
  QFETCH(bool, hideZero);
  QFETCH(QString, question);
  QFETCH(QString, csvName);
  QFETCH(QStringList, lines);
  FinderFixture f;
  QVERIFY(f.makeStandardDbs());
  f.load();
  f.w->optWhatPattern[option]->setChecked(true);
  f.w->chkHideZeroLevel->setChecked(hideZero);
  f.w->chkSaveToText->setChecked(true);
  f.boxes.answer(platform::vbOK);

  f.w->cmdStartFinder_Click();

  QCOMPARE(f.prompts(), QStringList{question});
  const platform::MsgBoxRequest& box = f.boxes.shown().first();
  QCOMPARE(box.icon(), option == 2 ? int(platform::vbExclamation) : int(platform::vbQuestion));
  QCOMPARE(box.buttons(), int(platform::vbOKCancel));
  QCOMPARE(box.title, QStringLiteral("Vantrel"));

  QCOMPARE(ItemTexts(f.w->lstFoundPattern), lines);
  QCOMPARE(f.w->lstFoundPattern->currentRow(), lines.isEmpty() ? -1 : 0);
  const QString status = kDone + QString::number(lines.size());
  QCOMPARE(f.w->lblFinderStatus->text(), status);
  const QStringList* stored[] = {&f.w->mstrFinderResultPositive, &f.w->mstrFinderResultNegative,
                                 &f.w->mstrFinderResultBoth};
  const QString* storedStatus[] = {&f.w->mstrFinderStatusPositive, &f.w->mstrFinderStatusNegative,
                                   &f.w->mstrFinderStatusBoth};
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(*stored[i], i == option ? lines : QStringList{});
    QCOMPARE(*storedStatus[i], i == option ? status : QString());
  }
  f.checkIdle();
  QCOMPARE(f.w->chkHideZeroLevel->isEnabled(), option != 2);

  // Header, one line per hit (in the order the databases were found), the index status line,
  // the status followed by CR.
  QStringList hitLines;
  for (const QString& line : lines) {
    const QString level = line.mid(line.indexOf("Level(") + 6, 1);
    hitLines << (line.startsWith(u"ABC")
                     ? "ABC,14-Mar-08         ,12345,R+ .3H+,Upside Reversal; Last 3 Days Close High,"
                     : "DEF,14-Mar-08         ,2500000,R- .3L-,Downside Reversal; Last 3 Days Close Low,") +
                    level;
  }
  QVERIFY(f.w->lblDeltaIndex->text().startsWith(QStringLiteral("IDX")));
  const QByteArray written = testsupport::ReadFile(f.csv(csvName));
  QVERIFY2(written.endsWith("\r\n"), written.constData());
  QStringList fileLines = QString::fromUtf8(written.chopped(2)).split(QStringLiteral("\r\n"));
  QCOMPARE(fileLines.size(), lines.size() + 3);
  QCOMPARE(fileLines.takeFirst(), QStringLiteral("Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level"));
  QCOMPARE(fileLines.takeLast(), status + "\r");
  QCOMPARE(fileLines.takeLast(), f.w->lblDeltaIndex->text());
  fileLines.sort();
  QCOMPARE(fileLines, hitLines);
}

void TestFinderWindow::csvAppend() {
  FinderFixture f;
  QVERIFY(f.makeStandardDbs());
  f.load();
  f.w->chkSaveToText->setChecked(true);
  f.w->chkAppendMode->setChecked(true);
  const QByteArray earlier =
      "Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level\r\nXYZ,13-Mar-08         ,1,COH,Close "
      "On High,2\r\nIndex line\r\nDone at 13-Mar-08 05:00 PM with interest patterns 1\r\r\n";
  f.env.writeFile("data/Pattern Positive.csv", earlier);
  f.boxes.answer(platform::vbOK);
  f.w->cmdStartFinder_Click();
  const QByteArray written = testsupport::ReadFile(f.csv("Pattern Positive.csv"));
  QVERIFY2(written.endsWith(kDone.toUtf8() + "1\r\r\n" + QByteArray(earlier).replace("\r\n", "\r") + "\r\n"),
           written.constData());
  QVERIFY(written.startsWith("Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level\r\nABC,"));

  // With "Save to File" unticked nothing is written, whatever "Append" says.
  QFile::remove(f.csv("Pattern Positive.csv"));
  f.w->chkSaveToText->setChecked(false);
  f.boxes.answer(platform::vbOK);
  f.w->cmdStartFinder_Click();
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "1");
  QVERIFY(!QFile::exists(f.csv("Pattern Positive.csv")));
}

void TestFinderWindow::minimumVolume_data() {
  QTest::addColumn<QString>("minVolume");
  QTest::addColumn<QStringList>("names");  // local names listed, "" when the run fails
  QTest::addColumn<QString>("error");
  // BIG trades 2,000,000 shares every day; ZER had no trade on day 1.
  QTest::newRow("0 lists all but the bar without volume") << "0" << QStringList{"ABC", "BIG"} << "";
  QTest::newRow("1,000 means a million shares") << "1,000" << QStringList{"BIG"} << "";
  QTest::newRow("no number") << "many" << QStringList{} << "Type mismatch!.   ";
  QTest::newRow("too large") << "2147484" << QStringList{} << "Overflow!.   ";
}

void TestFinderWindow::minimumVolume() {
  QFETCH(QString, minVolume);
  QFETCH(QStringList, names);
  QFETCH(QString, error);
  FinderFixture f;
  QVERIFY(f.makeStandardDbs());
  QVERIFY(f.makeDb("BIG", BullishRows(2000000, 2000000, 2000000), "BIG.BK"));
  QVERIFY(f.makeDb("ZER", BullishRows(12345, 0, 30000), "ZER.BK"));
  f.load("BIG.BK\tBIG\tN\tBig\r\nZER.BK\tZER\tN\tZer\r\n");
  f.w->cboMinVolume->setCurrentText(minVolume);
  // The result of an earlier run stays stored; a failed run leaves the file as it was.
  f.w->mstrFinderResultPositive = QStringList{"earlier"};
  f.w->chkSaveToText->setChecked(true);
  const QString earlier = f.env.writeFile("data/Pattern Positive.csv", "earlier run\r\n");
  // A stop left from before the run is dropped when the run starts; a pause request is kept,
  // and a failed run leaves it for the next one.
  if (!error.isEmpty()) f.w->mIsStopFinder = f.w->mIsPauseFinder = true;
  f.boxes.answer(platform::vbOK);

  f.w->cmdStartFinder_Click();

  f.checkIdle();
  if (error.isEmpty()) {
    QStringList listed;
    for (const QString& line : ItemTexts(f.w->lstFoundPattern)) listed << line.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(listed, names);
    QCOMPARE(f.prompts(), QStringList{kStartQuestion});
  } else {
    QCOMPARE(f.prompts(), QStringList({kStartQuestion, error}));
    QCOMPARE(f.boxes.shown().last().icon(), int(platform::vbExclamation));
    QCOMPARE(f.w->lblFinderStatus->text(), QString());
    QCOMPARE(f.w->mstrFinderResultPositive, QStringList{"earlier"});
    // Freeing the panel shows the earlier run's lines again in place of the failed run's.
    QCOMPARE(ItemTexts(f.w->lstFoundPattern), QStringList{"earlier"});
    QCOMPARE(testsupport::ReadFile(earlier), QByteArray("earlier run\r\n"));
    QVERIFY(!f.w->mIsStopFinder);
    QVERIFY(f.w->mIsPauseFinder);
  }
}

void TestFinderWindow::lastDate_data() {
  QTest::addColumn<QDate>("day");
  QTest::addColumn<QStringList>("lines");
  // LATE's newest bar is dated 23:59 on the 14th, with a bar at midnight of the 15th after it.
  const QString late = "LATE        :14-Mar-08 11:59 PM     12.3K   Level(3)   R+ .3H+" + kGap + "LATE.BK";
  QTest::newRow("23:59 of the day counts") << QDate(2008, 3, 14) << QStringList{AbcLine("3"), late};
  QTest::newRow("the next midnight does not") << QDate(2008, 3, 15) << QStringList{AbcLine("3")};
}

void TestFinderWindow::lastDate() {
  QFETCH(QDate, day);
  QFETCH(QStringList, lines);
  FinderFixture f;
  QVERIFY(f.makeStandardDbs());
  QVERIFY(f.makeDb(
      "LATE",
      QStringList{"2008-03-15,10.8,10.8,10.8,10.8,0,10.8"} + BullishRows(12345, 20000, 30000, "2008-03-14 23:59"),
      "LATE.BK"));
  f.load("LATE.BK\tLATE\tN\tLate\r\n");
  f.w->dtpLastDateAs->setDate(day);
  f.boxes.answer(platform::vbOK);
  f.w->cmdStartFinder_Click();
  QCOMPARE(ItemTexts(f.w->lstFoundPattern), lines);
}

void TestFinderWindow::questions_data() {
  QTest::addColumn<bool>("schedule");
  QTest::addColumn<bool>("busy");
  QTest::addColumn<bool>("noDatabases");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<bool>("ran");
  QTest::newRow("start confirmed") << false << false << false << int(platform::vbOK) << QStringList{kStartQuestion}
                                   << true;
  QTest::newRow("start cancelled") << false << false << false << int(platform::vbCancel) << QStringList{kStartQuestion}
                                   << false;
  // OK to the schedule question unticks it and starts without the start question.
  QTest::newRow("schedule unticked") << true << false << false << int(platform::vbOK) << QStringList{kScheduleQuestion}
                                     << true;
  QTest::newRow("schedule kept") << true << false << false << int(platform::vbCancel) << QStringList{kScheduleQuestion}
                                 << false;
  QTest::newRow("no database in the folder")
      << false << false << true << int(platform::vbOK)
      << QStringList{kStartQuestion, "There is no database file in folder <data>/!. "} << false;
  // Other work going on (a list load, a refresh) leaves the button without effect.
  QTest::newRow("other work going on") << false << true << false << int(platform::vbOK) << QStringList{} << false;
}

void TestFinderWindow::questions() {
  QFETCH(bool, schedule);
  QFETCH(bool, busy);
  QFETCH(bool, noDatabases);
  QFETCH(int, answer);
  QFETCH(QStringList, prompts);
  QFETCH(bool, ran);
  FinderFixture f;
  if (!noDatabases) QVERIFY(f.makeStandardDbs());
  f.load();
  f.w->chkEnableSchedule->setChecked(schedule);
  f.w->lblFinderStatus->setText(QStringLiteral("before"));
  std::optional<frmMain::BusyScope> otherWork;
  if (busy) otherWork.emplace(*f.w, frmMain::Work::IndexRefresh);
  f.boxes.answer(answer);

  f.w->cmdStartFinder_Click();

  prompts.replaceInStrings(QStringLiteral("<data>"), f.env.dataFolder());
  QCOMPARE(f.prompts(), prompts);
  if (schedule) QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbQuestion));
  QCOMPARE(f.w->chkEnableSchedule->isChecked(), schedule && answer != platform::vbOK);
  QCOMPARE(f.w->lblFinderStatus->text(), ran ? kDone + "1" : QStringLiteral("before"));
  otherWork.reset();
  f.checkIdle();
}

void TestFinderWindow::badInput() {
  FinderFixture f;
  QVERIFY(f.makeStandardDbs());
  f.env.writeFile("data/BAD.MDB", "Not a database at all\r\n");  // a text file
  f.env.writeFile("data/ZERO.MDB", "");                          // zero bytes
  QVERIFY(f.makeDb("TWO", BullishRows().mid(0, 2), "TWO.BK"));   // two bars only
  QVERIFY(f.makeDb("OUT", BullishRows(), "OUT.BK"));             // not in the list
  // A database beside the data folder that a local name would reach.
  auto outside = f.ctx;
  outside.workingFolder = f.env.path("");
  QVERIFY(fixture::MakeDatabase(outside, "UP", fixture::History(BullishRows())));
  f.load("BAD.BK\tBAD\tN\tBad\r\nZERO.BK\tZERO\tN\tZero\r\nTWO.BK\tTWO\tN\tTwo\r\n");
  // A list line whose local name would leave the folder (the list file reader refuses such a
  // line; here it is put into the list directly).
  stocklistview::addEntrySorted(f.w->lstYahooSecuritiesList, {"UP.BK", "../UP", false, "Up"});
  f.w->optWhatPattern[2]->setChecked(true);
  f.boxes.answer(platform::vbOK);
  bool lockedDuringBox = false;
  f.boxes.onShow = [&](const platform::MsgBoxRequest& box) {
    if (box.prompt.contains(QStringLiteral("Please check out"))) {
      f.checkRunning();
      lockedDuringBox = !QTest::currentTestFailed();
    }
  };

  f.w->cmdStartFinder_Click();

  QCOMPARE(ItemTexts(f.w->lstFoundPattern), QStringList({AbcLine("-"), DefLine("-")}));
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "2");
  const QString folder = f.env.dataFolder() + "/";
  QStringList expected{kBothQuestion, analysis::FinderDatabaseErrorText("file is not a database", folder, "BAD.MDB"),
                       analysis::FinderDatabaseErrorText("no such table: Yahoo", folder, "ZERO.MDB")};
  QStringList shown = f.prompts();
  std::sort(shown.begin() + 1, shown.end());
  QCOMPARE(shown, expected);
  QCOMPARE(f.boxes.shown().at(1).icon(), int(platform::vbExclamation));
  QVERIFY(lockedDuringBox);
  f.checkIdle();
}

void TestFinderWindow::stopBetweenDatabases() {
  FinderFixture f;
  QVERIFY(f.makeDb("ABC", BullishRows(), "ABC.BK"));
  QVERIFY(f.makeDb("DEF", BullishRows(), "DEF.BK"));
  QVERIFY(f.makeDb("GHI", BullishRows(), "GHI.BK"));
  f.load();
  f.boxes.answer(platform::vbOK);  // start
  f.boxes.answer(platform::vbOK);  // stop
  // The second click arrives while the run lets the event queue run for its first database.
  QString statusAfterStop;
  // The hit list is 225 twips shorter while the run goes on, and free again after it.
  const int idleListHeight = f.w->lstFoundPattern->height();
  int shorterDuringRun = 0;
  QTimer click;
  QObject::connect(&click, &QTimer::timeout, [&] {
    if (f.w->cmdStartFinder->Caption() != u"Stop Finder" || !statusAfterStop.isEmpty()) return;
    shorterDuringRun = idleListHeight - f.w->lstFoundPattern->height();
    f.w->cmdStartFinder_Click();
    statusAfterStop = f.w->lblFinderStatus->text();
    f.checkRunning();
  });
  click.start(0);

  f.w->cmdStartFinder_Click();

  QCOMPARE(f.prompts(), QStringList({kStartQuestion, kStopQuestion}));
  QCOMPARE(statusAfterStop, QStringLiteral("Pattern finder is stopping"));
  QCOMPARE(shorterDuringRun, platform::TwipsToPixels(3405 - 3180));
  QCOMPARE(f.w->lstFoundPattern->maximumHeight(), QWIDGETSIZE_MAX);
  QCOMPARE(f.w->lstFoundPattern->count(), 1);
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "1");
  QVERIFY(!f.w->mIsStopFinder);
  f.checkIdle();
}

void TestFinderWindow::pauseBetweenDatabases() {
  FinderFixture f;
  QVERIFY(f.makeDb("ABC", BullishRows(), "ABC.BK"));
  QVERIFY(f.makeDb("DEF", BullishRows(), "DEF.BK"));
  QVERIFY(f.makeDb("GHI", BullishRows(), "GHI.BK"));
  f.load();
  f.boxes.answer(platform::vbOK);
  int pausedChecks = 0;
  bool startDisabled = false, busy = false;
  QString pausedStatus;
  int pausedLines = -1;
  QTimer resume;
  QObject::connect(&resume, &QTimer::timeout, [&] {
    // Pause is asked for while the run works on its first database.
    if (pausedChecks == 0 && f.w->cmdPause->Caption() == u"Pause" && f.w->cmdPause->isEnabled() &&
        !f.w->mIsPauseFinder) {
      f.w->cmdPause_Click();
      return;
    }
    if (f.w->cmdPause->Caption() != u"Resume" || !f.w->mIsPauseFinder) return;
    if (++pausedChecks < 3) return;  // stays paused over several passes
    startDisabled = !f.w->cmdStartFinder->isEnabled();
    pausedStatus = f.w->lblFinderStatus->text();
    pausedLines = f.w->lstFoundPattern->count();
    busy = f.w->IsBusyWith(frmMain::Work::Finder);
    f.w->cmdPause_Click();
  });
  resume.start(0);

  f.w->cmdStartFinder_Click();

  QCOMPARE(pausedChecks, 3);
  QVERIFY(startDisabled);
  QVERIFY(busy);
  QVERIFY2(pausedStatus.endsWith(analysis::kFinderSuspendingText), qPrintable(pausedStatus));
  QCOMPARE(pausedLines, 1);
  QCOMPARE(f.w->lstFoundPattern->count(), 3);
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "3");
  f.checkIdle();
}

QTEST_MAIN(TestFinderWindow)
#include "tst_finderwindow.moc"
