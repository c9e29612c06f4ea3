// The main window's schedule: its check box, its time changed by the user or by the program,
// the host list's tooltip and the download log viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <QtTest>

#include "common/mainwindowfixture.h"
#include "marketdata/tempfolders.h"

using testsupport::ListBytes;
using testsupport::MainWindowFixture;

namespace {

// The centre of the time box's up arrow.
QPoint UpArrow(QDateTimeEdit* box) {
  QStyleOptionSpinBox opt;
  opt.initFrom(box);
  opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame;
  opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  return box->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxUp, box).center();
}

}  // namespace

class TstScheduleWindow : public QObject {
  Q_OBJECT

  struct Window : MainWindowFixture {
    explicit Window(bool listLoaded = true) {
      if (listLoaded) loadList(ListBytes(3, 1));
      mdlGlobal::gIsStarting = false;
    }
  };

 private slots:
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
    QTest::addColumn<bool>("opened");
    QTest::newRow("log there") << true << true << true;
    QTest::newRow("no log yet") << true << false << false;
    QTest::newRow("no list loaded") << false << false << false;
  }
  void viewDownloadLog() {
    QFETCH(bool, listLoaded);
    QFETCH(bool, logExists);
    QFETCH(bool, opened);
    Window f(listLoaded);
    const QString log = f.env.dataFolder() + "/Yahoo.log";
    if (logExists) f.env.writeFile("data/Yahoo.log", "Start Import @ ...\r\n");
    f.w->mnuViewDownloadLog->trigger();  // the menu item is connected
    QCOMPARE(f.pages.opened(), opened ? QList<QUrl>{QUrl::fromLocalFile(log)} : QList<QUrl>{});
    QStringList prompts;
    if (!listLoaded)
      prompts << marketdata::NoDataFolderText();
    else if (!logExists)
      prompts << "Download log file '" + log + "' is not found!. ";
    QCOMPARE(f.prompts(), prompts);
  }
};

QTEST_MAIN(TstScheduleWindow)
#include "tst_schedulewindow.moc"
