/*
 * Formats numbers and dates with the C locale, so the separators and month names never follow the
 * user's settings. Reading strips every comma, checks the text with IsNumeric, converts the
 * trimmed text and rejects any non-finite result. NumberOr0 keeps the value and ignores the
 * success flag.
 */
#include "portfolio/numbers.h"

#include <QLocale>
#include <cmath>

#include "platform/format.h"

namespace portfolio {

QString FormatNumber(double value, const QString& pattern) { return platform::Format(value, pattern, QLocale::c()); }

QString FormatDateText(const QDateTime& value, const QString& pattern) {
  return platform::FormatDate(value, pattern, QLocale::c());
}

bool ReadNumber(const QString& text, double* value) {
  *value = 0;
  QString plain = text;
  plain.remove(QLatin1Char(','));
  if (!platform::IsNumeric(plain)) return false;
  const double v = platform::Val(plain.trimmed());
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

double NumberOr0(const QString& text) {
  double v = 0;
  ReadNumber(text, &v);
  return v;
}

}  // namespace portfolio
