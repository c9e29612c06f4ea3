// frmMain's download side: the index status line (and, as they come, the download run, the
// schedule, the single-security and index refresh and the hi-speed control).
#include <QApplication>
#include <QLabel>

#include "core/frmMain.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "core/stocklistfile.h"
#include "marketdata/deltaindex.h"
#include "platform/ole.h"

void frmMain::CalculateDeltaIndex() {
  const marketdata::DeltaIndexLine line =
      marketdata::CalculateDeltaIndex(mdlGlobal::DefaultContext(mdlGlobal::GetFolderPath(lblYahooDataFolder->text())));
  lblDeltaIndex->setText(line.text);
  lblDeltaIndex->setStyleSheet(QStringLiteral("color: %1;").arg(platform::OleColor(line.color).name()));
  if (!line.fromDatabase) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("frmChartAnalysis"))
      w->setWindowTitle(marketdata::ChartWindowCaption(mdlGlobal::gstrSoftwareTitle, line.text));
}
