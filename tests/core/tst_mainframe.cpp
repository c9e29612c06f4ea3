// The main window as a whole: the close box and "Exit" with their questions, minimize and
// restore of the other windows, the caption, the tab change, locking controls around a
// download or a finder run, and the file dialog.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "core/frmTitle.h"
#include "common/mainwindowfixture.h"

using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::Reg;

namespace {

// The expected prompts are compared character for character, trailing blanks and doubled
// punctuation included, so a box text that differs by one character fails ComparePrompts.
const QString kSaveQuestion = QStringLiteral("Would you like save data before exit?. ");
const QString kFavoritesRefusal = QStringLiteral("Please go back to main stock list before exit!.  ");
const QString kFavoritesQuestion =
    QStringLiteral("Please go back to main stock list before exit!. Would you like to go now then exit?. ");
const QString kFavoritesOffer =
    QStringLiteral("Yahoo Favorites stock list is changed. Would you like to save it before Exit?. ");
const QString kListQuestion = QStringLiteral("Stock list has changed. Would you like save it before exit?. ");
const QString kAnyText = QStringLiteral("*");  // a box whose text comes from elsewhere (an error)

// Which run the fixture fakes. A run exists here only as the caption of its start button, which
// FrameFixture sets to the stop text. Idle leaves both captions as they were loaded.
enum Busy { Idle, FinderRuns, DownloadRuns };

// Another window of the program (a chart window, say) that counts its close handler runs.
class OtherWindow : public QWidget {
 public:
  // Given the name of a chart window so it stands among the program's other windows. It stays
  // hidden until the fixture shows it.
  OtherWindow() { setObjectName(QStringLiteral("frmChartAnalysis")); }
  int closes = 0;

 protected:
  // Counts every close, whether the user or the program unloading its windows causes it, and then
  // lets QWidget accept it. The checks read closes to tell an unload (1) from a hide on minimize
  // (0).
  void closeEvent(QCloseEvent* event) override {
    ++closes;
    QWidget::closeEvent(event);
  }
};

// A shown main window with a loaded list, another open window and the chosen busy state.
struct FrameFixture : MainWindowFixture {
  // Derived-class members are built after the base's members and destroyed before them, so this
  // window is created after the main window and goes away first.
  OtherWindow other;
  QString mainPath;
  QString favoritesPath;
  // The bytes written as the main list. fileChanged compares the file on disk against them to tell
  // whether the list was saved.
  QByteArray mainBytes = ListBytes(4, 1);
  QByteArray favoritesBytes = ListBytes(3, 0);

  // Steps run in this order: load the main list; optionally remember its path and load the
  // favorites over it; optionally flip a tick; fake a run; show both windows. boxes is cleared
  // last so that boxes raised by the loads are not counted.
  FrameFixture(Busy busy, bool favorites, bool listChanged) {
    // loadList returns the path of the file it wrote. The path is kept so its bytes can be
    // compared after the close or Exit.
    mainPath = loadList(mainBytes, QStringLiteral("main.txt"));
    if (favorites) {
      // The main path is stored before the favorites load, so the way back from the favorites has
      // a main list to return to. exitButton later checks that the data-folder label shows this
      // path.
      w->mstrWorkingPath = mainPath;
      w->mIsFavoritesList = true;
      favoritesPath = loadList(favoritesBytes, QStringLiteral("FavoritesList.sav"));
    }
    if (listChanged) {
      // A tick the user changed; the list on disk still has the old one.
      QListWidgetItem* item = w->lstYahooSecuritiesList->item(1);
      // Flipping the tick rather than setting it always differs from the state on disk, whatever
      // item 1 held. The change flag is raised by hand next to it, and the rows expect the flag to
      // drop only when the list is actually written.
      item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
      w->mIsUpdateYahooList = true;
    }
    // A run is simulated only by its stop caption. busyQuery shows that these captions alone make
    // the window count as busy.
    if (busy == FinderRuns) w->cmdStartFinder->setCaption(QStringLiteral("Stop Finder"));
    if (busy == DownloadRuns) w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
    w->show();
    other.show();
    // Drops the boxes shown while loading, so prompts() and boxes.shown() hold only the boxes
    // raised by the close or Exit under test.
    boxes.clear();
  }
  // Unloads the farewell splash so that one row's splash does not remain for the next row's
  // frmTitle::IsLoaded check.
  ~FrameFixture() { frmTitle::Unload(); }

  // The Last Tab registry value stands for all the settings. It stays empty until the window
  // writes its settings.
  bool settingsSaved() const { return !Reg(QStringLiteral("Main\\Last Tab")).isEmpty(); }
  // A file that is missing or can't be opened counts as unchanged. A failed write therefore reads
  // as false, the same as an untouched list.
  bool fileChanged(const QString& path, const QByteArray& original) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() != original;
  }
};

// The sizes must match exactly, so an extra box fails, for example an error box after two answers
// when only two prompts are expected. An expected kAnyText entry counts the box but skips its
// text.
void ComparePrompts(const QStringList& shown, const QStringList& expected) {
  QCOMPARE(shown.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i)
    if (expected[i] != kAnyText) QCOMPARE(shown[i], expected[i]);
}

// Splits on single spaces and drops empty parts, so the trailing blank of each group in
// enableControls_data is harmless: Words("a b ") gives {a, b}.
QStringList Words(const QString& names) { return names.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Takes the list by value and returns the copy with every occurrence of name removed. It is used
// to move one control from the on list to the off list.
QStringList Without(QStringList names, const QString& name) {
  names.removeAll(name);
  return names;
}

// Returns an empty name when nothing in the application has focus, so a row expecting a focused
// control fails its comparison instead of dereferencing null.
QString FocusName() { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

// Every control that EnableControls may change, by objectName.
const QStringList kLockable = Words(
    "cmdBrowseYahooData cboHostList chkEnableSchedule chkHiSpeedMode dtpSchedule cboEveryMinute cmdDeleteTempFolder "
    "cmdSwitchMainFavorites cmdStartFinder cmdExit cmdImportYahoo optWhatPattern_0 optWhatPattern_1 optWhatPattern_2 "
    "chkSaveToText chkAppendMode dtpLastDateAs cboMinVolume chkHideZeroLevel cmdStrenghtWeakSet");

}  // namespace

// Each slot builds its own fixture, so no window, file, box or setting from one row reaches the
// next.
class TstMainFrame : public QObject {
  Q_OBJECT

 private slots:
  void closeBox_data();
  void closeBox();
  void exitButton_data();
  void exitButton();
  void minimizeHidesOtherWindows();
  void windowCaption_data();
  void windowCaption();
  void tabChange_data();
  void tabChange();
  void bottomBarKeepsItsPlaceOnEveryTab();
  void indexLineReadWholeBesideTheButtons();
  void enableControls_data();
  void enableControls();
  void openFolder_data();
  void openFolder();
  void busyQuery_data();
  void busyQuery();
  void busyWhileAListLoadsOrSwitches();
};

// ------------------------------------------------------------------ close box

void TstMainFrame::closeBox_data() {
  QTest::addColumn<int>("busy");
  QTest::addColumn<bool>("favorites");
  QTest::addColumn<bool>("listChanged");
  QTest::addColumn<bool>("unwritable");  // the list's path points into a folder that is gone
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<bool>("saved");
  // listSaved means the list file on disk differs from the loaded bytes. ended means the program's
  // end was called once and close() returned true.
  QTest::addColumn<bool>("listSaved");
  QTest::addColumn<bool>("ended");

  using namespace platform;
  // A run in progress blocks the close before any question is asked: no box, no settings, no end,
  // even when the list has changed.
  QTest::newRow("finder runs: refused silently")
      << int(FinderRuns) << false << true << false << QList<int>{} << QStringList{} << false << false << false;
  QTest::newRow("download runs: refused silently")
      << int(DownloadRuns) << false << true << false << QList<int>{} << QStringList{} << false << false << false;
  // The run check comes before the favorites refusal, so a finder run over the favorites closes
  // nothing and shows no box at all.
  QTest::newRow("finder runs over favorites: silent")
      << int(FinderRuns) << true << true << false << QList<int>{} << QStringList{} << false << false << false;
  // While favorites are shown, the close box only tells the user to go back first, with a single
  // OK. Unlike Exit, it never switches and never saves.
  QTest::newRow("favorites: refused with a message") << int(Idle) << true << true << false << QList<int>{int(vbOK)}
                                                     << QStringList{kFavoritesRefusal} << false << false << false;
  // With an unchanged list, Yes writes the settings and ends the program. The list file is not
  // touched.
  QTest::newRow("Yes: saves and ends") << int(Idle) << false << false << false << QList<int>{int(vbYes)}
                                       << QStringList{kSaveQuestion} << true << false << true;
  QTest::newRow("No: ends unsaved") << int(Idle) << false << false << false << QList<int>{int(vbNo)}
                                    << QStringList{kSaveQuestion} << false << false << true;
  // Cancel at the first question stops before the list question, so a changed list keeps its
  // change flag.
  QTest::newRow("Cancel: stays") << int(Idle) << false << true << false << QList<int>{int(vbCancel)}
                                 << QStringList{kSaveQuestion} << false << false << false;
  // A changed list gets the question of "Exit", after the settings were answered.
  QTest::newRow("changed, Yes, Yes: both saved")
      << int(Idle) << false << true << false << QList<int>{int(vbYes), int(vbYes)}
      << QStringList{kSaveQuestion, kListQuestion} << true << true << true;
  // The list question follows whatever the first answer was. No only skips the settings, and Yes
  // to the list still writes it.
  QTest::newRow("changed, No, Yes: only the list saved")
      << int(Idle) << false << true << false << QList<int>{int(vbNo), int(vbYes)}
      << QStringList{kSaveQuestion, kListQuestion} << false << true << true;
  // No to the list question still ends the program. The flag stays set because the list was not
  // written.
  QTest::newRow("changed, Yes, No: the list kept as it was")
      << int(Idle) << false << true << false << QList<int>{int(vbYes), int(vbNo)}
      << QStringList{kSaveQuestion, kListQuestion} << true << false << true;
  // Cancel at the list question keeps the window open, although the first Yes has already written
  // the settings.
  QTest::newRow("changed, Yes, Cancel: stays")
      << int(Idle) << false << true << false << QList<int>{int(vbYes), int(vbCancel)}
      << QStringList{kSaveQuestion, kListQuestion} << true << false << false;
  // The list label points into a missing folder, so the write fails. An error box follows the two
  // questions, the window stays open, and the settings remain written.
  QTest::newRow("changed, Yes, Yes, write fails: stays")
      << int(Idle) << false << true << true << QList<int>{int(vbYes), int(vbYes)}
      << QStringList{kSaveQuestion, kListQuestion, kAnyText} << true << false << false;
}

void TstMainFrame::closeBox() {
  QFETCH(int, busy);
  QFETCH(bool, favorites);
  QFETCH(bool, listChanged);
  QFETCH(bool, unwritable);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(bool, saved);
  QFETCH(bool, listSaved);
  QFETCH(bool, ended);

  // QTest data columns hold the plain int, so Busy is rebuilt from it here.
  FrameFixture f(Busy(busy), favorites, listChanged);
  // Only the label is changed, not mstrWorkingPath. The failing write shows that the save target
  // is taken from the label's text.
  if (unwritable) f.w->lblYahooDataFolder->setText(f.env.path("gone/main.txt"));
  for (int a : answers) f.boxes.answer(a);
  // QWidget::close returns false when the close event was ignored, so closed tells whether the
  // window accepted the close.
  const bool closed = f.w->close();

  ComparePrompts(f.prompts(), prompts);
  // Every box, error boxes included, must carry the software title and default to button 1. Styles
  // are checked only for prompts whose text is known.
  for (const auto& box : f.boxes.shown()) {
    QCOMPARE(box.title, mdlGlobal::gstrSoftwareTitle);
    QCOMPARE(box.defaultButton(), 1);
    if (box.prompt == kSaveQuestion || box.prompt == kListQuestion)
      QCOMPARE(box.style, int(platform::vbQuestion | platform::vbYesNoCancel));
    else if (box.prompt == kFavoritesRefusal)
      QCOMPARE(box.style, int(platform::vbInformation | platform::vbOKOnly));
  }
  QCOMPARE(f.settingsSaved(), saved);
  // ends counts calls to the program's end. A Cancel, a refusal or a failed write must leave it at
  // 0.
  QCOMPARE(f.ends.calls(), ended ? 1 : 0);
  QCOMPARE(closed, ended);
  QCOMPARE(f.w->isVisible(), !ended);
  // The file checked is the one on screen: the favorites file when favorites are loaded, otherwise
  // the main list.
  QCOMPARE(f.fileChanged(favorites ? f.favoritesPath : f.mainPath, favorites ? f.favoritesBytes : f.mainBytes),
           listSaved);
  // The change flag must survive every path that did not write the list, so a later close asks
  // again.
  QCOMPARE(f.w->mIsUpdateYahooList, listChanged && !listSaved);
  // The close box never closes the other windows, whatever the answers.
  QCOMPARE(f.other.closes, 0);
  // The close box never brings up the farewell splash, even when the program ends.
  QVERIFY(!frmTitle::IsLoaded());
}

// ------------------------------------------------------------------ "Exit"

void TstMainFrame::exitButton_data() {
  QTest::addColumn<bool>("favorites");
  QTest::addColumn<bool>("listChanged");
  QTest::addColumn<QString>("listPath");  // "" keeps the loaded path; "none" or "unwritable" replace it
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<bool>("saved");
  QTest::addColumn<bool>("listSaved");  // the changed list was written
  QTest::addColumn<bool>("ended");
  // othersUnloaded means the other window received its close event and is no longer visible.
  QTest::addColumn<bool>("othersUnloaded");

  using namespace platform;
  // An empty answer list: no box may appear.
  const QList<int> none;
  // An unchanged main list asks nothing. The settings are written and the program ends, and the
  // other windows are not unloaded, unlike in the changed-list rows that end.
  QTest::newRow("main list: saves and ends")
      << false << false << "" << none << QStringList{} << true << false << true << false;
  QTest::newRow("changed, Yes") << false << true << "" << QList<int>{int(vbYes)} << QStringList{kListQuestion} << true
                                << true << true << true;
  QTest::newRow("changed, No") << false << true << "" << QList<int>{int(vbNo)} << QStringList{kListQuestion} << true
                               << false << true << true;
  // Cancel at the list question still leaves the settings written and ends nothing.
  QTest::newRow("changed, Cancel") << false << true << "" << QList<int>{int(vbCancel)} << QStringList{kListQuestion}
                                   << true << false << false << false;
  // The failed write adds an error box after the question and keeps the window open. The settings
  // are still written.
  QTest::newRow("changed, Yes, write fails") << false << true << "unwritable" << QList<int>{int(vbYes)}
                                             << QStringList{kListQuestion, kAnyText} << true << false << false << false;
  // With an empty list path, Yes writes nothing and shows no error, and the program still ends and
  // unloads the other windows.
  QTest::newRow("changed, Yes, no list path") << false << true << "none" << QList<int>{int(vbYes)}
                                              << QStringList{kListQuestion} << true << false << true << true;
  // Exit over the favorites first asks to go back. Cancel leaves everything, the settings
  // included, as it was.
  QTest::newRow("favorites, Cancel") << true << false << "" << QList<int>{int(vbCancel)}
                                     << QStringList{kFavoritesQuestion} << false << false << false << false;
  // OK goes back to the main list, writes the settings and ends the program. The other windows are
  // not unloaded on this path.
  QTest::newRow("favorites, OK") << true << false << "" << QList<int>{int(vbOK)} << QStringList{kFavoritesQuestion}
                                 << true << false << true << false;
  // A changed favorites list is offered for saving on the way back. Yes writes the favorites file,
  // and no list question follows.
  QTest::newRow("favorites changed, OK, saved on the way")
      << true << true << "" << QList<int>{int(vbOK), int(vbYes)} << QStringList{kFavoritesQuestion, kFavoritesOffer}
      << true << true << true << false;
  // No to the offer keeps the change, so the main-list question follows. Cancel there keeps the
  // window, back on the main list, with the settings written.
  QTest::newRow("favorites changed, OK, kept, Cancel")
      << true << true << "" << QList<int>{int(vbOK), int(vbNo), int(vbCancel)}
      << QStringList{kFavoritesQuestion, kFavoritesOffer, kListQuestion} << true << false << false << false;
  // The favorites could not be written on the way back: the program stays on them, unsaved.
  QTest::newRow("favorites changed, OK, saved on the way, write fails")
      << true << true << "unwritable" << QList<int>{int(vbOK), int(vbYes)}
      << QStringList{kFavoritesQuestion, kFavoritesOffer, kAnyText} << false << false << false << false;
}

void TstMainFrame::exitButton() {
  QFETCH(bool, favorites);
  QFETCH(bool, listChanged);
  QFETCH(QString, listPath);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, prompts);
  QFETCH(bool, saved);
  QFETCH(bool, listSaved);
  QFETCH(bool, ended);
  QFETCH(bool, othersUnloaded);

  // Exit is exercised only with no run going.
  FrameFixture f(Idle, favorites, listChanged);
  // An empty label leaves no list path. "unwritable" points the path into a missing folder.
  if (listPath == QStringLiteral("none")) f.w->lblYahooDataFolder->setText(QString());
  if (listPath == QStringLiteral("unwritable")) f.w->lblYahooDataFolder->setText(f.env.path("gone/main.txt"));
  // Tab 3 is chosen so the saved Last Tab shows whether the way back from the favorites switched
  // to tab 1 before the write.
  f.w->ssTabMainMenu->setCurrentIndex(3);
  for (int a : answers) f.boxes.answer(a);
  // Calls the click handler directly, so the button's enabled or visible state plays no part.
  f.w->cmdExit_Click();

  ComparePrompts(f.prompts(), prompts);
  for (const auto& box : f.boxes.shown()) {
    QCOMPARE(box.title, mdlGlobal::gstrSoftwareTitle);
    QCOMPARE(box.defaultButton(), 1);
    if (box.prompt == kListQuestion) QCOMPARE(box.style, int(platform::vbQuestion | platform::vbYesNoCancel));
    if (box.prompt == kFavoritesQuestion) QCOMPARE(box.style, int(platform::vbQuestion | platform::vbOKCancel));
  }
  QCOMPARE(f.settingsSaved(), saved);
  // The saved list path is always the main list's, also when the exit left the favorites.
  if (saved && listPath.isEmpty()) QCOMPARE(Reg(QStringLiteral("Yahoo\\Working Folder")), f.mainPath);
  const QString changedPath = favorites ? f.favoritesPath : f.mainPath;
  QCOMPARE(f.fileChanged(changedPath, favorites ? f.favoritesBytes : f.mainBytes), listSaved);
  QCOMPARE(f.ends.calls(), ended ? 1 : 0);
  // The close count and the visibility together tell an unload (closed and hidden) from a window
  // left as it was.
  QCOMPARE(f.other.closes, othersUnloaded ? 1 : 0);
  QCOMPARE(f.other.isVisible(), !othersUnloaded);
  QCOMPARE(f.w->isVisible(), !ended);
  // Going back from the favorites happens only on OK, and only once they could be saved.
  const bool backToMain = favorites && answers.value(0) == platform::vbOK && listPath.isEmpty();
  QCOMPARE(f.w->mIsFavoritesList, favorites && !backToMain);
  if (backToMain) QCOMPARE(f.w->lblYahooDataFolder->text(), f.mainPath);
  // The way back shows tab 1 before the settings are written.
  if (saved) QCOMPARE(Reg(QStringLiteral("Main\\Last Tab")), QString(backToMain ? "1" : "3"));
  // The splash is loaded only by an Exit that ends the program. The fixture's destructor unloads
  // it again.
  QCOMPARE(frmTitle::IsLoaded(), ended);
  if (ended) {
    frmTitle* splash = frmTitle::Get();
    QVERIFY(splash->isVisible());
    QCOMPARE(splash->lblSoftwareInfo[0]->text(), QStringLiteral("Thanks for used our software."));
    QCOMPARE(splash->lblSoftwareInfo[1]->text(), QStringLiteral("Software is being shutdown . . ."));
    // Both farewell lines are shown whole, inside the splash window.
    for (QLabel* line : splash->lblSoftwareInfo) {
      // A label narrower than its sizeHint cuts its text. The message names the line that was cut.
      QVERIFY2(line->width() >= line->sizeHint().width(), qPrintable(line->text()));
      QVERIFY(splash->rect().contains(line->geometry()));
    }
  }
}

// ------------------------------------------------------------------ minimize and restore

void TstMainFrame::minimizeHidesOtherWindows() {
  // Minimizing the main window hides the other shown windows without closing them. Restoring shows
  // only the windows that the minimize hid, and rewrites the caption.
  FrameFixture f(Idle, false, false);
  OtherWindow hiddenBefore;  // loaded but not shown: not brought up by a restore
  // The stale title proves that the restore rewrites the caption from mstrWindowCaption rather
  // than keeping the current one.
  f.w->mstrWindowCaption = QStringLiteral(" Vantrel [Main Stock List]");
  f.w->setWindowTitle(QStringLiteral("stale"));

  // The other window must be hidden yet never closed: closes stays at 0.
  f.w->setWindowState(Qt::WindowMinimized);
  QVERIFY(!f.other.isVisible());
  QCOMPARE(f.other.closes, 0);

  // On restore the other window comes back, while the window that was never shown stays hidden.
  f.w->setWindowState(Qt::WindowNoState);
  QVERIFY(f.other.isVisible());
  QVERIFY(!hiddenBefore.isVisible());
  QCOMPARE(f.w->windowTitle(), QStringLiteral(" Vantrel [Main Stock List]"));

  // Every restore brings them back, not only the first.
  f.w->setWindowState(Qt::WindowMinimized);
  // A second round of minimize and restore must behave like the first.
  f.w->setWindowState(Qt::WindowNoState);
  QVERIFY(f.other.isVisible());
}

// ------------------------------------------------------------------ caption

void TstMainFrame::windowCaption_data() {
  QTest::addColumn<bool>("minimized");
  QTest::addColumn<QString>("importCaption");
  QTest::addColumn<bool>("importEnabled");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("status1");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");

  const QString base = QStringLiteral(" Vantrel [Main Stock List]");
  // When idle, the base caption is used and the passed text is ignored.
  QTest::newRow("idle: the base, text unused") << false << "Start Download" << true << ""
                                               << ""
                                               << "ignored" << base;
  // A running download, meaning the stop caption on an enabled button, adds the progress suffix to
  // the base.
  QTest::newRow("download runs") << false << "Stop Download" << true << ""
                                 << ""
                                 << "" << base + " Download in progress...";
  // A disabled stop button counts as no download for the caption.
  QTest::newRow("stop button locked") << false << "Stop Download" << false << ""
                                      << ""
                                      << "" << base;
  // When minimized, a non-empty text replaces the whole title.
  QTest::newRow("minimized with a text") << true << "Stop Download" << true << ""
                                         << ""
                                         << "Halted"
                                         << "Halted";
  // When minimized with an empty text, the title is built from the symbol inside the parentheses
  // of lblStatus and the lblStatus1 text with its dots and blanks stripped at both ends. For
  // example, "(PTT.BK) 3/40" and ". . .get real-time quote" give "PTT.BK is get real-time
  // quote...".
  QTest::newRow("minimized: progress") << true << "Stop Download" << true << "Downloading (PTT.BK) 3/40"
                                       << ". . .get real-time quote"
                                       << ""
                                       << "PTT.BK is get real-time quote...";
  // Without parentheses the symbol is empty, so the title starts with the blank before "is". The
  // trailing ". " of the status is stripped as well.
  QTest::newRow("minimized: status without brackets") << true << "Stop Download" << true << "Waiting"
                                                      << " . . .build database. "
                                                      << ""
                                                      << " is build database...";
}

void TstMainFrame::windowCaption() {
  QFETCH(bool, minimized);
  QFETCH(QString, importCaption);
  QFETCH(bool, importEnabled);
  QFETCH(QString, status);
  QFETCH(QString, status1);
  QFETCH(QString, text);
  QFETCH(QString, expected);

  MainWindowFixture f;
  f.w->mstrWindowCaption = QStringLiteral(" Vantrel [Main Stock List]");
  f.w->cmdImportYahoo->setCaption(importCaption);
  f.w->cmdImportYahoo->setEnabled(importEnabled);
  f.w->lblStatus->setText(status);
  f.w->lblStatus1->setText(status1);
  // The state is set before the update because the caption rules depend on whether the window is
  // minimized.
  if (minimized) f.w->setWindowState(Qt::WindowMinimized);
  f.w->UpdateWindowCaption(text);
  QCOMPARE(f.w->windowTitle(), expected);
}

// ------------------------------------------------------------------ tab change

void TstMainFrame::tabChange_data() {
  QTest::addColumn<int>("tab");
  QTest::addColumn<bool>("listLoaded");  // else only the placeholder line
  QTest::addColumn<int>("items");        // hits in lstFoundPattern, lines in lstPortfolioList
  QTest::addColumn<bool>("downloadRuns");
  QTest::addColumn<bool>("switchVisible");
  QTest::addColumn<QString>("focus");    // objectName of the focused control, "" = not checked
  QTest::addColumn<QString>("toolTip");  // of the tab's list
  QTest::addColumn<bool>("portfolioButtons");

  const QString findTip =
      QStringLiteral(" Right click mouse to see candlestick chart or get more information from Yahoo ");
  const QString portTip =
      QStringLiteral(" Right click mouse to see candlestick chart or get more options of Portfolio ");
  // The placeholder line gets focus and row 0 on tab 1. With real entries, focus goes to the
  // browse button instead.
  QTest::newRow("list tab, placeholder") << 1 << false << 0 << false << true << "lstYahooSecuritiesList"
                                         << "" << false;
  QTest::newRow("list tab, entries") << 1 << true << 0 << false << true << "cmdBrowseYahooData"
                                     << "" << false;
  // A tooltip appears only when the tab's list has lines. An empty list replaces the stale tip
  // with an empty one.
  QTest::newRow("finder tab, empty") << 2 << true << 0 << false << true << "lstFoundPattern"
                                     << "" << false;
  QTest::newRow("finder tab, hits") << 2 << true << 2 << false << true << "lstFoundPattern" << findTip << false;
  QTest::newRow("portfolio tab, empty") << 3 << true << 0 << false << true << "lstPortfolioList"
                                        << "" << false;
  // Portfolio lines enable the export and refresh buttons and select row 0.
  QTest::newRow("portfolio tab, lines") << 3 << true << 2 << false << true << "lstPortfolioList" << portTip << true;
  // During a download the portfolio tab is left alone: the stale tooltip stays, the buttons stay
  // off, no row is selected, and focus is not checked.
  QTest::newRow("portfolio tab during a download") << 3 << true << 2 << true << true << ""
                                                   << "stale" << false;
  // Tab 4 hides the switch button. Focus is not checked there.
  QTest::newRow("about tab") << 4 << true << 0 << false << false << ""
                             << "" << false;
  // Tab 0 only has the switch button shown.
  QTest::newRow("calculator tab") << 0 << true << 0 << false << true << ""
                                  << "" << false;
}

void TstMainFrame::tabChange() {
  QFETCH(int, tab);
  QFETCH(bool, listLoaded);
  QFETCH(int, items);
  QFETCH(bool, downloadRuns);
  QFETCH(bool, switchVisible);
  QFETCH(QString, focus);
  QFETCH(QString, toolTip);
  QFETCH(bool, portfolioButtons);

  MainWindowFixture f;
  if (listLoaded) {
    f.loadList(ListBytes(3, 1));
    // The current item is cleared so that row 0 afterwards proves the tab change selected it.
    f.w->lstYahooSecuritiesList->setCurrentItem(nullptr);
  } else {
    f.w->lstYahooSecuritiesList->clear();
    f.w->lstYahooSecuritiesList->addItem(QStringLiteral("*Right click here to get fresh main stock list from Yahoo*"));
  }
  // Tab 2 uses the finder hits list and every other tab the portfolio list. Only tabs 2 and 3
  // check it.
  QListWidget* tabList = tab == 2 ? f.w->lstFoundPattern : f.w->lstPortfolioList;
  for (int i = 0; i < items; ++i) tabList->addItem(QStringLiteral("line %1").arg(i));
  tabList->setCurrentItem(nullptr);
  tabList->setToolTip(QStringLiteral("stale"));
  // The buttons start off and the switch hidden, so the checks see what the handler set rather
  // than the starting state.
  f.w->cmdExportPortfolio->setEnabled(false);
  f.w->cmdRefreshLastPrice->setEnabled(false);
  f.w->cmdSwitchMainFavorites->setVisible(false);
  if (downloadRuns) f.w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
  f.w->show();
  // Waits until the window is active so that focus has somewhere to go before the tab change.
  QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
  {
    // With signals blocked, setting the index does not run the handler. The handler then runs
    // exactly once, by hand.
    const QSignalBlocker block(f.w->ssTabMainMenu);
    f.w->ssTabMainMenu->setCurrentIndex(tab);
  }
  // It is passed 0 whatever the tab, and the expectations differ by tab, so the handler works from
  // the current index, not from this argument.
  f.w->ssTabMainMenu_Click(0);

  QCOMPARE(f.w->cmdSwitchMainFavorites->isVisible(), switchVisible);
  if (!focus.isEmpty()) QCOMPARE(FocusName(), focus);
  if (tab == 1) QCOMPARE(f.w->lstYahooSecuritiesList->currentRow(), 0);
  if (tab == 2 || tab == 3) QCOMPARE(tabList->toolTip(), toolTip);
  if (tab == 3) {
    QCOMPARE(f.w->cmdExportPortfolio->isEnabled(), portfolioButtons);
    QCOMPARE(f.w->cmdRefreshLastPrice->isEnabled(), portfolioButtons);
    // Row 0 is selected only when there are lines and no download. Otherwise nothing is selected.
    QCOMPARE(tabList->currentRow(), items > 0 && !downloadRuns ? 0 : -1);
  }
}

void TstMainFrame::bottomBarKeepsItsPlaceOnEveryTab() {
  // The index line, its parent bar and the Exit button must keep the geometry they have on tab 1
  // on every tab, including tab 4, where the switch button is hidden.
  MainWindowFixture f;
  f.w->show();
  QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
  auto bar = [&] {
    QCoreApplication::processEvents();  // the layout follows a shown or hidden button
    return QList<QRect>{f.w->lblDeltaIndex->geometry(), f.w->lblDeltaIndex->parentWidget()->geometry(),
                        f.w->cmdExit->geometry()};
  };
  f.w->ssTabMainMenu->setCurrentIndex(1);
  const QList<QRect> onListTab = bar();
  // Goes to tab 4 twice, from different tabs, so both hiding and showing the switch button are
  // compared with the tab-1 layout.
  for (int tab : {4, 2, 3, 4, 1}) {
    f.w->ssTabMainMenu->setCurrentIndex(tab);
    QCOMPARE(f.w->cmdSwitchMainFavorites->isVisible(), tab != 4);
    QCOMPARE(bar(), onListTab);
  }
}

// A long index line (a five-digit value, a volume in millions, a time of day) is read whole at
// the window's first size and wider; a window narrower than the line cuts it at its end; no
// button ever stands over it.
void TstMainFrame::indexLineReadWholeBesideTheButtons() {
  const QString longLine =
      QStringLiteral("^SAMPLE Index: 12,345.67 Vol. 512,345K (-123.45, -1.01%) as of 14-Mar-08 04:00 PM");
  MainWindowFixture f;
  QLabel* line = f.w->lblDeltaIndex;
  f.w->show();
  QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
  // Only the width changes between checks. The height stays at the first size.
  const QSize firstSize = f.w->size();
  // The line's x within the window at the first size. Every later width must keep it.
  const int lineX = line->mapTo(f.w.get(), QPoint(0, 0)).x();
  // Maps a widget's rectangle into window coordinates so the line and the buttons are compared in
  // one space.
  auto rectIn = [&](QWidget* widget, const QRect& rect) {
    return QRect(widget->mapTo(f.w.get(), rect.topLeft()), rect.size());
  };
  auto check = [&](int width, const QString& text, bool whole) {
    line->setText(text);
    f.w->resize(width, firstSize.height());
    QCoreApplication::processEvents();
    // The resize must take effect. A width below the window's minimum would leave the check
    // meaningless.
    QCOMPARE(f.w->width(), width);
    const QRect lineRect = rectIn(line, line->contentsRect());
    QCOMPARE(line->mapTo(f.w.get(), QPoint(0, 0)).x(), lineX);  // the line starts where it did
    QVERIFY(line->alignment() & Qt::AlignLeft);                 // so a cut falls at its end
    // Whole means the contents width is at least the text's pixel advance in the label's own font.
    QCOMPARE(lineRect.width() >= line->fontMetrics().horizontalAdvance(text), whole);
    for (QWidget* button : {static_cast<QWidget*>(f.w->cmdRefreshIndex), static_cast<QWidget*>(f.w->cmdViewCandleChart),
                            static_cast<QWidget*>(f.w->cmdSwitchMainFavorites), static_cast<QWidget*>(f.w->cmdExit)}) {
      const QRect buttonRect = rectIn(button, button->rect());
      // Each button must lie fully inside the window and never overlap the line, at the minimum
      // width too.
      QVERIFY2(f.w->rect().contains(buttonRect), qPrintable(button->objectName()));
      QVERIFY2(!lineRect.intersects(buttonRect), qPrintable(button->objectName()));
    }
  };
  // At the first size and at 300 pixels wider the line reads whole. At the minimum width, a line
  // doubled with a blank between must be cut.
  check(firstSize.width(), longLine, true);
  check(firstSize.width() + 300, longLine, true);
  check(f.w->minimumWidth(), longLine + QLatin1Char(' ') + longLine, false);
}

// ------------------------------------------------------------------ locking controls

void TstMainFrame::enableControls_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<bool>("enable");
  QTest::addColumn<int>("ticked");     // of 10 securities below the index line
  QTest::addColumn<QString>("setup");  // any of: finderRuns downloadRuns favorites portfolio both
  QTest::addColumn<QStringList>("on");
  QTest::addColumn<QStringList>("off");
  // Controls in neither list must keep their previous state (the opposite of "enable").

  const auto W = Words;
  // dlPanel is the download settings group. dl adds the further buttons that a download locks.
  const QString dlPanel = "cmdBrowseYahooData cboHostList chkEnableSchedule dtpSchedule cboEveryMinute ";
  const QString dl = dlPanel + "cmdDeleteTempFolder cmdSwitchMainFavorites cmdStartFinder ";
  // fd lists what a finder run changes. Some of these controls also belong to the download groups.
  const QString fd =
      "optWhatPattern_0 optWhatPattern_1 optWhatPattern_2 chkSaveToText chkAppendMode dtpLastDateAs cboMinVolume "
      "chkHideZeroLevel cmdStrenghtWeakSet cmdImportYahoo cmdBrowseYahooData cmdSwitchMainFavorites ";

  // chkHiSpeedMode follows the count of ticked securities: with 9 ticked it stays off, with 10 it
  // is enabled.
  QTest::newRow("Download on, 9 ticked") << "Download" << true << 9 << "" << W(dl + "cmdExit") << W("chkHiSpeedMode");
  QTest::newRow("Download on, 10 ticked")
      << "Download" << true << 10 << "" << W(dl + "cmdExit chkHiSpeedMode") << QStringList{};
  QTest::newRow("Download off") << "Download" << false << 10 << "" << QStringList{} << W(dl + "cmdExit chkHiSpeedMode");
  // While a finder run goes on, ending a download leaves cmdExit untouched, so it keeps its
  // starting state.
  QTest::newRow("Download off during a finder run")
      << "Download" << false << 10 << "finderRuns" << QStringList{} << W(dl + "chkHiSpeedMode");
  // With the favorites shown, cmdBrowseYahooData stays off even when downloads are enabled.
  QTest::newRow("Download on, favorites shown")
      << "Download" << true << 10 << "favorites" << Without(W(dl + "cmdExit chkHiSpeedMode"), "cmdBrowseYahooData")
      << W("cmdBrowseYahooData");
  QTest::newRow("Finder on, 9 ticked") << "Finder" << true << 9 << "" << W(fd + dlPanel + "cmdExit")
                                       << W("chkHiSpeedMode");
  QTest::newRow("Finder on, 10 ticked") << "Finder" << true << 10 << "" << W(fd + dlPanel + "cmdExit chkHiSpeedMode")
                                        << QStringList{};
  // With nothing ticked, disabling the finder leaves the download panel and hi-speed alone.
  QTest::newRow("Finder off, nothing ticked")
      << "Finder" << false << 0 << "portfolio" << QStringList{} << W(fd + "cmdExit");
  // With nothing ticked, enabling the finder also leaves the download panel and hi-speed
  // untouched.
  QTest::newRow("Finder on, nothing ticked") << "Finder" << true << 0 << "" << W(fd + "cmdExit") << QStringList{};
  QTest::newRow("Finder off, 10 ticked") << "Finder" << false << 10 << "" << QStringList{}
                                         << W(fd + dlPanel + "cmdExit chkHiSpeedMode");
  // With the third pattern option chosen, chkHideZeroLevel goes off while the rest come on.
  QTest::newRow("Finder on, Both selected")
      << "Finder" << true << 10 << "both" << Without(W(fd + dlPanel + "cmdExit chkHiSpeedMode"), "chkHideZeroLevel")
      << W("chkHideZeroLevel");
  // During a download, ending the finder leaves cmdExit untouched.
  QTest::newRow("Finder off during a download")
      << "Finder" << false << 10 << "downloadRuns" << QStringList{} << W(fd + dlPanel + "chkHiSpeedMode");
  // A mode other than exactly "Download" or "Finder" (case counts) changes only
  // cmdBrowseYahooData, which the favorites turn off.
  QTest::newRow("other mode text, favorites")
      << "download" << false << 10 << "favorites portfolio" << QStringList{} << W("cmdBrowseYahooData");
}

void TstMainFrame::enableControls() {
  QFETCH(QString, mode);
  QFETCH(bool, enable);
  QFETCH(int, ticked);
  QFETCH(QString, setup);
  QFETCH(QStringList, on);
  QFETCH(QStringList, off);

  MainWindowFixture f;
  f.loadList(ListBytes(11, 1 + ticked));  // the index line is ticked too: subtract it below
  // Unticks item 0, the index line, so TickedCount counts only the securities and equals ticked.
  f.w->lstYahooSecuritiesList->item(0)->setCheckState(Qt::Unchecked);
  QCOMPARE(f.w->TickedCount(), ticked);
  if (setup.contains("finderRuns")) f.w->cmdStartFinder->setCaption(QStringLiteral("Stop Finder"));
  if (setup.contains("downloadRuns")) f.w->cmdImportYahoo->setCaption(QStringLiteral("Stop Download"));
  f.w->mIsFavoritesList = setup.contains("favorites");
  if (setup.contains("portfolio")) f.w->lstPortfolioList->addItem(QStringLiteral("PTT"));
  if (setup.contains("both")) f.w->optWhatPattern[2]->setChecked(true);
  // Every control starts opposite to enable, so a control the call left alone can be told from one
  // it set.
  for (const QString& name : kLockable) f.w->findChild<QWidget*>(name)->setEnabled(!enable);

  f.w->EnableControls(enable, mode);

  for (const QString& name : kLockable) {
    QWidget* control = f.w->findChild<QWidget*>(name);
    // The on list wins, then the off list. Any other control must still hold its starting state,
    // !enable.
    const bool expected = on.contains(name) ? true : off.contains(name) ? false : !enable;
    // QFAIL names the control, which a bare QCOMPARE of two bools would not.
    if (control->isEnabled() != expected) QFAIL(qPrintable(name + QStringLiteral(" is not as expected")));
  }
  // The stop buttons of runs are never touched by the other kind of run.
  if (mode == QStringLiteral("Download")) QCOMPARE(f.w->cmdImportYahoo->isEnabled(), !enable);
  if (mode == QStringLiteral("Finder")) QCOMPARE(f.w->cmdStartFinder->isEnabled(), !enable);
  // The selected option stays selected.
  QCOMPARE(f.w->optWhatPattern[2]->isChecked(), setup.contains("both"));
  const bool portfolio = setup.contains("portfolio");
  // Export and refresh are on only when the portfolio has a line, whatever the mode and enable.
  QCOMPARE(f.w->cmdExportPortfolio->isEnabled(), portfolio);
  QCOMPARE(f.w->cmdRefreshLastPrice->isEnabled(), portfolio);
}

// ------------------------------------------------------------------ file dialog

void TstMainFrame::openFolder_data() {
  QTest::addColumn<bool>("saveMode");
  QTest::addColumn<QString>("currentDir");  // relative to the temporary folder; "list" = an existing file
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("answer");  // "!" = the dialog fails
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("expectedFilter");
  QTest::addColumn<QString>("expectedDir");

  // An empty filter falls back to the TXT filter.
  QTest::newRow("open, default filter") << false << "data"
                                        << ""
                                        << "/x/a.txt"
                                        << "Open Data Text File"
                                        << "TXT file (*.txt)"
                                        << "data";
  // A "description|pattern" pipe filter becomes Qt's "description (pattern)" form.
  QTest::newRow("save, own filter") << true << "data"
                                    << "CSV file (*.csv)|*.csv"
                                    << "/x/p.csv"
                                    << "Save Data Text File"
                                    << "CSV file (*.csv)"
                                    << "data";
  // Several pairs are joined with ";;". A returned name without an extension is passed back
  // unchanged.
  QTest::newRow("two filters, bare names") << false << "data"
                                           << "Text|*.txt|All files|*.*"
                                           << "/x/b"
                                           << "Open Data Text File"
                                           << "Text (*.txt);;All files (*.*)"
                                           << "data";
  // A path to an existing file opens its folder, so the request carries the folder and no file
  // name.
  QTest::newRow("a list path opens its folder, no file name") << false << "list"
                                                              << ""
                                                              << "/x/a.txt"
                                                              << "Open Data Text File"
                                                              << "TXT file (*.txt)"
                                                              << "data";
  // An empty answer is a cancel: the result is empty, no box appears, and the pointer returns to
  // the arrow.
  QTest::newRow("cancelled") << false << "data"
                             << ""
                             << ""
                             << "Open Data Text File"
                             << "TXT file (*.txt)"
                             << "data";
  // A dialog failure shows its message in an exclamation box and returns an empty string.
  QTest::newRow("dialog fails") << true << "data"
                                << ""
                                << "!"
                                << "Save Data Text File"
                                << "TXT file (*.txt)"
                                << "data";
}

void TstMainFrame::openFolder() {
  QFETCH(bool, saveMode);
  QFETCH(QString, currentDir);
  QFETCH(QString, filter);
  QFETCH(QString, answer);
  QFETCH(QString, title);
  QFETCH(QString, expectedFilter);
  QFETCH(QString, expectedDir);

  MainWindowFixture f;
  // The "list" case writes a real file under data, so the dialog's folder has to come from the
  // file's parent.
  const QString dir =
      currentDir == QStringLiteral("list") ? f.env.writeFile("data/main.txt", ListBytes(2, 0)) : f.env.path(currentDir);
  if (answer == QStringLiteral("!"))
    f.dialogs.fail(QStringLiteral("Dialog could not be created"));
  else
    f.dialogs.answer(answer);
  // The busy pointer is set first, so the final check can see whether OpenFolder restored it.
  f.w->SetBusyPointer(true);
  const QString result = f.w->OpenFolder(dir, saveMode, filter);
  const QList<platform::FileDialogRequest>& requests = f.dialogs.shown();

  // Exactly one dialog is requested per call. Overwrite confirmation is asked for in open and save
  // alike.
  QCOMPARE(requests.size(), 1);
  QCOMPARE(int(requests[0].mode), int(saveMode ? platform::FileDialogMode::Save : platform::FileDialogMode::Open));
  QCOMPARE(requests[0].title, title);
  QCOMPARE(requests[0].filter, expectedFilter);
  QCOMPARE(requests[0].directory, f.env.path(expectedDir));
  QVERIFY(requests[0].confirmOverwrite);
  if (answer == QStringLiteral("!")) {
    QCOMPARE(result, QString());
    QCOMPARE(f.boxes.shown().size(), 1);
    QCOMPARE(f.boxes.shown()[0].prompt, QStringLiteral("Dialog could not be created"));
    QCOMPARE(f.boxes.shown()[0].title, QStringLiteral("Open Database or Text Error"));
    QCOMPARE(f.boxes.shown()[0].style, int(platform::vbExclamation));
    return;
  }
  QCOMPARE(result, answer);
  QVERIFY(f.boxes.shown().isEmpty());
  // A cancelled dialog gives the normal pointer back; a chosen file leaves it to the caller.
  QCOMPARE(f.w->cursor().shape(), answer.isEmpty() ? Qt::ArrowCursor : Qt::WaitCursor);
}

// ------------------------------------------------------------------ busy query

void TstMainFrame::busyQuery_data() {
  QTest::addColumn<int>("work");
  QTest::addColumn<QString>("how");  // "scope", "begin" (BeginWork, no EndWork yet) or "caption"
  using W = frmMain::Work;
  // Each of the ten works is exercised both through nested BusyScope objects and through BeginWork
  // and EndWork.
  const std::pair<const char*, W> works[] = {
      {"download", W::Download},           {"hi-speed", W::HiSpeedDownload},  {"finder", W::Finder},
      {"single refresh", W::SingleRefresh}, {"index refresh", W::IndexRefresh}, {"price refresh", W::PriceRefresh},
      {"list load", W::ListLoad},           {"list switch", W::ListSwitch},     {"builder", W::MainListBuilder},
      {"editor download", W::EditorDownload}};
  for (const auto& [name, work] : works) {
    QTest::newRow(qPrintable(QStringLiteral("%1, scope").arg(QLatin1String(name)))) << int(work) << "scope";
    QTest::newRow(qPrintable(QStringLiteral("%1, begin").arg(QLatin1String(name)))) << int(work) << "begin";
  }
  // Only download and finder have a start button whose stop caption counts as busy.
  QTest::newRow("download by its button") << int(W::Download) << "caption";
  QTest::newRow("finder by its button (paused too)") << int(W::Finder) << "caption";
}

void TstMainFrame::busyQuery() {
  QFETCH(int, work);
  QFETCH(QString, how);
  // The int column becomes a Work again. onlyBusyWith casts every index below kWorkKinds to Work
  // in the same way.
  const auto kind = frmMain::Work(work);

  MainWindowFixture f;
  frmMain& w = *f.w;
  // A fresh window is not busy.
  QVERIFY(!w.IsBusy());
  // True only when IsBusyWith is true for the expected work and false for every other kind, and
  // IsBusy agrees.
  auto onlyBusyWith = [&](frmMain::Work expected) {
    for (std::size_t i = 0; i < frmMain::kWorkKinds; ++i)
      if (w.IsBusyWith(frmMain::Work(i)) != (frmMain::Work(i) == expected)) return false;
    return w.IsBusy();
  };

  if (how == QStringLiteral("scope")) {
    {
      // Scopes nest: leaving the inner scope must keep the outer scope's work counted.
      const frmMain::BusyScope outer(w, kind);
      {
        const frmMain::BusyScope inner(w, kind);  // work started inside the same work
        QVERIFY(onlyBusyWith(kind));
      }
      QVERIFY(onlyBusyWith(kind));
    }
  } else if (how == QStringLiteral("begin")) {
    w.BeginWork(kind);
    QVERIFY(onlyBusyWith(kind));
    w.EndWork(kind);
    w.EndWork(kind);  // a second end does not count below zero
    // After the extra EndWork, one BeginWork makes the window busy again and one EndWork ends it,
    // which shows the count stayed at zero.
    w.BeginWork(kind);
    QVERIFY(onlyBusyWith(kind));
    w.EndWork(kind);
  } else {
    // Only the caption changes and no run starts, yet the work counts as busy until the idle
    // caption is restored.
    KwButton* button = kind == frmMain::Work::Download ? w.cmdImportYahoo : w.cmdStartFinder;
    const QString idle = button->Caption();
    button->setCaption(kind == frmMain::Work::Download ? QStringLiteral("Stop Download") : QStringLiteral("Stop Finder"));
    QVERIFY(onlyBusyWith(kind));
    button->setCaption(idle);
  }
  // Every path must leave no work behind.
  QVERIFY(!w.IsBusy());
}

void TstMainFrame::busyWhileAListLoadsOrSwitches() {
  MainWindowFixture f;
  QStringList seen;  // per box: the works going on while it was up
  // onShow runs while each box is up, so it records the works counted at that moment.
  f.boxes.onShow = [&](const platform::MsgBoxRequest&) {
    QStringList works;
    if (f.w->IsBusyWith(frmMain::Work::ListLoad)) works << QStringLiteral("load");
    if (f.w->IsBusyWith(frmMain::Work::ListSwitch)) works << QStringLiteral("switch");
    seen << works.join(QLatin1Char('+'));
  };
  // A load that yields no entry shows its box in the middle of the load.
  f.loadList(QByteArray("; only a comment\r\n"));
  // One box was shown, during the load only. Once the load returns, no work remains.
  QCOMPARE(seen, QStringList{QStringLiteral("load")});
  QVERIFY(!f.w->IsBusy());

  // Going back to a main list without an index line: the caution comes during the switch,
  // after the load.
  seen.clear();
  f.w->mstrWorkingPath = f.env.writeFile(QStringLiteral("data/main.txt"), "A.BK\tA\tN\tA\r\nB.BK\tB\tN\tB\r\n");
  // Marks the favorites as shown so that going to main switches back to the file at
  // mstrWorkingPath.
  f.w->mIsFavoritesList = true;
  f.w->mnuGotoMain_Click();
  // The load inside the switch shows no box. The caution appears while only the switch is counted,
  // not the load.
  QCOMPARE(seen, QStringList{QStringLiteral("switch")});
  // Only the first nine characters of the caution are compared.
  QCOMPARE(f.boxes.shown().last().prompt.left(9), QStringLiteral("Caution!,"));
  QVERIFY(!f.w->IsBusy());
}

// QTEST_MAIN is used, not the GUI-less form, because these slots show windows and read focus.
QTEST_MAIN(TstMainFrame)
#include "tst_mainframe.moc"
