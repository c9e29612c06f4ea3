// vantrel-settings: reads or writes one value of a settings file, for scripts that prepare a
// settings file before the program starts (the demo sets its stock list this way).
//   vantrel-settings get NAME
//   vantrel-settings set NAME VALUE
// The file is the one named by VANTREL_REGISTRY_FILE (else the user's settings file).
#include <QCoreApplication>
#include <QTextStream>

#include "platform/registry.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  QTextStream out(stdout), err(stderr);
  if (args.size() == 2 && args[0] == QLatin1String("get")) {
    out << mdlGlobal::RegReadString(args[1]) << Qt::endl;
    return 0;
  }
  if (args.size() == 3 && args[0] == QLatin1String("set")) {
    if (mdlGlobal::RegWriteString(args[1], args[2])) return 0;
    err << "cannot write " << platform::SettingsFilePath() << Qt::endl;
    return 1;
  }
  err << "usage: vantrel-settings get NAME | set NAME VALUE" << Qt::endl;
  return 2;
}
