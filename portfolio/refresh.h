#pragma once
// The price refresh of a portfolio line without widgets: the line valued at the newest price of
// its security and written again.
//
//   V      lots of 100: part 4 as a whole number (halves to the even number), commas ignored
//   A      the amount paid or received: the hidden record's amount, or for a line of the old
//          form (a bare price in part 9) V x 100 x that price, without commission
//   L, D   the newest price and its date; they count when L > 0, D is a date and the trade date
//          (part 2) is not later than D's calendar date
//   gain   V x L x 100 - A rounded to cents (halves to the even cent), negated for a sale
//
// The gain's text switches to whole numbers at other lengths than the editor's: a gain whose
// "#,##0.00" text with its blank reaches 11 characters becomes "#,##0+", a loss whose
// "(#,##0.00)" text with its blank reaches 13 becomes "(#,##0+)".
#include <QString>
#include <optional>

#include "portfolio/editor.h"
#include "portfolio/portfolioline.h"

namespace portfolio {

// The refresh's messages (exclamation icon, OK).
inline const QString kNoPortfolioToRefreshText = QStringLiteral("There is no Portfolio item to refresh price!. ");
// A line that does not split into ten parts, named by the text before its first blank.
QString UnreadableRefreshLineText(const QString& name);

// The gain (or loss) column as the refresh writes it.
QString RefreshGainText(double gain);

// The line valued at `quote`: the last-price and gain columns recomputed (or their N/A texts),
// every other part as it was, one blank before the hidden record. Nothing when the line cannot
// be valued: the trade date is not a date, or the quantity or the total (the hidden record's
// amount, the bare price of the old form) is missing or not a number.
std::optional<QString> RefreshedLineText(const PortfolioLine& line, const LastQuote& quote);

}  // namespace portfolio
