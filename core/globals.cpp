#include "globals.h"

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
  gstrSmaName = {QStringLiteral("SMA(10)"),  QStringLiteral("SMA(25)"),  QStringLiteral("SMA(50)"),
                 QStringLiteral("SMA(60)"),  QStringLiteral("SMA(120)"), QStringLiteral("SMA(180)")};
}

}  // namespace mdlGlobal
