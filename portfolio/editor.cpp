/*
 * Holds the portfolio editor's rules as plain functions over box texts. ComputeTrade drives
 * Add/Update: it runs ValidateTrade, then ComputeFigures, AmountTextsOf and CountingLastPriceDate,
 * and builds a PortfolioLine whose hidden record keeps the full texts. FillFromLine works the
 * other way, reading a line and its hidden record back into the boxes. ReadEditorDefaults and
 * WriteEditorSettings use the same four settings names below the given root.
 */
#include "portfolio/editor.h"

#include <cmath>

#include "platform/localname.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "portfolio/calculator.h"
#include "portfolio/portfoliofile.h"

namespace portfolio {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QString kPercent = QStringLiteral("#0.00");
const QString kZeroMoney = QStringLiteral("0.00");

BoxCheck refused(const QString& text, const QString& message) { return BoxCheck{text, message, true}; }

// Fee and tax: a number from 0 to `bound` becomes "#0.00"; anything else silently "0.00".
BoxCheck checkPercent(const QString& text, double bound) {
  double v = 0;
  // A refusal puts "0.00" in the box instead of keeping the typed text, and carries no message, so
  // the user sees the reset and nothing else.
  if (!ReadNumber(text, &v) || v < 0 || v > bound) return refused(kZeroMoney, QString());
  // 2.5 with bound 10 gives "2.50"; 12 with bound 10 gives "0.00".
  return BoxCheck{FormatNumber(v, kPercent), QString(), false};
}

// QChar::isSpace also matches TABs, line breaks and other Unicode spaces, not only the blank.
bool holdsWhiteSpace(const QString& text) {
  for (const QChar c : text)
    if (c.isSpace()) return true;
  return false;
}

// A box's text as the editor keeps it after leaving the box, for the hidden record (which must
// hold no blank); a text that is not a number stays as it is.
QString rewritten(const QString& text, const QString& pattern) {
  // "12.5" with kMoney gives "12.50"; a text that is not a number passes through unchanged.
  double v = 0;
  return ReadNumber(text, &v) ? FormatNumber(v, pattern) : text;
}

QString dateForm(const QDateTime& date, const QString& withoutTime, const QString& withTime) {
  // Exactly midnight counts as no time of day, so a trade entered at 00:00 shows the date-only
  // form.
  return FormatDateText(date, date.time() == QTime(0, 0) ? withoutTime : withTime);
}

const QString kRefreshPriceValue = QStringLiteral("Portfolio\\Refresh Price");
const QString kBuyTaxValue = QStringLiteral("Portfolio\\Buy Tax");
const QString kBuyFeeValue = QStringLiteral("Portfolio\\Buy Fee");
const QString kMinimumFeeValue = QStringLiteral("Portfolio\\Minimum Fee");

}  // namespace

// ---- Leaving a box ------------------------------------------------------------------------

BoxCheck CheckBuyPrice(const QString& text) {
  // An empty price passes here; ValidateTrade refuses it later at Add/Update.
  if (text.isEmpty()) return BoxCheck{text, QString(), false};
  double v = 0;
  // 0 and negatives are refused, and 99,999.99 itself is accepted.
  if (!ReadNumber(text, &v) || v <= 0 || v > 99999.99) return refused(text, kInvalidBuyPriceText);
  return BoxCheck{FormatNumber(v, kMoney), QString(), false};
}

BoxCheck CheckBuyVolume(const QString& text) {
  if (text.isEmpty()) return BoxCheck{text, QString(), false};
  double v = 0;
  if (!ReadNumber(text, &v) || v <= 0 || v > 99999) return refused(text, kInvalidBuyVolumeText);
  // 0.4 passes here as "0" and is only refused at Add/Update, by the at-least-1 volume check.
  return BoxCheck{FormatNumber(v, QStringLiteral("#,##0")), QString(), false};
}

BoxCheck CheckBuyFee(const QString& text) { return checkPercent(text, 10); }
BoxCheck CheckBuyTax(const QString& text) { return checkPercent(text, 20); }

BoxCheck CheckMinimumFee(const QString& text) {
  double v = 0;
  // The minimum fee has a lower bound only.
  if (!ReadNumber(text, &v) || v < 0) return refused(kZeroMoney, QString());
  return BoxCheck{FormatNumber(v, kMoney), QString(), false};
}

// ---- Add or Update --------------------------------------------------------------------------

bool IsValidPortfolioSymbol(const QString& symbol) { return !symbol.isEmpty() && !holdsWhiteSpace(symbol); }

bool IsValidPortfolioLocalName(const QString& localName) {
  // A local name needs everything a symbol needs, plus platform::IsSafeLocalName.
  return IsValidPortfolioSymbol(localName) && platform::IsSafeLocalName(localName);
}

EditorCheck ValidateTrade(const EditorBoxes& b) {
  // Order matters: only the first failing check is reported, and its box gets the focus.
  if (b.symbol.isEmpty()) return {EditorBox::YahooStockName, kMissingSymbolText};
  if (!IsValidPortfolioSymbol(b.symbol)) return {EditorBox::YahooStockName, kInvalidSymbolText};
  if (!IsValidPortfolioLocalName(b.localName)) return {EditorBox::LocalStockName, kInvalidLocalNameText};
  double v = 0;
  // v is reused; each ReadNumber overwrites it before its own test.
  if (!ReadNumber(b.price, &v) || v <= 0) return {EditorBox::BuyPrice, kMissingPriceText};
  if (!ReadNumber(b.volume, &v) || v < 1) return {EditorBox::BuyVolume, kMissingVolumeText};
  if (!ReadNumber(b.fee, &v) || v < 0) return {EditorBox::BuyFee, kMissingFeeText};
  if (!ReadNumber(b.minimumFee, &v) || v < 0) return {EditorBox::MinimumFee, kMissingMinimumFeeText};
  if (!ReadNumber(b.tax, &v) || v < 0) return {EditorBox::BuyTax, kMissingTaxText};
  return {};
}

TradeFigures ComputeFigures(const EditorBoxes& b) {
  TradeFigures f;
  f.V = std::nearbyint(NumberOr0(b.volume));  // halves to the even number
  f.P = NumberOr0(b.price);
  f.F = NumberOr0(b.fee);
  f.T = NumberOr0(b.tax);
  f.M = NumberOr0(b.minimumFee);
  // Example: volume 3, price 10, fee 0.25, tax 7, minimum 50 gives G 3,000. The fee is 7.50,
  // raised to 50, plus 7 % tax, so C is 53.50. A is 3,053.50 and U is 10.1783.
  f.G = f.V * f.P * 100;
  f.C = CalcCommissionAndTax(f.G, TradeCosts{f.F, f.T, f.M});
  f.A = f.G + f.C;
  // After ValidateTrade, V is at least 1, so this division is defined.
  f.U = f.A / f.V / 100;
  return f;
}

QString CostText(double costPerUnit) {
  const QString text = FormatNumber(costPerUnit, kMoney);
  // 1,234.56 is eight characters, so it becomes the whole-number form with "+".
  return text.size() > 7 ? FormatNumber(costPerUnit, QStringLiteral("#,##0+")) : text;
}

AmountTexts AmountTextsOf(double amount) {
  AmountTexts t;
  // A non-finite amount is an overflow before any formatting is tried.
  if (!std::isfinite(amount)) {
    t.overflow = true;
    return t;
  }
  t.full = FormatNumber(amount, kMoney);
  // The column text is shortened past 11 characters; overflow is reported only when even the
  // shortened text passes 12.
  t.shown = t.full.size() > 11 ? FormatNumber(amount, QStringLiteral("#,##0+")) : t.full;
  t.overflow = t.shown.size() > 12;
  return t;
}

QString LastPriceText(double lastPrice, const QDateTime& date) {
  return FormatNumber(lastPrice, kMoney) + QLatin1Char('(') +
         dateForm(date, QStringLiteral("DD-MMM-YY"), QStringLiteral("DD-MMM@HH:MM")) + QLatin1Char(')');
}

QString EditorGainText(double gain) {
  if (gain >= 0) {
    const QString text = FormatNumber(gain, kMoney) + QLatin1Char(' ');
    // The length counts the trailing blank, so a text of 11 characters before the blank already
    // switches.
    return text.size() >= 12 ? FormatNumber(gain, QStringLiteral("#,##0+")) : text;
  }
  const QString text = FormatNumber(-gain, QStringLiteral("(#,##0.00)")) + QLatin1Char(' ');
  return text.size() >= 12 ? FormatNumber(-gain, QStringLiteral("(#,##0+)")) : text;
}

QDateTime CountingLastPriceDate(const LastQuote& quote, const QDateTime& tradeDate) {
  // A zero, negative or NaN price never values the trade.
  if (!(quote.price > 0)) return QDateTime();
  const QDateTime date = platform::ParseDate(quote.dateText);
  // Date and time as they are: a daily bar of the trade day (00:00) is older than a trade
  // entered later that day, so it does not value the trade.
  if (!date.isValid() || date < tradeDate) return QDateTime();
  return date;
}

TradeResult ComputeTrade(const EditorBoxes& b, const LastQuote& quote) {
  TradeResult r;
  const EditorCheck check = ValidateTrade(b);
  if (!check.ok()) {
    r.box = check.box;
    r.message = check.message;
    return r;
  }
  const TradeFigures f = ComputeFigures(b);
  r.figures = f;

  const QString costFull = FormatNumber(f.U, kMoney);
  // V × U × 100 gives back A, up to floating-point rounding.
  const AmountTexts amount = AmountTextsOf(f.V * f.U * 100);
  // On overflow the figures are set but the line is left empty.
  if (amount.overflow) {
    r.status = TradeResult::Status::Overflow;
    r.message = kOverflowText;
    return r;
  }

  PortfolioLine& line = r.line;
  const QDateTime lastDate = CountingLastPriceDate(quote, b.tradeDate);
  if (lastDate.isValid()) {
    const double value = f.V * quote.price * 100;
    r.lastPriceCounts = true;
    // A sale gains when the buy-back value is below A; a purchase gains when the value is above A.
    r.gain = b.sell ? f.A - value : value - f.A;
    line.lastPrice = LastPriceText(quote.price, lastDate);
    line.gain = EditorGainText(r.gain);
  } else {
    line.lastPrice = kNoLastPriceText;
    line.gain = kNoGainText;
  }

  line.symbol = b.symbol;
  line.side = b.sell ? QStringLiteral("S") : QStringLiteral("B");
  line.date = FormatDateText(b.tradeDate, QStringLiteral("DD-MMM-YY"));
  line.cost = CostText(f.U);
  line.units = FormatNumber(f.V, QStringLiteral("#,##0"));
  line.amount = amount.shown;
  line.localName = b.localName;
  HiddenRecord hidden;
  hidden.price = rewritten(b.price, kMoney);
  // The hidden record keeps the unshortened cost and amount, while the columns may show the "+"
  // forms.
  hidden.cost = costFull;
  hidden.fee = rewritten(b.fee, kPercent);
  hidden.tax = rewritten(b.tax, kPercent);
  hidden.minimumFee = rewritten(b.minimumFee, kMoney);
  hidden.amount = amount.full;
  line.hidden = hidden.text();
  r.status = TradeResult::Status::Ok;
  return r;
}

// ---- Filling the editor ---------------------------------------------------------------------

EditorDefaults ReadEditorDefaults(const QString& registryRoot) {
  EditorDefaults d;
  auto read = [&](const QString& name, QString* into) {
    const QString v = mdlGlobal::RegReadString(registryRoot + name);
    // An empty or missing value keeps the "0.00" default.
    if (!v.isEmpty()) *into = v;
  };
  read(kBuyFeeValue, &d.fee);
  read(kBuyTaxValue, &d.tax);
  read(kMinimumFeeValue, &d.minimumFee);
  const QString refresh = mdlGlobal::RegReadString(registryRoot + kRefreshPriceValue);
  // Example: "1" or "1.4" ticks the box; "2" or a non-number leaves it cleared.
  d.refreshPrice = !refresh.isEmpty() && std::nearbyint(NumberOr0(refresh)) == 1;
  return d;
}

bool WriteEditorSettings(const QString& registryRoot, const EditorBoxes& boxes, bool refreshPrice) {
  bool ok = mdlGlobal::RegWriteString(registryRoot + kRefreshPriceValue,
                                      refreshPrice ? QStringLiteral("1") : QStringLiteral("0"));
  // The call comes before "&& ok", so every value is written even after an earlier write fails.
  ok = mdlGlobal::RegWriteString(registryRoot + kBuyTaxValue, boxes.tax) && ok;
  ok = mdlGlobal::RegWriteString(registryRoot + kBuyFeeValue, boxes.fee) && ok;
  ok = mdlGlobal::RegWriteString(registryRoot + kMinimumFeeValue, boxes.minimumFee) && ok;
  return ok;
}

EditorFill FillFromLine(const QString& lineText, const QString& currentStock, const EditorDefaults& defaults) {
  EditorFill fill;
  const std::optional<PortfolioLine> line = PortfolioLine::parse(lineText);
  const std::optional<HiddenRecord> hidden = line ? line->hiddenRecord() : std::nullopt;
  const QDateTime date = line ? platform::ParseDate(line->date.trimmed()) : QDateTime();
  // A line with no hidden record is accepted as old-form. A hidden record with fewer than five
  // items makes the line unreadable.
  if (!line || !date.isValid() || (hidden && hidden->items < 5)) {
    fill.message = UnreadableLineText(currentStock);
    return fill;
  }
  fill.localName = line->localName;
  fill.tradeDate = date;
  if (hidden) {
    fill.price = hidden->price;
    fill.fee = hidden->fee;
    fill.tax = hidden->tax;
    fill.minimumFee = hidden->minimumFee;
  } else {
    // In an old-form line the hidden part is the bare price.
    fill.price = line->hidden;
    fill.fee = defaults.fee;
    fill.tax = defaults.tax;
    fill.minimumFee = defaults.minimumFee;
  }
  QString units = line->units;
  // Commas are removed first, so "1,200" reads as 1200 and is shown again as "1,200".
  units = units.remove(QLatin1Char(',')).trimmed();
  double v = 0;
  // Units that do not read as a number go into the box as they are.
  fill.volume = ReadNumber(units, &v) ? FormatNumber(v, QStringLiteral("#,##0")) : units;
  fill.sell = line->isSale();
  return fill;
}

QString AddModePriceText(double lastPrice) { return lastPrice == 0 ? QString() : FormatNumber(lastPrice, kMoney); }

QDateTime DefaultTradeDate(const QDateTime& now) {
  switch (now.date().dayOfWeek()) {
    // The time of day is kept; only the date moves back.
    case Qt::Saturday:
      return now.addDays(-1);
    case Qt::Sunday:
      return now.addDays(-2);
    default:
      return now;
  }
}

QString LastUpdateText(const QString& dateText) {
  const QDateTime date = platform::ParseDate(dateText);
  // A text that cannot be parsed gives the N/A label instead of an invalid date.
  if (!date.isValid()) return QStringLiteral("Last update: N/A");
  return QStringLiteral("Last update: ") +
         dateForm(date, QStringLiteral("DD-MMM-YY"), QStringLiteral("DD-MMM-YY HH:MM AM/PM"));
}

}  // namespace portfolio
