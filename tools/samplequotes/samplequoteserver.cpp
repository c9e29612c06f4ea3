#include "samplequoteserver.h"

#include <httplib.h>
#include <sys/socket.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace samplequotes {

namespace {

constexpr int kDefaultRangeDays = 540;
// The exchange's clock in hours from UTC, all year, and its daily close.
constexpr int kExchangeOffsetHours = -5;
const QTime kClose(16, 0);
constexpr int kMaxSymbolLength = 12;

const char kNotFoundPage[] =
    "<html><head><title>Not Found</title></head>\n"
    "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";

quint64 SplitMix(quint64 x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

quint64 SymbolSeed(const QString& symbol) {
  quint64 h = 1469598103934665603ULL;  // FNV-1a
  for (const char c : symbol.toUtf8()) {
    h ^= quint8(c);
    h *= 1099511628211ULL;
  }
  return h;
}

// A uniform number in [0, 1) for one symbol, day and purpose.
double Unit(quint64 seed, qint64 day, int purpose) {
  const quint64 x = SplitMix(seed ^ SplitMix(quint64(day) * 8 + quint64(purpose)));
  return double(x >> 11) / double(1ULL << 53);
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

bool IsWeekday(const QDate& day) { return day.dayOfWeek() <= 5; }

QDate PreviousWeekday(QDate day) {
  do day = day.addDays(-1);
  while (!IsWeekday(day));
  return day;
}

struct Bar {
  double open, high, low, close;
  qint64 volume;
};

double CloseOf(quint64 seed, bool index, const QDate& day) {
  const qint64 t = day.toJulianDay();
  const double base = index ? 600.0 + 900.0 * Unit(seed, 0, 0) : 2.0 + 150.0 * Unit(seed, 0, 1);
  const double phase1 = 6.283 * Unit(seed, 0, 2);
  const double phase2 = 6.283 * Unit(seed, 0, 3);
  const double wave = 1.0 + 0.18 * std::sin(double(t) / 47.0 + phase1) + 0.06 * std::sin(double(t) / 11.0 + phase2);
  const double noise = 1.0 + 0.02 * (Unit(seed, t, 4) - 0.5);
  return std::max(0.05, Round2(base * wave * noise));
}

Bar BarOf(const QString& symbol, const QDate& day) {
  const quint64 seed = SymbolSeed(symbol);
  const bool index = SampleQuoteServer::IsIndexSymbol(symbol);
  const qint64 t = day.toJulianDay();
  Bar bar{};
  bar.close = CloseOf(seed, index, day);
  const double previousClose = CloseOf(seed, index, PreviousWeekday(day));
  bar.open = std::max(0.05, Round2(previousClose * (1.0 + 0.01 * (Unit(seed, t, 5) - 0.5))));
  bar.high = Round2(std::max(bar.open, bar.close) * (1.0 + 0.015 * Unit(seed, t, 6)));
  bar.low = Round2(std::min(bar.open, bar.close) * (1.0 - 0.015 * Unit(seed, t, 7)));
  const double volumeBase = index ? 5.0e7 : 2.0e4;
  const double volumeSpread = index ? 8.0e8 : 4.0e6;
  bar.volume = qint64(volumeBase + volumeSpread * Unit(seed, 0, 8) * (0.3 + Unit(seed, t, 9)) / 1.3);
  if (!index) bar.volume = bar.volume / 100 * 100;
  return bar;
}

QByteArray Price(double v) { return QByteArray::number(v, 'f', 2); }

QByteArray DateText(const QDate& day, DateStyle style) {
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[16];
  if (style == DateStyle::DayMonthYear)
    std::snprintf(buf, sizeof buf, "%02d-%s-%02d", day.day(), kMonths[day.month() - 1], day.year() % 100);
  else
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", day.year(), day.month(), day.day());
  return QByteArray(buf);
}

// The day-range keys a..f of a history request; an invalid or missing key gives no range.
bool RangeOf(const httplib::Request& req, QDate* from, QDate* to) {
  int v[6];
  const char* keys[6] = {"a", "b", "c", "d", "e", "f"};
  for (int i = 0; i < 6; ++i) {
    if (!req.has_param(keys[i])) return false;
    bool ok = false;
    v[i] = QString::fromStdString(req.get_param_value(keys[i])).toInt(&ok);
    if (!ok) return false;
  }
  *from = QDate(v[2], v[0] + 1, v[1]);
  *to = QDate(v[5], v[3] + 1, v[4]);
  return from->isValid() && to->isValid();
}

}  // namespace

struct SampleQuoteServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  socket_t listening = INVALID_SOCKET;  // the socket bound by start()
  std::atomic<Fault> historyFault{Fault::None};
  std::atomic<Fault> quoteFault{Fault::None};
  std::atomic<int> slowReplyMs{30000};
  std::atomic<int> latencyMs{0};
  std::atomic<DateStyle> dateStyle{DateStyle::Iso};
  std::mutex cacheMutex;
  std::map<QString, QByteArray> historyCache;  // under cacheMutex
  std::atomic<int> inFlight{0};
  std::atomic<int> maxInFlight{0};
  int holdUntil = 0;         // under mutex
  bool holdReached = false;  // under mutex: holdUntil requests were answered at once
  std::atomic<bool> listenEnded{false};
  mutable std::mutex mutex;
  std::condition_variable changed;  // stopping, or another request being answered
  bool stopping = false;
  QDate today;
  std::function<QDateTime()> clock;  // UTC now; empty: the system clock
  QSet<QString> unknown{QStringLiteral("UNKNOWN")};
  QStringList requests;
  std::optional<std::pair<QByteArray, int>> historyRaw;
  std::optional<std::pair<QByteArray, int>> quoteRaw;
  // Per symbol (upper case), by endpoint: 0 history, 1 quote.
  QHash<QString, Fault> symbolFaults[2];
  QHash<QString, std::pair<QByteArray, int>> symbolRaw[2];
  std::function<void(const QString&)> observer;
  ComponentPages components;

  std::optional<std::pair<QByteArray, int>> rawReply(bool quoteEndpoint, const QString& symbol) {
    std::lock_guard<std::mutex> lock(mutex);
    const auto own = symbolRaw[quoteEndpoint].constFind(symbol.toUpper());
    if (own != symbolRaw[quoteEndpoint].constEnd()) return *own;
    return quoteEndpoint ? quoteRaw : historyRaw;
  }

  Fault faultOf(bool quoteEndpoint, const QString& symbol) {
    std::lock_guard<std::mutex> lock(mutex);
    return symbolFaults[quoteEndpoint].value(symbol.toUpper(), quoteEndpoint ? quoteFault.load() : historyFault.load());
  }

  // Counts a request as being answered while it lives.
  struct Answering {
    Impl& impl;
    explicit Answering(Impl& i) : impl(i) {
      {
        std::lock_guard<std::mutex> lock(impl.mutex);
        const int now = ++impl.inFlight;
        if (now > impl.maxInFlight) impl.maxInFlight = now;
        // Once reached, the held replies all go, even when one of them is done before the
        // others have looked again.
        if (impl.holdUntil > 0 && now >= impl.holdUntil) impl.holdReached = true;
      }
      impl.changed.notify_all();  // wakes replies held until enough requests are answered
    }
    ~Answering() { --impl.inFlight; }
  };

  // Waits, unless the server is stopping; false when it is.
  bool wait(int ms) {
    if (ms <= 0) return true;
    std::unique_lock<std::mutex> lock(mutex);
    return !changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
  }

  // The service's day: the set day, or else the day of the last close that has happened by
  // the service's clock (the last weekday whose 4:00pm exchange time has passed). A real
  // service never dates its quote at a close still to come, which a client would date a day
  // back, beside the history's newest row.
  QDate serviceToday() {
    QDate day;
    std::function<QDateTime()> utcNow;
    {
      std::lock_guard<std::mutex> lock(mutex);
      day = today;
      utcNow = clock;
    }
    if (day.isValid()) return day;
    const QDateTime utc = utcNow ? utcNow() : QDateTime::currentDateTimeUtc();
    const QDateTime exchange = utc.toUTC().addSecs(qint64(kExchangeOffsetHours) * 3600);
    day = exchange.date();
    return IsWeekday(day) && exchange.time() >= kClose ? day : PreviousWeekday(day);
  }

  bool isUnknown(const QString& symbol) {
    std::lock_guard<std::mutex> lock(mutex);
    return symbol.isEmpty() || symbol.size() > kMaxSymbolLength || unknown.contains(symbol.toUpper());
  }

  // Common start of every reply: records the request, applies the latency and the faults
  // that replace the body. True when the handler should go on with the normal reply.
  bool begin(const httplib::Request& req, httplib::Response& res, Fault fault) {
    std::function<void(const QString&)> observe;
    {
      std::lock_guard<std::mutex> lock(mutex);
      requests << QString::fromStdString(req.target);
      observe = observer;
    }
    if (observe) observe(QString::fromStdString(req.target));
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (holdUntil > 0) {
        changed.wait_for(lock, std::chrono::seconds(10), [this] { return stopping || holdReached; });
        if (stopping) return false;
      }
    }
    if (!wait(latencyMs.load())) return false;
    if (fault == Fault::SlowReply && !wait(slowReplyMs.load())) return false;
    if (fault == Fault::EmptyReply) {
      res.set_content("", "text/plain");
      return false;
    }
    return true;
  }

  static void send(httplib::Response& res, const QByteArray& body, const char* type, Fault fault) {
    if (fault != Fault::DropConnection && fault != Fault::StopHalfway) {
      res.set_content(body.constData(), size_t(body.size()), type);
      return;
    }
    // The headers announce the whole body; the connection closes after `sent` bytes of it.
    auto bytes = std::make_shared<QByteArray>(body);
    const size_t sent = fault == Fault::StopHalfway ? size_t(bytes->size()) / 2 : 0;
    res.set_content_provider(size_t(bytes->size()), type,
                             [bytes, sent](size_t offset, size_t length, httplib::DataSink& sink) {
                               if (offset >= sent) return false;  // closes the connection
                               sink.write(bytes->data() + offset, std::min(length, sent - offset));
                               return true;
                             });
  }

  // The synthetic history, its rows repeated (newest first, again and again) until the body
  // holds at least kHugeBodyBytes.
  static QByteArray HugeHistoryCsv(const QString& symbol, const QDate& from, const QDate& to, DateStyle style) {
    QByteArray csv = SampleQuoteServer::HistoryCsv(symbol, from, to, style);
    const QByteArray rows = csv.mid(csv.indexOf('\n') + 1);
    if (rows.isEmpty()) return csv;
    csv.reserve(kHugeBodyBytes + rows.size());
    while (csv.size() < kHugeBodyBytes) csv += rows;
    return csv;
  }

  void history(const httplib::Request& req, httplib::Response& res) {
    const QString symbol = QString::fromStdString(req.get_param_value("s")).trimmed();
    const Fault fault = faultOf(false, symbol);
    if (!begin(req, res, fault)) return;
    if (const auto raw = rawReply(false, symbol)) {
      res.status = raw->second;
      send(res, raw->first, "text/csv", fault);
      return;
    }
    if (isUnknown(symbol)) {
      res.status = 404;
      send(res, QByteArray(kNotFoundPage), "text/html", fault);
      return;
    }
    const QDate lastDay = serviceToday().addDays(-1);
    QDate from;
    QDate to;
    if (!RangeOf(req, &from, &to)) {
      to = lastDay;
      from = to.addDays(-kDefaultRangeDays);
    }
    to = std::min(to, lastDay);
    const DateStyle style = dateStyle.load();
    send(res,
         fault == Fault::HugeHistory ? HugeHistoryCsv(symbol, from, to, style) : CachedHistory(symbol, from, to, style),
         "text/csv", fault);
  }

  // The synthetic history, computed once per symbol, range and style: a reply then costs the
  // service next to nothing besides its latency, as a remote service's would cost the client.
  QByteArray CachedHistory(const QString& symbol, const QDate& from, const QDate& to, DateStyle style) {
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(symbol).arg(from.toJulianDay()).arg(to.toJulianDay()).arg(int(style));
    {
      std::lock_guard<std::mutex> lock(cacheMutex);
      auto it = historyCache.find(key);
      if (it != historyCache.end()) return it->second;
    }
    const QByteArray csv = HistoryCsv(symbol, from, to, style);
    std::lock_guard<std::mutex> lock(cacheMutex);
    if (historyCache.size() > 4096) historyCache.clear();
    historyCache.emplace(key, csv);
    return csv;
  }

  void quote(const httplib::Request& req, httplib::Response& res) {
    const QString symbol = QString::fromStdString(req.get_param_value("s")).trimmed();
    const Fault fault = faultOf(true, symbol);
    if (!begin(req, res, fault)) return;
    if (const auto raw = rawReply(true, symbol)) {
      res.status = raw->second;
      send(res, raw->first, "text/csv", fault);
      return;
    }
    QByteArray line;
    if (fault == Fault::NotAvailableQuote || isUnknown(symbol)) {
      line = "\"" + symbol.toUtf8() + "\",0.00,\"N/A\",\"N/A\",N/A,N/A,N/A,N/A,N/A";
    } else {
      QDate day = serviceToday();
      while (!IsWeekday(day)) day = day.addDays(-1);
      line = QuoteLine(symbol, day);
    }
    line += fault == Fault::LoneLfQuoteLine ? "\n" : "\r\n";
    send(res, line, "text/csv", fault);
  }
};

SampleQuoteServer::SampleQuoteServer() : d(std::make_unique<Impl>()) {
  // One request per connection: the fetch opens a connection of its own for every GET. Each
  // connection is served by a thread of the pool, so the pool bounds the requests answered at
  // once (the library's default is the number of processors).
  d->server.set_keep_alive_max_count(1);
  d->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  d->server.Get("/table.csv", [this](const httplib::Request& req, httplib::Response& res) {
    Impl::Answering answering(*d);
    d->history(req, res);
  });
  d->server.Get("/d/quotes.csv", [this](const httplib::Request& req, httplib::Response& res) {
    Impl::Answering answering(*d);
    d->quote(req, res);
  });
  d->server.Get("/q/cp", [this](const httplib::Request& req, httplib::Response& res) {
    Impl::Answering answering(*d);
    if (d->begin(req, res, Fault::None)) d->components.serve(req, res, [this](int ms) { return d->wait(ms); });
  });
}

SampleQuoteServer::~SampleQuoteServer() { stop(); }

int SampleQuoteServer::start(int port) {
  if (d->thread.joinable()) return d->port;
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stopping = false;
  }
  d->server.set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    d->listening = sock;
  });
  if (port > 0) {
    if (!d->server.bind_to_port("127.0.0.1", port)) return -1;
    d->port = port;
  } else {
    d->port = d->server.bind_to_any_port("127.0.0.1");
    if (d->port <= 0) return d->port = -1;
  }
  // The library listens with a queue of five connections. Ten downloaders that connect at the
  // same moment overflow it, and the kernel retries a connection it dropped only a second
  // later: listening again on the bound socket makes the queue as long as the system allows.
  if (d->listening != INVALID_SOCKET) ::listen(d->listening, SOMAXCONN);
  d->listenEnded = false;
  d->thread = std::thread([this] {
    d->server.listen_after_bind();
    d->listenEnded = true;
  });
  // A stop() before the listening loop has begun would not reach it: wait until it runs.
  while (!d->server.is_running() && !d->listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return d->port;
}

void SampleQuoteServer::stop() {
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stopping = true;
  }
  d->changed.notify_all();
  if (d->thread.joinable()) {
    d->server.stop();
    d->thread.join();
  }
}

int SampleQuoteServer::port() const { return d->port; }
QString SampleQuoteServer::hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(d->port); }
QString SampleQuoteServer::baseUrl() const { return QStringLiteral("http://") + hostAndPort(); }

void SampleQuoteServer::setFault(Fault fault, Endpoint endpoint) {
  if (endpoint != Endpoint::Quote) d->historyFault = fault;
  if (endpoint != Endpoint::History) d->quoteFault = fault;
}

void SampleQuoteServer::setSlowReplyMs(int ms) { d->slowReplyMs = ms; }
int SampleQuoteServer::slowReplyMs() const { return d->slowReplyMs.load(); }
void SampleQuoteServer::setLatencyMs(int ms) { d->latencyMs = ms; }
void SampleQuoteServer::setDateStyle(DateStyle style) { d->dateStyle = style; }
int SampleQuoteServer::maxConcurrentRequests() const { return d->maxInFlight.load(); }

void SampleQuoteServer::holdUntilConcurrent(int requests) {
  {
    std::lock_guard<std::mutex> lock(d->mutex);
    d->holdUntil = requests;
    d->holdReached = false;
  }
  d->changed.notify_all();
}

void SampleQuoteServer::setToday(const QDate& today) {
  std::lock_guard<std::mutex> lock(d->mutex);
  d->today = today;
}

void SampleQuoteServer::setClock(std::function<QDateTime()> utcNow) {
  std::lock_guard<std::mutex> lock(d->mutex);
  d->clock = std::move(utcNow);
}

void SampleQuoteServer::setRawReply(Endpoint endpoint, const QByteArray& body, int status) {
  std::lock_guard<std::mutex> lock(d->mutex);
  if (endpoint != Endpoint::Quote) d->historyRaw = std::make_pair(body, status);
  if (endpoint != Endpoint::History) d->quoteRaw = std::make_pair(body, status);
}

void SampleQuoteServer::clearRawReplies() {
  std::lock_guard<std::mutex> lock(d->mutex);
  d->historyRaw.reset();
  d->quoteRaw.reset();
  for (int i = 0; i < 2; ++i) {
    d->symbolFaults[i].clear();
    d->symbolRaw[i].clear();
  }
}

void SampleQuoteServer::setSymbolFault(const QString& symbol, Fault fault, Endpoint endpoint) {
  std::lock_guard<std::mutex> lock(d->mutex);
  if (endpoint != Endpoint::Quote) d->symbolFaults[0].insert(symbol.toUpper(), fault);
  if (endpoint != Endpoint::History) d->symbolFaults[1].insert(symbol.toUpper(), fault);
}

void SampleQuoteServer::setSymbolRawReply(const QString& symbol, Endpoint endpoint, const QByteArray& body,
                                          int status) {
  std::lock_guard<std::mutex> lock(d->mutex);
  if (endpoint != Endpoint::Quote) d->symbolRaw[0].insert(symbol.toUpper(), std::make_pair(body, status));
  if (endpoint != Endpoint::History) d->symbolRaw[1].insert(symbol.toUpper(), std::make_pair(body, status));
}

void SampleQuoteServer::setRequestObserver(std::function<void(const QString& target)> observer) {
  std::lock_guard<std::mutex> lock(d->mutex);
  d->observer = std::move(observer);
}

void SampleQuoteServer::addUnknownSymbol(const QString& symbol) {
  std::lock_guard<std::mutex> lock(d->mutex);
  d->unknown.insert(symbol.toUpper());
}

ComponentPages& SampleQuoteServer::components() { return d->components; }

QStringList SampleQuoteServer::requests() const {
  std::lock_guard<std::mutex> lock(d->mutex);
  return d->requests;
}

QByteArray SampleQuoteServer::HistoryCsv(const QString& symbol, const QDate& from, const QDate& to, DateStyle style) {
  QByteArray csv("Date,Open,High,Low,Close,Volume,Adj Close*\n");
  for (QDate day = to; day.isValid() && day >= from; day = day.addDays(-1)) {
    if (!IsWeekday(day)) continue;
    const Bar bar = BarOf(symbol, day);
    csv += DateText(day, style) + ',' + Price(bar.open) + ',' + Price(bar.high) + ',' + Price(bar.low) + ',' +
           Price(bar.close) + ',' + QByteArray::number(bar.volume) + ',' + Price(bar.close) + '\n';
  }
  return csv;
}

QByteArray SampleQuoteServer::QuoteLine(const QString& symbol, const QDate& day) {
  const Bar bar = BarOf(symbol, day);
  const double change = bar.close - CloseOf(SymbolSeed(symbol), IsIndexSymbol(symbol), PreviousWeekday(day));
  const QByteArray date =
      QByteArray::number(day.month()) + '/' + QByteArray::number(day.day()) + '/' + QByteArray::number(day.year());
  return "\"" + symbol.toUtf8() + "\"," + Price(bar.close) + ",\"" + date + "\",\"4:00pm\"," +
         (change >= 0 ? "+" : "") + Price(change) + ',' + Price(bar.open) + ',' + Price(bar.high) + ',' +
         Price(bar.low) + ',' + QByteArray::number(bar.volume);
}

}  // namespace samplequotes
