// frmMain's hi-speed control: the ticked entries of the stock list spread over ten download
// servers (KwDownloader objects) that download in parallel, and their events turned into the
// status labels, the counters, the download log and the index status line.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <algorithm>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "downloader/client/downloader.h"
#include "downloader/protocol/identification.h"
#include "marketdata/deltaindex.h"
#include "marketdata/downloadlog.h"
#include "marketdata/fetch.h"
#include "marketdata/hispeed.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/texttools.h"

using KwDownloader::Downloader;

namespace {

const QString kStartDownload = QStringLiteral("Start Download");
const QString kStopDownload = QStringLiteral("Stop Download");
const QString kStartQuestion = QStringLiteral("Please confirm to start Hi-Speed download from Yahoo. ");
const QString kStopQuestion = QStringLiteral("Please confirm to stop Hi-Speed download data from Yahoo. ");
const QString kShutdown = QStringLiteral(", all downloaders will be shutdown!.  ");
const QString kDone = QStringLiteral(" . . .Done ");

int Ask(const QString& prompt, int style) { return platform::MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

}  // namespace

void frmMain::ToggleHiSpeedDownload() {
  const bool running = cmdImportYahoo->Caption() == kStopDownload;
  if (!running) {
    if (ConfirmDownloadStart(kStartQuestion)) StartHiSpeedDownload();
    return;
  }
  // A running run can always be asked to stop. The downloaders' events go on while the question
  // is open: the run may end meanwhile, and the schedule may even start the next one. Only the
  // run the question was about is stopped.
  const quint64 run = mHiSpeedRun;
  if (Ask(kStopQuestion, platform::vbQuestion | platform::vbOKCancel) != platform::vbCancel && mIsHiSpeedRunning &&
      mHiSpeedRun == run)
    StopHiSpeedDownload();
}

void frmMain::StartHiSpeedDownload() {
  QListWidget* list = lstYahooSecuritiesList;
  const QString urlTemplate = marketdata::HistoryUrlTemplate(cboHostList->currentText());

  cmdImportYahoo->setCaption(kStopDownload);
  mDownloadCounters.start(platform::Now(), TickedCount());
  mIsHiSpeedRunning = true;
  BeginWork(Work::HiSpeedDownload);
  const quint64 run = ++mHiSpeedRun;
  // The window yields below: a stop asked for meanwhile ends the run before its downloaders
  // are made, and none is made for a run that has ended.
  auto stillThisRun = [&] { return mIsHiSpeedRunning && mHiSpeedRun == run; };
  EnableControls(false, QStringLiteral("Download"));
  if (!stillThisRun()) return;

  const QString error = [&]() -> QString {
    SetDownloadListHeight(true);
    platform::DoEvents();
    if (!stillThisRun()) return QString();
    if (list->count() > 0) list->setCurrentRow(0);

    const QString folderName = marketdata::RunFolderName(platform::Now());
    const QString dataFolder = mdlGlobal::GetFolderPath(lblYahooDataFolder->text());
    if (!mDownloadLog.open(dataFolder, mDownloadCounters.mdtDownloadStart, folderName))
      return mDownloadLog.errorString();
    QString why;
    if (!marketdata::CreateRunFolder(dataFolder, folderName, &why)) return why;
    const QString tempFolder = platform::WithSlash(dataFolder) + folderName + QLatin1Char('/');

    QStringList ticked;
    for (int row = 0; row < list->count(); ++row)
      if (stocklistview::isTicked(list->item(row))) ticked << list->item(row)->text();
    const QList<QStringList> shares = marketdata::HiSpeedShares(ticked);
    // A downloader whose share is empty (fewer local names than downloaders) is not made: it
    // would only refuse its empty list. The run ends when the others have finished.
    mlngActiveDownloaders = long(std::count_if(shares.cbegin(), shares.cend(), [](const QStringList& share) {
      return !share.isEmpty();
    }));

    // Each downloader is made, set and started before the next one.
    for (int N = 1; N <= marketdata::kHiSpeedDownloaders; ++N) {
      if (!stillThisRun()) return QString();
      if (shares.at(N - 1).isEmpty()) continue;
      Downloader* d = Downloader::Create(&why, this);
      if (!d) return why;
      YahooDownloader[N - 1] = d;
      connect(d, &Downloader::Status, this, [this, N](long code, const QString& text, long parameter) {
        YahooDownloader_Status(N, code, text, parameter);
      });
      connect(d, &Downloader::Error, this, [this, N](const QString& text) { YahooDownloader_Error(N, text); });
      d->setID(dlprotocol::IdentificationText());
      d->setURL(urlTemplate);
      d->setTempFolderName(tempFolder);
      d->setDowloaderID(QString::number(N));
      d->setStockDownloadList(shares.at(N - 1));
      d->setWorkingFolder(lblYahooDataFolder->text());
      d->setTimeZone(mdlGlobal::glngTimeZoneHours);
      d->StartDownload();
    }
    return QString();
  }();

  if (error.isEmpty() || !stillThisRun()) return;
  Ask(error, platform::vbExclamation | platform::vbOKOnly);
  // The downloaders already started report while the message is open; one of them may have
  // ended the run meanwhile.
  if (stillThisRun()) StopHiSpeedDownload();
}

void frmMain::YahooDownloader_Status(int N, long StatusCode, const QString& Status_Description, long Parameter) {
  switch (StatusCode) {
    case 0:
      lblStatus->setText(Status_Description);
      break;
    case 1:
      mDownloadLog.recordDownloaded(mDownloadCounters, Status_Description);
      break;
    case 2:
      mDownloadLog.recordFailure(mDownloadCounters, Status_Description);
      break;
    case 3:
      lblDeltaIndex->setText(Status_Description);
      lblDeltaIndex->setStyleSheet(QStringLiteral("color: %1;").arg(platform::OleColor(quint32(Parameter)).name()));
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmChartAnalysis"))
          w->setWindowTitle(marketdata::ChartWindowCaption(mdlGlobal::gstrSoftwareTitle, Status_Description));
      break;
    case 4:
      mDownloadCounters.entryFinished();
      lblYahooListCount->setText(
          marketdata::RemainingCountText(mDownloadCounters.mlngRemainingCount, lstYahooSecuritiesList->count(), true));
      break;
    case 9:
      if (lblStatus1->text().isEmpty()) lblStatus1->setText(kDone);
      lblStatus1->setText(lblStatus1->text() + QStringLiteral(" [%1]").arg(N));
      if (--mlngActiveDownloaders == 0) StopHiSpeedDownload();
      break;
    default:
      lblStatus->setText(QStringLiteral("Downloader [%1] Unknown status. . .").arg(N));
      break;
  }
}

void frmMain::YahooDownloader_Error(int N, const QString& Err_Description) {
  Q_UNUSED(N);
  StopHiSpeedDownload();
  platform::MsgBox(Err_Description + kShutdown, platform::vbOKOnly, mdlGlobal::gstrSoftwareTitle);
}

void frmMain::StopHiSpeedDownload() {
  cmdImportYahoo->setEnabled(false);
  UpdateWindowCaption(mstrWindowCaption);
  // Stopped, then released: a released downloader's events no longer reach this window.
  for (const QPointer<Downloader>& d : YahooDownloader)
    if (d) d->StopDownload();
  for (QPointer<Downloader>& d : YahooDownloader) {
    if (!d) continue;
    d->release();
    d->deleteLater();
    d = nullptr;
  }
  // Elapsed time and totals, once: the log of a run that has ended is closed.
  mDownloadLog.finish(mDownloadCounters, platform::Now());
  lblStatus->clear();
  lblStatus1->clear();
  SetDownloadListHeight(false);
  EnableControls(true, QStringLiteral("Download"));
  UpdateWindowCaption(mstrWindowCaption);
  cmdImportYahoo->setCaption(kStartDownload);
  cmdImportYahoo->setEnabled(true);
  if (mIsHiSpeedRunning) {
    mIsHiSpeedRunning = false;
    EndWork(Work::HiSpeedDownload);
  }
  lblYahooListCount->setText(
      stocklisttext::countLabel(TickedCount(), stocklistview::entryCount(lstYahooSecuritiesList)));
}
