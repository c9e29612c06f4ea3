#pragma once
// Number and date formatting by pattern, the way the program writes figures and dates
// ("#,##0.00", "0.00%", "#,##0K", "DD-MMM-YY", "dddd, dd/mmm/yyyy hh:mm:ss AM/PM"),
// through the user's locale (Qt's default locale: separators, month and day names).
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace platform {

// Number patterns: "0" a digit always shown, "#" a digit shown when significant, "," in the
// integer part turns on thousands separators, "." the decimal point, "%" multiplies the value
// by 100 and is copied; any other character is copied. The value is rounded half away from
// zero to the pattern's decimals (on its shortest decimal form, so 2.675 gives 2.68).
QString Format(double value, const QString& pattern);
// The same with the separators of the given locale, for texts that must read the same whatever
// the user's locale (files the program reads back; QLocale::c() gives "," and ".").
QString Format(double value, const QString& pattern, const QLocale& locale);

// Date patterns: d dd ddd dddd (day, weekday names), m mm (month, or minutes right after an
// hour), mmm mmmm (month names), yy yyyy, h hh, n nn (minutes), s ss, AM/PM am/pm (12-hour
// clock with suffix). Letters are case-insensitive; any other character is copied.
QString FormatDate(const QDateTime& value, const QString& pattern);
QString FormatDate(const QDate& value, const QString& pattern);
// The same with the month and day names of the given locale (QLocale::c() gives English).
QString FormatDate(const QDateTime& value, const QString& pattern, const QLocale& locale);

// Whole-number conversions that round halves to the even number (2.5 -> 2, 3.5 -> 4).
// ToWholeNumber gives none for a value that has no whole number of 64 bits: "not a number",
// an infinity, or a value beyond the range (1e300, -9.3e18). Values that come from outside
// (files, settings, the quote service) go through it.
std::optional<qint64> ToWholeNumber(double value);
// The whole number of a numeric text (IsNumeric, then Val); none when the text is not numeric
// or its value has no whole number of 64 bits.
std::optional<qint64> WholeNumberOf(const QString& text);
// For values known to lie in range; outside it the result is clamped (and "not a number" is 0)
// rather than undefined.
qint64 RoundHalfEven(double value);
// Rounds half away from zero to the given decimals, on the value's shortest decimal form.
double RoundHalfAway(double value, int decimals);

// Two-digit years are read in the hundred years that end 20 years after the current year of the
// program's clock, and never before 2029: 00-29 always read 2000-2029; up to 2009 30-99 read
// 1930-1999, in 2030 "30" is 2030 and "51" is 1951, in 2046 "66" is 2066 and "67" is 1967.
int ExpandTwoDigitYear(int yy);
// The same for a given current year (a reader of many dates takes the clock once).
int ExpandTwoDigitYear(int yy, int currentYear);

// Reads a date (and optional time) the way the program reads user and service dates:
// "15-Mar-08", "15-Mar-2008", "2008-03-15", "3/15/2008", "15 March 2008", with an optional
// time "hh:mm[:ss] [AM|PM]". Month names of the user's locale and English are accepted.
// Returns an invalid QDateTime when the text is not a date.
QDateTime ParseDate(const QString& text);
bool IsDate(const QString& text);
// The month (1-12) that ParseDate reads from a month name: the user's locale's short or long
// names first, then the English ones, ignoring case; 0 when the text names no month.
int MonthFromName(const QString& name);

// True when the text (trimmed) is a number: optional sign, digits with optional thousands
// separators, optional decimals and exponent.
bool IsNumeric(const QString& text);
// The number a text starts with, 0 when none (leading blanks skipped; stops at the first
// character that cannot continue the number).
double Val(const QString& text);

}  // namespace platform
