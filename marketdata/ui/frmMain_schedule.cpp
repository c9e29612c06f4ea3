// frmMain's main timer and download schedule: the tick (clocks, elapsed time, refresh buttons,
// markers, the scheduled start), the check box that arms the schedule, its time, the host
// list's tooltip and the download log viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "marketdata/downloadlog.h"
#include "marketdata/tempfolders.h"
#include "marketdata/ui/downloadtab.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"

using platform::MsgBox;

void frmMain::tmrMyTimer_Timer() {
  const QDateTime now = platform::Now();

  // The refresh buttons, by the download button's state. Any other work (a refresh, a finder
  // run, a list load) holds them too: a second refresh would rebuild a database in use.
  const bool downloading = cmdImportYahoo->Caption() == QStringLiteral("Stop Download");
  if (!cmdImportYahoo->Enabled()) {
    cmdRefreshIndex->setEnabled(false);
    cmdRefreshLastPrice->setEnabled(false);
  } else if (downloading) {
    lblDownloadTime->setText(
        marketdata::ElapsedTimeText(mDownloadCounters.mdtDownloadStart, now, mDownloadCounters.mlngDownloadErrors));
    lblDownloadTime->setEnabled(true);
    cmdRefreshIndex->setEnabled(false);
    cmdRefreshLastPrice->setEnabled(false);
  } else {
    lblDownloadTime->setEnabled(false);  // the last run's text stays, greyed
    const bool busy = IsBusy();
    cmdRefreshIndex->setEnabled(!busy);
    cmdRefreshLastPrice->setEnabled(!busy && lstPortfolioList->count() > 0);
  }

  // The schedule: at its minute a start is queued (it runs after this tick, so that the clocks
  // keep going during the run). A minute that finds other work going on waits for the next
  // match; one missed because nothing was ticked moves the schedule on.
  if (mIsScheduleEnabled && !mIsScheduledStartQueued) {
    switch (mSchedule.tick(now, dtpSchedule->dateTime(), IsBusy(), TickedCount() > 0)) {
      case marketdata::DownloadSchedule::Action::Start:
        mIsScheduledStartQueued = true;
        QMetaObject::invokeMethod(this, &frmMain::RunScheduledDownload, Qt::QueuedConnection);
        break;
      case marketdata::DownloadSchedule::Action::ReArm:
        dtpSchedule->setDateTime(marketdata::NextScheduleTime(dtpSchedule->dateTime(), now,
                                                              marketdata::EveryMinutes(cboEveryMinute->currentText())));
        break;
      case marketdata::DownloadSchedule::Action::None:
        break;
    }
  }

  // The clocks, and the markers: blinking while the schedule is armed, shown otherwise.
  ShowTabClocks(*this, now);
  const bool blinking = mIsScheduleEnabled && !mIsScheduledStartQueued;
  for (QWidget* marker : shpTimer) marker->setHidden(blinking ? !marker->isHidden() : false);
}

void frmMain::RunScheduledDownload() {
  mIsScheduledStartQueued = false;
  const QDateTime now = platform::Now();
  // Things may have changed since the tick: the schedule disarmed, other work started (the
  // minute's later ticks try again), the entries unticked.
  if (!mIsScheduleEnabled || IsBusy()) return;
  if (TickedCount() == 0) {
    mSchedule.deferred(now);
    return;
  }
  mSchedule.started();
  mIsScheduledRun = true;
  ssTabMainMenu->setCurrentIndex(1);
  chkEnableSchedule->setChecked(false);
  ShowTabClocks(*this, now);
  for (QWidget* marker : shpTimer) marker->setHidden(false);
  cmdRefreshIndex->setEnabled(false);
  cmdRefreshLastPrice->setEnabled(false);

  // A normal run returns when it is over, a hi-speed run once its download servers are started.
  cmdImportYahoo_Click();

  const int interval = marketdata::EveryMinutes(cboEveryMinute->currentText());
  mIsScheduledRun = false;
  // The time is set before the box is ticked again: the schedule ends armed.
  dtpSchedule->setDateTime(marketdata::NextScheduleTime(dtpSchedule->dateTime(), platform::Now(), interval));
  chkEnableSchedule->setChecked(true);
}

void frmMain::chkEnableSchedule_Click() {
  mIsScheduleEnabled = chkEnableSchedule->checkState() != Qt::Unchecked;
  mSchedule.forgetDeferral();
}

void frmMain::dtpSchedule_Change() { chkEnableSchedule->setChecked(false); }

void frmMain::dtpSchedule_Click() { chkEnableSchedule->setChecked(false); }

void frmMain::cboHostList_Click() {
  // The whole host address, between blanks.
  const QString host = cboHostList->currentText().trimmed();
  cboHostList->setToolTip(host.isEmpty() ? QString() : QLatin1Char(' ') + host + QLatin1Char(' '));
}

void frmMain::mnuViewDownloadLog_Click() {
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  if (folder.isEmpty()) {
    MsgBox(marketdata::NoDataFolderText(), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  const QString log = folder + marketdata::DownloadLogFileName();
  if (!QFileInfo(log).isFile()) {
    MsgBox(QStringLiteral("Download log file '") + log + QStringLiteral("' is not found!. "), platform::vbExclamation,
           mdlGlobal::gstrSoftwareTitle);
    return;
  }
  // The file is there: a failure here means the desktop has no program to show it with.
  if (!platform::OpenInEditor(log))
    MsgBox(QStringLiteral("No program could be started to show the download log!. Please open the file '") + log +
               QStringLiteral("' by hand. "),
           platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
}
