#pragma once
// The quote service's hosts, kept in one place: the two price-history hosts offered in the
// host list and the quote host that serves real-time quotes and the quote site's pages.
// VANTREL_HISTORY_HOSTS (comma-separated) and VANTREL_QUOTE_HOST override the built-in names,
// so that the demo and the tests can point the programs at a local sample service; likewise
// VANTREL_FETCH_TIMEOUT_MS shortens how long one fetch may take.
#include <QString>
#include <QStringList>

namespace marketdata {

// Built-in host names (without scheme).
inline constexpr const char* kHistoryHost1 = "hist1.quoteservice.net";
inline constexpr const char* kHistoryHost2 = "hist2.quoteservice.net";
inline constexpr const char* kQuoteHost = "quote.quoteservice.net";

// The two history hosts as the host list shows them: scheme and host, no trailing slash
// ("http://hist1.quoteservice.net"), always exactly two, the first being the default. An
// override with a single entry serves as both.
QStringList HistoryHosts();

// The quote host with its scheme, no trailing slash ("http://quote.quoteservice.net").
QString QuoteHost();

// How long one fetch may take as a whole, in milliseconds: 60 seconds, or the positive
// whole number in VANTREL_FETCH_TIMEOUT_MS.
inline constexpr int kDefaultFetchTimeoutMs = 60000;
int FetchTimeoutMs();

}  // namespace marketdata
