#include "portfolio/refresh.h"

#include <cmath>

#include "platform/format.h"
#include "portfolio/numbers.h"

namespace portfolio {

QString UnreadableRefreshLineText(const QString& name) {
  return QStringLiteral("Can not read portfolio line item for '") + name + QStringLiteral("'!.  ");
}

QString RefreshGainText(double gain) {
  if (gain >= 0) {
    const QString text = FormatNumber(gain, QStringLiteral("#,##0.00")) + QLatin1Char(' ');
    return text.size() >= 11 ? FormatNumber(gain, QStringLiteral("#,##0+")) : text;
  }
  const QString text = FormatNumber(-gain, QStringLiteral("(#,##0.00)")) + QLatin1Char(' ');
  return text.size() >= 13 ? FormatNumber(-gain, QStringLiteral("(#,##0+)")) : text;
}

std::optional<QString> RefreshedLineText(const PortfolioLine& line, const LastQuote& quote) {
  const QDateTime tradeDate = platform::ParseDate(line.date.trimmed());
  if (!tradeDate.isValid()) return std::nullopt;
  // The quantity and the total the gain is figured from: a line whose quantity or total (the
  // hidden record's amount, or the bare price of the old form) is missing or no number cannot
  // be valued, and is not valued from 0 either.
  double units = 0;
  double total = 0;
  if (!ReadNumber(line.units, &units)) return std::nullopt;
  const std::optional<HiddenRecord> hidden = line.hiddenRecord();
  if (!ReadNumber(hidden ? hidden->amount : line.hidden, &total)) return std::nullopt;

  PortfolioLine refreshed = line;
  const QDateTime lastDate = CountingLastPriceDate(quote, tradeDate);
  if (lastDate.isValid()) {
    const double V = std::nearbyint(units);
    const double A = hidden ? total : V * 100 * total;
    // Whole cents, halves to the even cent (the rounding mode is round-to-nearest-even).
    double gain = std::nearbyint((V * quote.price * 100 - A) * 100) / 100;
    if (line.isSale()) gain = -gain;
    if (gain == 0) gain = 0;  // no "-0.00" for a rounded-away loss
    refreshed.lastPrice = LastPriceText(quote.price, lastDate);
    refreshed.gain = RefreshGainText(gain);
  } else {
    refreshed.lastPrice = kNoLastPriceText;
    refreshed.gain = kNoGainText;
  }
  return refreshed.text(1);
}

}  // namespace portfolio
