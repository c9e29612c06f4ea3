#include "quotes.h"

#include <QByteArray>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <atomic>
#include <cstdio>
#include <optional>

#include "marketdata/fetch.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/texttools.h"

namespace marketdata {

namespace {

std::atomic<LocaleCalendar> g_calendar{LocaleCalendar::Gregorian};

constexpr int kBuddhistEraOffset = 543;
// The exchange's clock, in hours from UTC, all year.
constexpr long kExchangeOffsetHours = -5;

const char* const kMonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kSubscriptOutOfRange = QStringLiteral("Subscript out of range");

// Date-times are compared and shifted by their fields alone, as wall-clock values, so that a
// daylight-saving change of the local zone never moves them.
QDateTime WallClock(const QDateTime& value) { return QDateTime(value.date(), value.time(), Qt::UTC); }

// "14-Mar-2008" (day, English month abbreviation, year) as a date; invalid when it is none.
QDate ParseDayMonthYear(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('-'));
  if (parts.size() != 3) return {};
  bool dayOk = false;
  bool yearOk = false;
  const int day = parts.at(0).trimmed().toInt(&dayOk);
  int year = parts.at(2).trimmed().toInt(&yearOk);
  int month = 0;
  for (int i = 0; i < 12; ++i)
    if (parts.at(1).trimmed().compare(QLatin1String(kMonthAbbreviations[i]), Qt::CaseInsensitive) == 0) month = i + 1;
  if (!dayOk || !yearOk || month == 0) return {};
  if (year >= 0 && year < 100) year = platform::ExpandTwoDigitYear(year);
  return QDate(year, month, day);
}

// The exchange's trade time: "4:00pm", "4:00 PM", "16:00", "9:30:15am".
std::optional<QTime> ParseClock(const QString& text) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([ap])?m?\\s*$"),
                                     QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int hour = m.captured(1).toInt();
  const int minute = m.captured(2).toInt();
  const int second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  const QString suffix = m.captured(4).toLower();
  if (!suffix.isEmpty()) {
    if (hour < 1 || hour > 12) return std::nullopt;
    if (hour == 12) hour = 0;
    if (suffix == QLatin1String("p")) hour += 12;
  }
  const QTime clock(hour, minute, second);
  if (!clock.isValid()) return std::nullopt;
  return clock;
}

// True when `text` holds `lowerWord` (lower-case ASCII, beginning with a letter) in any case,
// without copying a possibly large text.
bool ContainsIgnoringCase(QByteArrayView text, QByteArrayView lowerWord) {
  const qsizetype n = lowerWord.size();
  const char first = lowerWord.front();
  for (qsizetype i = 0; i + n <= text.size(); ++i) {
    if ((text[i] | 0x20) == first && qstrnicmp(text.data() + i, n, lowerWord.data(), n) == 0) return true;
  }
  return false;
}

// The steps of AddRealtimeQuoteToCsv up to a run-time error: false with its description,
// result holding what was reached.
bool AddRealtimeRow(const QString& historyPath, const QString& symbol, const QString& tempFolder, const Context& ctx,
                    long& result, QString& error) {
  QFile history(historyPath);
  if (!history.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("File not found");
    return false;
  }
  QByteArray text = history.readAll();
  history.close();

  if (ContainsIgnoringCase(text, "not found")) {
    result = 0;
    return true;
  }

  result = long(text.count('\n'));
  const qsizetype firstLf = text.indexOf('\n');
  if (firstLf < 0) {
    error = kSubscriptOutOfRange;
    return false;
  }
  if (result <= 2) return true;

  qsizetype secondLf = text.indexOf('\n', firstLf + 1);
  if (secondLf < 0) secondLf = text.size();
  const QByteArray line2 = text.mid(firstLf + 1, secondLf - firstLf - 1);
  const QString newestField = QString::fromUtf8(line2.left(line2.indexOf(',') < 0 ? line2.size() : line2.indexOf(',')));
  const QDateTime newestDay = platform::ParseDate(newestField);
  if (!newestDay.isValid()) {
    error = kTypeMismatch;
    return false;
  }
  if (!(WallClock(newestDay) < WallClock(QDateTime(platform::Today(), QTime(0, 0))))) return true;

  if (ctx.downloaderId.isEmpty())
    ctx.progress(QStringLiteral(". . .get real-time quote"));
  else
    ctx.progress(symbol + QStringLiteral(". . .get real-time quote. . . from dowloader [") + ctx.downloaderId +
                 QLatin1Char(']'));

  const QString quotePath = platform::WithSlash(tempFolder) + RealtimeQuoteFileName(ctx.downloaderId);
  if (!GetYahooFileFromInternet(RealtimeQuoteUrl(symbol), quotePath, false, false, ctx)) return true;
  ctx.yield();

  QFile quoteFile(quotePath);
  if (!quoteFile.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("File not found");
    return false;
  }
  const QByteArray quoteBytes = quoteFile.readAll();
  quoteFile.close();
  // The quote line ends at its first carriage return or line feed, whichever the service sends.
  qsizetype lineEnd = quoteBytes.size();
  for (qsizetype i = 0; i < quoteBytes.size(); ++i) {
    if (quoteBytes.at(i) == '\r' || quoteBytes.at(i) == '\n') {
      lineEnd = i;
      break;
    }
  }
  QString quoteLine = QString::fromUtf8(quoteBytes.left(lineEnd));
  if (quoteLine.trimmed().isEmpty() || quoteLine.contains(QLatin1String("N/A"), Qt::CaseInsensitive)) return true;

  quoteLine.remove(QLatin1Char('"'));
  const QStringList fields = quoteLine.split(QLatin1Char(','));
  if (fields.size() < 3) {
    error = kSubscriptOutOfRange;
    return false;
  }

  QString runtimeError;
  QString tradeDay = ConvertDateFormat(fields.at(2), QStringLiteral("/"), ctx, &runtimeError);
  if (!runtimeError.isEmpty()) {
    error = runtimeError;
    return false;
  }
  const QDate quoteDay = ParseDayMonthYear(tradeDay.replace(QLatin1Char('/'), QLatin1Char('-')));
  if (!quoteDay.isValid()) {
    error = kTypeMismatch;
    return false;
  }
  if (!(WallClock(QDateTime(quoteDay, QTime(0, 0))) > WallClock(newestDay))) return true;

  // The row needs the trade time and every field up to the volume.
  if (fields.size() < 9) {
    error = kSubscriptOutOfRange;
    return false;
  }
  const std::optional<QTime> tradeTime = ParseClock(fields.at(3));
  if (!tradeTime) {
    error = kTypeMismatch;
    return false;
  }
  const QDateTime local =
      ConvertToLocalTime(QDateTime(quoteDay, *tradeTime), kExchangeOffsetHours, ctx.timeZoneHours);

  const QString row = RealtimeRowDateText(local) + QLatin1Char(',') +
                      fields.at(5) + QLatin1Char(',') + fields.at(6) + QLatin1Char(',') + fields.at(7) +
                      QLatin1Char(',') + fields.at(1) + QLatin1Char(',') + fields.at(8) + QLatin1Char(',') +
                      fields.at(1) + QLatin1Char('\n');
  text.replace(QByteArrayLiteral("*\n"), QByteArrayLiteral("*\n") + row.toUtf8());
  text.append("\r\n");

  // The new text goes to a file beside the history and is renamed over it, so that a failed
  // write leaves the history as downloaded. Like the download itself it is not forced to the
  // disk: the database built from it is.
  const QString newPath = historyPath + QStringLiteral(".new");
  QFile out(newPath);
  const bool written =
      out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size() && out.flush();
  out.close();
  if (!written ||
      std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(historyPath).constData()) != 0) {
    QFile::remove(newPath);
    error = QStringLiteral("Permission denied");
    return false;
  }
  result += 1;
  return true;
}

}  // namespace

LocaleCalendar SetLocaleCalendar(LocaleCalendar calendar) { return g_calendar.exchange(calendar); }

int LocaleYear(const QDate& date) {
  return g_calendar.load() == LocaleCalendar::BuddhistEra ? date.year() + kBuddhistEraOffset : date.year();
}

QString RealtimeRowDateText(const QDateTime& local) {
  return platform::FormatDate(local, QStringLiteral("DD-MMM-YY HH:MM AM/PM"));
}

QDateTime ParseRealtimeRowDate(const QString& text) {
  // The month part is whatever stands between the day and the year: a locale may write its
  // abbreviation with dots, digits or letters of any script.
  static const QRegularExpression re(QStringLiteral("^(\\d{2})-(.+)-(\\d{2}) (\\d{2}):(\\d{2}) ([AP]M)$"));
  const QRegularExpressionMatch m = re.match(text.trimmed());
  if (!m.hasMatch()) return {};
  const QString name = m.captured(2);
  int month = 0;
  const QLocale user;
  for (int i = 1; i <= 12 && month == 0; ++i)
    if (name.compare(user.monthName(i, QLocale::ShortFormat), Qt::CaseInsensitive) == 0) month = i;
  for (int i = 1; i <= 12 && month == 0; ++i)
    if (name.compare(QLatin1String(kMonthAbbreviations[i - 1]), Qt::CaseInsensitive) == 0) month = i;
  int hour = m.captured(4).toInt();
  if (month == 0 || hour < 1 || hour > 12) return {};
  hour = hour % 12 + (m.captured(6) == QLatin1String("PM") ? 12 : 0);
  const QDate day(platform::ExpandTwoDigitYear(m.captured(3).toInt()), month, m.captured(1).toInt());
  const QTime clock(hour, m.captured(5).toInt());
  if (!day.isValid() || !clock.isValid()) return {};
  return QDateTime(day, clock);
}

QString RealtimeQuoteFileName(const QString& downloaderId) {
  return QStringLiteral("RealtimeQuoteTemp") + downloaderId + QStringLiteral(".csv");
}

long AddRealtimeQuoteToCsv(const QString& historyPath, const QString& symbol, const QString& tempFolder,
                           const Context& ctx) {
  long result = 0;
  QString error;
  if (!AddRealtimeRow(historyPath, symbol, tempFolder, ctx, result, error))
    ctx.showMessage(error, platform::vbExclamation | platform::vbOKOnly);
  return result;
}

QString ConvertDateFormat(const QString& text, const QString& separator, const Context& ctx, QString* runtimeError) {
  const QStringList parts =
      separator.isEmpty() ? QStringList{text} : text.split(separator, Qt::KeepEmptyParts, Qt::CaseInsensitive);
  if (parts.size() == 3) {
    // A month that is no number, or no whole number at all ("nan", "inf", 1e300), is a type
    // mismatch, reported to the caller.
    bool isNumber = false;
    const double monthValue = parts.at(0).trimmed().toDouble(&isNumber);
    const std::optional<qint64> month = isNumber ? platform::ToWholeNumber(monthValue) : std::nullopt;
    if (!month) {
      if (runtimeError) *runtimeError = kTypeMismatch;
      return QString();
    }
    if (*month >= 1 && *month <= 12)
      return parts.at(1) + separator + QLatin1String(kMonthAbbreviations[*month - 1]) + separator + parts.at(2);
  }
  ctx.showMessage(QStringLiteral("Error while convert date format!. "), platform::vbExclamation | platform::vbOKOnly);
  return QString();
}

QDateTime ConvertToLocalTime(const QDateTime& time, long sourceOffsetHours, long timeZoneHours) {
  QDateTime shifted = WallClock(time).addSecs(-qint64(sourceOffsetHours) * 3600).addSecs(-qint64(timeZoneHours) * 3600);
  if (shifted > WallClock(platform::Now())) shifted = shifted.addSecs(-24 * 3600);
  return QDateTime(shifted.date(), shifted.time());
}

long GetTimeZoneBiasMinutes() {
  const int eastOfUtcSeconds = QTimeZone::systemTimeZone().standardTimeOffset(platform::Now());
  long bias = -long(eastOfUtcSeconds / 60);
  if (IsDaylightSavingPeriod()) bias += 60;
  return bias;
}

bool IsDaylightSavingPeriod() {
  const QDate today = platform::Today();
  const int year = today.year();
  QDate start(year, 4, 1);
  while (start.dayOfWeek() != Qt::Sunday) start = start.addDays(1);
  QDate end(year, 10, 31);
  while (end.dayOfWeek() != Qt::Sunday) end = end.addDays(-1);
  return today >= start && today <= end;
}

}  // namespace marketdata
