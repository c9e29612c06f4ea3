// Shows the main window on its "Yahoo D/L" tab with a long index status line and saves a picture
// at the size it first opens, then at its narrowest and 300 px wider:
//   mainframe_screenshot <first.png> <narrow.png> <wide.png>
// Run it under Xvfb to look at the window as a user sees it; not a test.
#include <QApplication>
#include <QLabel>
#include <QTabWidget>

#include "common/testenv.h"
#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/desktop.h"

using testsupport::Pump;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 4) return 2;
  platform::InstallWidgetMessageBoxes();
  testsupport::TestEnv env;
  const QString list = env.writeFile("data/list.txt",
                                     "^SAMPLE\t^SAMPLE\tY\tSample Market Index\r\nS1.BK\tS1\tY\tFirst Bank\r\n"
                                     "S2.BK\tS2\tN\tSecond Steel\r\n");
  mdlGlobal::gIsStarting = true;
  frmMain w;
  w.lblYahooDataFolder->setText(list);
  w.LoadStockList(list);
  mdlGlobal::gIsStarting = false;
  w.lblDeltaIndex->setText(
      QStringLiteral("^SAMPLE Index: 12,345.67 Vol. 1,512,345K (-1,234.56, -10.00%) as of 14-Mar-08 04:00 PM"));
  w.lblDeltaIndex->setStyleSheet(QStringLiteral("color: #ff0000;"));
  w.ssTabMainMenu->setCurrentIndex(1);
  w.show();
  const QSize first = w.size();
  Pump(20);
  w.grab().save(QString::fromLocal8Bit(argv[1]));
  w.resize(w.minimumWidth(), first.height());
  Pump(20);
  w.grab().save(QString::fromLocal8Bit(argv[2]));
  w.resize(first.width() + 300, first.height());
  Pump(20);
  w.grab().save(QString::fromLocal8Bit(argv[3]));
  return 0;
}
