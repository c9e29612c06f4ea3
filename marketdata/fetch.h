#pragma once
// The one place where the programs talk to the quote service: the fetch that copies whatever
// one address returns into a file, the address of a security's daily price history (its
// template, day range and symbol escaping) and the address of its real-time quote.
#include <QString>

#include "marketdata/context.h"

namespace marketdata {

// One HTTP GET of URL exactly as given; the whole reply body is stored in FullPathFileName,
// replacing the file exactly. True when the file afterwards exists and is not empty.
// - KillCSVFileFirst deletes an existing file before the transfer.
// - An empty reply gives False, with the download warning when ShowError is true.
// - Every transport failure (no connection, unknown host, time-out, a reply that stops
//   halfway) and a file that cannot be written give False without a message. An HTTP error
//   page with a body is a reply like any other.
// Safe to call from any thread; the time-out is ctx.fetchTimeoutMs for the whole request
// (FetchTimeoutMs() when that is 0).
bool GetYahooFileFromInternet(const QString& URL, const QString& FullPathFileName, bool KillCSVFileFirst,
                              bool ShowError, const Context& ctx);

// The day-range keys for the last 540 days up to now ("&a=8&b=19&c=2006&d=2&e=12&f=2008");
// weekend ends move back to the Friday before, months count from 0, and a Buddhist-era year
// of the user's calendar is written as the Gregorian year.
QString GetURLDayRange();

// The symbol placeholder of a history address template (ten capital X).
inline constexpr const char* kSymbolPlaceholder = "XXXXXXXXXX";

// The history address template of one download run: the chosen history host (the second host
// only when hostChoice equals its text exactly, else the first), the path with the symbol
// placeholder, the day range and the tail.
QString HistoryUrlTemplate(const QString& hostChoice);

// How a symbol is escaped in a history address: percent-encoded like a query value ("&", "#",
// "+", "%", "=", "?", blanks ...), with "-" encoded too; a download run keeps "^" as it is, the
// single-security download encodes it.
enum class SymbolEscaping { DownloadRun, SingleSecurity };
QString EscapeHistorySymbol(const QString& symbol, SymbolEscaping escaping);
// The template with every placeholder replaced by the trimmed, escaped symbol.
QString HistoryUrl(const QString& urlTemplate, const QString& symbol, SymbolEscaping escaping);

// The real-time quote address of a symbol on the quote host. The trimmed symbol is
// percent-encoded where a query value cannot carry a character as it is ("&", "#", "+", "%",
// blanks ...), so that "AB-C&D" asks for AB-C&D and not for AB-C; "^" and "-" stay as they are.
QString RealtimeQuoteUrl(const QString& symbol);

}  // namespace marketdata
