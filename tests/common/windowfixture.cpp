#include "common/windowfixture.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QThread>

#include "core/globals.h"
#include "platform/registry.h"

namespace testsupport {

QStringList WindowFixture::prompts() const {
  QStringList out;
  for (const auto& box : boxes.shown()) out << box.prompt;
  return out;
}

QStringList ItemTexts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QString Reg(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name); }

void SetReg(const QString& name, const QString& value) {
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + name, value);
}

void Pump(int times) {
  for (int i = 0; i < times; ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
}

}  // namespace testsupport
