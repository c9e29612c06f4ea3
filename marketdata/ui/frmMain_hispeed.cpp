// frmMain's hi-speed control: the start and stop of a run spread over the download servers.
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/msgbox.h"

void frmMain::ToggleHiSpeedDownload() {
  // This version has no download server yet: say so rather than start nothing.
  platform::MsgBox(QStringLiteral("Hi-Speed Mode is not available in this version. Untick it to download the "
                                  "selected items one after the other. "),
                   platform::vbExclamation | platform::vbOKOnly, mdlGlobal::gstrSoftwareTitle);
}
