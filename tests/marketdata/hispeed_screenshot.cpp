// Shows the main window during a hi-speed download against the local sample quote service and
// the real download server, then the stock list's context menu on an entry, and saves a picture
// of each:
//   hispeed_screenshot <run.png> <menu.png>
// Run it under Xvfb with VANTREL_KWDOWNLOADER naming the server program; not a test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "common/testenv.h"
#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "downloader/client/downloader.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "samplequoteserver.h"

using testsupport::Pump;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  samplequotes::SampleQuoteServer server;
  if (server.start() <= 0) return 1;
  const QDateTime now(QDate(2008, 3, 14), QTime(23, 0));
  server.setToday(now.date());
  server.setLatencyMs(150);
  qputenv("VANTREL_HISTORY_HOSTS", server.baseUrl().toUtf8());
  qputenv("VANTREL_QUOTE_HOST", server.hostAndPort().toUtf8());
  qputenv("VANTREL_NOW", now.toString(Qt::ISODate).toUtf8());
  testsupport::TestEnv env;
  platform::FixedClock clock(now);
  platform::MsgBoxScript boxes;

  QByteArray bytes = "^IDX\t^IDX\tY\tMarket index\r\n";
  for (int i = 1; i <= 24; ++i)
    bytes += QByteArray("S") + QByteArray::number(i) + ".BK\tS" + QByteArray::number(i) + "\tY\tCompany " +
             QByteArray::number(i) + " & Sons\r\n";
  bytes += "M&M.BK\tMM\tN\tMotors: cars and trucks\r\n";
  const QString list = env.writeFile("data/list.txt", bytes);

  mdlGlobal::gIsStarting = true;
  frmMain w;
  w.lblYahooDataFolder->setText(list);
  w.LoadStockList(list);
  w.CheckIndexEntry();
  w.cboHostList->addItems({server.baseUrl(), server.baseUrl()});
  mdlGlobal::gIsStarting = false;
  w.resize(1000, 660);
  w.show();
  w.ssTabMainMenu->setCurrentIndex(1);
  Pump(10);

  // A run in the middle: some downloaders done, the rest still at work.
  w.chkHiSpeedMode->setChecked(true);
  boxes.answer(platform::vbOK);
  w.cmdImportYahoo_Click();
  QElapsedTimer waited;
  waited.start();
  while (w.mIsHiSpeedRunning && w.lblStatus1->text().isEmpty() && waited.elapsed() < 30000) Pump(1);
  w.tmrMyTimer_Timer();
  Pump(2);
  w.grab().save(QString::fromLocal8Bit(argv[1]));
  while (w.mIsHiSpeedRunning && waited.elapsed() < 60000) Pump(1);

  // The context menu of an entry whose symbol holds "&", beside the window.
  w.lstYahooSecuritiesList->setCurrentRow(25);
  w.lstYahooSecuritiesList_MouseDown(Qt::RightButton, 0, 40, 40);
  Pump(20);
  const QPixmap menu = w.mnuMainRoot->grab();
  const QPixmap window = w.grab();
  QPixmap both(window.width() + menu.width() + 10, std::max(window.height(), menu.height()));
  both.fill(Qt::white);
  {
    QPainter p(&both);
    p.drawPixmap(0, 0, window);
    p.drawPixmap(window.width() + 10, 0, menu);
  }
  both.save(QString::fromLocal8Bit(argv[2]));
  w.mnuMainRoot->hide();
  KwDownloader::EndServer();
  return 0;
}
