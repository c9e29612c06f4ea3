// The main window's schedule: its check box, its time changed by the user or by the program,
// the host list's tooltip and the download log viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <functional>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "marketdata/schedule.h"
#include "marketdata/tempfolders.h"
#include "platform/clock.h"
#include "samplequoteserver.h"

using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::ReadFile;

namespace {

// The centre of the time box's up arrow.
QPoint UpArrow(QDateTimeEdit* box) {
  QStyleOptionSpinBox opt;
  opt.initFrom(box);
  opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  return box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, box).center();
}

QDateTime At(int day, int hour, int minute, int second = 0) {
  return QDateTime(QDate(2008, 3, day), QTime(hour, minute, second));
}

// Runs `act` once the events already waiting have run: inside a run that the events start, at
// its first yield.
void Later(const std::function<void()>& act) { QMetaObject::invokeMethod(qApp, act, Qt::QueuedConnection); }

// Lets the waiting events run: a queued scheduled start runs its whole download here.
void RunQueued() { QCoreApplication::processEvents(); }

}  // namespace

class TstScheduleWindow : public QObject {
  Q_OBJECT

  samplequotes::SampleQuoteServer m_server;

  // A main window over a three-entry list (^IDX/IDX, S1.BK/S1, S2.BK/S2), `ticked` of them ticked,
  // start-up over, the clock settable.
  struct Window : MainWindowFixture {
    platform::FixedClock clock{At(14, 9, 0)};
    explicit Window(bool listLoaded = true, int ticked = 1) {
      if (listLoaded) loadList(ListBytes(3, ticked));
      mdlGlobal::gIsStarting = false;
    }
    // Arms the schedule for `time` with the interval `every`, as the user does.
    void arm(const QTime& time, const QString& every) {
      w->dtpSchedule->setDateTime(QDateTime(QDate(2008, 3, 1), time));
      w->cboEveryMinute->setCurrentText(every);
      w->chkEnableSchedule->setChecked(true);
    }
    // One tick at `now`.
    void tickAt(const QDateTime& now) {
      clock.set(now);
      w->tmrMyTimer_Timer();
    }
    QString scheduleTime() const { return w->dtpSchedule->time().toString("hh:mm"); }
  };

  // Download runs since `since` history requests: each run fetches the one ticked entry.
  int Runs(int since) const { return int(HistoryRequests().size()) - since; }

  QStringList HistoryRequests() const {
    QStringList out;
    for (const QString& r : m_server.requests())
      if (r.startsWith(QLatin1String("/table.csv"))) out << r;
    return out;
  }

 private slots:
  void initTestCase() {
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 14));
    qputenv("VANTREL_HISTORY_HOSTS", m_server.baseUrl().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
  }

  // ---------------------------------------------------------------- the scheduled start

  void startsAtItsMinuteAndReArms_data() {
    QTest::addColumn<QString>("every");
    QTest::addColumn<QDateTime>("runEnds");
    QTest::addColumn<QString>("armedFor");
    QTest::addColumn<int>("runsAfterTwoTicks");  // runs once two more ticks have come after the run
    QTest::newRow("15 Min., run ending 09:41") << "15 Min." << At(14, 9, 41) << "09:56" << 1;
    // The time stays and the minute still holds: each tick starts the download again.
    QTest::newRow("0 Min., run ending in its minute") << "0 Min." << At(14, 9, 30, 20) << "09:30" << 3;
  }
  void startsAtItsMinuteAndReArms() {
    QFETCH(QString, every);
    QFETCH(QDateTime, runEnds);
    QFETCH(QString, armedFor);
    QFETCH(int, runsAfterTwoTicks);
    Window f;
    frmMain* w = f.w.get();
    const int base = int(HistoryRequests().size());
    f.arm(QTime(9, 30), every);

    f.tickAt(At(14, 9, 29, 59));
    RunQueued();
    QCOMPARE(Runs(base), 0);

    // The tick at the minute queues the start; the run goes on after the tick has returned.
    f.tickAt(At(14, 9, 30));
    QCOMPARE(w->cmdImportYahoo->Caption(), QStringLiteral("Start Download"));
    QCOMPARE(Runs(base), 0);
    QString during;
    Later([&] {
      during = w->cmdImportYahoo->Caption();
      f.clock.set(runEnds);
    });
    RunQueued();
    QCOMPARE(during, QStringLiteral("Stop Download"));
    QCOMPARE(Runs(base), 1);
    QCOMPARE(f.prompts(), QStringList());  // a scheduled run asks nothing
    QCOMPARE(w->ssTabMainMenu->currentIndex(), 1);
    QVERIFY(!w->mIsScheduledRun);

    // Armed again, from the run's end.
    QCOMPARE(f.scheduleTime(), armedFor);
    QVERIFY(w->chkEnableSchedule->isChecked());
    QVERIFY(w->mIsScheduleEnabled);

    // Ticks outside the armed minute start nothing; the next day's minute does.
    f.tickAt(runEnds.addSecs(5));
    RunQueued();
    f.tickAt(runEnds.addSecs(6));
    RunQueued();
    QCOMPARE(Runs(base), runsAfterTwoTicks);
    QCOMPARE(f.scheduleTime(), armedFor);
    f.tickAt(QDateTime(QDate(2008, 3, 15), QTime::fromString(armedFor, "hh:mm")).addSecs(10));
    RunQueued();
    QCOMPARE(Runs(base), runsAfterTwoTicks + 1);
  }

  // Other work at the minute (a finder run here): no start, the schedule stays armed and tries
  // again at each tick of the minute.
  void startWaitsForOtherWork() {
    Window f;
    frmMain* w = f.w.get();
    const int base = int(HistoryRequests().size());
    f.arm(QTime(9, 30), "15 Min.");
    {
      const frmMain::BusyScope finder(*w, frmMain::Work::Finder);
      f.tickAt(At(14, 9, 30));
      RunQueued();
      f.tickAt(At(14, 9, 30, 30));
      RunQueued();
    }
    QCOMPARE(Runs(base), 0);
    QCOMPARE(f.scheduleTime(), QStringLiteral("09:30"));
    QVERIFY(w->chkEnableSchedule->isChecked());

    f.tickAt(At(14, 9, 30, 31));  // the finder is over, the minute still holds
    RunQueued();
    QCOMPARE(Runs(base), 1);
    QCOMPARE(f.scheduleTime(), QStringLiteral("09:45"));
  }

  // Work that begins after the tick has queued the start, before the start runs: the start does
  // not happen and the time stays, as when the tick itself finds the work going on. The next
  // minute does not move the schedule on; the next day's minute starts the download.
  void startFindsWorkBegunAfterItsTick() {
    Window f;
    frmMain* w = f.w.get();
    const int base = int(HistoryRequests().size());
    f.arm(QTime(9, 30), "15 Min.");
    f.tickAt(At(14, 9, 30));  // queues the start
    {
      const frmMain::BusyScope finder(*w, frmMain::Work::Finder);
      RunQueued();
    }
    QCOMPARE(Runs(base), 0);

    f.tickAt(At(14, 9, 31, 2));  // the finder is over, the minute has passed
    RunQueued();
    QCOMPARE(Runs(base), 0);
    QCOMPARE(f.scheduleTime(), QStringLiteral("09:30"));
    QVERIFY(w->chkEnableSchedule->isChecked());

    f.tickAt(At(15, 9, 30, 10));
    RunQueued();
    QCOMPARE(Runs(base), 1);
  }

  // A minute that passes without a start: while a download or other work goes on the time stays
  // and the schedule waits for the next day's minute; with nothing ticked it moves on.
  void missedMinute_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("armedFor");
    QTest::newRow("download running") << "download" << "09:30";
    QTest::newRow("price refresh") << "refresh" << "09:30";
    QTest::newRow("nothing ticked") << "unticked" << "09:46";
  }
  void missedMinute() {
    QFETCH(QString, cause);
    QFETCH(QString, armedFor);
    Window f(true, cause == "unticked" ? 0 : 1);
    frmMain* w = f.w.get();
    f.env.writeFile("data/Yahoo.log", "last run\r\n");
    f.arm(QTime(9, 30), "15 Min.");
    {
      std::optional<frmMain::BusyScope> refresh;
      if (cause == "refresh") refresh.emplace(*w, frmMain::Work::PriceRefresh);
      if (cause == "download") w->cmdImportYahoo->setCaption("Stop Download");
      f.tickAt(At(14, 9, 30));
      RunQueued();
      f.tickAt(At(14, 9, 30, 59));
      RunQueued();
      if (cause == "download") w->cmdImportYahoo->setCaption("Start Download");
    }
    const int asked = HistoryRequests().size();
    f.tickAt(At(14, 9, 31, 2));
    RunQueued();
    QCOMPARE(HistoryRequests().size(), asked);
    QCOMPARE(ReadFile(f.env.dataFolder() + "/Yahoo.log"), QByteArray("last run\r\n"));  // not emptied
    QCOMPARE(f.scheduleTime(), armedFor);
    QVERIFY(w->chkEnableSchedule->isChecked());
    if (cause == "unticked") return;

    f.tickAt(At(15, 9, 30, 10));
    RunQueued();
    QCOMPARE(HistoryRequests().size(), asked + 1);
  }

  // ---------------------------------------------------------------- the tick

  void elapsedTime() {
    Window f;
    frmMain* w = f.w.get();
    w->cmdImportYahoo->setCaption("Stop Download");
    w->mDownloadCounters.mdtDownloadStart = At(14, 9, 0);
    w->mDownloadCounters.mlngDownloadErrors = 2;
    f.tickAt(At(14, 9, 3, 12));
    QCOMPARE(w->lblDownloadTime->text(), QStringLiteral("Elapsed Time: 00:03:12, Error: 2"));
    QVERIFY(w->lblDownloadTime->isEnabled());
    QVERIFY(!w->cmdRefreshIndex->isEnabled());

    // After the run the text stays, greyed.
    w->cmdImportYahoo->setCaption("Start Download");
    f.tickAt(At(14, 9, 3, 13));
    QCOMPARE(w->lblDownloadTime->text(), QStringLiteral("Elapsed Time: 00:03:12, Error: 2"));
    QVERIFY(!w->lblDownloadTime->isEnabled());
  }

  void refreshButtonsFollowTheBusyState_data() {
    QTest::addColumn<bool>("holdings");
    QTest::addColumn<int>("work");  // -1: none
    QTest::addColumn<bool>("index");
    QTest::addColumn<bool>("price");
    QTest::newRow("idle") << true << -1 << true << true;
    QTest::newRow("idle, empty portfolio") << false << -1 << true << false;
    QTest::newRow("price refresh") << true << int(frmMain::Work::PriceRefresh) << false << false;
    QTest::newRow("index refresh") << true << int(frmMain::Work::IndexRefresh) << false << false;
    QTest::newRow("finder run") << true << int(frmMain::Work::Finder) << false << false;
  }
  void refreshButtonsFollowTheBusyState() {
    QFETCH(bool, holdings);
    QFETCH(int, work);
    QFETCH(bool, index);
    QFETCH(bool, price);
    Window f;
    frmMain* w = f.w.get();
    if (holdings) w->lstPortfolioList->addItem("S1.BK    B 05-Jan-07 ...");
    std::optional<frmMain::BusyScope> busy;
    if (work >= 0) busy.emplace(*w, frmMain::Work(work));
    f.tickAt(At(14, 9, 0));
    QCOMPARE(w->cmdRefreshIndex->isEnabled(), index);
    QCOMPARE(w->cmdRefreshLastPrice->isEnabled(), price);
    busy.reset();
    f.tickAt(At(14, 9, 0, 1));
    QVERIFY(w->cmdRefreshIndex->isEnabled());
    QCOMPARE(w->cmdRefreshLastPrice->isEnabled(), holdings);
  }

  void clocksAndMarkers() {
    Window f;
    frmMain* w = f.w.get();
    f.tickAt(At(14, 16, 30, 5));
    for (int i = 0; i < 5; ++i) {
      QCOMPARE(w->lblDateTime[i]->text(), QStringLiteral("14-Mar-2008 04:30:05 PM "));
      QVERIFY(!w->shpTimer[i]->isHidden());
    }
    // Armed: the markers blink with the ticks.
    f.arm(QTime(11, 0), "0 Min.");
    f.tickAt(At(14, 16, 30, 6));
    for (int i = 0; i < 5; ++i) QVERIFY(w->shpTimer[i]->isHidden());
    f.tickAt(At(14, 16, 30, 7));
    for (int i = 0; i < 5; ++i) QVERIFY(!w->shpTimer[i]->isHidden());
    f.tickAt(At(14, 16, 30, 8));
    // Disarmed: shown for good.
    w->chkEnableSchedule->setChecked(false);
    f.tickAt(At(14, 16, 30, 9));
    for (int i = 0; i < 5; ++i) QVERIFY(!w->shpTimer[i]->isHidden());
  }

  void timerRunsOnceShown() {
    Window f;
    QCOMPARE(f.w->tmrMyTimer->interval(), 500);
    QVERIFY(!f.w->tmrMyTimer->isActive());
    f.w->show();
    QVERIFY(f.w->tmrMyTimer->isActive());
  }

  // ---------------------------------------------------------------- the small handlers

  void timeChange_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("armed");  // after the change
    QTest::newRow("arrow key") << "key" << false;
    QTest::newRow("typing") << "type" << false;
    QTest::newRow("wheel") << "wheel" << false;
    QTest::newRow("arrow button") << "mouse" << false;
    QTest::newRow("set by the program") << "code" << true;
  }
  void timeChange() {
    QFETCH(QString, how);
    QFETCH(bool, armed);
    Window f;
    frmMain* w = f.w.get();
    w->show();
    QDateTimeEdit* box = w->dtpSchedule;
    box->setDateTime(QDateTime(QDate(2008, 3, 14), QTime(9, 30)));
    w->chkEnableSchedule->setChecked(true);
    QVERIFY(w->mIsScheduleEnabled);
    box->setFocus();
    box->setSelectedSection(QDateTimeEdit::MinuteSection);
    if (how == "key") {
      QTest::keyClick(box, Qt::Key_Up);
    } else if (how == "type") {
      QTest::keyClicks(box, "45");
    } else if (how == "wheel") {
      const QPointF at(box->rect().center());
      QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &wheel);
    } else if (how == "mouse") {
      QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, UpArrow(box));
    } else {
      box->setDateTime(QDateTime(QDate(2008, 3, 14), QTime(9, 56)));
    }
    QVERIFY(box->time() != QTime(9, 30));  // the time did change
    QCOMPARE(w->chkEnableSchedule->isChecked(), armed);
    QCOMPARE(w->mIsScheduleEnabled, armed);
  }

  void checkBoxStates_data() {
    QTest::addColumn<Qt::CheckState>("state");
    QTest::addColumn<bool>("armed");
    QTest::newRow("ticked") << Qt::Checked << true;
    QTest::newRow("greyed") << Qt::PartiallyChecked << true;
    QTest::newRow("unticked") << Qt::Unchecked << false;
  }
  void checkBoxStates() {
    QFETCH(Qt::CheckState, state);
    QFETCH(bool, armed);
    Window f;
    f.w->chkEnableSchedule->setTristate(true);
    f.w->chkEnableSchedule->setCheckState(state == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    f.w->chkEnableSchedule->setCheckState(state);
    QCOMPARE(f.w->mIsScheduleEnabled, armed);
  }

  void hostTooltip() {
    Window f;
    QComboBox* hosts = f.w->cboHostList;
    hosts->clear();
    hosts->addItems({"http://hist1.example", "http://hist2.example"});
    hosts->setCurrentIndex(1);
    QCOMPARE(hosts->toolTip(), QStringLiteral(" http://hist2.example "));
    hosts->clear();
    QCOMPARE(hosts->toolTip(), QString());
  }

  void viewDownloadLog_data() {
    QTest::addColumn<bool>("listLoaded");
    QTest::addColumn<bool>("logExists");
    QTest::addColumn<bool>("viewerStarts");  // the desktop has a program for text files
    QTest::addColumn<bool>("opened");
    QTest::newRow("log there") << true << true << true << true;
    QTest::newRow("log there, no program to show it") << true << true << false << true;
    QTest::newRow("no log yet") << true << false << true << false;
    QTest::newRow("no list loaded") << false << false << true << false;
  }
  void viewDownloadLog() {
    QFETCH(bool, listLoaded);
    QFETCH(bool, logExists);
    QFETCH(bool, viewerStarts);
    QFETCH(bool, opened);
    Window f(listLoaded);
    const QString log = f.env.dataFolder() + "/Yahoo.log";
    if (logExists) f.env.writeFile("data/Yahoo.log", "Start Import @ ...\r\n");
    f.pages.answer(viewerStarts);
    f.w->mnuViewDownloadLog->trigger();  // the menu item is connected
    QCOMPARE(f.pages.opened(), opened ? QList<QUrl>{QUrl::fromLocalFile(log)} : QList<QUrl>{});
    QStringList prompts;
    if (!listLoaded)
      prompts << marketdata::NoDataFolderText();
    else if (!logExists)
      prompts << "Download log file '" + log + "' is not found!. ";
    else if (!viewerStarts)
      prompts << "No program could be started to show the download log!. Please open the file '" + log +
                     "' by hand. ";
    QCOMPARE(f.prompts(), prompts);
  }
};

QTEST_MAIN(TstScheduleWindow)
#include "tst_schedulewindow.moc"
