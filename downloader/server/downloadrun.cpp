// The download run of one Downloader object: checks the properties the client set, then takes
// the entries of its share of the stock list one after the other: fetches the price history,
// adds today's real-time row, rebuilds the price database from it and, for the index entry,
// reports the index status line. Every step is reported through Status, a refusal or a
// breakdown through Error.
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "downloader/protocol/identification.h"
#include "marketdata/deltaindex.h"
#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "marketdata/quotes.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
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

// Local name, TAB, "(" symbol ")", blanks up to 15 characters for the symbol, the count.
QString DownloadedText(const QString& localName, const QString& symbol, long count) {
  return localName + QLatin1Char('\t') + QLatin1Char('(') + symbol + QLatin1Char(')') +
         QString(qMax(0, 15 - int(symbol.size())), QLatin1Char(' ')) + QString::number(count) +
         QStringLiteral(" record(s).");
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
    const QString historyFile = tempFolder + localName + QStringLiteral(".CSV");

    progress(localName, " . . .being import. . .");
    [&] {
      if (!platform::IsSafeLocalName(localName)) {
        // The name would leave the temporary folder and the data folder: nothing is fetched
        // or built under it.
        ctx.showMessage(marketdata::UnsafeLocalNameText(localName), platform::vbCritical | platform::vbOKOnly);
        failed(localName, symbol, kCreateError);
        return;
      }
      // A failed fetch is a failure of the entry, logged and counted like a failed real-time
      // step.
      if (!marketdata::GetYahooFileFromInternet(address, historyFile, false, false, ctx)) {
        failed(localName, symbol, kDownloadError);
        return;
      }
      ctx.yield();
      const long count = marketdata::AddRealtimeQuoteToCsv(historyFile, symbol, tempFolder, ctx);
      if (count < 1) {
        failed(localName, symbol, kDownloadError);
        return;
      }

      // The database is built beside the old one and replaces it only when it holds prices.
      marketdata::RebuildSteps steps;
      steps.beforeCreation = [&] {
        m_sink.Status(1, DownloadedText(localName, symbol, count), 0);
        progress(localName, " . . .creating database. . .");
      };
      steps.beforeImport = [&] { progress(localName, " . . .coversing CSV to MDB. . ."); };
      const marketdata::RebuildResult rebuilt =
          marketdata::RebuildStockDatabase(historyFile, localName, symbol, ctx, steps);
      switch (rebuilt.failed) {
        case marketdata::RebuildStage::None:
          break;
        case marketdata::RebuildStage::History:
          // Nothing that reads as a price row came: a download failure, not a downloaded
          // security, and the old database stays.
          failed(localName, symbol, kDownloadError);
          return;
        case marketdata::RebuildStage::Creation:
          failed(localName, symbol, kCreateError);
          return;
        case marketdata::RebuildStage::Import:
          failed(localName, symbol, kImportError);
          return;
      }

      if (localName.startsWith(QLatin1Char('^'))) {
        progress(localName, " . . .is Index and being calculate delta index. . .");
        long color = 0;
        const QString line = marketdata::CalculateDeltaIndex(localName, color, ctx);
        if (!line.isEmpty()) m_sink.Status(3, line, color);
      }
    }();
    m_sink.Status(4, QString(), 0);
    ctx.yield();
  }

  m_sink.Status(9, QString(), 0);
  mIsStopRequested = false;
  ctx.yield();
}

}  // namespace dlserver
