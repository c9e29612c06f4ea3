/*
 * Builds and wires the main window, keeps one static pointer to it, and counts the kinds of long
 * work that are under way. IsBusy asks IsBusyWith for each kind of Work. IsBusyWith combines the
 * BeginWork/EndWork counters with the captions of the download and finder buttons.
 * SetListHeightForRun shrinks a list for a run and lets it grow back to fill its layout
 * afterwards.
 */
#include "core/frmMain.h"

#include <QAction>
#include <QDateEdit>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>

#include "analysis/markerrules.h"
#include "button/kwbutton.h"
#include "core/globals.h"
#include "core/startup.h"
#include "core/ui/frmAddEditStock.h"
#include "core/ui/frmDownloadMainList.h"
#include "platform/clock.h"
#include "platform/ole.h"

namespace {
frmMain* gMainWindow = nullptr;
}

frmMain::frmMain(QWidget* parent) : QWidget(parent) {
  // instance() returns this pointer until this window is destroyed.
  gMainWindow = this;
  buildWindow();
  // The tab index is dropped, so the handler always gets 0 as PreviousTab.
  connect(ssTabMainMenu, &QTabWidget::currentChanged, this, [this](int) { ssTabMainMenu_Click(0); });
  connect(cmdExit, &KwButton::Click, this, &frmMain::cmdExit_Click);
  connect(cmdViewCandleChart, &KwButton::Click, this, &frmMain::cmdViewCandleChart_Click);
  connectListCommands();
  connect(mnuAddtoPortfolio, &QAction::triggered, this, &frmMain::mnuAddtoPortfolio_Click);
  connect(mnuDeleteFromPortfolio, &QAction::triggered, this, &frmMain::mnuDeleteFromPortfolio_Click);
  connect(mnuViewDownloadLog, &QAction::triggered, this, &frmMain::mnuViewDownloadLog_Click);
  mstrWindowCaption = QStringLiteral(" Vantrel");
  setWindowTitle(mstrWindowCaption);
}

frmMain::~frmMain() {
  // A newer window that has since taken the pointer keeps it when an older window is destroyed.
  if (gMainWindow == this) gMainWindow = nullptr;
}

frmMain* frmMain::instance() { return gMainWindow; }

void frmMain::Form_Load() {
  LoadSettings();
  mdlGlobal::LoadMarkerRules(mdlGlobal::gstrStrengthMarker, mdlGlobal::gstrWeakMarker, mdlGlobal::gstrRegistryRoot);
  dtpLastDateAs->setDate(mdlGlobal::FinderLastDate(platform::Today()));
  // The window starts with no normal download running.
  mIsStopDownload = true;
}

// ------------------------------------------------------------------ windows opened from the lists

void frmMain::ShowDownloadMainList() { frmDownloadMainList::ShowModal(*this); }

void frmMain::ShowAddEditStock(const QString& Caption, const StockListEntry& Entry) {
  frmAddEditStock::ShowModal(
      *this, Caption == QStringLiteral("Add") ? frmAddEditStock::Mode::Add : frmAddEditStock::Mode::Update, Entry);
}

// ------------------------------------------------------------------ busy state

bool frmMain::IsBusyWith(Work work) const {
  // A kind of work with a count above zero is busy whatever its button shows.
  if (mWorkCount[std::size_t(work)] > 0) return true;
  switch (work) {
    case Work::Download:
      // A button that has not been built yet counts as not busy.
      return cmdImportYahoo && cmdImportYahoo->Caption() == QStringLiteral("Stop Download");
    case Work::Finder:
      return cmdStartFinder && cmdStartFinder->Caption() == QStringLiteral("Stop Finder");
    default:
      return false;
  }
}

bool frmMain::IsBusy() const {
  for (std::size_t i = 0; i < kWorkKinds; ++i)
    if (IsBusyWith(Work(i))) return true;
  return false;
}

void frmMain::BeginWork(Work work) { ++mWorkCount[std::size_t(work)]; }

void frmMain::EndWork(Work work) {
  int& count = mWorkCount[std::size_t(work)];
  // The count never goes below zero, so an extra EndWork has no effect.
  if (count > 0) --count;
}

void frmMain::SetListHeightForRun(QListWidget* list, int idleTwips, int runTwips, bool running) {
  if (running) {
    // With idleTwips 4000 and runTwips 3000, the list loses TwipsToPixels(1000) pixels from its
    // current height, never going below 0.
    const int shorter = platform::TwipsToPixels(idleTwips - runTwips);
    list->setFixedHeight(std::max(0, list->height() - shorter));
  } else {
    // setFixedHeight pinned both limits, so both are released to let the layout size the list
    // again.
    list->setMinimumHeight(0);
    list->setMaximumHeight(QWIDGETSIZE_MAX);
  }
}
