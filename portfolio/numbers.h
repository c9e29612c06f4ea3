#pragma once
// Number and date texts of the portfolio and the trade calculator. They are written with ","
// thousands, "." decimals and English month names whatever the user's locale, because the
// program reads its own texts back (the portfolio file, the boxes, the quantity label) by
// removing the commas.
#include <QDateTime>
#include <QString>

namespace portfolio {

// platform::Format and platform::FormatDate with the fixed separators and month names.
QString FormatNumber(double value, const QString& pattern);
QString FormatDateText(const QDateTime& value, const QString& pattern);

// The number of a box: its text with every comma removed, read as a number. False (and *value
// 0) when that is not a finite number: empty, blanks only, letters, or beyond the double range.
bool ReadNumber(const QString& text, double* value);
// The number, or 0 when the text is not a number.
double NumberOr0(const QString& text);

// What leaving a box does.
struct BoxCheck {
  QString text;            // the box's text afterwards (rewritten, or as it was)
  QString message;         // shown (exclamation icon, OK) when not empty
  bool focusBack = false;  // the focus returns to the box with its whole text selected
};

}  // namespace portfolio
