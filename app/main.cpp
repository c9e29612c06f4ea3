/*
 * Runs the Qt event loop, with widget message boxes, only when mdlGlobal::Main() succeeds;
 * otherwise it exits with 0.
 */
#include <QApplication>

#include "core/mdlGlobal_main.h"
#include "platform/desktop.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vantrel"));
  QApplication::setApplicationVersion(QStringLiteral(VANTREL_VERSION));
  platform::InstallWidgetMessageBoxes();
  if (!mdlGlobal::Main()) return 0;
  return QApplication::exec();
}
