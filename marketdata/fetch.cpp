#include "fetch.h"

#include <curl/curl.h>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <limits>
#include <mutex>

#include "marketdata/hosts.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/msgbox.h"

namespace marketdata {

namespace {

constexpr int kDayRangeDays = 540;
constexpr int kBuddhistEraOffset = 543;

void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A body beyond this ends the transfer as a failure.
constexpr qsizetype kMaxBodyBytes = std::numeric_limits<int>::max() / 2;

struct Transfer {
  CURL* curl = nullptr;
  QByteArray* body = nullptr;
};

size_t AppendBody(char* data, size_t size, size_t count, void* userData) {
  auto* transfer = static_cast<Transfer*>(userData);
  QByteArray* body = transfer->body;
  const size_t bytes = size * count;
  if (bytes > size_t(kMaxBodyBytes - body->size())) return 0;
  if (body->isEmpty()) {
    // Room for the announced length at once, so that a large reply is not copied as it grows.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(transfer->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > 0 && announced <= kMaxBodyBytes)
      body->reserve(qsizetype(announced));
  }
  body->append(data, qsizetype(bytes));
  return bytes;
}

// One GET; true when the transfer completed (whatever the HTTP status), with the body.
bool HttpGet(const QString& url, int timeoutMs, QByteArray* body) {
  EnsureCurlInitialised();
  CURL* curl = curl_easy_init();
  if (!curl) return false;
  const QByteArray address = url.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, address.constData());
  curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
#if CURL_AT_LEAST_VERSION(7, 85, 0)
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
#else
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
  // The loopback interface is never reached through a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Vantrel");
  Transfer transfer{curl, body};
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return rc == CURLE_OK;
}

// Month and day after the weekend rule: Saturday and Sunday move back to Friday.
QDate SkipWeekendBack(QDate day) {
  if (day.dayOfWeek() == Qt::Saturday) return day.addDays(-1);
  if (day.dayOfWeek() == Qt::Sunday) return day.addDays(-2);
  return day;
}

}  // namespace

bool GetYahooFileFromInternet(const QString& URL, const QString& FullPathFileName, bool KillCSVFileFirst,
                              bool ShowError, const Context& ctx) {
  if (KillCSVFileFirst && QFileInfo::exists(FullPathFileName)) {
    if (!QFile::remove(FullPathFileName)) return false;
  }

  QByteArray body;
  const int timeoutMs = ctx.fetchTimeoutMs > 0 ? ctx.fetchTimeoutMs : FetchTimeoutMs();
  if (!HttpGet(URL, timeoutMs, &body)) return false;

  if (body.isEmpty()) {
    if (ShowError)
      ctx.showMessage(QStringLiteral("Download error! please check you Internet connection that still on-line. "),
                      platform::vbExclamation | platform::vbOKOnly);
    return false;
  }

  // A downloaded file is scratch that the next download replaces: it is written as it is, not
  // forced to the disk (only the price databases built from it have to outlive a power cut).
  QFile file(FullPathFileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(body) == body.size() && file.flush();
  file.close();
  if (!written) return false;
  const QFileInfo stored(FullPathFileName);
  return stored.exists() && stored.size() > 0;
}

QString GetURLDayRange() {
  const QDate today = platform::Now().date();
  const QDate end = SkipWeekendBack(today);
  const QDate start = SkipWeekendBack(today.addDays(-kDayRangeDays));

  // The start year, as the user's calendar writes it, decides for both years.
  int startYear = LocaleYear(start);
  int endYear = LocaleYear(end);
  if (startYear > 2500) {
    startYear -= kBuddhistEraOffset;
    endYear -= kBuddhistEraOffset;
  }
  return QStringLiteral("&a=%1&b=%2&c=%3&d=%4&e=%5&f=%6")
      .arg(start.month() - 1)
      .arg(start.day())
      .arg(startYear)
      .arg(end.month() - 1)
      .arg(end.day())
      .arg(endYear);
}

QString HistoryUrlTemplate(const QString& hostChoice) {
  const QStringList hosts = HistoryHosts();
  const QString host = hostChoice == hosts.at(1) ? hosts.at(1) : hosts.at(0);
  return host + QStringLiteral("/table.csv?s=") + QLatin1String(kSymbolPlaceholder) + GetURLDayRange() +
         QStringLiteral("&g=d&ignore=.csv");
}

QString EscapeHistorySymbol(const QString& symbol, SymbolEscaping escaping) {
  // Every character that a query value cannot carry as it is gets percent-encoded, so that the
  // service reads exactly the symbol ("#" would cut the address, "+" read as a blank, "%41" as
  // "A"). "-" is always encoded; "^" only by the single-security download.
  const QByteArray keep = escaping == SymbolEscaping::DownloadRun ? QByteArrayLiteral("^") : QByteArray();
  return QString::fromLatin1(QUrl::toPercentEncoding(symbol, keep, QByteArrayLiteral("-")));
}

QString HistoryUrl(const QString& urlTemplate, const QString& symbol, SymbolEscaping escaping) {
  QString url = urlTemplate;
  return url.replace(QLatin1String(kSymbolPlaceholder), EscapeHistorySymbol(symbol.trimmed(), escaping));
}

QString RealtimeQuoteUrl(const QString& symbol) {
  // Unreserved characters and "^" pass as they are; everything else is percent-encoded.
  const QByteArray value = QUrl::toPercentEncoding(symbol.trimmed(), QByteArrayLiteral("^"));
  return QuoteHost() + QStringLiteral("/d/quotes.csv?s=") + QString::fromLatin1(value) +
         QStringLiteral("&f=sl1d1t1c1ohgv&e=.csv");
}

}  // namespace marketdata
