#pragma once
// What the download benchmarks share: a stock list of 200 ticked securities (the index first),
// one sample quote service for the whole benchmark program, and the main window over the list.
#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <memory>

#include "core/frmMain.h"
#include "samplequoteserver.h"

namespace bench {

constexpr int kSecurities = 200;
// A history request and a real-time quote request for each security.
constexpr int kRequestsPerSecurity = 2;

inline QByteArray DownloadListBytes() {
  QByteArray out = "^BENCH\t^BENCH\tY\tBench Index\r\n";
  for (int i = 1; i < kSecurities; ++i)
    out += "SEC" + QByteArray::number(i) + ".BK\tSEC" + QByteArray::number(i) + "\tY\tSecurity " +
           QByteArray::number(i) + "\r\n";
  return out;
}

inline samplequotes::SampleQuoteServer& QuoteServer() {
  static samplequotes::SampleQuoteServer server;
  static const int port = server.start();
  (void)port;
  return server;
}

// The sample service, with `latencyMs` before every reply, named as both quote hosts.
inline samplequotes::SampleQuoteServer& ServeQuotes(int latencyMs) {
  samplequotes::SampleQuoteServer& server = QuoteServer();
  server.setLatencyMs(latencyMs);
  qputenv("VANTREL_HISTORY_HOSTS", server.hostAndPort().toUtf8());
  qputenv("VANTREL_QUOTE_HOST", server.hostAndPort().toUtf8());
  return server;
}

// A main window over the list written into `dir` (its settings file there too), set to start a
// download without questions; null when the list cannot be written.
inline std::unique_ptr<frmMain> DownloadWindow(const QTemporaryDir& dir) {
  qputenv("VANTREL_REGISTRY_FILE", (dir.path() + QStringLiteral("/settings.json")).toUtf8());
  const QString list = dir.path() + QStringLiteral("/list.txt");
  QFile file(list);
  if (!file.open(QIODevice::WriteOnly) || file.write(DownloadListBytes()) < 0) return nullptr;
  file.close();
  auto w = std::make_unique<frmMain>();
  w->lblYahooDataFolder->setText(list);
  w->LoadStockList(list);
  w->mIsScheduledRun = true;  // no questions
  return w;
}

}  // namespace bench
