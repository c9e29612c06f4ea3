#pragma once
// The portfolio editor's rules without widgets: the check of each box when it is left, the
// validation of Add/Update, the figures of one trade and their texts, the portfolio line built
// from them, and the filling of the editor from a line or from the stored defaults.
//
// Figures of one trade:
//   V  lots of 100: the volume box's number, whole number (halves to the even number)
//   P  the price box's number        F, T  fee and tax percentages     M  minimum fee (money)
//   G  V x P x 100                   C  F% of G, raised to M when M > 0 and it is less, plus T% of that
//   A  G + C (for a sale too)        U  A / V / 100, the cost per unit
//   L  the last price, with its date D; it counts when L > 0 and D (date and time) is not
//      before the trade's date and time
//   gain  V x L x 100 - A for a purchase, A - V x L x 100 for a sale
#include <QDateTime>
#include <QString>

#include "portfolio/numbers.h"
#include "portfolio/portfolioline.h"

namespace portfolio {

// The editor's messages, exactly as shown (exclamation icon unless said otherwise).
inline const QString kInvalidBuyPriceText =
    QStringLiteral("Invalid buy price number! Valid price is between '0.01' and '99,999.99'.");
inline const QString kInvalidBuyVolumeText =
    QStringLiteral("Invalid buy volume number! Valid volume is between '1' and '99999'. ");
inline const QString kMissingSymbolText = QStringLiteral("Please enter Yahoo stock name!.  ");
inline const QString kInvalidSymbolText = QStringLiteral("Invalid Yahoo stock name!.  ");
inline const QString kInvalidLocalNameText = QStringLiteral("Invalid local stock name!.  ");
inline const QString kMissingPriceText = QStringLiteral("Missing or invalid buy price number!.  ");
inline const QString kMissingVolumeText = QStringLiteral("Missing or invalid buy volume number!.  ");
inline const QString kMissingFeeText = QStringLiteral("Missing or invalid buy fee number!.  ");
inline const QString kMissingMinimumFeeText = QStringLiteral("Missing or invalid buy minimum fee number!.  ");
inline const QString kMissingTaxText = QStringLiteral("Missing or invalid tax number!.  ");
inline const QString kOverflowText = QStringLiteral("Amount of buy/sell is overflow! ");
// Close questions (OK/Cancel, exclamation, Cancel default).
inline const QString kCloseAddConfirmText =
    QStringLiteral("Please confirm to close without add new stock to Portfolio!. ");
inline const QString kCloseUpdateConfirmText =
    QStringLiteral("Please confirm to close without update the selected Portfolio!. ");

// ---- Leaving a box ------------------------------------------------------------------------
// Price: empty passes; a number above 0 and not above 99,999.99 becomes "#,##0.00"; anything
// else gives the price message and the focus back.
BoxCheck CheckBuyPrice(const QString& text);
// Volume: empty passes; a number above 0 and not above 99,999 becomes "#,##0" (0.4 gives "0");
// anything else gives the volume message and the focus back.
BoxCheck CheckBuyVolume(const QString& text);
// Fee: a number from 0 to 10 becomes "#0.00"; anything else silently becomes "0.00" with the
// focus back. Tax: the same up to 20. Minimum fee: a number from 0 up becomes "#,##0.00", else
// "0.00" with the focus back.
BoxCheck CheckBuyFee(const QString& text);
BoxCheck CheckBuyTax(const QString& text);
BoxCheck CheckMinimumFee(const QString& text);

// ---- Add or Update --------------------------------------------------------------------------
enum class EditorBox { None, YahooStockName, LocalStockName, BuyPrice, BuyVolume, BuyFee, MinimumFee, BuyTax };

// The editor's content.
struct EditorBoxes {
  bool sell = false;    // optBuySell(1)
  QString symbol;       // txtYahooStockName
  QString localName;    // txtLocalStockName
  QString price;        // txtBuyPrice
  QString volume;       // txtBuyVolume
  QString fee;          // txtBuyFee
  QString tax;          // txtBuyTax
  QString minimumFee;   // txtMinimumFee
  QDateTime tradeDate;  // dtpBuyDate
};

// The first failing check of Add/Update: the box to focus and its message.
struct EditorCheck {
  EditorBox box = EditorBox::None;
  QString message;
  bool ok() const { return box == EditorBox::None; }
};

// A symbol or local name that a portfolio line can hold: not empty, no blank (or other white
// space, which would split or break the line). A local name must also stay inside the data
// folder as a file name.
bool IsValidPortfolioSymbol(const QString& symbol);
bool IsValidPortfolioLocalName(const QString& localName);

// Checks in this order: symbol empty, symbol invalid, local name invalid, price (numeric and
// above 0), volume (numeric and at least 1), fee, minimum fee, tax (numeric and not below 0).
EditorCheck ValidateTrade(const EditorBoxes& boxes);

struct TradeFigures {
  double V = 0, P = 0, F = 0, T = 0, M = 0, G = 0, C = 0, A = 0, U = 0;
};
// V, P, F, T, M, G, C, A and U of valid boxes.
TradeFigures ComputeFigures(const EditorBoxes& boxes);

// The cost column: U in "#,##0.00", or "#,##0" and "+" when that is longer than 7 characters.
QString CostText(double costPerUnit);
struct AmountTexts {
  QString full;           // "#,##0.00": the hidden record's amount
  QString shown;          // the amount column: the full text, or "#,##0" and "+" past 11 characters
  bool overflow = false;  // even the shortened text is longer than 12 characters
};
AmountTexts AmountTextsOf(double amount);
// L in "#,##0.00", then "(", D in "DD-MMM-YY" (or "DD-MMM@HH:MM" when it has a time of day), ")".
QString LastPriceText(double lastPrice, const QDateTime& date);
// A gain in "#,##0.00" and a blank, a loss in "(#,##0.00)" and a blank; 12 or more characters
// switch to "#,##0+" or "(#,##0+)".
QString EditorGainText(double gain);

// The newest price of the security, as the price database gives it.
struct LastQuote {
  double price = 0;  // L; 0 when none
  QString dateText;  // D
};
// The date of the last price when it counts for a trade on `tradeDate`; invalid otherwise.
QDateTime CountingLastPriceDate(const LastQuote& quote, const QDateTime& tradeDate);

struct TradeResult {
  enum class Status {
    Ok,        // `line` is the line to add or to write over the selected one
    Invalid,   // show `message`, focus `box`, the dialog stays open
    Overflow,  // show `message` (kOverflowText) and close the dialog without storing anything
  };
  Status status = Status::Invalid;
  EditorBox box = EditorBox::None;
  QString message;
  TradeFigures figures;
  bool lastPriceCounts = false;
  double gain = 0;  // when the last price counts
  PortfolioLine line;

  bool ok() const { return status == Status::Ok; }
};
// Validates, computes and builds the line: symbol, "B" or "S", the trade date "DD-MMM-YY",
// cost, V "#,##0", amount, last price, gain (or the N/A texts), local name, and the hidden
// record (the price, fee, tax and minimum-fee boxes in their rewritten forms, full cost, full
// amount).
TradeResult ComputeTrade(const EditorBoxes& boxes, const LastQuote& quote);

// ---- Filling the editor ---------------------------------------------------------------------
// The stored defaults of a new editor (settings group "Portfolio" below the settings root
// `registryRoot`, the program's root of every saved value).
struct EditorDefaults {
  QString fee = QStringLiteral("0.00");
  QString tax = QStringLiteral("0.00");
  QString minimumFee = QStringLiteral("0.00");
  bool refreshPrice = false;  // cleared until a value is stored
};
// Reads "Portfolio\Buy Fee", "Portfolio\Buy Tax", "Portfolio\Minimum Fee" ("0.00" when empty
// or missing) and "Portfolio\Refresh Price" (ticked when its integer value is 1).
EditorDefaults ReadEditorDefaults(const QString& registryRoot);
// Writes the four values after Add/Update: "Portfolio\Refresh Price" "1" or "0", the texts of
// the tax, fee and minimum-fee boxes. False when a value could not be stored.
bool WriteEditorSettings(const QString& registryRoot, const EditorBoxes& boxes, bool refreshPrice);

// Update mode: the editor's content from a portfolio line.
struct EditorFill {
  QString message;  // UnreadableLineText(current stock) when the line cannot be read; "" otherwise
  QString localName;
  QDateTime tradeDate;
  QString price, volume, fee, tax, minimumFee;
  bool sell = false;

  bool ok() const { return message.isEmpty(); }
};
// The line must split into ten parts with a date in part 2 (and a hidden record of at least
// five items when it has one). The price, fee, tax and minimum fee come from the hidden record;
// an old-form line gives its bare price and leaves fee, tax and minimum fee at the defaults.
EditorFill FillFromLine(const QString& lineText, const QString& currentStock, const EditorDefaults& defaults);

// Add mode: the price box for a last price ("" when it is 0).
QString AddModePriceText(double lastPrice);
// Add mode: the trade date for `now`, moved back to Friday from a Saturday or a Sunday.
QDateTime DefaultTradeDate(const QDateTime& now);
// The label over the dialog: "Last update: " and the date ("DD-MMM-YY", or "DD-MMM-YY HH:MM
// AM/PM" with a time of day), or "Last update: N/A" when the text is not a date.
QString LastUpdateText(const QString& dateText);

}  // namespace portfolio
