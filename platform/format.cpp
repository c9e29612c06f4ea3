/*
 * Turns numbers and dates into text by pattern, and reads numbers and dates back from text.
 * Numbers are formatted from the value's shortest fixed-point decimal text, rounded digit by digit
 * in roundDecimal, so rounding works on the decimal digits rather than the binary value;
 * RoundHalfAway takes the same path. FormatDate walks the pattern one run of letters at a time.
 * ParseDate tries four regular expressions in turn and reads any trailing time with parseTime. The
 * whole-number conversions all go through ToWholeNumber, which checks the range before converting.
 */
#include "format.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "clock.h"

namespace platform {

namespace {

// The shortest decimal text of |value| in fixed notation ("2.675", "1234.5", "0.001").
std::string shortestFixed(double value) {
  // The largest double has 309 integer digits in fixed form, and the smallest subnormal's shortest
  // fixed form is about 326 characters, so 400 is enough.
  char buf[400];
  // The sign is dropped here; callers restore it from the original value.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  return std::string(buf, res.ptr);
}

// Rounds a non-negative decimal text half away from zero to `decimals` places.
// Returns the integer digits and exactly `decimals` fraction digits.
void roundDecimal(const std::string& text, int decimals, std::string& intPart, std::string& fracPart) {
  const auto dot = text.find('.');
  intPart = dot == std::string::npos ? text : text.substr(0, dot);
  std::string frac = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  // Only the first dropped digit decides: at 2 decimals "2.675" sees the '5' and rounds up, while
  // "2.6749" sees the '4' and truncates.
  const bool roundUp = int(frac.size()) > decimals && frac[size_t(decimals)] >= '5';
  // Pads with zeros when the text has fewer decimals than asked, or cuts the extra ones.
  frac.resize(size_t(decimals), '0');
  std::string digits = intPart + frac;
  // The carry runs through integer and fraction digits as one string: "9.995" at 2 decimals gives
  // "999", which carries to "000" with a '1' inserted, so intPart "10" and fracPart "00".
  if (roundUp) {
    int i = int(digits.size()) - 1;
    for (; i >= 0; --i) {
      if (digits[size_t(i)] == '9') {
        digits[size_t(i)] = '0';
      } else {
        ++digits[size_t(i)];
        break;
      }
    }
    if (i < 0) digits.insert(digits.begin(), '1');
  }
  intPart = digits.substr(0, digits.size() - size_t(decimals));
  fracPart = digits.substr(digits.size() - size_t(decimals));
  const auto firstNonZero = intPart.find_first_not_of('0');
  // Leading zeros are removed, so a value below one gives an empty integer part ("0.5" yields ""
  // and "5"); callers supply any zero they need.
  intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
}

bool isNumberChar(QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; }

}  // namespace

QString Format(double value, const QString& pattern) { return Format(value, pattern, QLocale()); }

QString Format(double value, const QString& pattern, const QLocale& locale) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  // Split the pattern into the literal text around the first run of number characters.
  int start = -1;
  // The number part begins at the first '0' or '#'; a pattern with neither is returned unchanged,
  // without the value.
  for (int i = 0; i < pattern.size(); ++i)
    if (pattern[i] == u'0' || pattern[i] == u'#') {
      start = i;
      break;
    }
  if (start < 0) return pattern;
  while (start > 0 && (pattern[start - 1] == u',' || pattern[start - 1] == u'.')) --start;
  int end = start;
  while (end < pattern.size() && isNumberChar(pattern[end])) ++end;
  const QString prefix = pattern.left(start);
  const QString number = pattern.mid(start, end - start);
  const QString suffix = pattern.mid(end);

  // A '%' anywhere, in the prefix or the suffix, scales the value, and the '%' itself stays in the
  // copied text.
  if (pattern.contains(u'%')) value *= 100.0;

  const int dot = number.indexOf(u'.');
  const QString intSpec = dot < 0 ? number : number.left(dot);
  const QString fracSpec = dot < 0 ? QString() : number.mid(dot + 1);
  // decimals counts every placeholder after the point, and minDecimals counts the '0's before the
  // first '#': "0.0#0" gives 3 and 1.
  const int decimals = int(fracSpec.count(u'0') + fracSpec.count(u'#'));
  int minDecimals = 0;
  for (QChar c : fracSpec) {
    if (c == u'0')
      ++minDecimals;
    else if (c == u'#')
      break;
  }
  // Only '0's in the integer part force digits; '#' adds none.
  const int minIntDigits = int(intSpec.count(u'0'));
  const bool grouping = intSpec.contains(u',');

  std::string intDigits, fracDigits;
  // For example, 1234.5 with "#,##0.00" rounds to "1234" and "50", and minDecimals 2 keeps the
  // trailing zero; with "#,##0.##" it is trimmed to "5".
  roundDecimal(shortestFixed(value), decimals, intDigits, fracDigits);
  while (int(fracDigits.size()) > minDecimals && !fracDigits.empty() && fracDigits.back() == '0') fracDigits.pop_back();
  while (int(intDigits.size()) < minIntDigits) intDigits.insert(intDigits.begin(), '0');

  QString intText = QString::fromStdString(intDigits);
  if (grouping) {
    const QString sep = locale.groupSeparator();
    // Separators go in every three digits from the right ("1234567" becomes "1,234,567"), and the
    // loop stops before position 0 so no separator leads.
    for (int i = int(intText.size()) - 3; i > 0; i -= 3) intText.insert(i, sep);
  }
  QString text = intText;
  // The point appears when fraction digits survive or when the pattern demands decimals: "0.##"
  // with 3 gives "3" without a point.
  if (!fracDigits.empty() || (dot >= 0 && minDecimals > 0))
    text += locale.decimalPoint() + QString::fromStdString(fracDigits);

  // A value that rounds to zero prints without a minus: -0.001 with "0.00" gives "0.00".
  const bool isZero = intDigits.find_first_not_of('0') == std::string::npos &&
                      fracDigits.find_first_not_of('0') == std::string::npos;
  const QString sign = (value < 0 && !isZero) ? QStringLiteral("-") : QString();
  // The sign goes before the prefix, so "$#,##0" with -5 gives "-$5".
  return sign + prefix + text + suffix;
}

// A date alone is formatted at midnight.
QString FormatDate(const QDate& value, const QString& pattern) { return FormatDate(QDateTime(value, QTime(0, 0)), pattern); }

QString FormatDate(const QDateTime& value, const QString& pattern) { return FormatDate(value, pattern, QLocale()); }

QString FormatDate(const QDateTime& value, const QString& pattern, const QLocale& locale) {
  const QDate d = value.date();
  const QTime t = value.time();
  // An AM/PM or A/P anywhere in the pattern switches every hour to the 12-hour clock.
  const bool twelveHour = pattern.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                          pattern.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
  auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };

  QString out;
  bool afterHour = false;
  int i = 0;
  const int n = int(pattern.size());
  // run counts how many times the lowercase letter c repeats from position i, ignoring case.
  auto run = [&](QChar c) {
    int k = i;
    while (k < n && pattern[k].toLower() == c) ++k;
    return k - i;
  };
  while (i < n) {
    const QChar c = pattern[i].toLower();
    // The markers are matched before the letters, so the 'm' in "AM/PM" is never read as a month
    // or a minute; the case of the first letter picks "AM" or "am".
    if (pattern.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      const bool upper = pattern[i].isUpper();
      QString s = t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
      out += upper ? s : s.toLower();
      i += 5;
      continue;
    }
    if (pattern.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
      QString s = t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
      out += pattern[i].isUpper() ? s : s.toLower();
      i += 3;
      continue;
    }
    int len = 0;
    if (c == u'd') {
      len = run(c);
      // A run longer than four uses the long name but consumes only four letters, and the rest is
      // read as a new run: "ddddd" prints the weekday name, then the day.
      if (len >= 4)
        out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat), len = 4;
      else if (len == 3)
        out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
      else if (len == 2)
        out += two(d.day());
      else
        out += QString::number(d.day());
    } else if (c == u'm') {
      len = run(c);
      if (len >= 4)
        out += locale.monthName(d.month(), QLocale::LongFormat), len = 4;
      else if (len == 3)
        out += locale.monthName(d.month(), QLocale::ShortFormat);
      else {
        // An "m" or "mm" right after an hour reads as minutes. In "hh:mm" the ':' keeps afterHour
        // set, while in "hh dd mm" the day clears it and mm is the month.
        const int v = afterHour ? t.minute() : d.month();
        out += len == 2 ? two(v) : QString::number(v);
      }
      afterHour = false;
    } else if (c == u'y') {
      len = run(c);
      // Three or more y's give a four-digit year; one or two give the last two digits, so "y"
      // prints like "yy".
      if (len >= 3)
        out += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')), len = std::max(len, 4);
      else
        out += two(d.year() % 100);
      if (len > 4) len = 4;
    } else if (c == u'h') {
      // Hours take at most two letters, and this branch skips the reset at the bottom so that a
      // following m reads as minutes.
      len = std::min(run(c), 2);
      int h = t.hour();
      if (twelveHour) {
        // On the 12-hour clock, hours 0 and 12 both show as 12: 00:30 gives 12, and 13:00 gives 1.
        h %= 12;
        if (h == 0) h = 12;
      }
      out += len == 2 ? two(h) : QString::number(h);
      afterHour = true;
      i += len;
      continue;
    } else if (c == u'n') {
      len = std::min(run(c), 2);
      out += len == 2 ? two(t.minute()) : QString::number(t.minute());
    } else if (c == u's') {
      len = std::min(run(c), 2);
      out += len == 2 ? two(t.second()) : QString::number(t.second());
    } else {
      out += pattern[i];
      len = 1;
      if (c == u':' || c == u' ') {
        i += len;
        continue;  // an hour's separator keeps the minutes reading that follows
      }
    }
    // Every token except an hour, ':' or ' ' clears afterHour, so in "hh.mm" the mm is the month.
    afterHour = false;
    i += len;
  }
  return out;
}

std::optional<qint64> ToWholeNumber(double value) {
  // Both limits are powers of two and exact as doubles; the range check comes before the
  // conversion, which is undefined for values outside it.
  constexpr double kLowest = -9223372036854775808.0;  // -2^63
  constexpr double kBeyond = 9223372036854775808.0;   // 2^63
  // Under the default rounding mode nearbyint rounds halves to even, so 2.5 gives 2.
  const double whole = std::nearbyint(value);
  // The negated test also rejects NaN, whose comparisons are all false; infinities fall outside
  // the range.
  if (!(whole >= kLowest && whole < kBeyond)) return std::nullopt;
  return qint64(whole);
}

std::optional<qint64> WholeNumberOf(const QString& text) {
  if (!IsNumeric(text)) return std::nullopt;
  return ToWholeNumber(Val(text));
}

qint64 RoundHalfEven(double value) {
  if (const std::optional<qint64> whole = ToWholeNumber(value)) return *whole;
  // Out of range, NaN maps to 0 and any other value to the limit of its sign, so 1e300 gives the
  // largest qint64.
  if (std::isnan(value)) return 0;
  return value < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

double RoundHalfAway(double value, int decimals) {
  std::string intPart, fracPart;
  roundDecimal(shortestFixed(value), decimals, intPart, fracPart);
  // The rebuilt text is parsed back with from_chars: 2.675 at 2 decimals becomes the double
  // nearest 2.68, and -2.675 becomes -2.68.
  const std::string text = (intPart.empty() ? std::string("0") : intPart) + (decimals > 0 ? "." + fracPart : "");
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return value < 0 ? -out : out;
}

int ExpandTwoDigitYear(int yy, int currentYear) {
  // The window ends at the later of 2029 and currentYear + 20. With 2090 it ends at 2110, so 5
  // gives 2105 and 11 gives 2111 - 100 = 2011.
  const int last = std::max(2029, currentYear + 20);
  const int year = last / 100 * 100 + yy;
  return year > last ? year - 100 : year;
}

int ExpandTwoDigitYear(int yy) { return ExpandTwoDigitYear(yy, Today().year()); }

namespace {

int monthFromNameOf(const QString& name) {
  const QString lower = name.toLower();
  // The default locale is searched before the C locale, so a name found in both reads as the
  // default locale's month; short and long names are compared in lowercase.
  const QLocale locales[] = {QLocale(), QLocale::c()};
  for (const QLocale& locale : locales)
    for (int m = 1; m <= 12; ++m)
      if (locale.monthName(m, QLocale::ShortFormat).toLower() == lower ||
          locale.monthName(m, QLocale::LongFormat).toLower() == lower)
        return m;
  return 0;
}

int fullYear(const QString& text) {
  const int y = text.toInt();
  // Texts of one or two digits go through the two-digit window; longer ones are used as they are,
  // so "008" is year 8.
  return text.size() <= 2 ? ExpandTwoDigitYear(y) : y;
}

// Reads "hh:mm[:ss] [AM|PM]" (or "4:00pm"); an empty text is midnight.
bool parseTime(QString text, QTime& time) {
  text = text.trimmed();
  if (text.isEmpty()) {
    time = QTime(0, 0);
    return true;
  }
  // Hours and minutes take one or two digits, seconds are optional, and the suffix may be a, p, am
  // or pm in any case, with or without a space before it.
  static const QRegularExpression re(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return false;
  int h = m.captured(1).toInt();
  const int min = m.captured(2).toInt();
  const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  const QString ap = m.captured(4).toUpper();
  if (!ap.isEmpty()) {
    // With a suffix the hour must be 1-12; 12 AM becomes 0 and 1 PM becomes 13.
    if (h < 1 || h > 12) return false;
    if (ap.startsWith(u'P') && h != 12) h += 12;
    if (ap.startsWith(u'A') && h == 12) h = 0;
  }
  time = QTime(h, min, s);
  // QTime rejects out-of-range parts such as 25:00 or 10:61, so such a text is not a time.
  return time.isValid();
}

bool dayFirstLocale() {
  // Only a numeric short-date format tells the order; month names (as in the C locale) do not.
  const QString f = QLocale().dateFormat(QLocale::ShortFormat).trimmed();
  // A short format that starts with 'd', like "dd/MM/yyyy", means day first; any other reads month
  // first.
  return f.startsWith(u'd') && !f.contains(QLatin1String("MMM"));
}

}  // namespace

QDateTime ParseDate(const QString& input) {
  const QString text = input.trimmed();
  if (text.isEmpty()) return QDateTime();
  // The patterns are tried in order: ISO year first, day then month name, month name then day,
  // then all numeric; a text that matches none may still be a bare time.
  static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ](.*))?$"));
  static const QRegularExpression named(
      QStringLiteral("^(\\d{1,2})[- /]([A-Za-z\\x{00C0}-\\x{024F}.]+)[- /,]+(\\d{2}|\\d{4})(?:\\s+(.*))?$"));
  static const QRegularExpression namedFirst(
      QStringLiteral("^([A-Za-z\\x{00C0}-\\x{024F}.]+)[- /](\\d{1,2}),?[- /]+(\\d{2}|\\d{4})(?:\\s+(.*))?$"));
  static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{1,4})(?:\\s+(.*))?$"));

  QDate date;
  QString timeText;
  if (auto m = iso.match(text); m.hasMatch()) {
    date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    timeText = m.captured(4);
  } else if (auto m2 = named.match(text); m2.hasMatch()) {
    // Dots are removed so abbreviations like "Mar." match; an unknown name leaves the date
    // invalid, and so the whole result.
    const int month = monthFromNameOf(m2.captured(2).remove(u'.'));
    if (month) date = QDate(fullYear(m2.captured(3)), month, m2.captured(1).toInt());
    timeText = m2.captured(4);
  } else if (auto m3 = namedFirst.match(text); m3.hasMatch()) {
    const int month = monthFromNameOf(m3.captured(1).remove(u'.'));
    if (month) date = QDate(fullYear(m3.captured(3)), month, m3.captured(2).toInt());
    timeText = m3.captured(4);
  } else if (auto m4 = numeric.match(text); m4.hasMatch()) {
    const QString a = m4.captured(1), b = m4.captured(2), c = m4.captured(3);
    // A four-digit first field means year, month, day; otherwise the first two fields are month
    // and day, swapped in a day-first locale.
    if (a.size() == 4) {
      date = QDate(a.toInt(), b.toInt(), c.toInt());
    } else {
      int day = b.toInt(), month = a.toInt();
      if (dayFirstLocale()) std::swap(day, month);
      date = QDate(fullYear(c), month, day);
      if (!date.isValid()) date = QDate(fullYear(c), day, month);  // "14/3/2008" in a month-first locale
    }
    timeText = m4.captured(4);
  } else {
    QTime onlyTime;
    // A time alone gets the fixed date 1899-12-30, which keeps the result valid.
    if (parseTime(text, onlyTime)) return QDateTime(QDate(1899, 12, 30), onlyTime);
    return QDateTime();
  }
  QTime time;
  // An impossible date such as 31 February, or trailing text that is not a time, makes the whole
  // text not a date.
  if (!date.isValid() || !parseTime(timeText, time)) return QDateTime();
  return QDateTime(date, time);
}

bool IsDate(const QString& text) { return ParseDate(text).isValid(); }

int MonthFromName(const QString& name) { return monthFromNameOf(name); }

bool IsNumeric(const QString& text) {
  // Thousands separators are accepted only in groups of three after one to three leading digits
  // ("1,234" but not "12,34"). Every part is optional, so the loop below rejects texts such as "."
  // or "+" that have no digit.
  static const QRegularExpression re(
      QStringLiteral("^\\s*[+-]?(?:\\d{1,3}(?:,\\d{3})+|\\d+)?(?:\\.\\d*)?(?:[eE][+-]?\\d+)?\\s*$"));
  const QString t = text.trimmed();
  if (t.isEmpty() || !re.match(t).hasMatch()) return false;
  for (QChar c : t)
    if (c.isDigit()) return true;
  return false;
}

double Val(const QString& text) {
  // Only a leading number is read: "12abc" gives 12, and "abc" gives 0.
  static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
  const auto m = re.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace platform
