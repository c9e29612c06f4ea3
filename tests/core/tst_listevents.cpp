// The stock list's events (tick, current entry, keys, right button) and the commands on its
// entries: add and update through the stock editor, delete with the database question, delete
// the ticked entries, tick all, none or only one.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "core/listfixture.h"
#include "core/stocklistview.h"

using testsupport::ListBytes;
using testsupport::ListFixture;
using testsupport::ReadFile;
using namespace platform;

namespace {

// A list whose second entry's description holds a colon, whose third has none, and whose
// fifth reads "Echo".
const QByteArray kDescriptions =
    "^IDX\tIDX\tN\tIndex\r\nA.BK\tA\tN\tAlpha: holdings\r\nB.BK\tB\tN\t\r\nC.BK\tC\tN\tCharlie\r\n"
    "E.BK\tE\tN\tEcho\r\n";

// Collects, in ascending order, the row of every entry that stocklistview::isTicked reports as
// ticked. An empty list gives an empty result. tickCommands compares this result with its expected
// rows.
QList<int> TickedRows(const QListWidget* list) {
  QList<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (stocklistview::isTicked(list->item(i))) rows << i;
  return rows;
}

// Builds the database path for an entry's local name inside the fixture's data folder. For
// example, "S2" becomes "<data folder>/S2.MDB". deleteEntry checks whether the file at this path
// exists after the delete.
QString DbPath(const ListFixture& f, const QString& localName) {
  return f.env.dataFolder() + QLatin1Char('/') + localName + QStringLiteral(".MDB");
}

}  // namespace

// QtTest runs each private slot as a test, and every name_data slot supplies the rows for the slot
// of the same name. Each test builds its own ListFixture, so the list, its files and the
// message-box answers start fresh in every row.
class TstListEvents : public QObject {
  Q_OBJECT

 private slots:
  void tickChanges_data();
  void tickChanges();
  void ticksOfALoadAreNoChange();
  void currentEntryTooltip_data();
  void currentEntryTooltip();
  void keys_data();
  void keys();
  void rightButton();
  void stockEditor();
  void deleteEntry_data();
  void deleteEntry();
  void deleteTickedEntries_data();
  void deleteTickedEntries();
  void tickCommands_data();
  void tickCommands();
};

// ------------------------------------------------------------------ ticks

void TstListEvents::tickChanges_data() {
  QTest::addColumn<int>("ticked");  // ticked before: the first n entries
  QTest::addColumn<int>("row");     // the entry whose tick the user changes
  QTest::addColumn<QString>("label");
  // Whether the four download controls (schedule check box, minute combo, host combo and schedule
  // time edit) are enabled after the tick changes.
  QTest::addColumn<bool>("downloadControls");
  // Whether the high-speed check box is enabled afterwards. The rows expect it on at ten ticks and
  // off at nine.
  QTest::addColumn<bool>("hiSpeed");
  // The label reads ticked/total. Ticking row 3 of an unticked 12-entry list gives 1/12. Ticking
  // row 10 with nine ticked gives 10/12 and turns high speed on. Unticking row 9 with ten ticked
  // gives 9/12 and turns it off again.
  QTest::newRow("first tick") << 0 << 3 << "Total selected 1/12" << true << false;
  QTest::newRow("tenth tick") << 9 << 10 << "Total selected 10/12" << true << true;
  QTest::newRow("tenth tick taken off") << 10 << 9 << "Total selected 9/12" << true << false;
  // With only row 0 ticked, taking that tick off leaves 0/12. The download controls then go off
  // with it.
  QTest::newRow("last tick taken off") << 1 << 0 << "Total selected 0/12" << false << false;
}

void TstListEvents::tickChanges() {
  QFETCH(int, ticked);
  QFETCH(int, row);
  QFETCH(QString, label);
  QFETCH(bool, downloadControls);
  QFETCH(bool, hiSpeed);

  ListFixture f;
  frmMain* w = f.w.get();
  f.load(ListBytes(12, ticked));
  // Loading must not set the change flag, so the true checked after the tick proves that the
  // user's tick set it.
  QVERIFY(!w->mIsUpdateYahooList);
  QListWidgetItem* item = w->lstYahooSecuritiesList->item(row);
  // Flips the entry's tick whatever it was before. setCheckState emits the list's itemChanged
  // signal, which is what reaches the tick handler under test.
  item->setCheckState(stocklistview::isTicked(item) ? Qt::Unchecked : Qt::Checked);

  QCOMPARE(w->lblYahooListCount->text(), label);
  QVERIFY(w->mIsUpdateYahooList);
  // All four download controls follow one rule: enabled exactly when at least one entry is ticked.
  for (QWidget* c :
       std::initializer_list<QWidget*>{w->chkEnableSchedule, w->cboEveryMinute, w->cboHostList, w->dtpSchedule})
    QCOMPARE(c->isEnabled(), downloadControls);
  QCOMPARE(w->chkHiSpeedMode->isEnabled(), hiSpeed);
}

// Ticks that come from a file read in through Browse are not user changes. The count and the
// high-speed rule still follow them, but the change flag stays false.
void TstListEvents::ticksOfALoadAreNoChange() {
  ListFixture f;
  frmMain* w = f.w.get();
  f.load(ListBytes(3, 0));
  // Primes the file dialog with the path of a 12-entry file whose first ten entries are ticked.
  // writeFile returns that path.
  f.dialogs.answer(f.env.writeFile(QStringLiteral("data/other.txt"), ListBytes(12, 10)));
  w->cmdBrowseYahooData_Click();
  QCOMPARE(w->TickedCount(), 10);
  QVERIFY(!w->mIsUpdateYahooList);
  QVERIFY(w->chkHiSpeedMode->isEnabled());

  // Nor do ticks set while the program starts.
  mdlGlobal::gIsStarting = true;
  // While gIsStarting is true, unticking row 1 changes neither the change flag nor the label,
  // which still reads 10/12.
  w->lstYahooSecuritiesList->item(1)->setCheckState(Qt::Unchecked);
  QVERIFY(!w->mIsUpdateYahooList);
  QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 10/12"));
}

// ------------------------------------------------------------------ the current entry

void TstListEvents::currentEntryTooltip_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("tooltip");
  // The tooltip shows the one-based item number and the description between blanks. Row 4 gives
  // "No.5 (Echo)".
  QTest::newRow("fifth entry") << 4 << " Selected Item No.5 (Echo) ";
  // The description is taken whole up to the line's end, so the colon in "Alpha: holdings" does
  // not cut it short.
  QTest::newRow("description with a colon") << 1 << " Selected Item No.2 (Alpha: holdings) ";
  // An entry with an empty description gives an empty tooltip rather than "()".
  QTest::newRow("no description") << 2 << "";
}

void TstListEvents::currentEntryTooltip() {
  QFETCH(int, row);
  QFETCH(QString, tooltip);
  ListFixture f;
  QListWidget* list = f.w->lstYahooSecuritiesList;
  f.load(kDescriptions);
  // A stale tooltip is set first, so the empty-description row proves the tooltip is cleared and
  // not just left as it was.
  list->setToolTip(QStringLiteral("stale"));
  list->setCurrentRow(row);
  QCOMPARE(list->toolTip(), tooltip);
}

// ------------------------------------------------------------------ keys

void TstListEvents::keys_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("busy");  // a paused finder run
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<QString>("stock");  // the Current stock afterwards ("before" when unchanged)

  const int del = Qt::Key_Delete;
  const QString confirm = QStringLiteral("Please confirm to delete 'S2.BK' from current list.    ");
  // Delete on row 0, the index line, is refused with an exclamation box. The Current stock keeps
  // its sentinel "before".
  QTest::newRow("Delete on the index") << 1 << 0 << del << false << QStringList{"The index could not be deleted!.  "}
                                       << "before";
  // Keys other than Delete set the Current stock. The expected value is the entry the key was
  // pressed on (row 0, "^IDX"), not the row that Down moves to.
  QTest::newRow("another key on the index") << 1 << 0 << int(Qt::Key_Down) << false << QStringList{} << "^IDX";
  // Delete on an ordinary entry asks for confirmation with a critical box and names the entry. The
  // single Cancel answer keeps the entry.
  QTest::newRow("Delete on an entry") << 1 << 2 << del << false << QStringList{confirm} << "S2.BK";
  // During a paused finder run, Delete shows nothing and leaves the Current stock alone.
  QTest::newRow("Delete during other work") << 1 << 2 << del << true << QStringList{} << "before";
  // Other keys still set the Current stock while the finder is paused. Up pressed on row 2 gives
  // S2.BK.
  QTest::newRow("another key during other work") << 1 << 2 << int(Qt::Key_Up) << true << QStringList{} << "S2.BK";
  // On tab 2 the list's Delete key is ignored completely.
  QTest::newRow("another tab") << 2 << 2 << del << false << QStringList{} << "before";
}

void TstListEvents::keys() {
  QFETCH(int, tab);
  QFETCH(int, row);
  QFETCH(int, key);
  QFETCH(bool, busy);
  QFETCH(QStringList, prompts);
  QFETCH(QString, stock);

  ListFixture f;
  frmMain* w = f.w.get();
  QListWidget* list = w->lstYahooSecuritiesList;
  f.load(ListBytes(4, 0));
  // Tab index 1 is the one where the list's keys act; the "another tab" row switches to 2.
  w->ssTabMainMenu->setCurrentIndex(tab);
  list->setCurrentRow(row);
  // Sentinel value. A row that expects "before" proves the key left the Current stock untouched.
  w->mstrCurrentStockName = QStringLiteral("before");
  // A finder button captioned "Stop Finder" is how these rows make the finder count as running.
  if (busy) w->cmdStartFinder->setCaption(QStringLiteral("Stop Finder"));
  // One Cancel answer is queued. Rows that show no box never use it, and the confirmation row uses
  // it to keep the entry.
  f.boxes.answer(vbCancel);

  QTest::keyClick(list, Qt::Key(key));
  QCOMPARE(f.prompts(), prompts);
  if (!prompts.isEmpty())
    QCOMPARE(f.boxes.shown()[0].icon(), int(prompts[0].startsWith("The index") ? vbExclamation : vbCritical));
  QCOMPARE(w->mstrCurrentStockName, stock);
  // No row removes anything: the index is refused, Cancel declines, and the other rows never
  // delete.
  QCOMPARE(list->count(), 4);
}

// ------------------------------------------------------------------ right button

void TstListEvents::rightButton() {
  ListFixture f;
  frmMain* w = f.w.get();
  QListWidget* list = w->lstYahooSecuritiesList;
  f.load(ListBytes(5, 0));
  // The window is sized, shown and waited on because menu visibility and visualItemRect both need
  // real on-screen geometry.
  w->resize(900, 640);
  w->show();
  w->ssTabMainMenu->setCurrentIndex(1);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  list->setCurrentRow(1);
  w->mstrCurrentStockName = QStringLiteral("before");
  // The centre of the fourth line's rectangle is used as the click point. It deliberately differs
  // from the current row 1.
  const QPoint onFourthLine = list->visualItemRect(list->item(3)).center();

  // The menu acts on the current entry, not on the line under the pointer.
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onFourthLine);
  // The right click does not move the current row. The menu and the Current stock follow row 1,
  // S1.BK, not the line under the pointer.
  QCOMPARE(list->currentRow(), 1);
  QCOMPARE(w->mstrCurrentStockName, QStringLiteral("S1.BK"));
  QVERIFY(w->mnuMainRoot->isVisible());
  QVERIFY(w->mnuSelectAll->isVisible());
  // The delete command's text is rebuilt from the Current stock each time the menu opens.
  QCOMPARE(w->mnuDeleteItem->text(), QStringLiteral("Delete 'S1.BK' from Main List"));
  // The menu is hidden so the next right click starts from a hidden menu and its visibility check
  // means something.
  w->mnuMainRoot->hide();

  // Nothing during a download.
  w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
  // The current row moves to 2, but during a download the click neither shows the menu nor updates
  // the Current stock, which stays S1.BK.
  list->setCurrentRow(2);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onFourthLine);
  QVERIFY(!w->mnuMainRoot->isVisible());
  QCOMPARE(w->mstrCurrentStockName, QStringLiteral("S1.BK"));
  // The caption is restored so the placeholder part below does not run under the download state.
  w->cmdImportYahoo->setCaption(QStringLiteral("Start Download"));

  // The placeholder list offers the builder alone and keeps the Current stock.
  list->clear();
  // With only the placeholder line, the menu opens with the list builder visible and Select All
  // hidden. The Current stock is not taken from the placeholder.
  stocklistview::addPlaceholder(list);
  list->setCurrentRow(0);
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(0)).center());
  QVERIFY(w->mnuMainRoot->isVisible());
  QCOMPARE(w->mstrCurrentStockName, QStringLiteral("S1.BK"));
  QVERIFY(w->mnuDownloadMainList->isVisible());
  QVERIFY(!w->mnuSelectAll->isVisible());
  w->mnuMainRoot->hide();
}

// ------------------------------------------------------------------ the stock editor

void TstListEvents::stockEditor() {
  ListFixture f;
  frmMain* w = f.w.get();
  QListWidget* list = w->lstYahooSecuritiesList;
  f.load(kDescriptions);

  // Add: the editor opens empty; its new entry shows in the count once it has closed.
  f.sw->onEditor = [&] { stocklistview::addEntrySorted(list, {"D.BK", "D", false, "Delta"}); };
  // While the editor is "open", the onEditor hook adds D.BK in sorted place. The count label reads
  // 0/6 (five entries plus one), which shows the recount happens after the editor returns.
  w->mnuAddNewStock->trigger();
  QCOMPARE(f.sw->editorCaptions, QStringList{QStringLiteral("Add")});
  // Add opens the editor with a default-constructed entry, that is, with nothing filled in.
  QCOMPARE(f.sw->editorEntries[0], StockListEntry{});
  QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 0/6"));
  // The hook is cleared so the Update calls below do not add D.BK again.
  f.sw->onEditor = nullptr;

  // Update: the current entry's three parts, the description whole even with a colon in it.
  list->setCurrentRow(1);
  // Update needs both a Current stock and a current entry; both are set here.
  w->mstrCurrentStockName = QStringLiteral("A.BK");
  w->mnuUpdateStock->trigger();
  QCOMPARE(f.sw->editorCaptions.last(), QStringLiteral("Update"));
  // The entry's parts are symbol, local name, tick flag and description. The description keeps its
  // colon.
  QCOMPARE(f.sw->editorEntries.last(), (StockListEntry{"A.BK", "A", false, "Alpha: holdings"}));
  QCOMPARE(f.prompts(), QStringList());

  // Nothing to update without a Current stock or without a current entry.
  w->mstrCurrentStockName.clear();
  // With the Current stock empty, Update opens nothing and shows nothing.
  w->mnuUpdateStock->trigger();
  w->mstrCurrentStockName = QStringLiteral("A.BK");
  list->setCurrentRow(-1);
  // With no current entry, Update opens nothing either. The caption count staying at two (Add,
  // Update) proves both refusals.
  w->mnuUpdateStock->trigger();
  QCOMPARE(f.sw->editorCaptions.size(), 2);

  // A line that is no entry text.
  list->addItem(QStringLiteral("no colons here"));
  // A plain text line that stocklistview cannot read as an entry becomes the current row.
  list->setCurrentRow(list->count() - 1);
  w->mnuUpdateStock->trigger();
  // An unreadable line gives an exclamation box and no editor; the caption count is still two.
  QCOMPARE(f.prompts(), QStringList{QStringLiteral("Invalid stock line input!.  ")});
  QCOMPARE(f.boxes.shown()[0].icon(), int(vbExclamation));
  QCOMPARE(f.sw->editorCaptions.size(), 2);
}

// ------------------------------------------------------------------ deleting

void TstListEvents::deleteEntry_data() {
  QTest::addColumn<QString>("setup");  // words: favorites (the favorites list is shown), twin (another entry
                                       // of the list names S2), inFavorites (the favorites file names S2),
                                       // inMain (the main list names S2), folder (S2.MDB is a folder),
                                       // noDatabase, outside (the entry's local name leaves the folder),
                                       // noCurrent (the list has no current entry)
  QTest::addColumn<QList<int>>("answers");
  // The texts of every box shown, in order. The first is the confirmation, the second the database
  // question, and the third the outcome of deleting the file.
  QTest::addColumn<QStringList>("prompts");
  // Whether the entry left the list and the list file.
  QTest::addColumn<bool>("removed");
  // Whether the database file (or folder) at the checked path still exists afterwards.
  QTest::addColumn<bool>("databaseLeft");

  const QString confirm = QStringLiteral("Please confirm to delete 'S2.BK' from current list.    ");
  const QString question = QStringLiteral(
      "Stock 'S2.BK' has been deleted from current list. Would you like to also delete its database file that may no "
      "longer use?.");
  // Two OK answers are queued. Rows that show fewer boxes leave the rest unused.
  const QList<int> okOk{int(vbOK), int(vbOK)};
  // OK to both boxes deletes S2.MDB, and an information box reports it.
  QTest::newRow("database deleted") << "" << okOk
                                    << QStringList{confirm, question, "Database file 'S2.MDB' has been deleted.   "}
                                    << true << false;
  // Cancel on the database question removes the entry but keeps the file.
  QTest::newRow("database kept") << "" << QList<int>{int(vbOK), int(vbCancel)} << QStringList{confirm, question} << true
                                 << true;
  // Cancel on the confirmation ends everything: the entry, the file and the list file all stay as
  // they were.
  QTest::newRow("Cancel") << "" << QList<int>{int(vbCancel)} << QStringList{confirm} << false << true;
  // The question is still asked when there is no database. Answering OK then reports "not found",
  // and databaseLeft is false because no file ever existed.
  QTest::newRow("no database") << "noDatabase" << okOk
                               << QStringList{confirm, question, "Database file 'S2.MDB' was not found!.     "} << true
                               << false;
  // S2.MDB here is a directory (made by writing a file inside it). It is not removed, and the
  // refusal names the reason.
  QTest::newRow("database cannot go") << "folder" << okOk
                                      << QStringList{confirm, question,
                                                     "Database file 'S2.MDB' could not be deleted!. it is a folder"}
                                      << true << true;
  // A database that another entry still names is kept without a question.
  QTest::newRow("another entry of the list names it") << "twin" << okOk << QStringList{confirm} << true << true;
  // The favorites file written for this row (ListBytes(3, 0)) has an S2 line. So after the
  // confirmation the database is kept, and no question or outcome box is shown.
  QTest::newRow("the favorites file names it") << "inFavorites" << okOk << QStringList{confirm} << true << true;
  // When the favorites list is shown, the main list file at mstrWorkingPath is searched too. Its
  // four entries include S2.
  QTest::newRow("the main list names it") << "favorites inMain" << okOk << QStringList{confirm} << true << true;
  // Here the main list has only two entries (the index and S1). No other list names S2, so the
  // database goes.
  QTest::newRow("the favorites list, main list without it") << "favorites" << okOk
                                                            << QStringList{confirm, question,
                                                                           "Database file 'S2.MDB' has been "
                                                                           "deleted.   "}
                                                            << true << false;
  // Without a current entry the command shows nothing and deletes nothing.
  QTest::newRow("no current entry") << "noCurrent" << okOk << QStringList{} << false << true;
  // A local name of "../S2" points outside the data folder. The file it would reach is left in
  // place, and the box gives that reason.
  QTest::newRow("a name leaving the data folder")
      << "outside" << okOk
      << QStringList{confirm, question,
                     "Database file '../S2.MDB' could not be deleted!. the name does not stay inside the data folder"}
      << true << true;
}

void TstListEvents::deleteEntry() {
  QFETCH(QString, setup);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(bool, removed);
  QFETCH(bool, databaseLeft);

  ListFixture f;
  frmMain* w = f.w.get();
  QListWidget* list = w->lstYahooSecuritiesList;
  // The setup is split into space-separated words. An empty setup gives no words, which is the
  // plain main-list case.
  const QStringList words = setup.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QByteArray bytes = ListBytes(4, 0);
  // The twin is a fifth entry with a different symbol but the same local name S2. It therefore
  // names the same database.
  if (words.contains("twin")) bytes += "S2.XX\tS2\tN\tTwin\r\n";
  // load returns the path of the list file it wrote. Favorites rows write it under the favorites
  // file name.
  const QString path = f.load(bytes, words.contains("favorites") ? "FavoritesList.sav" : "main.txt");
  if (words.contains("favorites")) {
    w->mIsFavoritesList = true;
    // The favorites list is marked as shown, and the working path points at a main list with or
    // without S2.
    w->mstrWorkingPath = f.env.writeFile("data/main.txt", words.contains("inMain") ? ListBytes(4, 0) : ListBytes(2, 0));
  }
  if (words.contains("inFavorites")) f.env.writeFile("data/FavoritesList.sav", ListBytes(3, 0));
  QString database = DbPath(f, "S2");
  if (words.contains("outside")) {
    // Row 2 is replaced by an entry whose local name climbs out of the folder. The database to
    // check becomes the file one level above the data folder, and that file is created so its
    // survival can be seen.
    delete list->takeItem(2);
    stocklistview::insertEntry(list, 2, {"S2.BK", "../S2", false, "Outside"});
    database = f.env.path("S2.MDB");
    f.env.writeFile("S2.MDB", "outside");
  } else if (words.contains("folder")) {
    f.env.writeFile("data/S2.MDB/inner", "x");
  } else if (!words.contains("noDatabase")) {
    f.env.writeFile("data/S2.MDB", "db");
  }
  // Every row except noCurrent deletes from row 2, the S2.BK entry.
  list->setCurrentRow(words.contains("noCurrent") ? -1 : 2);
  w->mstrCurrentStockName = QStringLiteral("S2.BK");
  for (int a : answers) f.boxes.answer(a);

  w->mnuDeleteItem->trigger();

  QCOMPARE(f.prompts(), prompts);
  if (prompts.size() > 1) {
    // The confirmation is OK/Cancel with a critical icon and Cancel as the default button. The
    // database question is OK/Cancel with a question icon.
    QCOMPARE(f.boxes.shown()[0].style, int(vbOKCancel | vbCritical | vbDefaultButton2));
    QCOMPARE(f.boxes.shown()[1].style, int(vbOKCancel | vbQuestion));
  }
  if (prompts.size() > 2)
    QCOMPARE(f.boxes.shown()[2].icon(), int(prompts[2].endsWith("deleted.   ") ? vbInformation : vbExclamation));
  QCOMPARE(QFileInfo::exists(database), databaseLeft);
  // bytes.count('\n') is the number of entries loaded: 4, or 5 with the twin. One fewer is
  // expected when the entry was removed.
  QCOMPARE(list->count(), bytes.count('\n') - (removed ? 1 : 0));
  // The list is written at once, whatever became of the database.
  if (removed) {
    // ListBytes gives S2 the description "Name 2", and the outside entry's description is
    // "Outside". Neither may remain in the file.
    QVERIFY(!ReadFile(path).contains("\tName 2\r\n") && !ReadFile(path).contains("Outside"));
    // The change flag is false because the list was saved as part of the delete.
    QVERIFY(!w->mIsUpdateYahooList);
    QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 0/%1").arg(list->count()));
  } else {
    // When nothing was removed, the list file is still byte for byte what was loaded.
    QCOMPARE(ReadFile(path), bytes);
  }
}

void TstListEvents::deleteTickedEntries_data() {
  QTest::addColumn<QList<int>>("ticked");
  QTest::addColumn<bool>("inFavorites");  // the favorites file names S3
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<QStringList>("left");       // entries' local names left in the list
  QTest::addColumn<QStringList>("databases");  // databases left

  // Builds the confirmation for n entries. n counts only ticked entries other than the index line.
  auto ask = [](int n) {
    return QStringLiteral(
               "There are stock %1 items will be deleted as well as its database files that may no longer "
               "use, please confirm to continue.  ")
        .arg(n);
  };
  // The program's end message, with its own spelling, shown when every database went.
  const QString done = QStringLiteral("All seleted items have been deleted as well as its database files. ");
  const QStringList all{"IDX", "S1", "S2", "S3"};
  // The index line is never counted or deleted. With only it ticked, the confirmation says 0 and
  // the end message still follows, but nothing is removed.
  QTest::newRow("only the index line ticked")
      << QList<int>{0} << false << int(vbOK) << QStringList{ask(0), done} << all << all;
  // Rows 0, 1 and 3 are ticked. S1 and S3 go together with their databases; the index and S2 stay.
  QTest::newRow("two ticked, the index line too")
      << QList<int>{0, 1, 3} << false << int(vbOK) << QStringList{ask(2), done} << QStringList{"IDX", "S2"}
      << QStringList{"IDX", "S2"};
  // Cancel removes nothing and shows no end message.
  QTest::newRow("Cancel") << QList<int>{1, 3} << false << int(vbCancel) << QStringList{ask(2)} << all << all;
  // Only the databases no other entry names go, and the end message says which stay.
  QTest::newRow("one still in the favorites")
      << QList<int>{1, 3} << true << int(vbOK)
      << QStringList{ask(2),
                     "All seleted items have been deleted, but these database files are left:\n'S3.MDB' is still used "
                     "by another stock list entry"}
      << QStringList{"IDX", "S2"} << QStringList{"IDX", "S2", "S3"};
}

void TstListEvents::deleteTickedEntries() {
  QFETCH(QList<int>, ticked);
  QFETCH(bool, inFavorites);
  QFETCH(int, answer);
  QFETCH(QStringList, prompts);
  QFETCH(QStringList, left);
  QFETCH(QStringList, databases);

  ListFixture f;
  frmMain* w = f.w.get();
  const QString path = f.load(ListBytes(4, 0));
  // Each of the four entries gets a database file, so the files left afterwards show exactly which
  // ones were deleted.
  for (const char* name : {"IDX", "S1", "S2", "S3"}) f.env.writeFile(QStringLiteral("data/%1.MDB").arg(name), "db");
  // A favorites file naming S3 keeps S3.MDB when S3's entry is deleted from the main list.
  if (inFavorites) f.env.writeFile("data/FavoritesList.sav", "^IDX\tIDX\tY\tI\r\nS3.BK\tS3\tY\tS\r\n");
  for (int row : ticked) w->lstYahooSecuritiesList->item(row)->setCheckState(Qt::Checked);
  f.boxes.answer(answer);

  w->mnuDeleteAllSelectedItems->trigger();

  QCOMPARE(f.prompts(), prompts);
  // The first box is always the OK/Cancel critical confirmation.
  QCOMPARE(f.boxes.shown()[0].style, int(vbOKCancel | vbCritical));
  if (prompts.size() > 1)
    QCOMPARE(f.boxes.shown()[1].icon(), int(prompts[1].endsWith("files. ") ? vbInformation : vbExclamation));
  QStringList names;
  // The local names of the entries still in the list, in list order.
  for (const StockListEntry& e : stocklistview::entries(w->lstYahooSecuritiesList)) names << e.localName;
  QCOMPARE(names, left);
  // The database files left in the data folder, sorted by name with ".MDB" removed. For example,
  // "S2.MDB" becomes "S2".
  QStringList dbs = QDir(f.env.dataFolder()).entryList({"*.MDB"}, QDir::Files, QDir::Name);
  dbs.replaceInStrings(QStringLiteral(".MDB"), QString());
  QCOMPARE(dbs, databases);
  if (answer == vbOK) {
    // After OK the list file is rewritten at once and holds as many entries as the list shows.
    QCOMPARE(StockListFile::read(path).entries.size(), left.size());
    QVERIFY(!w->mIsUpdateYahooList);
    // The list must be visible again, unless the window itself was never shown, as in this
    // fixture.
    QVERIFY(w->lstYahooSecuritiesList->isVisible() || !w->isVisible());
  }
}

// ------------------------------------------------------------------ ticking commands

void TstListEvents::tickCommands_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("placeholder");
  QTest::addColumn<int>("current");
  QTest::addColumn<QList<int>>("ticked");
  QTest::addColumn<int>("currentAfter");
  QTest::addColumn<QString>("label");
  QTest::addColumn<bool>("hiSpeed");
  // Whether the command sets the change flag.
  QTest::addColumn<bool>("changed");

  // The rows 0 through 11 of a 12-entry list, all of which Select All is expected to tick.
  QList<int> all;
  for (int i = 0; i < 12; ++i) all << i;
  // Select All ticks all 12 entries, moves the current row from 5 to 0, turns high speed on and
  // marks the list changed.
  QTest::newRow("Select All") << "mnuSelectAll" << false << 5 << all << 0 << "Total selected 12/12" << true << true;
  // Unselect All clears every tick, also moves the current row to 0, and still counts as a change.
  QTest::newRow("Unselected All") << "mnuUnselectedAll" << false << 5 << QList<int>{} << 0 << "Total selected 0/12"
                                  << false << true;
  // mnuSelectClearOther ticks only the current entry, row 2, clears the three ticks from the load,
  // and keeps row 2 current.
  QTest::newRow("Select on the third entry")
      << "mnuSelectClearOther" << false << 2 << QList<int>{2} << 2 << "Total selected 1/12" << false << true;
  // Without a current entry it does nothing. The three ticks from ListBytes(12, 3) stay, and the
  // flag stays false.
  QTest::newRow("Select without a current entry")
      << "mnuSelectClearOther" << false << -1 << QList<int>{0, 1, 2} << -1 << "Total selected 3/12" << false << false;
  // The placeholder list holds nothing to tick. The label stays empty and the current row stays 0.
  QTest::newRow("Select All on the placeholder")
      << "mnuSelectAll" << true << 0 << QList<int>{} << 0 << "" << false << false;
}

void TstListEvents::tickCommands() {
  QFETCH(QString, command);
  QFETCH(bool, placeholder);
  QFETCH(int, current);
  QFETCH(QList<int>, ticked);
  QFETCH(int, currentAfter);
  QFETCH(QString, label);
  QFETCH(bool, hiSpeed);
  QFETCH(bool, changed);

  ListFixture f;
  frmMain* w = f.w.get();
  QListWidget* list = w->lstYahooSecuritiesList;
  // The placeholder rows skip the load and use the list the fixture starts with. The expected
  // current row 0 shows that list holds a line.
  if (!placeholder) f.load(ListBytes(12, 3));
  list->setCurrentRow(current);
  // One batch: the tick handler does not run once per entry.
  QSignalSpy perEntry(list, &QListWidget::itemChanged);

  // The action is found by object name under the menu root, so each command string must be an
  // action's object name. With no match, findChild returns a null pointer.
  w->mnuMainRoot->findChild<QAction*>(command)->trigger();

  // Even where many ticks changed, itemChanged never reached the spy during the command.
  QCOMPARE(perEntry.count(), 0);
  QCOMPARE(TickedRows(list), ticked);
  QCOMPARE(list->currentRow(), currentAfter);
  QCOMPARE(w->lblYahooListCount->text(), label);
  if (!placeholder) {
    QCOMPARE(w->chkHiSpeedMode->isEnabled(), hiSpeed);
    // The schedule check box follows whether anything is ticked after the command.
    QCOMPARE(w->chkEnableSchedule->isEnabled(), !ticked.isEmpty());
  }
  QCOMPARE(w->mIsUpdateYahooList, changed);
  // The list is not left hidden after the batch.
  QVERIFY(!list->isHidden());
  QCOMPARE(f.prompts(), QStringList());
}

// Provides main(), which builds the application object and runs every private slot of
// TstListEvents.
QTEST_MAIN(TstListEvents)
#include "tst_listevents.moc"
