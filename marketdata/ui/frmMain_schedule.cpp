// frmMain's schedule: the check box that arms it, its time, the host list's tooltip and the
// download log viewer.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>

#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "marketdata/tempfolders.h"
#include "platform/desktop.h"
#include "platform/msgbox.h"

using platform::MsgBox;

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
  const QString log = folder + QStringLiteral("Yahoo.log");
  if (!QFileInfo(log).isFile()) {
    MsgBox(QStringLiteral("Download log file '") + log + QStringLiteral("' is not found!. "), platform::vbExclamation,
           mdlGlobal::gstrSoftwareTitle);
    return;
  }
  if (!platform::OpenInEditor(log))
    MsgBox(QStringLiteral("Can not open download log file '") + log + QStringLiteral("'!. "), platform::vbExclamation,
           mdlGlobal::gstrSoftwareTitle);
}
