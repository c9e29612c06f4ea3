// Shows the main window with an armed schedule on the download tab, then the portfolio tab after
// a price refresh against the local sample quote service, and saves a picture of each:
//   schedule_screenshot <download.png> <portfolio.png>
// Run it under Xvfb to look at the windows as a user sees them; not a test.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>

#include "common/testenv.h"
#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "portfolio/portfolioline.h"
#include "samplequoteserver.h"

using testsupport::Pump;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) return 2;
  platform::InstallWidgetMessageBoxes();
  samplequotes::SampleQuoteServer server;
  if (server.start() <= 0) return 1;
  server.setToday(QDate(2008, 3, 14));
  qputenv("VANTREL_HISTORY_HOSTS", server.baseUrl().toUtf8());
  qputenv("VANTREL_QUOTE_HOST", server.hostAndPort().toUtf8());
  testsupport::TestEnv env;
  platform::FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(16, 42, 7)));

  const QString list =
      env.writeFile("data/list.txt",
                    "^IDX\tIDX\tY\tMarket index\r\nS1.BK\tS1\tY\tFirst Bank\r\nS2.BK\tS2\tY\tSecond Steel\r\n"
                    "S3.BK\tS3\tN\tThird Energy\r\nS4.BK\tS4\tN\tFourth Foods\r\n");
  using portfolio::PortfolioLine;
  const QStringList holdings{
      PortfolioLine{"S1.BK", "B", "05-Jan-07", "5.05", "10", "5,053.50", portfolio::kNoLastPriceText,
                    portfolio::kNoGainText, "S1", "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50"}
          .text(),
      PortfolioLine{"S2.BK", "S", "02-Jan-07", "41.80", "3", "12,540.00", portfolio::kNoLastPriceText,
                    portfolio::kNoGainText, "S2", "42.00|||41.80|||0.25|||7.00|||50.00|||12,540.00"}
          .text(),
      PortfolioLine{"S3.BK", "B", "03-Jan-07", "3.00", "1", "300.00", portfolio::kNoLastPriceText,
                    portfolio::kNoGainText, "S3", "3.00"}
          .text()};
  env.writeFile("data/Portfolio.sav", (holdings.join("\r\n") + "\r\n").toUtf8());

  mdlGlobal::gIsStarting = true;
  frmMain w;
  w.lblYahooDataFolder->setText(list);
  w.LoadStockList(list);
  w.CheckIndexEntry();
  w.cboHostList->addItems({server.baseUrl(), server.baseUrl()});
  mdlGlobal::gIsStarting = false;
  w.resize(1000, 660);
  w.show();

  // The download tab with the schedule armed for 05:00 PM, every 15 minutes.
  w.ssTabMainMenu->setCurrentIndex(1);
  w.dtpSchedule->setDateTime(QDateTime(QDate(2008, 3, 14), QTime(17, 0)));
  w.cboEveryMinute->setCurrentText("15 Min.");
  w.chkEnableSchedule->setChecked(true);
  w.tmrMyTimer_Timer();
  w.tmrMyTimer_Timer();
  Pump(20);
  w.grab().save(QString::fromLocal8Bit(argv[1]));

  // The portfolio after a price refresh.
  w.chkEnableSchedule->setChecked(false);
  w.ssTabMainMenu->setCurrentIndex(3);
  w.cmdRefreshLastPrice_Click();
  w.tmrMyTimer_Timer();
  Pump(20);
  w.grab().save(QString::fromLocal8Bit(argv[2]));
  return 0;
}
