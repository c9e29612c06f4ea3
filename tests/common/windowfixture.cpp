#include "common/windowfixture.h"

#include "core/globals.h"
#include "platform/registry.h"

namespace testsupport {

QStringList WindowFixture::prompts() const {
  QStringList out;
  for (const auto& box : boxes.shown()) out << box.prompt;
  return out;
}

QString Reg(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name); }

void SetReg(const QString& name, const QString& value) {
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + name, value);
}

}  // namespace testsupport
