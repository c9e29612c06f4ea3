#pragma once
// One portfolio holding as shown in the portfolio list and stored in Portfolio.sav: nine
// visible columns of fixed width and the hidden record.
//
//   part 0  symbol, left-aligned in 9          part 5  amount, right-aligned in 13
//   part 1  side "B" or "S", then one blank    part 6  last price "(date)", right-aligned in 22
//   part 2  trade date "DD-MMM-YY"             part 7  gain or loss, right-aligned in 14
//   part 3  cost per unit, right-aligned in 9  part 8  local name, right-aligned in 14
//   part 4  lots of 100, right-aligned in 8    part 9  after two blanks: the hidden record
//
// The hidden record is six texts joined by "|||": trade price, cost per unit, fee %, tax %,
// minimum fee, amount (cost and amount in full, never shortened). A line written before the
// hidden record existed holds the trade price alone in part 9.
//
// Readers collapse every run of blanks to one blank and split at the blank; a readable line
// gives exactly ten parts. So the writer keeps at least one blank before every field: a field
// that fills (or overflows) its width is moved one place right rather than touching the field
// before it, and the line stays readable.
#include <QString>
#include <QStringList>
#include <optional>

namespace portfolio {

inline constexpr int kSymbolWidth = 9;
inline constexpr int kDateWidth = 9;
inline constexpr int kCostWidth = 9;
inline constexpr int kUnitsWidth = 8;
inline constexpr int kAmountWidth = 13;
inline constexpr int kLastPriceWidth = 22;
inline constexpr int kGainWidth = 14;
inline constexpr int kLocalNameWidth = 14;

// The last-price and gain texts of a line whose last price is not known.
inline const QString kNoLastPriceText = QStringLiteral("         N/A       ");
inline const QString kNoGainText = QStringLiteral("        N/A  ");
inline const QString kHiddenSeparator = QStringLiteral("|||");

struct HiddenRecord {
  QString price;       // item 0: the price box's text, "#,##0.00"
  QString cost;        // item 1: cost per unit, "#,##0.00"
  QString fee;         // item 2: fee %, "#0.00"
  QString tax;         // item 3: tax %, "#0.00"
  QString minimumFee;  // item 4: "#,##0.00"
  QString amount;      // item 5: "#,##0.00"
  int items = 6;       // items found in a parsed record (a short record leaves the rest empty)

  QString text() const;
  // The record in part 9; nothing when part 9 holds no "|||" (the old form, a bare price).
  // Items missing from a short record stay empty.
  static std::optional<HiddenRecord> parse(const QString& part9);
};

struct PortfolioLine {
  QString symbol;     // part 0
  QString side;       // part 1: "B" or "S"
  QString date;       // part 2
  QString cost;       // part 3
  QString units;      // part 4
  QString amount;     // part 5
  QString lastPrice;  // part 6
  QString gain;       // part 7
  QString localName;  // part 8
  QString hidden;     // part 9: the hidden record's text, or a bare price in the old form

  bool operator==(const PortfolioLine&) const = default;

  bool isSale() const { return side == QLatin1String("S"); }
  std::optional<HiddenRecord> hiddenRecord() const { return HiddenRecord::parse(hidden); }

  // The text of the line, columns as above; `hiddenGap` blanks before the hidden record (the
  // editor writes two, the price refresh one).
  QString text(int hiddenGap = 2) const;
  // The ten parts of a line; nothing when it does not split into exactly ten.
  static std::optional<PortfolioLine> parse(const QString& text);
};

// The parts of a line: runs of blanks collapsed to one, split at the blank (empty parts kept,
// so a line starting with a blank gets an empty first part).
QStringList SplitPortfolioLine(const QString& text);
// The symbol of a line: the text before its first blank, trimmed.
QString SymbolOfLine(const QString& text);
// What the list shows of a line: its columns without the hidden record (a line that does not
// split into ten parts is shown whole).
QString VisibleColumnsOf(const QString& text);

// The column headings over the list, in the same fixed-pitch font: "Name", "B/S", "Date",
// "Cost++", "Units'00", "Amount", "Price(As of Date)", "Gain(Loss)".
QString PortfolioHeadingsText();

}  // namespace portfolio
