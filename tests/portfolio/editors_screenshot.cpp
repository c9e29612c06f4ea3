// Shows the portfolio editor, the stock editor, the trade calculator tab with a price ladder and
// the main list builder, and saves a picture of each:
//   editors_screenshot <portfolio-editor.png> <stock-editor.png> <calculator.png> <builder.png>
// Run it under Xvfb to look at the windows as a user sees them; not a test.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "common/testenv.h"
#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/ui/frmAddEditStock.h"
#include "core/ui/frmDownloadMainList.h"
#include "platform/desktop.h"
#include "portfolio/ui/frmAddEditPortfolio.h"

using testsupport::Pump;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 5) return 2;
  platform::InstallWidgetMessageBoxes();
  testsupport::TestEnv env;
  const QString list = env.writeFile(
      "data/list.txt", "^IDX\tIDX\tY\tMarket index\r\nS1.BK\tS1\tY\tFirst Bank\r\nS2.BK\tS2\tY\tSecond Steel\r\n");

  mdlGlobal::gIsStarting = true;
  frmMain w;
  w.lblYahooDataFolder->setText(list);
  w.LoadStockList(list);
  w.CheckIndexEntry();
  mdlGlobal::gIsStarting = false;
  w.resize(1000, 660);
  w.show();
  Pump(10);

  {
    frmAddEditPortfolio editor(w);
    editor.txtYahooStockName->setText("S1.BK");
    editor.txtLocalStockName->setText("S1");
    editor.txtBuyPrice->setText("5.00");
    editor.txtBuyVolume->setText("10");
    editor.txtBuyFee->setText("0.25");
    editor.txtBuyTax->setText("7.00");
    editor.txtMinimumFee->setText("50.00");
    editor.dtpBuyDate->setDateTime(QDateTime(QDate(2007, 1, 5), QTime(10, 30)));
    editor.lblLastUpdate->setText("Last update: 05-Jan-07");
    editor.cmdAddUpdate->setCaption("Add");
    editor.show();
    Pump(10);
    editor.grab().save(QString::fromLocal8Bit(argv[1]));
    editor.hide();
  }
  {
    frmAddEditStock editor(w);
    editor.Prepare(frmAddEditStock::Mode::Add);
    editor.txtYahooStockName->setText("0005.HK");
    editor.txtLocalStockName->setText("HSBC");
    editor.txtDescription->setPlainText("HSBC Holdings");
    editor.show();
    Pump(10);
    editor.grab().save(QString::fromLocal8Bit(argv[2]));
    editor.hide();
  }

  // The calculator: 1,000 units in one order bought at 10.00, commission 0.21 %, tax 7 %,
  // minimum 50, and a budget of 100,000 at 10.00.
  w.ssTabMainMenu->setTabVisible(0, true);
  w.ssTabMainMenu->setCurrentIndex(0);
  w.txtIniQty->setText("1,000");
  w.cboDivBy->setCurrentIndex(0);
  w.CalcQtyToTrade();
  w.txtPrice->setText("10.00");
  w.txtComm->setText("0.21");
  w.txtVAT->setText("7.00");
  w.txtMinComm->setText("50");
  w.txtBudget->setText("100,000.00");
  w.txtPriceMaxBuy->setText("10.00");
  w.CalcMaxUnitsToBuy();
  w.cmdBuyNow_Click();
  Pump(10);
  w.grab().save(QString::fromLocal8Bit(argv[3]));

  {
    frmDownloadMainList builder(w);
    builder.lstIndicesList->setCurrentRow(6);
    builder.show();
    Pump(10);
    builder.grab().save(QString::fromLocal8Bit(argv[4]));
    builder.hide();
  }
  return 0;
}
