/*
 * Keeps a stock list in a QListWidget. Each entry is a checkable item whose text comes from
 * StockListItem::text and whose check state is its tick. Entries are read back by parsing that
 * text and reading the check state. Any item whose text begins with "*" is a placeholder: it is
 * skipped when entries are collected, counted or searched, and sortedRow keeps placeholders ahead
 * of every entry. Loading uses fill or insertEntries at explicit rows, while single additions go
 * through sortedRow.
 */
#include "core/stocklistview.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QSignalBlocker>

namespace stocklistview {

namespace {

// Same blank-only stripping as platform::StripBlanks: TABs and line breaks stay.
QString stripBlanks(const QString& s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && s.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && s.at(end - 1) == QLatin1Char(' ')) --end;
  return s.mid(begin, end - begin);
}

// Judged by text alone, so an entry whose text began with "*" would also count as a placeholder.
bool isPlaceholderText(const QString& text) { return text.startsWith(QLatin1Char('*')); }

// The check state is set before the item joins any list.
QListWidgetItem* makeEntryItem(const StockListEntry& entry) {
  auto* item = new QListWidgetItem(StockListItem::text(entry));
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

}  // namespace

// Uniform item sizes let the view size every row from one item, which suits one-line fixed-pitch
// texts.
void prepare(QListWidget* list) {
  list->setSortingEnabled(false);
  list->setUniformItemSizes(true);
  list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

bool isPlaceholder(const QListWidgetItem* item) { return item && isPlaceholderText(item->text()); }

bool isPlaceholderList(const QListWidget* list) { return list->count() > 0 && isPlaceholder(list->item(0)); }

QListWidgetItem* insertEntry(QListWidget* list, int row, const StockListEntry& entry) {
  QListWidgetItem* item = makeEntryItem(entry);
  // A row past the end appends, and a negative row inserts at the top.
  list->insertItem(qBound(0, row, list->count()), item);
  return item;
}

void insertEntries(QListWidget* list, int row, const QList<StockListEntry>& entries) {
  if (entries.isEmpty()) return;
  // Clamped once, so the loop below reads exactly the rows that insertItems just filled.
  row = qBound(0, row, list->count());
  QStringList texts;
  texts.reserve(entries.size());
  for (const StockListEntry& entry : entries) texts.append(StockListItem::text(entry));
  list->insertItems(row, texts);
  // The rows were just announced to the view, which lays them out later from their data; the
  // check boxes set here need no announcement of their own.
  const QSignalBlocker quiet(list->model());
  for (int i = 0; i < entries.size(); ++i) {
    QListWidgetItem* item = list->item(row + i);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(entries[i].ticked ? Qt::Checked : Qt::Unchecked);
  }
}

// Example: in a list of "*x", "AAPL…" and "MSFT…", a new "IBM…" text passes the placeholder and
// "AAPL…" and stops at "MSFT…", giving row 2. A placeholder text goes among the placeholders in
// their order.
int sortedRow(const QListWidget* list, const QString& text) {
  const bool placeholder = isPlaceholderText(text);
  const int count = list->count();
  int row = 0;
  // Placeholder lines stand first, whatever their text.
  while (row < count && isPlaceholderText(list->item(row)->text())) {
    if (placeholder && list->item(row)->text().compare(text, Qt::CaseInsensitive) > 0) return row;
    ++row;
  }
  // A placeholder that sorts after every existing placeholder goes just below them, before any
  // entry.
  if (placeholder) return row;
  for (; row < count; ++row) {
    if (list->item(row)->text().compare(text, Qt::CaseInsensitive) > 0) return row;
  }
  // Nothing compares greater, so the text is appended; equal texts therefore go after their
  // matches.
  return count;
}

QListWidgetItem* addEntrySorted(QListWidget* list, const StockListEntry& entry) {
  return insertEntry(list, sortedRow(list, StockListItem::text(entry)), entry);
}

QListWidgetItem* addTextSorted(QListWidget* list, const QString& text) {
  auto* item = new QListWidgetItem(text);
  list->insertItem(sortedRow(list, text), item);
  return item;
}

void fill(QListWidget* list, const QList<StockListEntry>& entries) {
  // The earlier update state is restored rather than forced on, so a caller that had updates off
  // keeps them off.
  const bool updates = list->updatesEnabled();
  list->setUpdatesEnabled(false);
  list->clear();
  insertEntries(list, 0, entries);
  list->setUpdatesEnabled(updates);
}

QListWidgetItem* addPlaceholder(QListWidget* list, const QString& text) { return addTextSorted(list, text); }

// The check state as stored (an int): read without a conversion through the meta-type system,
// since the counts below read it for every item.
bool isTicked(const QListWidgetItem* item) {
  return item && item->data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void setTicked(QListWidgetItem* item, bool ticked) {
  if (item) item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

StockListEntry entryOf(const QListWidgetItem* item) {
  // A null item gives a default entry: empty fields, not ticked.
  if (!item) return {};
  StockListEntry entry = StockListItem::parse(item->text());
  entry.ticked = isTicked(item);
  return entry;
}

QList<StockListEntry> entries(const QListWidget* list) {
  QList<StockListEntry> result;
  result.reserve(list->count());
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    // Placeholders are skipped wherever they stand, not only at the top.
    if (!isPlaceholder(item)) result.append(entryOf(item));
  }
  return result;
}

Counts counts(const QListWidget* list) {
  Counts c;
  for (int row = 0, n = list->count(); row < n; ++row) {
    const QListWidgetItem* item = list->item(row);
    if (isPlaceholder(item)) continue;
    ++c.entries;
    if (isTicked(item)) ++c.ticked;
  }
  return c;
}

// Both helpers walk the whole list; countLabel uses counts once to get both numbers in one pass.
int tickedCount(const QListWidget* list) { return counts(list).ticked; }

int entryCount(const QListWidget* list) { return counts(list).entries; }

QString countLabel(const QListWidget* list) {
  const Counts c = counts(list);
  return stocklisttext::countLabel(c.ticked, c.entries);
}

// Example: symbol "BHP" with suffix ".AX" matches stockName " bhp.ax ". The parsed fields and
// stockName are both stripped of blanks; the suffix is not.
bool isInStockList(const QListWidget* list, const QString& stockName, const QString& suffix, bool isYahooStockName) {
  const QString wanted = stripBlanks(stockName);
  for (int row = 0; row < list->count(); ++row) {
    if (isPlaceholder(list->item(row))) continue;
    const StockListEntry entry = StockListItem::parse(list->item(row)->text());
    const QString name = isYahooStockName ? entry.symbol : entry.localName;
    if ((name + suffix).compare(wanted, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

}  // namespace stocklistview
