#pragma once
// A local sample of the quote service for tests and the demo: an HTTP server on 127.0.0.1
// that serves "/table.csv" (daily price histories for the day-range keys a..f) and
// "/d/quotes.csv" (one real-time quote line) with deterministic synthetic prices, and can be
// switched to misbehave (empty reply, "Not Found" page for unknown symbols, "N/A" quote, slow
// reply, dropped connection, a reply that stops halfway, a huge history, a fixed latency). It
// answers kWorkerThreads requests at once and writes history dates in either style.
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "componentpages.h"

namespace samplequotes {

enum class Fault {
  None,
  EmptyReply,         // 200 with an empty body
  NotAvailableQuote,  // the quote line carries "N/A" fields (quote endpoint only)
  SlowReply,          // waits slowReplyMs() before replying normally
  DropConnection,     // sends the status line and headers, then closes before any body byte
  StopHalfway,        // announces the full body, sends half of it and closes the connection
  LoneLfQuoteLine,    // the quote line ends with LF alone instead of CR LF (quote endpoint only)
  HugeHistory,        // the history's rows repeat until the body holds kHugeBodyBytes (history only)
};

enum class Endpoint { History, Quote, All };

// How the history's rows write their dates: "2008-03-14", or "14-Mar-08" as other quote
// services do.
enum class DateStyle { Iso, DayMonthYear };

// Requests answered at the same time (a hi-speed run of ten downloaders, each fetching).
inline constexpr int kWorkerThreads = 16;

// The least size of a history body under Fault::HugeHistory.
inline constexpr qsizetype kHugeBodyBytes = 50 * 1000 * 1000;

class SampleQuoteServer {
 public:
  SampleQuoteServer();
  ~SampleQuoteServer();
  SampleQuoteServer(const SampleQuoteServer&) = delete;
  SampleQuoteServer& operator=(const SampleQuoteServer&) = delete;

  // Listens on 127.0.0.1 (port 0: any free port) on threads of its own and returns once it
  // accepts connections. Returns the port, or -1 when it cannot listen.
  int start(int port = 0);
  // Stops listening and ends every reply still waiting; returns when all threads are done.
  void stop();
  int port() const;
  // "127.0.0.1:<port>" and "http://127.0.0.1:<port>".
  QString hostAndPort() const;
  QString baseUrl() const;

  void setFault(Fault fault, Endpoint endpoint = Endpoint::All);
  void setSlowReplyMs(int ms);  // default 30000
  int slowReplyMs() const;
  void setLatencyMs(int ms);  // a fixed delay before every reply; default 0
  void setDateStyle(DateStyle style);  // of the history rows; default DateStyle::Iso
  // The service's trading day, its close taken as over: the quote's date (the Friday before on
  // a weekend) and the day after the newest history row. Without it, the quote is that of the
  // last close that has happened by the service's clock (4:00pm on a weekday of the exchange,
  // which keeps UTC-5 all year), and the histories end the day before that close.
  void setToday(const QDate& today);
  // The service's clock, giving the current time in UTC (tests); empty: the system clock.
  void setClock(std::function<QDateTime()> utcNow);
  // Answers every request of the endpoint with exactly this body and status, instead of the
  // synthetic data (faults still apply); clearRawReplies() returns to the synthetic data.
  void setRawReply(Endpoint endpoint, const QByteArray& body, int status = 200);
  void clearRawReplies();
  // Symbols answered with the "Not Found" page (besides "UNKNOWN", empty and over-long ones).
  void addUnknownSymbol(const QString& symbol);
  // The same for one symbol only (the "s" value, in any case): its own fault instead of the
  // endpoint's, or exactly this body and status. Cleared by clearRawReplies().
  void setSymbolFault(const QString& symbol, Fault fault, Endpoint endpoint = Endpoint::All);
  void setSymbolRawReply(const QString& symbol, Endpoint endpoint, const QByteArray& body, int status = 200);
  // Called with each request's target as it arrives, on the server's thread that answers it
  // (before any latency or fault); empty: none.
  void setRequestObserver(std::function<void(const QString& target)> observer);

  // The index component pages ("/q/cp"): their member lists and faults.
  ComponentPages& components();

  // Raw request targets received so far ("/table.csv?s=AB%2DC%26D&a=..."), oldest first.
  QStringList requests() const;
  // The most requests that were being answered at the same time so far.
  int maxConcurrentRequests() const;
  // Holds every reply until `requests` requests are being answered at the same time (at most
  // 10 seconds), so that a test sees whether that many are served at once; 0 holds nothing.
  void holdUntilConcurrent(int requests);

  // The synthetic data, usable without a server.
  // History rows for every weekday from `from` to `to`, newest first, after the header
  // "Date,Open,High,Low,Close,Volume,Adj Close*"; LF line ends, a final LF.
  static QByteArray HistoryCsv(const QString& symbol, const QDate& from, const QDate& to,
                               DateStyle style = DateStyle::Iso);
  // The quote line of a trading day ("\"SYM\",12.34,\"3/14/2008\",\"4:00pm\",+0.12,...")
  // without its line end.
  static QByteArray QuoteLine(const QString& symbol, const QDate& day);
  static bool IsIndexSymbol(const QString& symbol) { return symbol.startsWith(QLatin1Char('^')); }

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace samplequotes
