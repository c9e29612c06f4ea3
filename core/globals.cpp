/*
 * Defines the shared globals; InitGlobals fills the title, passes it on to the platform layer, and
 * sets the settings root and SMA names at start-up.
 */
#include "globals.h"

#include "marketdata/queries.h"
#include "platform/msgbox.h"

namespace mdlGlobal {

bool gIsStarting = false;
QString gstrRegistryRoot;
QString gstrSoftwareTitle;
QString gstrIndexName;
std::array<QString, 6> gstrSmaName;
QStringList gstrStrengthMarker;
QStringList gstrWeakMarker;
QString gstrDefaultStrengthMarker;
QString gstrDefaultWeakMarker;
long glngTimeZoneHours = 0;

void InitGlobals() {
  gstrSoftwareTitle = QStringLiteral("Vantrel");
  platform::SetApplicationTitle(gstrSoftwareTitle);
  gstrRegistryRoot = QString::fromLatin1(kRegistryRoot);
  gstrSmaName = marketdata::SmaNames();
}

}  // namespace mdlGlobal
