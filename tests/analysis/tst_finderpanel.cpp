// The finder panel around the run: pause and resume by button and Space, the options showing
// each option's stored lines and status, the hit list's tooltip and context menu, "Save to
// File" and "Append", and the marker setup button with the rule list window.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "analysis/finder.h"
#include "analysis/finderwindow_fixture.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "analysis/ui/frmStrengthWeakSet.h"
#include "core/globals.h"
#include "core/mdlGlobal_main.h"

using namespace finderfixture;

namespace {

const QString kListTip =
    QStringLiteral(" Right click mouse to see candlestick chart or get more information from Yahoo ");
const QString kUpdated = QStringLiteral(
    "The Strength/Weak marker has been update. \r\nPlease refresh your chart window or rerun pattern finder so that to "
    "get update. ");

// Three databases with a bullish hit each, listed.
struct PanelFixture : FinderFixture {
  PanelFixture() {
    for (const char* name : {"ABC", "DEF", "GHI"})
      if (!makeDb(name, BullishRows(), QString::fromLatin1(name) + ".BK")) qFatal("database not made");
    load();
  }
  // Starts a run (confirmed); `during` runs at every yield of the run until it returns true.
  void run(const std::function<bool()>& during) {
    boxes.answer(platform::vbOK);
    QTimer timer;
    bool done = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (!done) done = during();
    });
    timer.start(0);
    w->cmdStartFinder_Click();
  }
  bool running() const { return w->cmdStartFinder->Caption() == u"Stop Finder"; }
  bool paused() const { return w->cmdPause->Caption() == u"Resume"; }
};

void RightClick(QListWidget* list, int row) {
  QTest::mousePress(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(row)).center());
}

}  // namespace

class TestFinderPanel : public QObject {
  Q_OBJECT

 private slots:
  void pauseAndResume_data();
  void pauseAndResume();
  void spaceWhileIdle_data();
  void spaceWhileIdle();
  void optionSwitch();
  void listTooltip();
  void listMenu_data();
  void listMenu();
  void saveToFileAndAppend();
  void markerSetup_data();
  void markerSetup();
};

void TestFinderPanel::pauseAndResume_data() {
  QTest::addColumn<QString>("pauseBy");
  QTest::addColumn<QString>("resumeBy");
  QTest::newRow("button, button") << "button"
                                  << "button";
  QTest::newRow("Space in the list, Space on the tabs") << "list"
                                                        << "tabs";
}

// Pause asked for during the run's first database: the run waits after it, with Start
// disabled and the suspending text, until Resume; then it finishes the other databases.
void TestFinderPanel::pauseAndResume() {
  QFETCH(QString, pauseBy);
  QFETCH(QString, resumeBy);
  PanelFixture f;
  f.w->ssTabMainMenu->setCurrentIndex(2);
  const auto press = [&](const QString& by) {
    if (by == u"button")
      f.w->cmdPause->Click();
    else if (by == u"list")
      QTest::keyClick(f.w->lstFoundPattern, Qt::Key_Space);
    else
      QTest::keyClick(f.w->ssTabMainMenu->tabBar(), Qt::Key_Space);
  };
  int pausedPasses = 0;
  QString pausedStatus;
  int pausedLines = -1;
  bool startDisabled = false;

  f.run([&] {
    if (!f.running()) return false;
    if (!f.paused()) {
      if (!f.w->mIsPauseFinder && pausedPasses == 0) press(pauseBy);
      return false;
    }
    if (++pausedPasses < 3) return false;  // it stays paused
    pausedStatus = f.w->lblFinderStatus->text();
    pausedLines = f.w->lstFoundPattern->count();
    startDisabled = !f.w->cmdStartFinder->isEnabled();
    press(resumeBy);
    return true;
  });

  QCOMPARE(pausedPasses, 3);
  QCOMPARE(pausedLines, 1);
  QVERIFY(startDisabled);
  QVERIFY2(pausedStatus.endsWith(analysis::kFinderSuspendingText), qPrintable(pausedStatus));
  QCOMPARE(f.w->lstFoundPattern->count(), 3);
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "3");
  QVERIFY(!f.w->mIsPauseFinder);
  f.checkIdle();
}

void TestFinderPanel::spaceWhileIdle_data() {
  QTest::addColumn<QString>("where");
  QTest::addColumn<bool>("pauses");
  QTest::newRow("Space in the list") << "list" << true;
  QTest::newRow("Space on the finder tab") << "tabs" << true;
  QTest::newRow("Space on another tab") << "other tab" << false;
  QTest::newRow("a request left from before") << "flag" << true;
  QTest::newRow("a stop left from before") << "stop flag" << false;
}

// Space in the hit list or on the finder tab sets the pause request also while no run goes on:
// the next run pauses after its first database and waits for Resume. A stop confirmed after a
// run ended is not the next run's: that run goes over every database.
void TestFinderPanel::spaceWhileIdle() {
  QFETCH(QString, where);
  QFETCH(bool, pauses);
  PanelFixture f;
  f.w->ssTabMainMenu->setCurrentIndex(where == u"other tab" ? 1 : 2);
  if (where == u"list")
    QTest::keyClick(f.w->lstFoundPattern, Qt::Key_Space);
  else if (where == u"flag")
    f.w->mIsPauseFinder = true;
  else if (where == u"stop flag")
    f.w->mIsStopFinder = true;
  else
    QTest::keyClick(f.w->ssTabMainMenu->tabBar(), Qt::Key_Space);
  QCOMPARE(f.w->mIsPauseFinder, pauses);

  int linesAtPause = -1;
  bool spaceOnOtherTab = false;
  f.run([&] {
    if (f.paused() && linesAtPause < 0) {
      linesAtPause = f.w->lstFoundPattern->count();
      f.w->cmdPause->Click();  // Resume
    }
    // While running, Space on a tab other than the finder's does nothing either.
    if (where == u"other tab" && f.running() && !spaceOnOtherTab) {
      QTest::keyClick(f.w->ssTabMainMenu->tabBar(), Qt::Key_Space);
      spaceOnOtherTab = true;
    }
    return false;
  });

  QCOMPARE(linesAtPause, pauses ? 1 : -1);
  QCOMPARE(f.w->lstFoundPattern->count(), 3);
  QVERIFY(!f.w->mIsPauseFinder);
  if (where == u"other tab") QVERIFY(spaceOnOtherTab);
  f.checkIdle();
}

// Each option shows the lines and status of its own last run; "Both" locks "Hide Zero Level".
void TestFinderPanel::optionSwitch() {
  PanelFixture f;
  f.run([] { return true; });
  const QStringList positive = ItemTexts(f.w->lstFoundPattern);
  QCOMPARE(positive.size(), 3);
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "3");
  f.w->mstrFinderResultBoth = QStringList{"both line 1", "both line 2"};
  f.w->mstrFinderStatusBoth = QStringLiteral("both status");

  f.w->optWhatPattern[1]->click();
  QVERIFY(ItemTexts(f.w->lstFoundPattern).isEmpty());
  QCOMPARE(f.w->lblFinderStatus->text(), QString());
  QVERIFY(f.w->chkHideZeroLevel->isEnabled());

  f.w->optWhatPattern[2]->click();
  QCOMPARE(ItemTexts(f.w->lstFoundPattern), QStringList({"both line 1", "both line 2"}));
  QCOMPARE(f.w->lblFinderStatus->text(), QStringLiteral("both status"));
  QVERIFY(!f.w->chkHideZeroLevel->isEnabled());

  f.w->optWhatPattern[0]->click();
  QCOMPARE(ItemTexts(f.w->lstFoundPattern), positive);
  QCOMPARE(f.w->lblFinderStatus->text(), kDone + "3");
  QVERIFY(f.w->chkHideZeroLevel->isEnabled());

  // During a run the options are locked and the handler leaves the run's lines alone.
  int linesAfterCall = -1;
  f.run([&] {
    if (!f.running() || f.w->lstFoundPattern->count() == 0) return false;
    f.w->optWhatPattern_Click(2);
    linesAfterCall = f.w->lstFoundPattern->count();
    return true;
  });
  QCOMPARE(linesAfterCall, 1);
  QCOMPARE(ItemTexts(f.w->lstFoundPattern), positive);
}

void TestFinderPanel::listTooltip() {
  PanelFixture f;
  QCOMPARE(f.w->lstFoundPattern->toolTip(), QString());
  f.run([] { return true; });
  QCOMPARE(f.w->lstFoundPattern->toolTip(), kListTip);
  f.w->optWhatPattern[1]->click();  // an option without lines
  QCOMPARE(f.w->lstFoundPattern->toolTip(), QString());
}

void TestFinderPanel::listMenu_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<bool>("opens");
  QTest::newRow("idle") << "idle" << true;
  QTest::newRow("paused run") << "paused" << true;
  QTest::newRow("running") << "running" << false;
  QTest::newRow("empty list") << "empty" << false;
}

// A right click takes the symbol of the current line (not of the line under the pointer,
// which stays unselected) and opens the shared menu for the finder; its "View Candlestick
// Chart" opens a chart of that line's security.
void TestFinderPanel::listMenu() {
  QFETCH(QString, state);
  QFETCH(bool, opens);
  PanelFixture f;
  mdlGlobal::MarkMenuItems(*f.w);  // as at start-up
  f.w->ssTabMainMenu->setCurrentIndex(2);
  f.w->mstrCurrentStockName = QStringLiteral("before");
  bool menuShown = false;
  const auto rightClick = [&](int row) {
    RightClick(f.w->lstFoundPattern, row);
    menuShown = f.w->mnuMainRoot->isVisible();
    f.w->mnuMainRoot->close();
  };
  if (state == u"empty") {
    rightClick(0);
  } else {
    f.run([] { return true; });
    f.w->lstFoundPattern->setCurrentRow(0);
    if (state == u"idle") {
      rightClick(2);
    } else {
      f.run([&] {
        if (!f.running() || f.w->lstFoundPattern->count() < 2) return false;
        if (state == u"paused" && !f.paused()) {
          f.w->mIsPauseFinder = true;
          return false;
        }
        f.w->lstFoundPattern->setCurrentRow(0);
        rightClick(1);
        f.w->mIsPauseFinder = false;
        return true;
      });
    }
  }
  QCOMPARE(menuShown, opens);
  QCOMPARE(f.w->mstrCurrentStockName, opens ? QStringLiteral("ABC.BK") : QStringLiteral("before"));
  if (!opens) return;
  // Prepared for the finder: the chart and the page items, none of the stock list's commands.
  QCOMPARE(f.w->mnuViewChart->text(), QStringLiteral("View Candlestick Chart for 'ABC.BK'"));
  QVERIFY(f.w->mnuViewChart->isVisible() && f.w->mnuViewChart->isEnabled());
  QVERIFY(f.w->mnuQuotesSummary->isVisible());
  QVERIFY(!f.w->mnuSelectAll->isVisible());
  if (state != u"idle") return;
  QCOMPARE(f.w->lstFoundPattern->currentRow(), 0);

  f.w->mnuViewChart->trigger();
  frmChartAnalysis* chart = f.w->findChild<frmChartAnalysis*>();
  QVERIFY(chart);
  QCOMPARE(chart->cboSelectSecurities->currentText(), QStringLiteral("ABC"));
}

void TestFinderPanel::saveToFileAndAppend() {
  // Saved unticked: "Append" is locked from the start, its tick kept.
  testsupport::WindowFixture env;
  testsupport::SetReg("Yahoo\\Save To Text", "0");
  testsupport::SetReg("Yahoo\\Append Mode", "1");
  mdlGlobal::gIsStarting = true;
  frmMain started;
  started.Form_Load();
  mdlGlobal::gIsStarting = false;
  QVERIFY(!started.chkSaveToText->isChecked());
  QVERIFY(started.chkAppendMode->isChecked());
  QVERIFY(!started.chkAppendMode->isEnabled());

  PanelFixture f;
  f.w->chkSaveToText->setChecked(true);
  f.w->chkAppendMode->setChecked(true);
  QVERIFY(f.w->chkAppendMode->isEnabled());
  f.w->chkSaveToText->click();
  QVERIFY(!f.w->chkAppendMode->isEnabled());
  QVERIFY(f.w->chkAppendMode->isChecked());
  // A finished run frees the panel but keeps "Append" locked.
  f.run([] { return true; });
  QVERIFY(f.w->chkSaveToText->isEnabled());
  QVERIFY(!f.w->chkAppendMode->isEnabled());
  f.w->chkSaveToText->click();
  QVERIFY(f.w->chkAppendMode->isEnabled());
  QVERIFY(f.w->chkAppendMode->isChecked());
}

void TestFinderPanel::markerSetup_data() {
  QTest::addColumn<bool>("change");
  QTest::newRow("closed unchanged") << false;
  QTest::newRow("closed after a change") << true;
}

// The rule list window opens modal over the main window, centred the first time and then where
// it was left; after a change the rules in memory are reloaded and the user told.
void TestFinderPanel::markerSetup() {
  QFETCH(bool, change);
  PanelFixture f;
  testsupport::SetReg("Marker\\Strength", "MS,Level 1,Enabled");
  const QStringList inMemory{QStringLiteral("R+,3H+,Level 3,Enabled,2")};
  mdlGlobal::gstrStrengthMarker = inMemory;
  f.w->move(200, 100);
  QRect shownAt;
  bool modal = false;
  QWidget* owner = nullptr;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<frmStrengthWeakSet*>(QApplication::activeModalWidget());
    if (!window) return;
    poll.stop();
    shownAt = window->frameGeometry();
    modal = window->isModal();
    owner = window->parentWidget();
    if (change) {
      f.boxes.answer(platform::vbOK);
      window->cmdClearAllStrength_Click();
    }
    window->move(window->x() + 30, window->y() + 20);
    window->cmdClose_Click();
  });
  poll.start(0);

  f.w->cmdStrenghtWeakSet->Click();

  QVERIFY(modal);
  QCOMPARE(owner, f.w.get());
  // Centred (give or take the window frame, unknown before the window is shown).
  QVERIFY((shownAt.center() - f.w->frameGeometry().center()).manhattanLength() <= 8);
  QCOMPARE(f.prompts(),
           change ? QStringList({"Please confirm to clear all strength marker list. ", kUpdated}) : QStringList{});
  if (change) QCOMPARE(f.boxes.shown().last().icon(), int(platform::vbInformation));
  QCOMPARE(mdlGlobal::gstrStrengthMarker, change ? QStringList{QString()} : inMemory);
  QCOMPARE(f.w->frmStrengthWeakSetLeft, (shownAt.x() + 30) * 15);
  QCOMPARE(f.w->frmStrengthWeakSetTop, (shownAt.y() + 20) * 15);

  // The next opening stands where this one was left.
  QPoint secondAt;
  poll.disconnect();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<frmStrengthWeakSet*>(QApplication::activeModalWidget());
    if (!window) return;
    poll.stop();
    secondAt = window->pos();
    window->cmdClose_Click();
  });
  poll.start(0);
  f.w->cmdStrenghtWeakSet_Click();
  QCOMPARE(secondAt, shownAt.topLeft() + QPoint(30, 20));
}

QTEST_MAIN(TestFinderPanel)
#include "tst_finderpanel.moc"
