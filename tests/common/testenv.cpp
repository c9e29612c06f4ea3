#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "core/globals.h"

namespace testsupport {

TestEnv::TestEnv() {
  m_hadRegistryEnv = qEnvironmentVariableIsSet("VANTREL_REGISTRY_FILE");
  m_prevRegistryEnv = qgetenv("VANTREL_REGISTRY_FILE");
  m_settings = m_dir.path() + QStringLiteral("/settings/settings.json");
  qputenv("VANTREL_REGISTRY_FILE", m_settings.toUtf8());
  QDir().mkpath(dataFolder());
  QLocale::setDefault(QLocale::c());
  mdlGlobal::InitGlobals();
}

TestEnv::~TestEnv() {
  if (m_hadRegistryEnv)
    qputenv("VANTREL_REGISTRY_FILE", m_prevRegistryEnv);
  else
    qunsetenv("VANTREL_REGISTRY_FILE");
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QString TestEnv::writeFile(const QString& relativePath, const QByteArray& bytes) const {
  const QString full = path(relativePath);
  QDir().mkpath(QFileInfo(full).absolutePath());
  QFile f(full);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return full;
}

}  // namespace testsupport
