/*
 * Works out, from a snapshot of the main window's lists, which local names a chart window offers
 * and which one it shows first. OfferedSecurities dispatches on the tab. For each tab, it extracts
 * names with the parsing helpers and inserts them through AddSorted, which keeps the list in
 * case-insensitive order.
 */
#include "chartsecurities.h"

#include "portfolio/portfolioline.h"

namespace {

// Adds a name at its sorted place: after every name that does not compare above it.
void AddSorted(QStringList& names, const QString& name) {
  // Starts at the end, so a name that sorts after every existing one (or equal to all of them) is
  // appended. Because only a strictly greater name stops the search, equal names stay ahead of it:
  // adding "abc" to {"ABC"} gives {"ABC", "abc"}.
  qsizetype row = names.size();
  for (qsizetype i = 0; i < names.size(); ++i) {
    if (names[i].compare(name, Qt::CaseInsensitive) > 0) {
      row = i;
      break;
    }
  }
  names.insert(row, name);
}

bool IsRow(const QStringList& list, int row) { return row >= 0 && row < list.size(); }

}  // namespace

QString StockListLocalName(const QString& itemText) {
  const QStringList parts = itemText.split(QLatin1Char(':'));
  return parts.size() > 1 ? parts[1].trimmed() : QString();
}

QString FinderLocalName(const QString& line) { return line.section(QLatin1Char(':'), 0, 0).trimmed(); }

ChartSecurities OfferedSecurities(const ChartWindowSource& source) {
  ChartSecurities out;
  switch (source.tab) {
    case 1: {
      for (int i = 0; i < source.stockList.size(); ++i) {
        if (i >= source.stockListTicked.size() || !source.stockListTicked[i]) continue;
        const QString name = StockListLocalName(source.stockList[i]);
        if (!name.isEmpty()) AddSorted(out.names, name);
      }
      // A ticked current line was already added by the loop. It only becomes the text when at
      // least one ticked name exists.
      if (!IsRow(source.stockList, source.stockListCurrent)) break;
      const int current = source.stockListCurrent;
      const QString name = StockListLocalName(source.stockList[current]);
      const bool ticked = current < source.stockListTicked.size() && source.stockListTicked[current];
      if (ticked) {
        if (!out.names.isEmpty()) out.text = name;
      } else {
        // An unticked current line supplies the text even when its name is empty.
        if (!name.isEmpty()) AddSorted(out.names, name);
        out.text = name;
      }
      break;
    }
    case 2: {
      // Finder names are not deduplicated, and empty names are added as well.
      for (const QString& line : source.finderList) AddSorted(out.names, FinderLocalName(line));
      if (out.names.isEmpty()) break;
      out.text = IsRow(source.finderList, source.finderSelected)
                     ? FinderLocalName(source.finderList[source.finderSelected])
                     : out.names.first();
      break;
    }
    case 3: {
      QString selected;
      for (int i = 0; i < source.portfolioList.size(); ++i) {
        const std::optional<portfolio::PortfolioLine> line = portfolio::PortfolioLine::parse(source.portfolioList[i]);
        if (!line) continue;
        const QString name = line->localName.trimmed();
        // The duplicate check is case-sensitive, so "abc" and "ABC" are both kept.
        if (!out.names.contains(name)) AddSorted(out.names, name);
        if (i == source.portfolioSelected) selected = name;
      }
      // If the selected row is out of range or unreadable, selected stays "", yet it is still
      // offered as the text.
      if (!out.names.isEmpty()) out.text = selected;
      break;
    }
    default:
      break;
  }
  return out;
}
