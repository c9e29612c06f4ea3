#pragma once
// Which securities a chart window offers: read from the main window's tab and lists as they
// stand when the window opens, without widgets, so the choice can be worked out and tested on
// its own.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the chart window reads of the main window when it loads.
struct ChartWindowSource {
  int tab = -1;  // the main window's tab: 1 stock list, 2 finder, 3 portfolio, others offer nothing

  // The stock list: item texts (StockListItem), their ticks and the current line (-1: none).
  QStringList stockList;
  QList<bool> stockListTicked;
  int stockListCurrent = -1;

  // The finder's hit lines (FinderResultLine) and the selected one (-1: none).
  QStringList finderList;
  int finderSelected = -1;

  // The portfolio's lines (PortfolioLine) and the selected one (-1: none).
  QStringList portfolioList;
  int portfolioSelected = -1;

  // The index status line as the main window shows it.
  QString deltaIndexText;
};

struct ChartSecurities {
  // The local names offered, in the combo box's order: case-insensitive text order, a name
  // added later standing after the names that compare equal to it.
  QStringList names;
  // The name to draw first, when the tab chooses one.
  std::optional<QString> text;
};

// The local names a chart window opened from `source` offers and the one it draws:
// - stock list: the ticked lines' names; the current line's name is the text (an unticked
//   current line is added too);
// - finder: every hit's name; the text is the selected hit's name, else the first name;
// - portfolio: every readable line's name once; the text is the selected line's name;
// - any other tab: nothing.
ChartSecurities OfferedSecurities(const ChartWindowSource& source);

// The local name of a stock list line: its second ":"-separated part, trimmed ("" when there
// is none, as on a placeholder line).
QString StockListLocalName(const QString& itemText);
// The local name of a finder line: its part before the first ":", trimmed.
QString FinderLocalName(const QString& line);
