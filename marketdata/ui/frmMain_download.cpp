// frmMain's download side: the index status line and the download run of the "Start Download"
// button (and, as they come, the schedule, the single-security and index refresh and the
// hi-speed control).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <optional>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "core/stocklistview.h"
#include "marketdata/deltaindex.h"
#include "marketdata/downloadlog.h"
#include "marketdata/fetch.h"
#include "marketdata/securitydownload.h"
#include "marketdata/ui/downloadtab.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/texttools.h"

namespace {

const QString kStartDownload = QStringLiteral("Start Download");
const QString kStopDownload = QStringLiteral("Stop Download");
const QString kNothingTicked = QStringLiteral("There is no selected items to download!. ");
const QString kScheduleQuestion = QStringLiteral(
    "Schedule download must be disabled before start download. Would you like to disable it before continue "
    "download?. ");
const QString kStartQuestion = QStringLiteral("Please confirm to start download from Yahoo. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop download data from Yahoo. ");
const QString kStopping = QStringLiteral(". . .download is stopping");
const QString kRealtimeProgress = QStringLiteral(". . .get real-time quote");

// The list's height in twips when idle and during a run: the run gives the difference to the
// progress lines below the list.
constexpr int kListIdleTwips = 3345;
constexpr int kListRunTwips = 3090;

int Ask(const QString& prompt, int style) { return platform::MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

}  // namespace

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

// ------------------------------------------------------------------ start and stop

void frmMain::cmdImportYahoo_Click() {
  const bool running = cmdImportYahoo->Caption() == kStopDownload;
  // A normal run stays a normal run: ticks set during it may enable the hi-speed box, but its
  // stop goes to the normal run, which the hi-speed stop would not end.
  if (mIsHiSpeedRunning || (!running && chkHiSpeedMode->isEnabled() && chkHiSpeedMode->isChecked())) {
    ToggleHiSpeedDownload();
    return;
  }
  if (!running) {
    if (ConfirmDownloadStart(kStartQuestion)) RunNormalDownload();
    return;
  }
  // A running download can always be asked to stop.
  if (Ask(kStopQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbCancel) {
    // The run stops before its next security.
    mIsStopDownload = true;
    lblStatus1->setText(kStopping);
    UpdateWindowCaption(mstrWindowCaption);
    SetBusyPointer(true);
  }
}

bool frmMain::ConfirmDownloadStart(const QString& startQuestion) {
  // Other work going on (a finder run, a refresh, a list being loaded) leaves the download alone.
  if (IsBusy()) return false;
  if (mIsScheduledRun) return true;
  if (TickedCount() == 0) {
    Ask(kNothingTicked, platform::vbExclamation | platform::vbOKOnly);
    return false;
  }
  if (chkEnableSchedule->isChecked()) {
    if (Ask(kScheduleQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbOK) return false;
    chkEnableSchedule->setChecked(false);
    platform::DoEvents();
    return true;
  }
  return Ask(startQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbCancel;
}

void frmMain::SetDownloadListHeight(bool running) {
  SetListHeightForRun(lstYahooSecuritiesList, kListIdleTwips, kListRunTwips, running);
}

// ------------------------------------------------------------------ the run

void frmMain::RunNormalDownload() {
  BusyScope busy(*this, Work::Download);
  QListWidget* list = lstYahooSecuritiesList;

  cmdImportYahoo->setCaption(kStopDownload);
  mDownloadCounters.start(platform::Now(), TickedCount());
  SetDownloadListHeight(true);

  // The run up to its last security; a run-time error ends it at once with its text.
  auto run = [&]() -> QString {
    const QString urlTemplate = marketdata::HistoryUrlTemplate(cboHostList->currentText());
    const QString folderName = marketdata::RunFolderName(platform::Now());
    const QString dataFolder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
    if (!mDownloadLog.open(dataFolder, mDownloadCounters.mdtDownloadStart, folderName))
      return mDownloadLog.errorString();
    QString error;
    if (!marketdata::CreateRunFolder(dataFolder, folderName, &error)) return error;
    const QString runFolder = platform::WithSlash(dataFolder) + folderName;
    EnableControls(false, QStringLiteral("Download"));
    mIsStopDownload = false;

    marketdata::Context ctx = mdlGlobal::DefaultContext(dataFolder);
    ctx.onProgress = [this](const QString& text) {
      lblStatus1->setText(text);
      // The real-time step shows the base caption while minimized, the import its progress;
      // the import's closing "" only clears the line.
      if (!text.isEmpty()) UpdateWindowCaption(text == kRealtimeProgress ? mstrWindowCaption : QString());
    };
    ctx.onStopRequested = [this] { return mIsStopDownload; };

    // Entries are read afresh at every step: the list stays usable while the run yields.
    for (int row = 0; row < list->count(); ++row) {
      platform::DoEvents();
      if (mIsStopDownload || row >= list->count()) break;  // the list may have changed meanwhile
      const QListWidgetItem* item = list->item(row);
      if (!stocklistview::isTicked(item)) continue;

      ShowTabClocks(*this, platform::Now());

      const QString text = item->text();
      const QStringList parts = text.split(QLatin1Char(':'));
      if (parts.size() < 3)
        return QStringLiteral("The list entry \"%1\" does not hold a symbol, a local name and a description.")
            .arg(text);
      const QString symbol = parts.at(0).trimmed();
      const QString localName = parts.at(1).trimmed();
      list->setCurrentRow(row);

      const QString url = marketdata::HistoryUrl(urlTemplate, symbol, marketdata::SymbolEscaping::DownloadRun);
      lblStatus->setText(QStringLiteral("Stock '") + localName + QStringLiteral(" (") + symbol +
                         QStringLiteral(")' being import. . ."));
      lblStatus1->setText(QStringLiteral(". . .downloading"));
      UpdateWindowCaption(QString());

      bool logged = true;
      marketdata::SecurityDownloadSteps steps;
      steps.accepted = [&](long count) {
        logged = mDownloadLog.recordDownloaded(mDownloadCounters,
                                               marketdata::DownloadLog::SuccessLine(localName, symbol, count));
      };
      const marketdata::SecurityDownloadResult result =
          marketdata::DownloadSecurity(url, symbol, localName, runFolder, ctx, steps);
      if (!logged) return mDownloadLog.errorString();

      std::optional<marketdata::DownloadFailure> failed;
      switch (result.failed) {
        case marketdata::SecurityStage::None:
          break;
        case marketdata::SecurityStage::Fetch:
          failed = marketdata::DownloadFailure::Fetch;
          break;
        case marketdata::SecurityStage::Realtime:
          failed = marketdata::DownloadFailure::Data;
          break;
        case marketdata::SecurityStage::Creation:
          failed = marketdata::DownloadFailure::Database;
          break;
        case marketdata::SecurityStage::Import:
          failed = marketdata::DownloadFailure::Import;
          break;
      }
      if (failed && !mDownloadLog.recordFailure(mDownloadCounters,
                                                marketdata::DownloadLog::FailureLine(localName, symbol, *failed)))
        return mDownloadLog.errorString();
      if (result.ok() && localName == mdlGlobal::gstrIndexName) {
        lblStatus1->setText(QStringLiteral(". . .updating index number"));
        UpdateWindowCaption(mstrWindowCaption);
        CalculateDeltaIndex();
      }

      mDownloadCounters.entryFinished();
      lblYahooListCount->setText(
          marketdata::RemainingCountText(mDownloadCounters.mlngRemainingCount, list->count(), false));
    }
    return QString();
  };

  QString error = run();
  if (error.isEmpty() && !mDownloadLog.finish(mDownloadCounters, platform::Now())) error = mDownloadLog.errorString();
  mDownloadLog.close();
  lblStatus->clear();
  lblStatus1->clear();
  if (error.isEmpty()) RefreshListCount();
  EnableControls(true, QStringLiteral("Download"));
  // The button reads "Start Download" again before the caption is refreshed, so that the caption
  // no longer says that a download is in progress.
  cmdImportYahoo->setCaption(kStartDownload);
  UpdateWindowCaption(mstrWindowCaption);
  SetDownloadListHeight(false);
  SetBusyPointer(false);
  if (!error.isEmpty()) Ask(error, platform::vbCritical | platform::vbOKOnly);
}
