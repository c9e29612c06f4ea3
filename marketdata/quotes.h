#pragma once
// The downloaded price history and today's real-time row: the row is built from the quote
// service's real-time quote and inserted after the history's header. Also the date and time
// procedures of that step: the quote's month/day/year date, the shift of the exchange time to
// local time, and the time-zone bias with its daylight-saving window.
#include <QDate>
#include <QDateTime>
#include <QString>

#include "marketdata/context.h"

namespace marketdata {

// The calendar in which the user's locale writes years. Years of the Buddhist era run 543
// ahead of the Gregorian ones (2008 is written 2551).
enum class LocaleCalendar { Gregorian, BuddhistEra };
// Switches the calendar (tests); returns the previous one. Gregorian unless switched.
LocaleCalendar SetLocaleCalendar(LocaleCalendar calendar);
// The four-digit year of a date as the user's locale writes it.
int LocaleYear(const QDate& date);

// File name of the temporary real-time quote file in a run's temporary folder:
// "RealtimeQuoteTemp.csv", or "RealtimeQuoteTemp<n>.csv" for download server object n.
QString RealtimeQuoteFileName(const QString& downloaderId = QString());

// Checks a downloaded history file and, when its newest day is older than today, fetches the
// symbol's real-time quote into tempFolder and inserts today's row after the header.
// Returns 0 when the history is unusable (the service's "Not Found" page, no line feed, an
// error before the count was known); otherwise the history's line-feed count, plus 1 when the
// file was rewritten with the row. Errors show their description in a message box (ctx).
// The local time of the row comes from ctx.timeZoneHours. Progress: ". . .get real-time quote"
// before the quote is fetched (in the download server, ctx.downloaderId set: the symbol and
// ". . .get real-time quote. . . from dowloader [n]"), and a yield once the quote has arrived.
// The quote file is RealtimeQuoteFileName(ctx.downloaderId) in tempFolder.
long AddRealtimeQuoteToCsv(const QString& historyPath, const QString& symbol, const QString& tempFolder,
                           const Context& ctx);

// The date and time of today's row as the real-time step writes it: "DD-MMM-YY HH:MM AM/PM",
// with the month abbreviation of the user's locale ("14-Mar-08 09:00 PM").
QString RealtimeRowDateText(const QDateTime& local);
// Reads a text in that form, with the month abbreviation of the user's locale or the English
// one, whatever letters or signs the locale writes it with ("14-มี.ค.-08 09:00 PM",
// "14-3月-08 09:00 PM"); invalid when the text has another form.
QDateTime ParseRealtimeRowDate(const QString& text);

// Month/day/year ("3/14/2008" with "/") becomes day/month abbreviation/year ("14/Mar/2008").
// A text that is not three parts with a month of 1 to 12 shows "Error while convert date
// format!. " and gives "". A month part that is not a number (also one beyond any whole
// number, "nan" or "inf") gives "" without that warning and, when runtimeError is given, the
// error's description in it.
QString ConvertDateFormat(const QString& text, const QString& separator, const Context& ctx,
                          QString* runtimeError = nullptr);

// Shifts a time of a zone sourceOffsetHours from UTC (-5 for the exchange) to the user's local
// time given as timeZoneHours (UTC minus local, in hours); a result later than now is moved one
// day back.
QDateTime ConvertToLocalTime(const QDateTime& time, long sourceOffsetHours, long timeZoneHours);

// Minutes to add to local time to get UTC, from the local zone's standard offset, plus 60
// inside the daylight-saving window of the exchange. Read once at start-up.
long GetTimeZoneBiasMinutes();

// True from the first Sunday of April to the last Sunday of October of the current year,
// both days included.
bool IsDaylightSavingPeriod();

}  // namespace marketdata
