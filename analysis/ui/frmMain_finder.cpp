// frmMain's pattern finder side: the start and stop of a run (the run itself is
// analysis::RunFinder, shown through the host below) and the finder panel's handlers.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

#include "analysis/finder.h"
#include "analysis/markerrules.h"
#include "analysis/ui/frmStrengthWeakSet.h"
#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistview.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/registry.h"

namespace {

const QString kStartFinder = QStringLiteral("Start Finder");
const QString kStopFinder = QStringLiteral("Stop Finder");
// The hit list's height in twips when idle and during a run.
constexpr int kFoundListIdleTwips = 3405;
constexpr int kFoundListRunTwips = 3180;
const QString kScheduleQuestion = QStringLiteral(
    "Schedule download must be disabled before start Pattern Finder. Would you like to disable it before continue?. ");
const QString kBothQuestion = QStringLiteral(
    "For seletion both Positive and Negative Signaling, the Strength/Weak Marker Level will not be searched, \r\n"
    "Please confirm to start pattern finder anyway. ");
const QString kStartQuestion = QStringLiteral("Please confirm to start pattern finder. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop pattern finder. ");
const QString kStopping = QStringLiteral("Pattern finder is stopping");

int Ask(const QString& prompt, int style) { return platform::MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

// The database file names of the stock list (local name and ".MDB"), case-folded: the answers
// of IsInStockList(name, ".MDB", False) for a whole listing without reading every list line
// for every file.
QSet<QString> StockListDatabases(const QListWidget* list) {
  QSet<QString> names;
  for (const StockListEntry& entry : stocklistview::entries(list))
    names.insert((entry.localName + QStringLiteral(".MDB")).toCaseFolded());
  return names;
}

// Where the list lines and the final status of the last run of an option are kept (0
// "Positive", 1 "Negative", 2 "Both").
struct StoredRun {
  QStringList& lines;
  QString& status;
};
StoredRun StoredRunOf(frmMain& w, int option) {
  switch (option) {
    case int(analysis::FinderOption::Negative):
      return {w.mstrFinderResultNegative, w.mstrFinderStatusNegative};
    case int(analysis::FinderOption::Both):
      return {w.mstrFinderResultBoth, w.mstrFinderStatusBoth};
    default:
      return {w.mstrFinderResultPositive, w.mstrFinderStatusPositive};
  }
}

// The main window's side of a run: the hit list, the status line, the pause and stop requests.
class WindowHost : public analysis::FinderHost {
 public:
  explicit WindowHost(frmMain& w) : m_w(w), m_databases(StockListDatabases(w.lstYahooSecuritiesList)) {}

  bool isInStockList(const QString& fileName) override {
    return m_databases.contains(fileName.trimmed().toCaseFolded());
  }
  void clearHits() override { m_w.lstFoundPattern->clear(); }
  void addHit(const analysis::FinderHit&, const QString& line) override {
    stocklistview::addTextSorted(m_w.lstFoundPattern, line);
    m_w.lstFoundPattern->setCurrentRow(m_w.lstFoundPattern->count() - 1);
  }
  void setStatus(const QString& text) override { m_w.lblFinderStatus->setText(text); }
  void yieldOnce() override { platform::DoEvents(); }
  bool pauseRequested() override { return m_w.mIsPauseFinder; }
  void waitWhilePaused() override {
    m_w.cmdPause->setCaption(QStringLiteral("Resume"));
    m_w.cmdStartFinder->setEnabled(false);
    m_w.lblFinderStatus->setText(m_w.lblFinderStatus->text() + analysis::kFinderSuspendingText);
    while (m_w.mIsPauseFinder) {
      for (int i = 0; i < 5; ++i) platform::DoEvents();
      // Sleep until something happens rather than spin while the user takes a break.
      if (m_w.mIsPauseFinder) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    m_w.cmdPause->setCaption(QStringLiteral("Pause"));
    m_w.cmdStartFinder->setEnabled(true);
    m_databases = StockListDatabases(m_w.lstYahooSecuritiesList);
  }
  bool stopRequested() override { return m_w.mIsStopFinder; }
  void stopHonoured() override {
    m_w.cmdStartFinder->setCaption(kStartFinder);
    m_w.mIsStopFinder = false;
  }
  QString indexStatusLine() override { return m_w.lblDeltaIndex->text(); }

 private:
  frmMain& m_w;
  QSet<QString> m_databases;
};

}  // namespace

void frmMain::cmdStartFinder_Click() {
  // Other work going on (a download, a refresh, a list being loaded) leaves the finder alone;
  // a running finder can always be asked to stop.
  if (cmdStartFinder->Caption() != kStopFinder && IsBusy()) return;

  if (chkEnableSchedule->isChecked()) {
    if (Ask(kScheduleQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbOK) return;
    chkEnableSchedule->setChecked(false);
    platform::DoEvents();
  } else if (cmdStartFinder->Caption() == kStartFinder) {
    const bool both = optWhatPattern[2]->isChecked();
    const int answer = both ? Ask(kBothQuestion, platform::vbExclamation | platform::vbOKCancel)
                            : Ask(kStartQuestion, platform::vbQuestion | platform::vbOKCancel);
    if (answer == platform::vbCancel) return;
  }

  if (cmdStartFinder->Caption() != kStopFinder) {
    RunPatternFinder();
    return;
  }
  // The run goes on while the question is open and may end meanwhile: a stop confirmed after
  // that is nobody's.
  if (Ask(kStopQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbCancel &&
      cmdStartFinder->Caption() == kStopFinder) {
    mIsStopFinder = true;
    lblFinderStatus->setText(kStopping);
  }
}

void frmMain::RunPatternFinder() {
  const QString folder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
  if (!analysis::DatabaseListing::HasDatabases(folder)) {
    Ask(QStringLiteral("There is no database file in folder ") + folder + QStringLiteral("!. "),
        platform::vbExclamation);
    return;
  }

  const QString root = mdlGlobal::gstrRegistryRoot;
  analysis::FinderRunSettings settings;
  settings.dataFolder = folder;
  settings.option = optWhatPattern[1]->isChecked()   ? analysis::FinderOption::Negative
                    : optWhatPattern[2]->isChecked() ? analysis::FinderOption::Both
                                                     : analysis::FinderOption::Positive;
  settings.smaNeeded =
      mdlGlobal::RegReadString(root + QStringLiteral("Marker\\Strength"), false).contains(QStringLiteral("SMA(")) ||
      mdlGlobal::RegReadString(root + QStringLiteral("Marker\\Weak"), false).contains(QStringLiteral("SMA("));
  settings.lastDate = dtpLastDateAs->date();
  settings.minVolumeText = cboMinVolume->currentText();
  settings.saveToFile = chkSaveToText->isChecked();
  // "Append" counts as it stands before the run locks the panel: ticked and enabled.
  settings.appendMode = chkAppendMode->isChecked() && chkAppendMode->isEnabled();
  settings.hideZeroLevel = chkHideZeroLevel->isChecked();
  settings.strengthRules = mdlGlobal::gstrStrengthMarker;
  settings.weakRules = mdlGlobal::gstrWeakMarker;

  marketdata::Context ctx;
  ctx.messageTitle = mdlGlobal::gstrSoftwareTitle;
  ctx.workingFolder = folder;

  // A stop left over from an earlier run (one that failed before it could honour it) is not this
  // run's. A pause asked for while idle stays: the run pauses after its first database.
  mIsStopFinder = false;

  analysis::FinderRunResult result;
  {
    BusyScope busy(*this, Work::Finder);
    EnableControls(false, QStringLiteral("Finder"));
    cmdStartFinder->setCaption(kStopFinder);
    cmdPause->setEnabled(true);
    SetListHeightForRun(lstFoundPattern, kFoundListIdleTwips, kFoundListRunTwips, true);

    WindowHost host(*this);
    result = analysis::RunFinder(settings, host, ctx);

    if (result.ok) {
      QStringList lines;
      for (int row = 0; row < lstFoundPattern->count(); ++row) lines << lstFoundPattern->item(row)->text();
      if (!lines.isEmpty()) lstFoundPattern->setCurrentRow(0);
      lblFinderStatus->setText(result.statusText);
      const StoredRun stored = StoredRunOf(*this, int(settings.option));
      stored.lines = lines;
      stored.status = result.statusText;
    } else {
      lblFinderStatus->setText(QString());
    }
    cmdStartFinder->setCaption(kStartFinder);
    cmdPause->setEnabled(false);
    SetListHeightForRun(lstFoundPattern, kFoundListIdleTwips, kFoundListRunTwips, false);
    // Freeing the options shows the option's stored lines again; the first line of a finished
    // run stays the current one.
    EnableControls(true, QStringLiteral("Finder"));
    if (result.ok && lstFoundPattern->count() > 0) lstFoundPattern->setCurrentRow(0);
  }
  if (!result.ok) Ask(result.error + QStringLiteral("!.   "), platform::vbExclamation);
}

// ------------------------------------------------------------------ finder panel

void frmMain::cmdPause_Click() {
  // The run changes the caption when it enters or leaves the pause between databases.
  if (cmdPause->Caption() == u"Pause")
    mIsPauseFinder = true;
  else if (cmdPause->Caption() == u"Resume")
    mIsPauseFinder = false;
}

// Space pauses or resumes as the button does, whether or not a run goes on: a request made while
// idle pauses the next run after its first database.
void frmMain::lstFoundPattern_KeyDown(int KeyCode, int) {
  if (KeyCode == Qt::Key_Space) cmdPause_Click();
}

void frmMain::ssTabMainMenu_KeyDown(int KeyCode, int) {
  if (KeyCode == Qt::Key_Space && ssTabMainMenu->currentIndex() == 2) cmdPause_Click();
}

void frmMain::optWhatPattern_Click(int Index) {
  // The options are locked while a run goes on; its lines are shown as they come.
  if (!optWhatPattern[0]->isEnabled()) return;
  const StoredRun stored = StoredRunOf(*this, Index);
  lblFinderStatus->setText(stored.status);
  chkHideZeroLevel->setEnabled(Index != 2);
  lstFoundPattern->clear();
  // The stored lines are in the list's order already.
  lstFoundPattern->addItems(stored.lines);
  lstFoundPattern_Click();
}

void frmMain::lstFoundPattern_Click() {
  lstFoundPattern->setToolTip(
      lstFoundPattern->count() > 0
          ? QStringLiteral(" Right click mouse to see candlestick chart or get more information from Yahoo ")
          : QString());
}

void frmMain::lstFoundPattern_MouseDown(int Button, int, int X, int Y) {
  // A paused run allows the menu; a running one does not.
  if (cmdStartFinder->Caption() == kStopFinder && cmdPause->Caption() == u"Pause") return;
  if (Button != 2 || lstFoundPattern->count() == 0) return;
  const QListWidgetItem* current = lstFoundPattern->currentItem();
  if (!current || current->text().isEmpty()) return;
  // The line ends with the quote-service symbol after a gap of 100 blanks.
  mstrCurrentStockName = current->text().right(100).trimmed();
  PreparePopupMenu(QStringLiteral("FINDER"));
  mnuMainRoot->popup(lstFoundPattern->viewport()->mapToGlobal(QPoint(X, Y)));
}

void frmMain::chkSaveToText_Click() { chkAppendMode->setEnabled(chkSaveToText->isChecked()); }

void frmMain::cmdStrenghtWeakSet_Click() {
  frmStrengthWeakSet window(this);
  if (frmStrengthWeakSetTop != 0 || frmStrengthWeakSetLeft != 0) {
    window.move(platform::TwipsToPixels(double(frmStrengthWeakSetLeft)),
                platform::TwipsToPixels(double(frmStrengthWeakSetTop)));
  } else {
    const QRect main = frameGeometry();
    window.move(main.left() + main.width() / 2 - window.width() / 2,
                main.top() + main.height() / 2 - window.height() / 2);
  }
  window.exec();
  if (!mIsStrengthWeakUpdate) return;
  mdlGlobal::LoadMarkerRules(mdlGlobal::gstrStrengthMarker, mdlGlobal::gstrWeakMarker, mdlGlobal::gstrRegistryRoot);
  Ask(QStringLiteral("The Strength/Weak marker has been update. \r\n"
                     "Please refresh your chart window or rerun pattern finder so that to get update. "),
      platform::vbInformation);
}
