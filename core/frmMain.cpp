#include "core/frmMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QTabWidget>

#include "analysis/markerrules.h"
#include "button/kwbutton.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "core/startup.h"
#include "core/stocklistfile.h"
#include "marketdata/deltaindex.h"
#include "platform/clock.h"
#include "platform/ole.h"

namespace {
frmMain* gMainWindow = nullptr;
}

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  gMainWindow = this;
  buildWindow();
  connect(ssTabMainMenu, &QTabWidget::currentChanged, this, [this](int) { ssTabMainMenu_Click(0); });
  connect(cmdExit, &KwButton::Click, this, &frmMain::cmdExit_Click);
  mstrWindowCaption = QStringLiteral(" Vantrel");
  setWindowTitle(mstrWindowCaption);
}

frmMain::~frmMain() {
  if (gMainWindow == this) gMainWindow = nullptr;
}

frmMain* frmMain::instance() { return gMainWindow; }

void frmMain::Form_Load() {
  LoadSettings();
  mdlGlobal::LoadMarkerRules(mdlGlobal::gstrStrengthMarker, mdlGlobal::gstrWeakMarker, mdlGlobal::gstrRegistryRoot);
  dtpLastDateAs->setDate(mdlGlobal::FinderLastDate(platform::Today()));
  mIsStopDownload = true;
}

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

void frmMain::optWhatPattern_Click(int Index) {
  // Selecting a direction shows the stored results of that direction; the finder panel
  // keeps those results and fills this in.
  Q_UNUSED(Index);
}
