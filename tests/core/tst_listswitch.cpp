// Switching the stock list: "Browse", going to the favorites list and back, a new main list from
// the builder, the save offer before each switch; and copying entries into the favorites list.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "core/frmTitle.h"
#include "core/listfixture.h"
#include "core/stocklistview.h"

using testsupport::ListBytes;
using testsupport::ListFixture;
using testsupport::ReadFile;
using namespace platform;

namespace {

// The window caption expected while the main list is shown. The leading blank is part of it.
const QString kMainCaption = QStringLiteral(" Vantrel [Main Stock List]");
const QString kFavoritesCaption = QStringLiteral(" Vantrel [Favorites Stock List]");
// Shown when a list file chosen or remembered is not on disk.
const QString kNotFound = QStringLiteral("Stock text file is not found!. ");
// Shown when Go to Favorites finds no favorites file in the data folder.
const QString kNoFavorites = QStringLiteral(
    "There is no stock favorites file in working folder!. Please right click to add it at least one item from this "
    "Main stock list. ");
// The caution shown after loading a list with more than one entry whose first line is not an index
// entry.
const QString kCaution = QStringLiteral(
    "Caution!, There is no Index item in the first line (start with '^'), it is required by program otherwise some "
    "calculation will not be accurate!.");
// This offer is shown before Browse and also before Go to Favorites, as the failedSaveKeepsTheList
// rows show.
const QString kOfferBrowse =
    QStringLiteral("Yahoo Main stock list is changed. Would you like to save it before go to Favorites list?. ");
const QString kOfferBack =
    QStringLiteral("Yahoo Favorites stock list is changed. Would you like to save it before go back to Main list?. ");
// Asked before the builder opens when the list holds only the placeholder.
const QString kReady = QStringLiteral(
    "Is machine ready connecting to Internet?, please click OK button to continue or click Cancel button to abort.  ");
const QString kMain = QStringLiteral("main");  // file of the main list in the data folder

// Another open window of the program (a chart window, say).
class OtherWindow : public QWidget {
 public:
  // The object name is what marks this widget as another program window. The tests then check
  // whether a switch closed it.
  OtherWindow() { setObjectName(QStringLiteral("frmChartAnalysis")); }
};

// A loaded main list with the finder's results, a portfolio line and another window open: the
// things a switch clears or closes.
struct SwitchFixture : ListFixture {
  OtherWindow other;
  QString mainPath;
  // Four entries with the first ticked. Every test compares the main file with these bytes to see
  // whether it was saved.
  QByteArray mainBytes = ListBytes(4, 1);

  SwitchFixture() {
    // The main list is loaded under main.txt. Finder results, a portfolio line and the other
    // window are then set up so each test can see whether a switch cleared or closed them.
    mainPath = load(mainBytes, QStringLiteral("main.txt"));
    w->lblFinderStatus->setText(QStringLiteral("Done"));
    w->lstFoundPattern->addItem(QStringLiteral("a hit"));
    w->mstrFinderResultPositive = {QStringLiteral("a hit")};
    w->mstrFinderResultBoth = {QStringLiteral("another")};
    w->mstrFinderStatusNegative = QStringLiteral("Done");
    w->lstPortfolioList->addItem(QStringLiteral("S1.BK    B a line"));
    other.show();
  }
  // Ticking row 2 sets the change flag, as tickChanges shows, so the next switch offers to save.
  void change() { w->lstYahooSecuritiesList->item(2)->setCheckState(Qt::Checked); }
  // True while the finder hit, its status, its positive results and the portfolio line all remain.
  bool finderAndPortfolioKept() const {
    return w->lstFoundPattern->count() == 1 && w->lblFinderStatus->text() == QStringLiteral("Done") &&
           w->mstrFinderResultPositive.size() == 1 && w->lstPortfolioList->count() == 1;
  }
  // True only when every finder field and the portfolio list were emptied.
  bool finderAndPortfolioCleared() const {
    return w->lstFoundPattern->count() == 0 && w->lblFinderStatus->text().isEmpty() &&
           w->mstrFinderResultPositive.isEmpty() && w->mstrFinderResultBoth.isEmpty() &&
           w->mstrFinderStatusNegative.isEmpty() && w->lstPortfolioList->count() == 0;
  }
  // The window shows the main list (true) or the favorites (false) with every part agreeing.
  void verifyShows(const QString& path, bool favorites) const {
    QCOMPARE(w->lblYahooDataFolder->text(), path);
    QCOMPARE(w->lblYahooDataFolder->toolTip(), path);
    QCOMPARE(w->mIsFavoritesList, favorites);
    // Browse is enabled only while the main list is shown.
    QCOMPARE(w->cmdBrowseYahooData->isEnabled(), !favorites);
    QCOMPARE(w->cmdSwitchMainFavorites->Caption(),
             favorites ? QStringLiteral("Back to Main") : QStringLiteral("Go to Favorites"));
    QCOMPARE(w->mstrWindowCaption, favorites ? kFavoritesCaption : kMainCaption);
    // After a switch no load is in progress and the window is not busy.
    QVERIFY(!w->mIsLoadingList);
    QVERIFY(!w->IsBusy());
  }
};

}  // namespace

// Each test builds its own SwitchFixture, so every row starts from the loaded main list with
// finder results, a portfolio line and the other window open.
class TstListSwitch : public QObject {
  Q_OBJECT

 private slots:
  void browse_data();
  void browse();
  void favoritesAndBack();
  void goToFavoritesWithoutTheFile();
  void backToMainWhenTheMainFileIsGone();
  void newMainList_data();
  void newMainList();
  void failedSaveKeepsTheList_data();
  void failedSaveKeepsTheList();
  void indexCheckAfterTheLoad_data();
  void indexCheckAfterTheLoad();
  void noSwitchWhileBusy_data();
  void noSwitchWhileBusy();
  void addToFavorites_data();
  void addToFavorites();
  void failedAddLeavesTheFavoritesFile_data();
  void failedAddLeavesTheFavoritesFile();
};

// ------------------------------------------------------------------ "Browse"

void TstListSwitch::browse_data() {
  QTest::addColumn<bool>("changed");
  QTest::addColumn<int>("offerAnswer");
  QTest::addColumn<QString>("dialog");  // "pick", "cancel", "gone" (a file that is not there), "fail"
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<bool>("mainSaved");
  QTest::addColumn<bool>("opened");

  // An unchanged list opens the picked file with no box at all.
  QTest::newRow("unchanged") << false << 0 << "pick" << QStringList{} << false << true;
  // Yes saves the main file before the dialog, then the picked file opens.
  QTest::newRow("changed, Yes") << true << int(vbYes) << "pick" << QStringList{kOfferBrowse} << true << true;
  // No keeps the flag: the new list is offered for saving at the next switch.
  QTest::newRow("changed, No") << true << int(vbNo) << "pick" << QStringList{kOfferBrowse} << false << true;
  // The offer comes before the dialog: what was saved stays saved when nothing opens.
  QTest::newRow("changed, Yes, cancelled")
      << true << int(vbYes) << "cancel" << QStringList{kOfferBrowse} << true << false;
  // No is followed by the "not found" box for a missing file. The main list stays shown, and the
  // change flag stays set.
  QTest::newRow("changed, No, file gone")
      << true << int(vbNo) << "gone" << QStringList{kOfferBrowse, kNotFound} << false << false;
  // A dialog that fails shows its own error under the title "Open Database or Text Error" and
  // opens nothing.
  QTest::newRow("dialog fails") << false << 0 << "fail" << QStringList{QStringLiteral("no dialog")} << false << false;
}

void TstListSwitch::browse() {
  QFETCH(bool, changed);
  QFETCH(int, offerAnswer);
  QFETCH(QString, dialog);
  QFETCH(QStringList, prompts);
  QFETCH(bool, mainSaved);
  QFETCH(bool, opened);

  SwitchFixture f;
  frmMain* w = f.w.get();
  // The file the "pick" rows choose, with three entries.
  const QString other = f.env.writeFile(QStringLiteral("data/other.txt"), ListBytes(3, 0));
  if (changed) f.change();
  // 0 means the row expects no save offer, so no answer is queued.
  if (offerAnswer) f.boxes.answer(offerAnswer);
  if (dialog == QStringLiteral("pick")) f.dialogs.answer(other);
  if (dialog == QStringLiteral("cancel")) f.dialogs.cancel();
  if (dialog == QStringLiteral("gone")) f.dialogs.answer(f.env.path(QStringLiteral("data/gone.txt")));
  if (dialog == QStringLiteral("fail")) f.dialogs.fail(QStringLiteral("no dialog"));

  w->cmdBrowseYahooData->Click();

  QCOMPARE(f.prompts(), prompts);
  for (const MsgBoxRequest& box : f.boxes.shown()) {
    // Every box uses the program title except the dialog failure, which has its own title.
    QCOMPARE(box.title, box.prompt == QStringLiteral("no dialog") ? QStringLiteral("Open Database or Text Error")
                                                                  : mdlGlobal::gstrSoftwareTitle);
    if (box.prompt == kOfferBrowse) QCOMPARE(box.style, int(vbQuestion | vbYesNo));
    if (box.prompt == kNotFound) QCOMPARE(box.icon(), int(vbExclamation));
  }
  // The dialog is shown exactly once in every row, including "fail" and the rows where the offer
  // was declined.
  QCOMPARE(f.dialogs.shown().size(), 1);
  // The dialog starts in the data folder.
  QCOMPARE(f.dialogs.shown()[0].directory, f.env.dataFolder());
  // The main file differs from the bytes it was loaded with only when the offer was answered Yes.
  QCOMPARE(ReadFile(f.mainPath) != f.mainBytes, mainSaved);
  // For example, "changed, No" with a picked file still has the flag true after the new list
  // opens.
  QCOMPARE(w->mIsUpdateYahooList, changed && !mainSaved);
  f.verifyShows(opened ? other : f.mainPath, false);
  // The picked file has three entries and the main list four.
  QCOMPARE(f.items().size(), opened ? 3 : 4);
  QVERIFY(opened ? f.finderAndPortfolioCleared() : f.finderAndPortfolioKept());
  // Opening a file through "Browse" closes the other windows.
  QCOMPARE(f.other.isVisible(), !opened);
}

// ------------------------------------------------------------------ favorites and back

void TstListSwitch::favoritesAndBack() {
  SwitchFixture f;
  frmMain* w = f.w.get();
  // Going to the favorites needs this file; it holds three entries.
  const QString favorites = f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), ListBytes(3, 0));
  // The switch is made from tab 2. The check after it expects tab 1.
  w->ssTabMainMenu->setCurrentIndex(2);

  w->cmdSwitchMainFavorites->Click();
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(f.dialogs.shown().size(), 0);
  f.verifyShows(favorites, true);
  // The working path still names the main list while the favorites are shown, so "Back" knows
  // where to return.
  QCOMPARE(w->mstrWorkingPath, f.mainPath);
  QCOMPARE(f.items().size(), 3);
  QCOMPARE(w->ssTabMainMenu->currentIndex(), 1);
  QVERIFY(f.finderAndPortfolioCleared());
  // Unlike Browse, going to the favorites leaves other windows open.
  QVERIFY(f.other.isVisible());
  QVERIFY(!w->mIsUpdateYahooList);

  // A changed favorites list is offered for saving; back to main needs no dialog.
  w->lstYahooSecuritiesList->item(1)->setCheckState(Qt::Checked);
  // Yes to the offer is queued before switching back; tab 3 is chosen to show the switch again
  // lands on tab 1.
  f.boxes.answer(vbYes);
  w->ssTabMainMenu->setCurrentIndex(3);
  w->cmdSwitchMainFavorites->Click();
  QCOMPARE(f.prompts(), QStringList{kOfferBack});
  // The favorites file is saved with row 1's tick field now Y and every other line unchanged.
  QCOMPARE(ReadFile(favorites), QByteArray("^IDX\tIDX\tN\tName 0\r\nS1.BK\tS1\tY\tName 1\r\nS2.BK\tS2\tN\tName 2\r\n"));
  QCOMPARE(f.dialogs.shown().size(), 0);
  f.verifyShows(f.mainPath, false);
  // The main file is read again and gives its four entries.
  QCOMPARE(f.items().size(), 4);
  QCOMPARE(w->ssTabMainMenu->currentIndex(), 1);
  QVERIFY(f.other.isVisible());
}

void TstListSwitch::goToFavoritesWithoutTheFile() {
  SwitchFixture f;
  frmMain* w = f.w.get();
  w->ssTabMainMenu->setCurrentIndex(3);
  // With no favorites file, the menu command shows kNoFavorites and keeps the main list. Even so,
  // the tab moves to 1, as the last check expects.
  w->mnuGotoFavorites->trigger();
  QCOMPARE(f.prompts(), QStringList{kNoFavorites});
  QCOMPARE(f.boxes.shown()[0].icon(), int(vbExclamation));
  f.verifyShows(f.mainPath, false);
  QCOMPARE(f.items().size(), 4);
  QVERIFY(f.finderAndPortfolioKept());
  QCOMPARE(w->ssTabMainMenu->currentIndex(), 1);
}

void TstListSwitch::backToMainWhenTheMainFileIsGone() {
  SwitchFixture f;
  frmMain* w = f.w.get();
  const QString favorites = f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), ListBytes(3, 0));
  w->mnuGotoFavorites_Click();
  // The main file is renamed away while the favorites are shown, so going back cannot find it.
  QVERIFY(QFile::rename(f.mainPath, f.mainPath + QStringLiteral(".away")));

  // The favorites stay shown, with everything that goes with them: a later switch or the exit
  // never takes the favorites file for the main list.
  w->mnuGotoMain_Click();
  // Only "not found" is shown. The window keeps every favorites setting, including the main path
  // in mstrWorkingPath.
  QCOMPARE(f.prompts(), QStringList{kNotFound});
  f.verifyShows(favorites, true);
  QCOMPARE(w->mstrWorkingPath, f.mainPath);
  QCOMPARE(f.items().size(), 3);

  // The main file is put back. The switch button then returns to the main list normally.
  QVERIFY(QFile::rename(f.mainPath + QStringLiteral(".away"), f.mainPath));
  w->cmdSwitchMainFavorites_Click();
  f.verifyShows(f.mainPath, false);

  // Leaving the program from the favorites while the main list is gone: the settings keep the
  // main list's path.
  w->mnuGotoFavorites_Click();
  // The main file is removed for good while the favorites are shown, before Exit.
  QVERIFY(QFile::remove(f.mainPath));
  // Earlier boxes are cleared so the prompts checked below come only from Exit. OK is queued for
  // Exit's question.
  f.boxes.clear();
  f.boxes.answer(vbOK);
  w->cmdExit_Click();
  // Exit first asks to go back to the main list. The OK leads to a "not found" box for the removed
  // file.
  QCOMPARE(f.prompts(), (QStringList{QStringLiteral("Please go back to main stock list before exit!. Would you like "
                                                    "to go now then exit?. "),
                                     kNotFound}));
  // The setting saved at exit still names the main list's path, not the favorites file.
  QCOMPARE(testsupport::Reg(QStringLiteral("Yahoo\\Working Folder")), f.mainPath);
  // Exit still ends the program exactly once after the failed return.
  QCOMPARE(f.ends.calls(), 1);
  frmTitle::Unload();
}

// ------------------------------------------------------------------ a new main list

void TstListSwitch::newMainList_data() {
  QTest::addColumn<QString>("list");  // "main", "favorites", "placeholder"
  QTest::addColumn<bool>("changed");
  QTest::addColumn<bool>("builds");  // the builder hands a new list back
  // Answers queued for the boxes the command may show.
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<int>("builders");  // times the builder opened

  const QList<int> none;
  // An unchanged main list shows nothing; the builder opens once and its list becomes the main
  // list.
  QTest::newRow("from the main list") << "main" << false << true << none << QStringList{} << 1;
  // A changed main list is offered for saving, with the program's own wording. No keeps the file
  // unsaved.
  QTest::newRow("changed main list, No")
      << "main" << true << true << QList<int>{int(vbNo)}
      << QStringList{"Yahoo Main stock list is changed. Would you like to save it before open new Main stock Exit?. "}
      << 1;
  // The new list opens as the main list, not the favorites again.
  QTest::newRow("changed favorites, No")
      << "favorites" << true << true << QList<int>{int(vbNo)}
      << QStringList{"Yahoo Favorites stock list is changed. Would you like to save it before open new Main stock?. "}
      << 1;
  // Although the list was changed, no offer is shown when the builder hands nothing back.
  QTest::newRow("builder closed without a list") << "main" << true << false << none << QStringList{} << 1;
  // With only the placeholder, the ready question (OK/Cancel) comes before the builder. OK lets it
  // open.
  QTest::newRow("no list yet, OK") << "placeholder" << false << true << QList<int>{int(vbOK)} << QStringList{kReady}
                                   << 1;
  // Cancel to the ready question keeps the builder from opening.
  QTest::newRow("no list yet, Cancel") << "placeholder" << false << true << QList<int>{int(vbCancel)}
                                       << QStringList{kReady} << 0;
}

void TstListSwitch::newMainList() {
  QFETCH(QString, list);
  QFETCH(bool, changed);
  QFETCH(bool, builds);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(int, builders);

  SwitchFixture f;
  frmMain* w = f.w.get();
  // The list the builder hands back, with six entries.
  const QString built = f.env.writeFile(QStringLiteral("data/built.txt"), ListBytes(6, 0));
  // The list expected to stay shown when nothing opens: the main file, or the favorites file in
  // the favorites row.
  QString before = f.mainPath;
  if (list == QStringLiteral("favorites")) {
    before = f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), ListBytes(3, 0));
    w->mnuGotoFavorites_Click();
  }
  if (list == QStringLiteral("placeholder")) {
    // The list is emptied down to the placeholder line, which is how the program looks before any
    // list exists.
    f.w->lstYahooSecuritiesList->clear();
    stocklistview::addPlaceholder(f.w->lstYahooSecuritiesList);
  }
  if (changed) f.change();
  for (int a : answers) f.boxes.answer(a);
  // While the builder is "open", this hook hands a list back by setting the working path and
  // mstrCallFrom to "NEWMAINLIST". Rows with builds false leave both untouched.
  f.sw->onBuilder = [&] {
    if (!builds) return;
    w->mstrWorkingPath = built;
    w->mstrCallFrom = QStringLiteral("NEWMAINLIST");
  };
  f.boxes.clear();

  w->mnuDownloadMainList->trigger();
  QCOMPARE(f.prompts(), prompts);
  if (!prompts.isEmpty())
    QCOMPARE(f.boxes.shown()[0].style, int(vbQuestion | (list == "placeholder" ? vbOKCancel : vbYesNo)));
  QCOMPARE(f.sw->builders, builders);
  QCOMPARE(f.dialogs.shown().size(), 0);
  // A list opens only when the builder ran and handed one back.
  const bool opened = builds && builders > 0;
  if (opened) {
    f.verifyShows(built, false);
    QCOMPARE(f.items().size(), 6);
    // Opening a built list closes the other windows, as Browse does.
    QVERIFY(!f.other.isVisible());
  } else if (list != QStringLiteral("placeholder")) {
    f.verifyShows(before, list == QStringLiteral("favorites"));
  }
  // mstrCallFrom is cleared after the command in every row, whether or not the builder set it.
  QVERIFY(w->mstrCallFrom.isEmpty());
}

// ------------------------------------------------------------------ a save offer that fails

// Yes to the save offer and the list cannot be written: its error is shown and the window stays
// on the changed list, whichever way the switch was asked for; nothing of it carries over.
void TstListSwitch::failedSaveKeepsTheList_data() {
  QTest::addColumn<QString>("command");  // "browse", "favorites", "main", "built"
  QTest::addColumn<bool>("fromFavorites");
  QTest::addColumn<QString>("offer");
  QTest::newRow("Browse") << "browse" << false << kOfferBrowse;
  // Going to the favorites shows the same offer text as Browse.
  QTest::newRow("Go to Favorites") << "favorites" << false << kOfferBrowse;
  QTest::newRow("Back to Main") << "main" << true << kOfferBack;
  QTest::newRow("new main list")
      << "built" << false
      << "Yahoo Main stock list is changed. Would you like to save it before open new Main stock Exit?. ";
  QTest::newRow("new main list over the favorites")
      << "built" << true
      << "Yahoo Favorites stock list is changed. Would you like to save it before open new Main stock?. ";
}

void TstListSwitch::failedSaveKeepsTheList() {
  QFETCH(QString, command);
  QFETCH(bool, fromFavorites);
  QFETCH(QString, offer);

  SwitchFixture f;
  frmMain* w = f.w.get();
  const QByteArray favoritesBytes = ListBytes(3, 0);
  const QString favorites = f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), favoritesBytes);
  const QString built = f.env.writeFile(QStringLiteral("data/built.txt"), ListBytes(6, 0));
  if (fromFavorites) {
    w->mnuGotoFavorites_Click();
    // The switch to the favorites cleared the portfolio. A line is added back so the check below
    // shows a failed switch keeps it.
    w->lstPortfolioList->addItem(QStringLiteral("S1.BK    B a line"));
  }
  const QString shown = fromFavorites ? favorites : f.mainPath;
  const QByteArray shownBytes = fromFavorites ? favoritesBytes : f.mainBytes;
  // The entries shown before the change; the count must be the same after the failed switch.
  const QStringList before = f.items();
  f.change();
  // The dialog is primed so that a Browse that went on would pick a file. The check below expects
  // the dialog never to be shown.
  f.dialogs.answer(f.env.path(QStringLiteral("data/built.txt")));
  // The builder hook always hands built.txt back, so the new-list rows reach their save offer.
  f.sw->onBuilder = [&] {
    w->mstrWorkingPath = built;
    w->mstrCallFrom = QStringLiteral("NEWMAINLIST");
  };
  f.boxes.clear();
  // Boxes from the setup are cleared, and Yes is queued for the save offer.
  f.boxes.answer(vbYes);
  {
    // Limits file size to 16 bytes while the command runs. Each list here is longer than that, so
    // the save fails. The limit ends with the block, before the checks.
    testsupport::FileSizeLimit limit(16);
    if (command == QStringLiteral("browse")) w->cmdBrowseYahooData->Click();
    if (command == QStringLiteral("favorites") || command == QStringLiteral("main")) w->cmdSwitchMainFavorites->Click();
    if (command == QStringLiteral("built")) w->mnuDownloadMainList->trigger();
  }

  QCOMPARE(f.prompts().size(), 2);
  QCOMPARE(f.prompts()[0], offer);
  // The error box names the file that could not be written. QVERIFY2 prints the text when it does
  // not.
  QVERIFY2(f.prompts()[1].contains(shown), qPrintable(f.prompts()[1]));
  QCOMPARE(f.boxes.shown()[1].icon(), int(vbExclamation));
  QCOMPARE(f.dialogs.shown().size(), 0);
  // The failed save leaves the shown file exactly as it was.
  QCOMPARE(ReadFile(shown), shownBytes);
  f.verifyShows(shown, fromFavorites);
  QVERIFY(w->mIsUpdateYahooList);
  QCOMPARE(f.items().size(), before.size());
  QCOMPARE(w->lstYahooSecuritiesList->item(2)->checkState(), Qt::Checked);  // the change, still to be saved
  QCOMPARE(w->lstPortfolioList->count(), 1);
  QVERIFY(f.other.isVisible());
  QVERIFY(w->mstrCallFrom.isEmpty());
  // Neither the call marker nor the new-list flag carries over from the abandoned switch.
  QVERIFY(!w->mIsOpenNewMainList);
  // In the favorites rows the working path still names the main list.
  if (fromFavorites) QCOMPARE(w->mstrWorkingPath, f.mainPath);
}

// ------------------------------------------------------------------ after the load

void TstListSwitch::indexCheckAfterTheLoad_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QStringList>("prompts");
  QTest::newRow("index line") << ListBytes(3, 0) << QStringList{};
  // Two entries with no index line give the critical caution after the load.
  QTest::newRow("no index line") << QByteArray("A.BK\tA\tN\tA\r\nB.BK\tB\tN\tB\r\n") << QStringList{kCaution};
  // One entry needs no caution, and neither does one entry without an index line. The check
  // applies only to longer lists.
  QTest::newRow("one entry") << ListBytes(1, 0) << QStringList{};
  QTest::newRow("one entry, no index") << QByteArray("A.BK\tA\tN\tA\r\n") << QStringList{};
}

void TstListSwitch::indexCheckAfterTheLoad() {
  QFETCH(QByteArray, file);
  QFETCH(QStringList, prompts);

  SwitchFixture f;
  // The portfolio of the new list's folder replaces the one shown, with every list that loads.
  const QByteArray holding = "ALPHA.BK B 14-Mar-08     1.00       1          100.00";
  // A portfolio file in the data folder, holding one line.
  f.env.writeFile(QStringLiteral("data/Portfolio.sav"), holding + "\r\n");
  f.dialogs.answer(f.env.writeFile(QStringLiteral("data/other.txt"), file));
  f.w->cmdBrowseYahooData_Click();
  QCOMPARE(f.prompts(), prompts);
  // Each box here is the caution, with the critical icon.
  for (const MsgBoxRequest& box : f.boxes.shown()) QCOMPARE(box.icon(), int(vbCritical));
  f.verifyShows(f.env.path(QStringLiteral("data/other.txt")), false);
  // After the load, the portfolio list holds the folder's portfolio line and the export command is
  // enabled.
  QCOMPARE(f.w->lstPortfolioList->count(), 1);
  QCOMPARE(f.w->lstPortfolioList->item(0)->text(), QString::fromLatin1(holding));
  QVERIFY(f.w->cmdExportPortfolio->isEnabled());
}

// ------------------------------------------------------------------ busy

void TstListSwitch::noSwitchWhileBusy_data() {
  QTest::addColumn<QString>("busy");
  QTest::newRow("paused finder run") << "finder";
  QTest::newRow("download") << "download";
  QTest::newRow("price refresh") << "refresh";
}

void TstListSwitch::noSwitchWhileBusy() {
  QFETCH(QString, busy);
  SwitchFixture f;
  frmMain* w = f.w.get();
  f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), ListBytes(3, 0));
  f.change();
  if (busy == QStringLiteral("finder")) w->cmdStartFinder->setCaption(QStringLiteral("Stop Finder"));
  if (busy == QStringLiteral("download")) w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
  // The price-refresh scope lives until the end of the test, so the window stays busy through
  // every call below.
  std::unique_ptr<frmMain::BusyScope> refresh;
  if (busy == QStringLiteral("refresh"))
    refresh = std::make_unique<frmMain::BusyScope>(*w, frmMain::Work::PriceRefresh);

  // Every switching command is called once. Each must return without a box, a dialog or the
  // builder.
  w->cmdBrowseYahooData_Click();
  w->cmdSwitchMainFavorites_Click();
  w->mnuGotoFavorites_Click();
  w->mnuDownloadMainList_Click();
  // The favorites state is faked only for mnuGotoMain, so it has somewhere to go back from. It is
  // reset right after.
  w->mIsFavoritesList = true;
  w->mstrWorkingPath = f.mainPath;
  w->mnuGotoMain_Click();
  w->mIsFavoritesList = false;

  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(f.dialogs.shown().size(), 0);
  QCOMPARE(f.sw->builders, 0);
  QCOMPARE(w->lblYahooDataFolder->text(), f.mainPath);
  QVERIFY(f.finderAndPortfolioKept());
  // The change from f.change() is still unsaved because no switch ran.
  QVERIFY(w->mIsUpdateYahooList);
}

// ------------------------------------------------------------------ favorites

void TstListSwitch::addToFavorites_data() {
  QTest::addColumn<QByteArray>("favorites");  // "<none>": no file yet
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<QList<int>>("ticked");
  QTest::addColumn<int>("current");
  QTest::addColumn<QString>("finderStock");  // set: the command comes from the finder list
  QTest::addColumn<bool>("all");
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<QByteArray>("after");  // the favorites file afterwards ("<missing>": none)

  // The marker for a row that starts without a favorites file.
  const QByteArray none = "<none>";
  const QByteArray list = ListBytes(4, 0);
  // Lines copied into the favorites are written with the tick field Y, even though the entries of
  // ListBytes(4, 0) are not ticked.
  const QByteArray idx = "^IDX\tIDX\tY\tName 0\r\n";
  const QByteArray s1 = "S1.BK\tS1\tY\tName 1\r\n";
  const QByteArray s2 = "S2.BK\tS2\tY\tName 2\r\n";
  const QByteArray s3 = "S3.BK\tS3\tY\tName 3\r\n";
  const QList<int> noTicks;
  const QList<int> noAnswers;
  const QList<int> ok{int(vbOK)};
  // Shown once for each chosen entry already in the favorites.
  const QString ready = QStringLiteral("The selected stock '%1' is ready in favorites stock list!.  ");
  // The leading apostrophe is part of the program's text.
  const QString noneAdded = QStringLiteral("'There is no stock add to favorites list.   ");
  // The count n leaves out the index line, as in the row with rows 0, 1 and 3 ticked, which asks
  // about 2.
  auto confirm = [](int n) {
    return QStringLiteral(
               "There are stock %1 items will be added into favorites stock list, please confirm to "
               "continue.    ")
        .arg(n);
  };

  // The first copy creates the file, headed by the index entry.
  QTest::newRow("first copy of one entry")
      << none << list << noTicks << 2 << "" << false << noAnswers
      << QStringList{"'^IDX' (only first time created Favorites stock list) and 'S2.BK' have been added to Favorites "
                     "stock list.   "}
      << idx + s2;
  // The file is created with the index line followed by S1 and S3, the ticked rows other than the
  // index.
  QTest::newRow("first copy of the ticked entries")
      << none << list << QList<int>{0, 1, 3} << 1 << "" << true << ok
      << QStringList{confirm(2),
                     "'^IDX' (only first time created Favorites stock list) and 2 selected items have been added to "
                     "Favorites stock list.   "}
      << idx + s1 + s3;
  // Copying the index entry itself into a new file writes it only once.
  QTest::newRow("first copy of the index entry itself: one line")
      << none << list << noTicks << 0 << "" << false << noAnswers
      << QStringList{"'^IDX' (only first time created Favorites stock list) and '^IDX' have been added to Favorites "
                     "stock list.   "}
      << idx;
  // No index entry, no favorites file: a later copy would else start it without one.
  QTest::newRow("first copy from a list without index")
      << none << QByteArray("A.BK\tA\tN\tA\r\nB.BK\tB\tN\tB\r\n") << noTicks << 1 << "" << false << noAnswers
      << QStringList{kCaution} << QByteArray("<missing>");

  // An existing file gets the new line appended after its last line.
  QTest::newRow("one more") << idx << list << noTicks << 2 << "" << false << noAnswers
                            << QStringList{"'S2.BK' has been added to favorites list.   "} << idx + s2;
  // A last line without a line end gets "\r\n" before S2 is appended. The result matches the plain
  // case.
  QTest::newRow("one more after a last line without its end")
      << QByteArray("^IDX\tIDX\tY\tName 0") << list << noTicks << 2 << "" << false << noAnswers
      << QStringList{"'S2.BK' has been added to favorites list.   "} << idx + s2;
  // An entry already in the file gives the ready box, and the file stays unchanged.
  QTest::newRow("one already there") << idx + s2 << list << noTicks << 2 << "" << false << noAnswers
                                     << QStringList{ready.arg("S2.BK")} << idx + s2;
  // Rows 0, 1 and 2 are ticked, so the count is 2. S1 and S2 are both already there, so the boxes
  // end with noneAdded.
  QTest::newRow("ticked ones all there, index ticked too")
      << idx + s1 + s2 + s3 << list << QList<int>{0, 1, 2} << 1 << "" << true << ok
      << QStringList{confirm(2), ready.arg("S1.BK"), ready.arg("S2.BK"), noneAdded} << idx + s1 + s2 + s3;
  // Three are ticked and S1 is there. The count of 2 added covers S2 and S3, appended in list
  // order.
  QTest::newRow("ticked ones, some there")
      << idx + s1 << list << QList<int>{1, 2, 3} << 1 << "" << true << ok
      << QStringList{confirm(3), ready.arg("S1.BK"), "'There are stock 2 items have been added to favorites list.   "}
      << idx + s1 + s2 + s3;
  // Cancel on the confirmation leaves the file untouched.
  QTest::newRow("ticked ones, Cancel") << idx << list << QList<int>{1, 2} << 1 << "" << true
                                       << QList<int>{int(vbCancel)} << QStringList{confirm(2)} << idx;
  // LF line ends and lines of blanks are read; every other line must have four fields.
  QTest::newRow("file with LF line ends and a blank line")
      << QByteArray("^IDX\tIDX\tY\tName 0\n   \nS1.BK\tS1\tY\tName 1\n") << list << QList<int>{1, 2} << 1 << ""
      << true << ok
      << QStringList{confirm(2), ready.arg("S1.BK"), "'There are stock 1 items have been added to favorites list.   "}
      << QByteArray("^IDX\tIDX\tY\tName 0\n   \nS1.BK\tS1\tY\tName 1\n") + s2;
  // One symbol ticked twice goes in once.
  QTest::newRow("one symbol ticked twice")
      << idx << QByteArray("^IDX\tIDX\tN\tName 0\r\nA.BK\tA\tY\tFirst\r\nA.BK\tA2\tY\tSecond\r\n") << noTicks << 1 << ""
      << true << ok
      << QStringList{confirm(2), ready.arg("A.BK"), "'There are stock 1 items have been added to favorites list.   "}
      << idx + "A.BK\tA\tY\tFirst\r\n";
  // A line without exactly four fields stops the check before any later line is looked at.
  const QString unreadable = QStringLiteral(
      "Error while reading stock favorites!, the selected item could not be added in favorites stock list!.  ");
  // A comment line fails the four-field rule at the top, so nothing is added and the file stays.
  QTest::newRow("a comment line")
      << "; my favorites\r\n" + idx << list << noTicks << 2 << "" << false << noAnswers << QStringList{unreadable}
      << "; my favorites\r\n" + idx;
  // The failed check is repeated for each ticked entry, giving one unreadable box each, and then
  // noneAdded.
  QTest::newRow("a line of three fields refuses each ticked entry")
      << idx + "S9.BK\tS9\tY\r\n" << list << QList<int>{1, 2} << 1 << "" << true << ok
      << QStringList{confirm(2), unreadable, unreadable, noneAdded} << idx + "S9.BK\tS9\tY\r\n";
  // Five fields fail the same rule as three.
  QTest::newRow("a line of five fields")
      << idx + "S9.BK\tS9\tY\tName 9\tmore\r\n" << list << noTicks << 2 << "" << false << noAnswers
      << QStringList{unreadable} << idx + "S9.BK\tS9\tY\tName 9\tmore\r\n";
  // S2 appears before the bad line, so the ready box is shown and the check never reaches the bad
  // line.
  QTest::newRow("an entry before the bad line is found first")
      << idx + s2 + "; later\r\n" << list << noTicks << 2 << "" << false << noAnswers
      << QStringList{ready.arg("S2.BK")} << idx + s2 + "; later\r\n";
  // From the finder list the Current stock names the entry, in its exact spelling.
  QTest::newRow("from the finder list")
      << idx << QByteArray("^IDX\tIDX\tN\tName 0\r\nS2.BKX\tS2X\tN\tLonger\r\nS2.BK\tS2\tN\tName 2\r\n") << noTicks << 0
      << "S2.BK" << false << noAnswers << QStringList{"'S2.BK' has been added to favorites list.   "} << idx + s2;
  // The lower-case name matches no symbol, because the finder name must match the symbol exactly.
  // The earlier row shows "S2.BKX" does not stand in for "S2.BK" either.
  QTest::newRow("from the finder list, no such entry")
      << idx << list << noTicks << 0 << "s2.bk" << false << noAnswers
      << QStringList{"There is no stock 's2.bk' in main or favorites list!. "} << idx;
}

void TstListSwitch::addToFavorites() {
  QFETCH(QByteArray, favorites);
  QFETCH(QByteArray, list);
  QFETCH(QList<int>, ticked);
  QFETCH(int, current);
  QFETCH(QString, finderStock);
  QFETCH(bool, all);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(QByteArray, after);

  ListFixture f;
  frmMain* w = f.w.get();
  f.load(list);
  const QString path = f.env.path(QStringLiteral("data/FavoritesList.sav"));
  if (favorites != "<none>") f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), favorites);
  for (int row : ticked) w->lstYahooSecuritiesList->item(row)->setCheckState(Qt::Checked);
  w->lstYahooSecuritiesList->setCurrentRow(current);
  if (!finderStock.isEmpty()) {
    // Tab 2 plus a Current stock makes the command act on the finder's stock instead of the
    // current row.
    w->ssTabMainMenu->setCurrentIndex(2);
    w->mstrCurrentStockName = finderStock;
  }
  for (int a : answers) f.boxes.answer(a);

  (all ? w->mnuAddAllSelectToFavorites : w->mnuAddtoFavorites)->trigger();

  QCOMPARE(f.prompts(), prompts);
  for (const MsgBoxRequest& box : f.boxes.shown()) {
    const bool question = box.prompt.endsWith(QStringLiteral("please confirm to continue.    "));
    const bool done = box.prompt.contains(QStringLiteral("been added"));
    // The confirmation uses the question icon, success the information icon and the caution the
    // critical icon. Every other box uses the exclamation icon.
    const int icon = question ? vbQuestion : done ? vbInformation : box.prompt == kCaution ? vbCritical : vbExclamation;
    QCOMPARE(box.icon(), icon);
    if (question) QCOMPARE(box.buttons(), int(vbOKCancel));
  }
  // ReadFile is compared with "<missing>" in rows where no file may exist afterwards.
  QCOMPARE(ReadFile(path), after);
  // The wait cursor shown during the copy is taken off again, whatever the outcome.
  QVERIFY(w->cursor().shape() != Qt::WaitCursor);
  // A finder copy that changed the file also makes the named entry current in the list.
  if (!finderStock.isEmpty() && after != favorites)
    QCOMPARE(stocklistview::entryOf(w->lstYahooSecuritiesList->currentItem()).symbol, finderStock);
}

// A disk that fills up while an entry is appended: the part of the line that was written is
// taken back, whether the cut falls in the first fields (which would block every later read) or
// in the description; entries added before the failing one stay, and the system's reason shows.
void TstListSwitch::failedAddLeavesTheFavoritesFile_data() {
  QTest::addColumn<QByteArray>("favorites");
  QTest::addColumn<bool>("all");
  QTest::addColumn<int>("room");  // bytes the file may still grow by
  QTest::addColumn<QByteArray>("after");

  const QByteArray idx = "^IDX\tIDX\tY\tName 0\r\n";
  const QByteArray s1 = "S1.BK\tS1\tY\tName 1\r\n";
  // With 3 bytes of room only "S2." fits, and that partial line is removed again.
  QTest::newRow("cut in the symbol") << idx << false << 3 << idx;
  // With 14 bytes, "S2.BK\tS2\tY\tNam" fits: 5 + 1 + 2 + 1 + 1 + 1 + 3 bytes. The cut falls in the
  // description, and the line is still removed.
  QTest::newRow("cut in the description") << idx << false << 14 << idx;
  // The 2 bytes of room fit exactly the "\r\n" added to the unterminated last line. The failure
  // takes that line end back off too.
  QTest::newRow("cut after the line end added to the last line")
      << QByteArray("^IDX\tIDX\tY\tName 0") << false << 2 << QByteArray("^IDX\tIDX\tY\tName 0");
  // S1's 19-byte line fits and stays. S2 gets only the 4 bytes "S2.B" before the limit.
  QTest::newRow("second of two cut in its fields") << idx << true << int(s1.size()) + 4 << idx + s1;
}

void TstListSwitch::failedAddLeavesTheFavoritesFile() {
  QFETCH(QByteArray, favorites);
  QFETCH(bool, all);
  QFETCH(int, room);
  QFETCH(QByteArray, after);

  ListFixture f;
  frmMain* w = f.w.get();
  f.load(ListBytes(4, 0));
  const QString path = f.env.writeFile(QStringLiteral("data/FavoritesList.sav"), favorites);
  w->lstYahooSecuritiesList->item(1)->setCheckState(Qt::Checked);
  w->lstYahooSecuritiesList->item(2)->setCheckState(Qt::Checked);
  // Rows 1 and 2 are ticked for the all-command. Row 2 is current for the single add, which copies
  // S2.
  w->lstYahooSecuritiesList->setCurrentRow(2);
  // Only the all-command asks for confirmation, so only it needs the OK.
  if (all) f.boxes.answer(vbOK);
  {
    // The favorites file may grow by room bytes while the command runs. The limit ends with the
    // block.
    testsupport::FileSizeLimit limit(favorites.size() + room);
    (all ? w->mnuAddAllSelectToFavorites : w->mnuAddtoFavorites)->trigger();
  }

  QCOMPARE(ReadFile(path), after);
  const MsgBoxRequest& failure = f.boxes.shown().last();
  // The failure box names the file and the system's text for a file grown past its size limit.
  QCOMPARE(failure.prompt,
           QStringLiteral("The favorites file \"%1\" could not be written: %2").arg(path, qt_error_string(EFBIG)));
  QCOMPARE(failure.icon(), int(vbExclamation));
  // After the failure no further box is shown: only the failure, plus the confirmation for the
  // all-command.
  QCOMPARE(f.boxes.shown().size(), all ? 2 : 1);
  QVERIFY(w->cursor().shape() != Qt::WaitCursor);

  // The file still reads: the next add goes in after what was there.
  w->lstYahooSecuritiesList->setCurrentRow(3);
  // Without the limit, S3 goes in after the lines that survived, so the file was left readable.
  w->mnuAddtoFavorites->trigger();
  QCOMPARE(f.prompts().last(), QStringLiteral("'S3.BK' has been added to favorites list.   "));
}

// Provides main(), which builds the application object and runs every private slot of
// TstListSwitch.
QTEST_MAIN(TstListSwitch)
#include "tst_listswitch.moc"
