/*
 * Returns the text stored under the settings root, or the built-in default when the stored value
 * is empty.
 */
#include "identification.h"

#include "core/globals.h"
#include "platform/registry.h"

namespace dlprotocol {

QString IdentificationText() {
  const QString stored =
      mdlGlobal::RegReadString(QLatin1String(mdlGlobal::kRegistryRoot) + QLatin1String(kIdentificationSetting));
  return stored.isEmpty() ? QString::fromLatin1(kDefaultIdentificationText) : stored;
}

}  // namespace dlprotocol
