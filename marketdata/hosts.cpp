/*
 * Reads the history hosts, quote host and fetch time-out from the environment, falling back to the
 * built-in names and default, and gives each host a scheme with trailing slashes removed.
 */
#include "hosts.h"

#include <QByteArray>

namespace marketdata {

namespace {

// "host[:port]" becomes "http://host[:port]"; a value that carries its own scheme is kept.
QString WithScheme(QString host) {
  host = host.trimmed();
  while (host.endsWith(QLatin1Char('/'))) host.chop(1);
  if (!host.contains(QLatin1String("://"))) host.prepend(QLatin1String("http://"));
  return host;
}

}  // namespace

QStringList HistoryHosts() {
  QStringList hosts;
  const QString env = qEnvironmentVariable("VANTREL_HISTORY_HOSTS");
  for (const QString& part : env.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    if (!part.trimmed().isEmpty()) hosts << WithScheme(part);
    // Only the first two non-blank entries count; any later ones are ignored.
    if (hosts.size() == 2) break;
  }
  if (hosts.isEmpty()) return {WithScheme(QLatin1String(kHistoryHost1)), WithScheme(QLatin1String(kHistoryHost2))};
  // A single override fills both places, so callers can always use indexes 0 and 1.
  if (hosts.size() == 1) hosts << hosts.first();
  return hosts;
}

QString QuoteHost() {
  const QString env = qEnvironmentVariable("VANTREL_QUOTE_HOST").trimmed();
  return WithScheme(env.isEmpty() ? QLatin1String(kQuoteHost) : env);
}

int FetchTimeoutMs() {
  bool ok = false;
  const int ms = qEnvironmentVariable("VANTREL_FETCH_TIMEOUT_MS").trimmed().toInt(&ok);
  // A non-number, zero or negative value falls back to the default.
  return ok && ms > 0 ? ms : kDefaultFetchTimeoutMs;
}

}  // namespace marketdata
