// Stock list helpers on a QListWidget: file order on load, sorted place for added entries,
// placeholder lines, ticks, reading entries back for saving, lookups.
#include <QFontDatabase>
#include <QListWidget>
#include <QtTest>

#include "common/testenv.h"
#include "core/stocklistview.h"

namespace {

// Returns each row's text before its first colon, trimmed: the symbol of an entry, or a
// placeholder's text up to any colon.
QStringList texts(const QListWidget& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) out << list.item(i)->text().section(':', 0, 0).trimmed();
  return out;
}

// The local name is the symbol cut to 10 characters, which keeps it within the local name limit;
// the description is always "d".
StockListEntry entry(const QString& symbol, bool ticked = false) { return {symbol, symbol.left(10), ticked, "d"}; }

}  // namespace

class TstStockListView : public QObject {
  Q_OBJECT

 private slots:
  void fillKeepsFileOrder();
  void addSorted_data();
  void addSorted();
  void placeholderIsNeverData();
  void isInStockList_data();
  void isInStockList();
};

// fill keeps the file's order, and prepare turns sorting off and sets the fixed-width system font
// so the padded columns line up.
void TstStockListView::fillKeepsFileOrder() {
  testsupport::TestEnv env;
  QListWidget list;
  list.setSortingEnabled(true);
  stocklistview::prepare(&list);
  QVERIFY(!list.isSortingEnabled());
  QCOMPARE(list.font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());

  const QList<StockListEntry> file = {
      {"^HSI", "HSI", true, "Index: Hang Seng"}, entry("zeta", true), entry("Alpha"), entry("beta", true)};
  // This item must be gone afterwards: fill replaces the list's whole contents.
  list.addItem("old item");
  stocklistview::fill(&list, file);
  QCOMPARE(texts(list), QStringList({"^HSI", "zeta", "Alpha", "beta"}));
  QVERIFY(list.item(0)->flags() & Qt::ItemIsUserCheckable);
  QCOMPARE(stocklistview::entries(&list), file);  // what a save writes, ticks and colons included
  // Three of the four file entries are ticked, giving "3/4".
  QCOMPARE(stocklistview::countLabel(&list), QStringLiteral("Total selected 3/4"));

  // Editing an item's text or tick does not move it.
  list.item(1)->setText(StockListItem::text("aaa", "aaa", "moved?"));
  stocklistview::setTicked(list.item(2), true);
  QCOMPARE(texts(list), QStringList({"^HSI", "aaa", "Alpha", "beta"}));
  // Ticking "Alpha" makes all four entries ticked.
  QCOMPARE(stocklistview::tickedCount(&list), 4);
}

// Each row lists the existing items, the one added, and the row it must land on.
void TstStockListView::addSorted_data() {
  QTest::addColumn<QStringList>("existing");  // symbols in list order; "*..." are placeholder lines
  QTest::addColumn<QString>("added");
  QTest::addColumn<int>("row");
  QTest::newRow("empty list") << QStringList() << "A" << 0;
  // Comparison ignores case, so "BRAVO" goes between "alpha" and "Charlie".
  QTest::newRow("case-insensitive middle") << QStringList({"alpha", "Charlie"}) << "BRAVO" << 1;
  // An equal key goes after its equals: "b" lands after "B", in row 2.
  QTest::newRow("after equal ones") << QStringList({"a", "B", "c"}) << "b" << 2;
  QTest::newRow("end") << QStringList({"a", "b"}) << "Z" << 2;
  // Entries stay below placeholder lines, even "!bang", whose "!" comes before "*" in character
  // order.
  QTest::newRow("after placeholders") << QStringList({"*Right click*", "b"}) << "!bang" << 1;
  // The list is not re-sorted; "beta" goes before "zeta", the first entry greater than it, since
  // "^" comes before "b".
  QTest::newRow("file order kept, first greater") << QStringList({"^HSI", "zeta", "alpha"}) << "beta" << 1;
  // A placeholder added by addTextSorted goes to row 0, above even "!a".
  QTest::newRow("placeholder goes first") << QStringList({"!a", "b"}) << "*x" << 0;
}

void TstStockListView::addSorted() {
  QFETCH(QStringList, existing);
  QFETCH(QString, added);
  QFETCH(int, row);
  testsupport::TestEnv env;
  QListWidget list;
  stocklistview::prepare(&list);
  for (const QString& s : existing) {
    if (s.startsWith('*'))
      list.addItem(s);
    else
      stocklistview::insertEntry(&list, list.count(), entry(s));
  }
  // Lines starting with "*" take the text path; the others are added as ticked entries.
  QListWidgetItem* item = added.startsWith('*') ? stocklistview::addTextSorted(&list, added)
                                                : stocklistview::addEntrySorted(&list, entry(added, true));
  QCOMPARE(list.row(item), row);
  QCOMPARE(list.count(), existing.size() + 1);
}

void TstStockListView::placeholderIsNeverData() {
  testsupport::TestEnv env;
  QListWidget list;
  stocklistview::prepare(&list);
  // fill with no entries leaves the list empty before the placeholder line is added.
  stocklistview::fill(&list, {});
  stocklistview::addPlaceholder(&list);
  QCOMPARE(list.item(0)->text(), stocklisttext::kPlaceholder);
  QVERIFY(stocklistview::isPlaceholderList(&list));
  // A list holding only the placeholder saves no entries and counts 0/0.
  QVERIFY(stocklistview::entries(&list).isEmpty());
  QCOMPARE(stocklistview::countLabel(&list), QStringLiteral("Total selected 0/0"));

  // An entry added later goes below it and is the only data.
  stocklistview::addEntrySorted(&list, entry("!first", true));
  QCOMPARE(list.row(list.item(0)), 0);
  // The placeholder stays in row 0, above the new entry.
  QVERIFY(stocklistview::isPlaceholder(list.item(0)));
  QCOMPARE(stocklistview::entries(&list), QList<StockListEntry>({entry("!first", true)}));
  QCOMPARE(stocklistview::entryCount(&list), 1);
  // The placeholder text is never found as a symbol.
  QVERIFY(!stocklistview::isInStockList(&list, stocklisttext::kPlaceholder, "", true));
}

// Each row gives a name, a suffix, whether to match symbols or local names, and the result.
void TstStockListView::isInStockList_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<bool>("bySymbol");
  QTest::addColumn<bool>("found");
  QTest::newRow("symbol any case") << "0005.hk"
                                   << "" << true << true;
  QTest::newRow("symbol trimmed") << "  0005.HK "
                                  << "" << true << true;
  QTest::newRow("symbol is not a local name") << "HSBC"
                                              << "" << true << false;
  // The suffix ".MDB" is removed, whatever its case, before the rest is matched against a local
  // name.
  QTest::newRow("database file name") << "hsbc.mdb"
                                      << ".MDB" << false << true;
  // With no suffix given, ".MDB" stays part of the name and nothing matches.
  QTest::newRow("database without suffix") << "HSBC.MDB"
                                           << "" << false << false;
  // Only a whole symbol matches, never a prefix of one.
  QTest::newRow("prefix only") << "0005"
                               << "" << true << false;
}

void TstStockListView::isInStockList() {
  QFETCH(QString, name);
  QFETCH(QString, suffix);
  QFETCH(bool, bySymbol);
  QFETCH(bool, found);
  testsupport::TestEnv env;
  QListWidget list;
  // The list is filled without prepare; lookups work on it all the same.
  stocklistview::fill(&list, {{"^HSI", "HSI", true, ""}, {"0005.HK", "HSBC", false, "HSBC: bank"}});
  QCOMPARE(stocklistview::isInStockList(&list, name, suffix, bySymbol), found);
}

// QListWidget needs a full application object, which QTEST_MAIN creates.
QTEST_MAIN(TstStockListView)
#include "tst_stocklistview.moc"
