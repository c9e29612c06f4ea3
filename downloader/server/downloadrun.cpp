// The download run of one Downloader object: checks the properties the client set, then takes
// the entries of its share of the stock list one after the other: fetches the price history,
// adds today's real-time row, rebuilds the price database from it and, for the index entry,
// reports the index status line. Every step is reported through Status, a refusal or a
// breakdown through Error.
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "downloader/protocol/identification.h"
#include "marketdata/deltaindex.h"
#include "marketdata/downloadlog.h"
#include "marketdata/fetch.h"
#include "marketdata/securitydownload.h"
#include "serverdownloader.h"

namespace dlserver {

namespace {

const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");

// A downloader number: text that reads as a number.
bool IsNumeric(const QString& text) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  trimmed.toDouble(&ok);
  return ok && !trimmed.isEmpty();
}

}  // namespace

void Downloader::DownloadStockList() {
  QString idKey, downloaderId, msgTitle, url, tempFolder, workingFolder;
  QStringList list;
  long timeZone = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    idKey = mstrIDKey;
    downloaderId = mstrDownloaderID;
    msgTitle = mstrMsgTitle;
    url = mstrURL;
    tempFolder = mstrTempFolderName;
    workingFolder = mstrWorkingFolder;
    list = mstrStockList;
    timeZone = mlngTimeZone;
  }

  // The first failing check decides the message.
  QString refusal;
  if (idKey != dlprotocol::IdentificationText())
    refusal = QStringLiteral("Invalid ID Key");
  else if (!IsNumeric(downloaderId))
    refusal = QStringLiteral("Invalid downloader ID");
  else if (url.isEmpty())
    refusal = QStringLiteral("Invalid or missing URL");
  else if (tempFolder.isEmpty())
    refusal = QStringLiteral("Invalid or folder name");
  else if (workingFolder.isEmpty())
    refusal = QStringLiteral("Invalid or working folder name");
  else if (list.isEmpty())
    refusal = QStringLiteral("Stock list is empty");
  if (!refusal.isEmpty()) {
    m_sink.Error(refusal);
    return;
  }

  marketdata::Context ctx;
  ctx.messageTitle = msgTitle;
  ctx.workingFolder = mdlGlobal::GetFolderPath(workingFolder);
  ctx.timeZoneHours = timeZone;
  ctx.downloaderId = downloaderId;
  ctx.msgBox = [this, msgTitle](const QString& prompt, int style) { return m_sink.MsgBox(prompt, style, msgTitle); };
  ctx.onProgress = [this](const QString& text) { m_sink.Status(0, text, 0); };
  ctx.onStopRequested = [this] { return mIsStopRequested.load(); };
  // The client's requests reach the object at any time (the stop request is an atomic flag),
  // so the pauses of the run let nothing else in: ctx.onYield stays empty.

  auto failed = [&](const QString& localName, const QString& symbol, const char* what) {
    m_sink.Status(2,
                  localName + QLatin1Char('\t') + QLatin1Char('(') + symbol + QStringLiteral(") <===") +
                      QLatin1String(what) + downloaderId + QLatin1Char(']'),
                  0);
  };
  auto progress = [&](const QString& localName, const char* step) {
    m_sink.Status(
        0, localName + QLatin1String(step) + QStringLiteral(" from dowloader [") + downloaderId + QLatin1Char(']'), 0);
  };
  const char* const kDownloadError = "Unknown Yahoo Download Error (dowloader [";
  const char* const kCreateError = "Unable create local database dowloader [";
  const char* const kImportError = "Unable import CSV data to database format fromdowloader [";

  const qsizetype upper = list.size() - 1;
  for (qsizetype i = 0; i <= upper; ++i) {
    // A stop request is seen here, before the next entry; the entry in progress has completed.
    if (ctx.stopRequested()) break;

    const QStringList parts = list.at(i).split(QLatin1Char(':'));
    if (parts.size() < 3) {
      m_sink.Error(kSubscriptOutOfRange);
      return;
    }
    const QString symbol = parts.at(0).trimmed();
    const QString localName = parts.at(1).trimmed();
    const QString address = marketdata::HistoryUrl(url, symbol, marketdata::SymbolEscaping::DownloadRun);

    progress(localName, " . . .being import. . .");
    // Fetch, real-time row and the rebuild of the database, as every download path takes them;
    // the database replaces the old one only when it holds prices.
    marketdata::SecurityDownloadSteps steps;
    steps.accepted = [&](long count) {
      m_sink.Status(1, marketdata::DownloadLog::SuccessLine(localName, symbol, count), 0);
      progress(localName, " . . .creating database. . .");
    };
    steps.beforeImport = [&] { progress(localName, " . . .coversing CSV to MDB. . ."); };
    const marketdata::SecurityDownloadResult result =
        marketdata::DownloadSecurity(address, symbol, localName, tempFolder, ctx, steps);
    switch (result.failed) {
      case marketdata::SecurityStage::None:
        if (localName.startsWith(QLatin1Char('^'))) {
          progress(localName, " . . .is Index and being calculate delta index. . .");
          long color = 0;
          const QString line = marketdata::CalculateDeltaIndex(localName, color, ctx);
          if (!line.isEmpty()) m_sink.Status(3, line, color);
        }
        break;
      // A failed fetch (or a refused local name) is a failure of the entry like a failed
      // real-time step, and so is a reply without a single price row: the old database stays.
      case marketdata::SecurityStage::Fetch:
      case marketdata::SecurityStage::Realtime:
        failed(localName, symbol, kDownloadError);
        break;
      case marketdata::SecurityStage::Creation:
        failed(localName, symbol, kCreateError);
        break;
      case marketdata::SecurityStage::Import:
        failed(localName, symbol, kImportError);
        break;
    }
    m_sink.Status(4, QString(), 0);
    ctx.yield();
  }

  m_sink.Status(9, QString(), 0);
  mIsStopRequested = false;
  ctx.yield();
}

}  // namespace dlserver
