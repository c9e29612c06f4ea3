// frmMain's downloads outside a download run, and the temporary download folders.
#include <QLabel>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "marketdata/tempfolders.h"
#include "platform/events.h"
#include "platform/msgbox.h"

using platform::MsgBox;

void frmMain::cmdDeleteTempFolder_Click() {
  // A download writes into these folders while it runs.
  for (Work work : {Work::Download, Work::HiSpeedDownload, Work::SingleRefresh, Work::IndexRefresh, Work::PriceRefresh,
                    Work::EditorDownload})
    if (IsBusyWith(work)) return;
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  if (folder.isEmpty()) {
    MsgBox(marketdata::NoDataFolderText(), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  const int answer =
      MsgBox(QStringLiteral("Please confirm to permanently delete all temporary folders in working folder. "),
             platform::vbOKCancel | platform::vbQuestion | platform::vbDefaultButton2, mdlGlobal::gstrSoftwareTitle);
  if (answer != platform::vbOK) return;
  SetBusyPointer(true);
  platform::DoEvents();
  const marketdata::TempFolderSweep sweep = marketdata::DeleteTemporaryFolders(folder);
  SetBusyPointer(false);
  if (!sweep.ok()) {
    MsgBox(sweep.errorText, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return;
  }
  MsgBox(QStringLiteral("All temporary folders have been deleted. "), platform::vbInformation,
         mdlGlobal::gstrSoftwareTitle);
}
