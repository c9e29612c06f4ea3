/*
 * Writes and reads the fixed-width portfolio line. text() pads each column and adds a blank
 * wherever a field would touch the one before it. parse relies on SplitPortfolioLine collapsing
 * blanks and accepts only ten parts. HiddenRecord joins and splits the "|||" record kept in the
 * last part. VisibleColumnsOf uses parse to cut that record off for display.
 */
#include "portfolio/portfolioline.h"

namespace portfolio {

namespace {

const QLatin1Char kBlank(' ');

// Right-aligned in `width`, with at least one blank in front.
QString rightAligned(const QString& text, int width) {
  // Examples in width 9: "12.50" becomes four blanks and "12.50"; "123456789" (exactly 9) and
  // "1,234,567.89" both get one blank in front, so the line grows rather than two fields merging.
  return text.size() < width ? text.rightJustified(width, kBlank) : kBlank + text;
}

}  // namespace

QString HiddenRecord::text() const {
  return QStringList{price, cost, fee, tax, minimumFee, amount}.join(kHiddenSeparator);
}

std::optional<HiddenRecord> HiddenRecord::parse(const QString& part9) {
  if (!part9.contains(kHiddenSeparator)) return std::nullopt;
  const QStringList items = part9.split(kHiddenSeparator);
  auto item = [&](int i) { return i < items.size() ? items.at(i) : QString(); };
  // Example: "1|||2" gives price "1", cost "2", the other four items empty, and items 2. A record
  // with more than six items keeps its count, but only the first six are read.
  HiddenRecord r{item(0), item(1), item(2), item(3), item(4), item(5), int(items.size())};
  return r;
}

QString PortfolioLine::text(int hiddenGap) const {
  QString s = symbol.leftJustified(kSymbolWidth, kBlank);
  // A symbol of 9 or more characters fills its width, so this blank keeps it apart from the side.
  if (symbol.size() >= kSymbolWidth) s += kBlank;
  s += side + kBlank + date.leftJustified(kDateWidth, kBlank);
  s += rightAligned(cost, kCostWidth);
  s += rightAligned(units, kUnitsWidth);
  s += rightAligned(amount, kAmountWidth);
  s += rightAligned(lastPrice, kLastPriceWidth);
  s += rightAligned(gain, kGainWidth);
  s += rightAligned(localName, kLocalNameWidth);
  s += QString(hiddenGap, kBlank) + hidden;
  return s;
}

QStringList SplitPortfolioLine(const QString& text) {
  QString collapsed;
  collapsed.reserve(text.size());
  for (const QChar c : text) {
    // A blank is skipped when the text built so far already ends in one, so "AB   B" becomes "AB
    // B". A leading or trailing blank survives as one blank and yields an empty part, which
    // changes the part count.
    if (c == kBlank && collapsed.endsWith(kBlank)) continue;
    collapsed += c;
  }
  return collapsed.split(kBlank);
}

std::optional<PortfolioLine> PortfolioLine::parse(const QString& text) {
  const QStringList p = SplitPortfolioLine(text);
  if (p.size() != 10) return std::nullopt;
  return PortfolioLine{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]};
}

QString SymbolOfLine(const QString& text) { return text.section(kBlank, 0, 0).trimmed(); }

QString VisibleColumnsOf(const QString& text) {
  const std::optional<PortfolioLine> line = PortfolioLine::parse(text);
  if (!line) return text;
  // A parsed line cannot end in a blank (that would add an eleventh empty part), so the text ends
  // exactly with the hidden part, and cutting its length from the end removes it.
  QString shown = text.left(text.size() - line->hidden.size());
  while (shown.endsWith(kBlank)) shown.chop(1);
  return shown;
}

QString PortfolioHeadingsText() {
  // "Name" over the symbol, "B/S" ending over the side, "Date" over the date; the others end
  // where their right-aligned columns end ("Cost++" one place earlier, so that it does not
  // touch "Units'00").
  QString s = QStringLiteral("Name").leftJustified(kSymbolWidth - 2, kBlank) + QStringLiteral("B/S") + kBlank;
  s += QStringLiteral("Date").leftJustified(kDateWidth, kBlank);
  s += QStringLiteral("Cost++").rightJustified(kCostWidth - 1, kBlank) + kBlank;
  s += QStringLiteral("Units'00").rightJustified(kUnitsWidth, kBlank);
  s += QStringLiteral("Amount").rightJustified(kAmountWidth, kBlank);
  s += QStringLiteral("Price(As of Date)").rightJustified(kLastPriceWidth, kBlank);
  s += QStringLiteral("Gain(Loss)").rightJustified(kGainWidth, kBlank);
  return s;
}

}  // namespace portfolio
