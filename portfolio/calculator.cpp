#include "portfolio/calculator.h"

#include <cmath>

namespace portfolio {

namespace {

const QString kWhole = QStringLiteral("#,##0");
const QString kCell = QStringLiteral("#,##0.00 ");  // a ticker or ladder figure, with its trailing blank

// Whole hundreds at or below a non-negative count.
double hundredsBelow(double n) { return std::floor(n / 100) * 100; }

// The text of a box after trimming and removing its commas.
QString plainText(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  return t;
}

// Exchange tick of a price in cents.
qint64 tickCents(qint64 cents) {
  if (cents < 200) return 1;
  if (cents <= 500) return 2;
  if (cents <= 1000) return 5;
  if (cents <= 2500) return 10;
  if (cents <= 5000) return 25;
  if (cents <= 10000) return 50;
  if (cents <= 20000) return 100;
  if (cents <= 40000) return 200;
  return 400;
}

CalcBoxCheck refused(const QString& text, const QString& message) {
  CalcBoxCheck r;
  r.text = text;
  r.message = message;
  r.focusBack = true;
  return r;
}

// The box takes `text`, then the units are recomputed with it in place.
CalcBoxCheck acceptedThenRecompute(CalculatorBoxes boxes, QString CalculatorBoxes::*box, const QString& text) {
  CalcBoxCheck r;
  r.text = text;
  boxes.*box = text;
  r.maxToBuy = CalcMaxUnitsToBuy(boxes);
  return r;
}

}  // namespace

QStringList DivisorItems() {
  QStringList items;
  for (int d = 1; d <= 15; ++d) items << (d < 10 ? QStringLiteral("  ") : QString()) + QString::number(d);
  return items;
}

QtyToTrade CalcQtyToTrade(const QString& iniQtyText, const QString& divByText) {
  const double units = std::fabs(std::nearbyint(NumberOr0(iniQtyText)));  // halves to the even number
  const double divisor = std::nearbyint(NumberOr0(divByText.trimmed()));
  QtyToTrade q;
  if (divisor >= 1) {
    // The share of one order less the odd units of its whole number: whole hundreds, where the
    // two roundings may give the next hundred (399.6 is 400, 499.5 is 500).
    const double x = units / divisor;
    q.quantity = std::nearbyint(x - std::fmod(std::nearbyint(x), 100));
  }
  q.caption = FormatNumber(q.quantity, kWhole);
  return q;
}

TradeCosts TradeCosts::fromBoxes(const CalculatorBoxes& boxes) {
  return TradeCosts{NumberOr0(boxes.comm), NumberOr0(boxes.vat), NumberOr0(boxes.minComm)};
}

double CalcCommissionAndTax(double amount, const TradeCosts& costs) {
  double c = costs.commissionPercent / 100 * amount;
  if (costs.minimumCommission > 0 && costs.minimumCommission > c) c = costs.minimumCommission;
  return c + costs.taxPercent / 100 * c;
}

QString CalcMaxUnitsToBuy(const CalculatorBoxes& boxes) {
  const QString none = QStringLiteral("0");
  double price = 0, comm = 0, vat = 0, minComm = 0, budget = 0;
  if (!ReadNumber(boxes.priceMaxBuy, &price) || !ReadNumber(boxes.comm, &comm) || !ReadNumber(boxes.vat, &vat) ||
      !ReadNumber(boxes.minComm, &minComm) || !ReadNumber(boxes.budget, &budget))
    return none;
  if (!(price > 0)) return none;
  // One unit costs its price with the percentage commission and the tax on it; the minimum
  // commission is left out, so the figure is the units the budget covers at the percentage.
  const double c = comm / 100 * price;
  const double unitCost = price + c + vat / 100 * c;
  const double n = std::floor(std::fabs(budget) / unitCost);
  if (!std::isfinite(n) || n < 0) return none;  // a tax that makes a unit cost nothing or less
  return FormatNumber(hundredsBelow(n), kWhole);
}

double NextTickPrice(double price, const QString& side) {
  const bool up = side == QLatin1String("BUY");
  if (!up && side != QLatin1String("SELL")) return 0;
  if (!(std::fabs(price) < 1e12)) {  // beyond whole cents in a 64-bit count
    const double tick = price > 0 ? 4 : 0.01;
    return up ? price + tick : price - tick;
  }
  // Whole cents, so that repeated steps never drift between two bands.
  const qint64 cents = std::llround(price * 100);
  const qint64 tick = tickCents(cents);
  return double(up ? cents + tick : cents - tick) / 100;
}

TradeTicker CalcTradeTicker(const QString& side, const CalculatorBoxes& boxes) {
  TradeTicker t;
  double p = 0;
  if (!ReadNumber(boxes.price, &p) || !(p > 0)) {
    t.message = kInvalidTradeValueText;
    return t;
  }
  const bool sale = side == QLatin1String("S");
  const TradeCosts costs = TradeCosts::fromBoxes(boxes);
  const double q = NumberOr0(boxes.qtyToTrade);
  const QString units = boxes.qtyToTrade + QLatin1Char(' ');
  // Side, units, price, amount, commission with tax, total, gain or loss.
  auto cells = [&](const char* rowSide, double price, double amount, double comm, double total, double gain) {
    return std::array<QString, 7>{QLatin1String(rowSide),     units,
                                  FormatNumber(price, kCell), FormatNumber(amount, kCell),
                                  FormatNumber(comm, kCell),  FormatNumber(total, kCell),
                                  FormatNumber(gain, kCell)};
  };

  const double a0 = p * q;
  const double c0 = CalcCommissionAndTax(a0, costs);
  const double t0 = sale ? a0 - c0 : a0 + c0;
  t.ticker = sale ? cells(" S ", p, a0, -c0, t0, -2 * c0) : cells(" B ", p, a0, c0, t0, -2 * c0);

  for (int r = 0; r < 10; ++r) {
    p = NextTickPrice(p, sale ? QStringLiteral("SELL") : QStringLiteral("BUY"));
    if (sale && p <= 0) continue;  // no price to buy back at: the row stays blank
    const double a = p * q;
    const double c = CalcCommissionAndTax(a, costs);
    const std::array<QString, 7> row = sale ? cells(" B ", p, a, c, a + c, t0 - c - a)    // buy back one tick lower
                                            : cells(" S ", p, a, -c, a - c, a - c - t0);  // sell one tick higher
    for (int col = 0; col < 7; ++col) t.buyTarget[size_t(7 * r + col)] = row[size_t(col)];
  }
  return t;
}

CalcBoxCheck LeaveIniQty(const CalculatorBoxes& boxes) {
  const QString text = plainText(boxes.iniQty);
  double v = 0;
  if (!ReadNumber(text, &v)) return refused(text, kInvalidIniQtyText);
  CalcBoxCheck r;
  if (text == QLatin1String("0")) {
    r.text = text;
    r.qtyToTrade = text;
    return r;
  }
  if (boxes.divBy.trimmed().isEmpty()) {
    r.qtyToTrade = QStringLiteral("0");
  } else {
    const QtyToTrade q = CalcQtyToTrade(text, boxes.divBy);
    r.qtyToTrade = q.caption;
    r.zeroQuantityWarning = q.isZero();
  }
  r.text = FormatNumber(std::floor(std::fabs(v)), QStringLiteral("#,###"));
  return r;
}

CalcBoxCheck LeaveComm(const CalculatorBoxes& boxes) {
  const QString text = boxes.comm.trimmed();
  if (text.isEmpty()) {
    CalcBoxCheck r;
    r.text = QStringLiteral("0");
    return r;
  }
  double v = 0;
  if (!ReadNumber(text, &v) || v < 0.01 || v > 5) return refused(text, kInvalidCommText);
  return acceptedThenRecompute(boxes, &CalculatorBoxes::comm, FormatNumber(v, QStringLiteral("0.00")));
}

CalcBoxCheck LeaveVat(const CalculatorBoxes& boxes) {
  // The tax box is taken as typed; a text that is not a number gives no units and counts as 0 %
  // in the ticker.
  CalcBoxCheck r;
  r.text = boxes.vat;
  r.maxToBuy = CalcMaxUnitsToBuy(boxes);
  return r;
}

CalcBoxCheck LeaveMinComm(const CalculatorBoxes& boxes) {
  const QString text = plainText(boxes.minComm);
  double v = 0;
  if (!ReadNumber(text, &v)) return refused(text, kInvalidMinCommText);
  return acceptedThenRecompute(boxes, &CalculatorBoxes::minComm, FormatNumber(std::floor(std::fabs(v)), kWhole));
}

CalcBoxCheck LeaveBudget(const CalculatorBoxes& boxes) {
  const QString text = plainText(boxes.budget);
  double v = 0;
  if (!ReadNumber(text, &v)) return refused(text, kInvalidBudgetText);
  // The units follow the budget as typed; the box then shows it rounded to cents.
  CalcBoxCheck r = acceptedThenRecompute(boxes, &CalculatorBoxes::budget, text);
  r.text = FormatNumber(std::fabs(v), QStringLiteral("#,##0.00"));
  return r;
}

namespace {
CalcBoxCheck leavePriceBox(const CalculatorBoxes& boxes, QString CalculatorBoxes::*box) {
  double v = 0;
  if (!ReadNumber(boxes.*box, &v)) return refused(boxes.*box, kInvalidPriceText);
  return acceptedThenRecompute(boxes, box, FormatNumber(std::fabs(v), QStringLiteral("0.00")));
}
}  // namespace

CalcBoxCheck LeavePrice(const CalculatorBoxes& boxes) { return leavePriceBox(boxes, &CalculatorBoxes::price); }
CalcBoxCheck LeavePriceMaxBuy(const CalculatorBoxes& boxes) {
  return leavePriceBox(boxes, &CalculatorBoxes::priceMaxBuy);
}

}  // namespace portfolio
