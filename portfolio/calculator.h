#pragma once
// The trade calculator without widgets: the quantity to trade when a holding is split into
// several orders, the units a budget buys, commission with tax, the exchange's price ticks, the
// ticker row and the ten-row price ladder of "Buy Now" / "Sell Now", and what leaving each box
// does. Every function works on the boxes' texts, so a handler passes them in and shows what
// comes back.
//
// Commission is a percentage of the traded amount with a minimum in money; the tax is a
// percentage of the commission. Quantities are whole hundreds (board lots).
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "portfolio/numbers.h"

namespace portfolio {

inline const QString kZeroQuantityWarning = QStringLiteral("Warning, quantity to trade is zero!  ");
inline const QString kInvalidTradeValueText = QStringLiteral("Invalid trade value!.");
inline const QString kInvalidIniQtyText = QStringLiteral("Invalid initial stock quantity number!  ");
inline const QString kInvalidCommText = QStringLiteral("Invalid fee number, expect value is between 0.01 and 5!. ");
inline const QString kInvalidMinCommText = QStringLiteral("Invalid minimum commission number!  ");
inline const QString kInvalidBudgetText = QStringLiteral("Invalid budget number!  ");
inline const QString kInvalidPriceText = QStringLiteral("Invalid price number!. ");

// The column headings over the ticker and the ladder.
inline const std::array<QString, 6> kTickerHeadings{QStringLiteral("Units"),  QStringLiteral("Price"),
                                                    QStringLiteral("Amount"), QStringLiteral("Comm+Tax"),
                                                    QStringLiteral("Total"),  QStringLiteral("Gain/-Loss")};

// The divisors of the "Div. by" list: "  1" to "  9", "10" to "15".
QStringList DivisorItems();

// The calculator's boxes and the quantity label, as texts.
struct CalculatorBoxes {
  QString iniQty;       // txtIniQty
  QString divBy;        // cboDivBy
  QString price;        // txtPrice
  QString comm;         // txtComm
  QString vat;          // txtVAT
  QString minComm;      // txtMinComm
  QString budget;       // txtBudget
  QString priceMaxBuy;  // txtPriceMaxBuy
  QString qtyToTrade;   // lblQtyToTrade's caption
};

struct QtyToTrade {
  double quantity = 0;
  QString caption;  // "#,##0"
  // A zero quantity is warned about (kZeroQuantityWarning) once start-up is over.
  bool isZero() const { return quantity == 0; }
};
// The initial units (commas removed, whole number, absolute value) divided by the divisor and
// brought to whole hundreds: x less the odd units of its whole number, rounded, so 1,000 / 3 ->
// 300, 1,998 / 5 -> 400, 999 / 2 -> 500. Initial units that are not a number or a divisor below
// 1 give 0.
QtyToTrade CalcQtyToTrade(const QString& iniQtyText, const QString& divByText);

struct TradeCosts {
  double commissionPercent = 0;  // txtComm
  double taxPercent = 0;         // txtVAT, charged on the commission
  double minimumCommission = 0;  // txtMinComm
  // From the boxes; a box that is not a number counts as 0.
  static TradeCosts fromBoxes(const CalculatorBoxes& boxes);
};
// Commission (raised to the minimum when that is above 0 and above it) plus tax on it.
double CalcCommissionAndTax(double amount, const TradeCosts& costs);

// The caption of "Units Max. Buy": the whole units that the budget (its absolute value) covers
// at the max-buy price plus the percentage commission and the tax on it, down to whole hundreds;
// the minimum commission is left out. "0" when the price is 0 or any of the price, commission,
// tax, minimum and budget texts is not a number.
QString CalcMaxUnitsToBuy(const CalculatorBoxes& boxes);

// The price one tick up ("BUY") or down ("SELL") from `price`, in whole cents; 0 for any other
// side. Ticks: below 2.00 0.01; to 5.00 0.02; to 10.00 0.05; to 25.00 0.10; to 50.00 0.25;
// to 100.00 0.50; to 200.00 1; to 400.00 2; above 4.
double NextTickPrice(double price, const QString& side);

// The ticker row and the ladder for "Buy Now" (side "B", or anything but "S") or "Sell Now"
// ("S"). Each row is seven texts: side, units, price, amount, commission with tax, total, gain
// or loss.
struct TradeTicker {
  QString message;                    // kInvalidTradeValueText when the price is not a number above 0
  std::array<QString, 7> ticker;      // lblTicker(0..6)
  std::array<QString, 70> buyTarget;  // lblBuyTarget(0..69): row r is 7r .. 7r + 6

  bool ok() const { return message.isEmpty(); }
};
// After a purchase each row sells one tick higher; after a sale each row buys back one tick
// lower, and rows at a price of 0 or below stay blank.
TradeTicker CalcTradeTicker(const QString& side, const CalculatorBoxes& boxes);

// What leaving a box does: its new text, a message with the focus back, and the labels to set.
struct CalcBoxCheck : BoxCheck {
  std::optional<QString> maxToBuy;    // lblMaxToBuy's new caption
  std::optional<QString> qtyToTrade;  // lblQtyToTrade's new caption
  bool zeroQuantityWarning = false;   // show kZeroQuantityWarning unless starting up
};
// txtIniQty: trimmed, commas removed. Not a number: message, focus back. "0": quantity "0",
// box "0". Otherwise the quantity (0 when no divisor is chosen), then the box the integer part
// of the absolute value in "#,###" (empty below 1).
CalcBoxCheck LeaveIniQty(const CalculatorBoxes& boxes);
// txtComm: empty becomes "0"; 0.01 to 5 becomes "0.00" and the units are recomputed; else
// message, focus back.
CalcBoxCheck LeaveComm(const CalculatorBoxes& boxes);
// txtVAT: no check; the text stays as typed and the units are recomputed.
CalcBoxCheck LeaveVat(const CalculatorBoxes& boxes);
// txtMinComm: trimmed, commas removed; a number becomes the integer part of its absolute value
// in "#,##0" and the units are recomputed; else message, focus back.
CalcBoxCheck LeaveMinComm(const CalculatorBoxes& boxes);
// txtBudget: trimmed, commas removed; a number recomputes the units and becomes its absolute
// value in "#,##0.00"; else message, focus back.
CalcBoxCheck LeaveBudget(const CalculatorBoxes& boxes);
// txtPrice and txtPriceMaxBuy: a number becomes its absolute value in "0.00" and the units are
// recomputed; else message, focus back.
CalcBoxCheck LeavePrice(const CalculatorBoxes& boxes);
CalcBoxCheck LeavePriceMaxBuy(const CalculatorBoxes& boxes);

}  // namespace portfolio
