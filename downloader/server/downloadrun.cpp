// The download run of one Downloader object: checks the properties the client set, then takes
// the entries of its share of the stock list one after the other: fetches the price history,
// adds today's real-time row, rebuilds the price database, imports the rows and, for the index
// entry, reports the index status line. Every step is reported through Status, a refusal or a
// breakdown through Error.
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "downloader/protocol/identification.h"
#include "marketdata/deltaindex.h"
#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "marketdata/quotes.h"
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

QString FromDownloader(const QString& localName, const char* step, const QString& id) {
  return localName + QLatin1String(step) + QStringLiteral(" from dowloader [") + id + QLatin1Char(']');
}

QString FailureText(const QString& localName, const QString& symbol, const char* what, const QString& id) {
  return localName + QLatin1Char('\t') + QLatin1Char('(') + symbol + QStringLiteral(") <===") + QLatin1String(what) +
         id + QLatin1Char(']');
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
  ctx.isServer = true;
  ctx.messageTitle = msgTitle;
  ctx.workingFolder = mdlGlobal::GetFolderPath(workingFolder);
  ctx.timeZoneHours = timeZone;
  ctx.progress = [this](const QString& text) { m_sink.Status(0, text, 0); };
  ctx.msgBox = [this, msgTitle](const QString& prompt, int style) { return m_sink.MsgBox(prompt, style, msgTitle); };

  const qsizetype upper = list.size() - 1;
  for (qsizetype i = 0; i <= upper; ++i) {
    if (mIsStopRequested) break;

    const QStringList parts = list.at(i).split(QLatin1Char(':'));
    if (parts.size() < 3) {
      m_sink.Error(kSubscriptOutOfRange);
      return;
    }
    const QString symbol = parts.at(0).trimmed();
    const QString localName = parts.at(1).trimmed();
    const QString address = marketdata::HistoryUrl(url, symbol, marketdata::SymbolEscaping::DownloadRun);
    const QString historyFile = tempFolder + localName + QStringLiteral(".CSV");

    m_sink.Status(0, FromDownloader(localName, " . . .being import. . .", downloaderId), 0);
    [&] {
      if (!marketdata::IsSafeLocalName(localName)) {
        // The name would leave the temporary and the data folder: nothing is fetched or built.
        ctx.showMessage(marketdata::UnsafeLocalNameText(localName), platform::vbCritical | platform::vbOKOnly);
        m_sink.Status(2, FailureText(localName, symbol, "Unable create local database dowloader [", downloaderId), 0);
        return;
      }
      // A failed fetch is a failure of the entry like a failed real-time step.
      if (!marketdata::GetYahooFileFromInternet(address, historyFile, false, false, ctx)) {
        m_sink.Status(2, FailureText(localName, symbol, "Unknown Yahoo Download Error (dowloader [", downloaderId), 0);
        return;
      }
      const long count = marketdata::AddRealtimeQuoteToCsv(historyFile, symbol, tempFolder, ctx, downloaderId);
      if (count < 1) {
        m_sink.Status(2, FailureText(localName, symbol, "Unknown Yahoo Download Error (dowloader [", downloaderId), 0);
        return;
      }
      m_sink.Status(1, DownloadedText(localName, symbol, count), 0);
      m_sink.Status(0, FromDownloader(localName, " . . .creating database. . .", downloaderId), 0);
      if (!marketdata::CreateStockDatabase(marketdata::StockDatabasePath(localName, ctx), ctx)) {
        m_sink.Status(2, FailureText(localName, symbol, "Unable create local database dowloader [", downloaderId), 0);
        return;
      }
      m_sink.Status(0, FromDownloader(localName, " . . .coversing CSV to MDB. . .", downloaderId), 0);
      if (!marketdata::ImportCsvToDatabase(historyFile, localName, symbol, ctx)) {
        m_sink.Status(
            2,
            FailureText(localName, symbol, "Unable import CSV data to database format fromdowloader [", downloaderId),
            0);
        return;
      }
      if (localName.startsWith(QLatin1Char('^'))) {
        m_sink.Status(0, FromDownloader(localName, " . . .is Index and being calculate delta index. . .", downloaderId),
                      0);
        long color = 0;
        const QString line = marketdata::CalculateDeltaIndex(localName, color, ctx);
        if (!line.isEmpty()) m_sink.Status(3, line, color);
      }
    }();
    m_sink.Status(4, QString(), 0);
  }

  m_sink.Status(9, QString(), 0);
  mIsStopRequested = false;
}

}  // namespace dlserver
