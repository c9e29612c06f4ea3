#pragma once
// Helpers that keep a stock list in a QListWidget (the check-box list of the "Yahoo D/L" tab).
//
// The list keeps its items in case-insensitive text order without the widget's own sorting
// (which would ignore explicit positions and move edited items): loading inserts every entry at
// an explicit position so the file's order stays; an item added without a position goes to its
// sorted place; placeholder lines (text starting with "*") stand before every other line, are
// never data and are never saved. Entries are checkable items (checked = ticked) shown in the
// system's fixed-pitch font so the padded symbols and local names line up.
#include <QList>
#include <QString>

#include "core/stocklistfile.h"

class QListWidget;
class QListWidgetItem;

namespace stocklistview {

// Sets the fixed-pitch font and turns the widget's own sorting off. Call once on the widget.
void prepare(QListWidget* list);

// True for a placeholder line (its text begins with "*").
bool isPlaceholder(const QListWidgetItem* item);
// True when the list's first item is a placeholder: such a list is never saved.
bool isPlaceholderList(const QListWidget* list);

// Inserts an entry at `row` (clamped to 0..count) as a checkable item; returns the item.
QListWidgetItem* insertEntry(QListWidget* list, int row, const StockListEntry& entry);
// Inserts entries at `row` (clamped) in their order, as one insertion: the view lays the new
// rows out once instead of once per row.
void insertEntries(QListWidget* list, int row, const QList<StockListEntry>& entries);
// Adds an entry at its case-insensitive sorted place (after the placeholder lines).
QListWidgetItem* addEntrySorted(QListWidget* list, const StockListEntry& entry);
// The row at which a text added without a position belongs: placeholder lines first, then
// case-insensitive text order; after items that compare equal.
int sortedRow(const QListWidget* list, const QString& text);
// Adds a plain line (no check box) at its sorted place; for placeholders and other sorted lists.
QListWidgetItem* addTextSorted(QListWidget* list, const QString& text);

// Empties the list and inserts the entries at explicit positions in their order. Updates are
// suspended while it fills, so a long list is drawn once.
void fill(QListWidget* list, const QList<StockListEntry>& entries);
// Adds the placeholder line (stocklisttext::kPlaceholder unless another text is given).
QListWidgetItem* addPlaceholder(QListWidget* list, const QString& text = stocklisttext::kPlaceholder);

// The entry an item shows (parsed from its text; ticked from its check state).
StockListEntry entryOf(const QListWidgetItem* item);
// Every entry in list order, placeholder lines left out: what a save writes.
QList<StockListEntry> entries(const QListWidget* list);

bool isTicked(const QListWidgetItem* item);
void setTicked(QListWidgetItem* item, bool ticked);
// Ticked entries and all entries (placeholder lines are not counted), in one pass.
struct Counts {
  int ticked = 0;
  int entries = 0;
};
Counts counts(const QListWidget* list);
int tickedCount(const QListWidget* list);
int entryCount(const QListWidget* list);
// "Total selected <ticked>/<entries>" for the list as it stands.
QString countLabel(const QListWidget* list);

// True when some entry has, after trimming, a symbol (isYahooStockName) or local name (not) that,
// followed by `suffix`, equals the trimmed `stockName`, compared without regard to case.
bool isInStockList(const QListWidget* list, const QString& stockName, const QString& suffix, bool isYahooStockName);

}  // namespace stocklistview
