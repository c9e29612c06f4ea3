// frmMain's chart side: opening chart windows on the securities of the tab shown.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "analysis/chart/chartcontrol.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/msgbox.h"

namespace {

// Copies the item texts in row order.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// 400 twips, the step between chart windows opened one after another.
constexpr int kWindowStepPx = 27;

}  // namespace

void frmMain::cmdViewCandleChart_Click() {
  // ShowCandleChart also sets and clears the busy pointer itself, so the pointer is cleared before
  // this line's pair ends.
  SetBusyPointer(true);
  ShowCandleChart();
  SetBusyPointer(false);
}

void frmMain::ShowCandleChart() {
  // On tab 2 with a minimum volume other than "0" this only warns; the chart window still opens.
  if (ssTabMainMenu->currentIndex() == 2 && cboMinVolume->currentText() != QLatin1String("0"))
    platform::MsgBox(QStringLiteral("If you run pattern finder with set the minimum volume greater than zero \r\n"
                                    "then the pattern results on these items may not same as show on the chart!. "),
                     platform::vbCritical, mdlGlobal::gstrSoftwareTitle);
  SetBusyPointer(true);

  // Closed windows delete themselves (WA_DeleteOnClose), which turns their QPointer null, so the
  // null entries are dropped here.
  mChartWindows.removeAll(QPointer<QWidget>());
  // The newest open window, whose position the new window steps away from.
  const QWidget* last = mChartWindows.isEmpty() ? nullptr : mChartWindows.last().data();
  const QPoint lastPos = last ? last->pos() : QPoint();

  // A window of its own that goes with the main window (and is unloaded with it).
  auto* chart = new frmChartAnalysis(this);
  // A separate top-level window, while the main window stays its parent and owner.
  chart->setWindowFlags(Qt::Window);
  chart->setAttribute(Qt::WA_DeleteOnClose);
  chart->mstrDataFolder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());

  // Form_Load reads this source, so it must be filled in before that call.
  ChartWindowSource& source = chart->mSource;
  source.tab = ssTabMainMenu->currentIndex();
  source.stockList = Lines(lstYahooSecuritiesList);
  for (int i = 0; i < lstYahooSecuritiesList->count(); ++i)
    source.stockListTicked << stocklistview::isTicked(lstYahooSecuritiesList->item(i));
  source.stockListCurrent = lstYahooSecuritiesList->currentRow();
  source.finderList = Lines(lstFoundPattern);
  source.finderSelected = lstFoundPattern->currentRow();
  source.portfolioList = Lines(lstPortfolioList);
  source.portfolioSelected = lstPortfolioList->currentRow();
  source.deltaIndexText = lblDeltaIndex->text();
  chart->Form_Load();

  // A window at x or y 0 leaves the new window where it is placed; otherwise it opens 27 px right
  // and 27 px down from the last one.
  if (last && lastPos.x() != 0 && lastPos.y() != 0) chart->move(lastPos + QPoint(kWindowStepPx, kWindowStepPx));
  // The scroll hint is set only on the first chart window opened, and scrolling clears it.
  if (!mIsChartTipShown) {
    chart->teeChart->setToolTip(QStringLiteral(" To scroll chart, right click and hold then move to left or right "));
    mIsChartTipShown = true;
  }
  mChartWindows.append(chart);
  chart->show();
  SetBusyPointer(false);
}
