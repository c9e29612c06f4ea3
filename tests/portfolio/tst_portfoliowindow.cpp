// The portfolio in the main window: Portfolio.sav loaded with the stock list and saved after
// every change, the list's Delete key and context menu, and the portfolio editor's Add and
// Update with its box checks, its messages and its close question.
#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "marketdata/tst_pricedb_fixture.h"
#include "platform/clock.h"
#include "portfolio/editor.h"
#include "portfolio/portfoliofile.h"
#include "portfolio/ui/frmAddEditPortfolio.h"

using testsupport::CrLfFile;
using testsupport::ItemTexts;
using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::ReadFile;
using testsupport::Reg;

namespace {

// The worked purchase (10 lots at 5.00, fee 0.25 %, tax 7 %, minimum 50) of three holdings, in
// file order that is not the list's order, and a line no reader can split.
const QString kHsbc =
    "0005.HK  B 05-Jan-07     5.05      10     5,053.50            N/A                N/A            HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
const QString kAlpha =
    "ALPHA.BK S 02-Jan-07     1.99       5       995.00            N/A                N/A           ALPHA  "
    "2.00|||1.99|||0.25|||7.00|||0.00|||995.00";
const QString kOld =
    "beta.bk  B 03-Jan-07     3.00       1       300.00            N/A                N/A    "
    "        BETA  3.00";
const QString kJunk = "JUNK not a portfolio line";

// Opens the editor through the menu command and runs `act` on it once it is up; whatever
// `act` leaves open is closed, so that a failed check never leaves the test on a modal window.
// Returns whether the editor was shown.
bool WithEditor(frmMain* w, const std::function<void(frmAddEditPortfolio&)>& act) {
  bool shown = false;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* editor = w->findChild<frmAddEditPortfolio*>();
    if (!editor || !editor->isVisible()) return;
    shown = true;
    [&] {
      QVERIFY(QTest::qWaitForWindowActive(editor));
      act(*editor);
    }();
    if (editor->isVisible()) editor->done(QDialog::Rejected);
  });
  timer.start(0);
  w->mnuAddtoPortfolio_Click();
  return shown;
}

// Leaves the focused box for `next`, as a click into another box does, and lets the check run.
void MoveFocus(QWidget* next) {
  next->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// Types into a box: it gets the focus and its text.
void Type(QLineEdit* box, const QString& text) {
  box->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  box->setText(text);
}

}  // namespace

class TstPortfolioWindow : public QObject {
  Q_OBJECT

  // A main window over a three-entry list (^IDX, S1.BK/S1, S2.BK/S2) with start-up over, and
  // the portfolio of its folder.
  struct Window : MainWindowFixture {
    QString listPath;
    QString portfolioPath;
    explicit Window(const QByteArray& portfolio = QByteArray("<none>"), int entries = 3) {
      portfolioPath = env.dataFolder() + "/Portfolio.sav";
      if (portfolio != "<none>") env.writeFile("data/Portfolio.sav", portfolio);
      listPath = loadList(ListBytes(entries, 0));
      w->CheckIndexEntry();
      mdlGlobal::gIsStarting = false;
    }
    // Selects the line of a symbol on the portfolio tab, as the keys do.
    void selectHolding(const QString& symbol) {
      w->ssTabMainMenu->setCurrentIndex(3);
      for (int i = 0; i < w->lstPortfolioList->count(); ++i)
        if (w->lstPortfolioList->item(i)->text().startsWith(symbol + ' ')) w->lstPortfolioList->setCurrentRow(i);
      QTest::keyClick(w->lstPortfolioList, Qt::Key_Shift);  // any key sets the Current stock
    }
  };

 private slots:
  void loadsWithTheList_data();
  void loadsWithTheList();
  void oneEntryListLoadsThePortfolio_data();
  void oneEntryListLoadsThePortfolio();
  void deleteByKeyAndMenu_data();
  void deleteByKeyAndMenu();
  void rightClickOffersTheSelectedLine();
  void addThroughTheEditor();
  void editorBoxChecks_data();
  void editorBoxChecks();
  void addRefusedUntilValid();
  void updateKeepsThePlace();
  void updateOfAnUnreadableLine();
  void noDataFolderNoFile();
  void overflowStoresNothing();
  void closeQuestionByMode_data();
  void closeQuestionByMode();
  void fileNotReadWholeIsNotSavedOver();
  void priceRefreshKeepsTheList();
};

// ------------------------------------------------------------------ loading

void TstPortfolioWindow::loadsWithTheList_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<bool>("buttons");
  QTest::addColumn<QString>("tooltip");

  QTest::newRow("holdings sorted, unreadable kept")
      << CrLfFile({kHsbc, kOld, kJunk, kAlpha}) << QStringList{kHsbc, kAlpha, kOld, kJunk} << true << QString();
  QTest::newRow("LF only") << QByteArray(kAlpha.toUtf8() + "\n" + kHsbc.toUtf8()) << QStringList{kHsbc, kAlpha} << true
                           << QString();
  QTest::newRow("no file") << QByteArray("<none>") << QStringList() << false << portfolio::kEmptyListTooltip;
  QTest::newRow("file without lines") << QByteArray() << QStringList() << true << portfolio::kEmptyListTooltip;
}

void TstPortfolioWindow::loadsWithTheList() {
  QFETCH(QByteArray, file);
  QFETCH(QStringList, items);
  QFETCH(bool, buttons);
  QFETCH(QString, tooltip);
  Window f(file);
  frmMain* w = f.w.get();
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(ItemTexts(w->lstPortfolioList), items);
  QCOMPARE(w->cmdExportPortfolio->isEnabled(), buttons);
  QCOMPARE(w->cmdRefreshLastPrice->isEnabled(), buttons);
  QCOMPARE(w->lstPortfolioList->toolTip(), tooltip);
  // The headings stand over the columns in the list's fixed-pitch font.
  QCOMPARE(w->lblPortfolioHeading->text(), portfolio::PortfolioHeadingsText());
  QCOMPARE(w->lblPortfolioHeading->font(), w->lstPortfolioList->font());
  QCOMPARE(testsupport::NotInColumns(w->lstPortfolioList), QString());

  // A click gives the list its tooltip by whether it has lines.
  w->lstPortfolioList_Click();
  QCOMPARE(w->lstPortfolioList->toolTip(), items.isEmpty() ? QString() : portfolio::kListTooltip);
}

void TstPortfolioWindow::oneEntryListLoadsThePortfolio_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<bool>("bySwitch");  // loaded by going back to the main list, else at start-up
  QTest::newRow("one entry at start-up") << 1 << false;
  QTest::newRow("one entry by a switch") << 1 << true;
  QTest::newRow("two entries at start-up") << 2 << false;
}

// A favorites list holding only its index shares the folder's portfolio: adding to it keeps
// every holding the file had.
void TstPortfolioWindow::oneEntryListLoadsThePortfolio() {
  QFETCH(int, entries);
  QFETCH(bool, bySwitch);
  MainWindowFixture f;
  frmMain* w = f.w.get();
  f.env.writeFile("data/Portfolio.sav", CrLfFile({kHsbc, kAlpha}));
  const QString list = f.env.writeFile("data/list.txt", ListBytes(entries, 0));
  if (bySwitch) {
    w->mstrWorkingPath = list;
    w->mnuGotoMain_Click();
  } else {
    testsupport::SetReg("Yahoo\\Working Folder", list);
    w->LoadSettings();
  }
  mdlGlobal::gIsStarting = false;
  QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{kHsbc, kAlpha}));
  QVERIFY(w->cmdExportPortfolio->isEnabled());

  // Add on the stock list: the file keeps both holdings beside the new one.
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(0);
  w->mstrCurrentStockName = "^IDX";
  QVERIFY(WithEditor(w, [](frmAddEditPortfolio& e) {
    e.txtBuyPrice->setText("1,000.00");
    e.txtBuyVolume->setText("1");
    e.cmdAddUpdate_Click();
  }));
  const QStringList lines = QString::fromUtf8(ReadFile(f.env.dataFolder() + "/Portfolio.sav")).split("\r\n");
  QCOMPARE(lines.size(), 4);  // three lines and the end
  QVERIFY(lines.contains(kHsbc));
  QVERIFY(lines.contains(kAlpha));
  QVERIFY(lines.at(1).startsWith("^IDX     B "));
}

// ------------------------------------------------------------------ deleting

void TstPortfolioWindow::deleteByKeyAndMenu_data() {
  QTest::addColumn<bool>("byKey");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("tab");
  QTest::addColumn<QStringList>("file");
  QTest::addColumn<int>("boxes");
  QTest::addColumn<QStringList>("after");

  const QStringList both{kHsbc, kAlpha};
  QTest::newRow("Delete key, OK") << true << int(platform::vbOK) << 3 << both << 1 << QStringList{kHsbc};
  QTest::newRow("Delete key, Cancel") << true << int(platform::vbCancel) << 3 << both << 1 << both;
  QTest::newRow("menu, OK") << false << int(platform::vbOK) << 3 << both << 1 << QStringList{kHsbc};
  QTest::newRow("menu, last line") << false << int(platform::vbOK) << 3 << QStringList{kAlpha} << 1 << QStringList();
  QTest::newRow("Delete key on another tab") << true << int(platform::vbOK) << 1 << both << 0 << both;
  QTest::newRow("Delete key under a placeholder line")
      << true << int(platform::vbOK) << 3 << QStringList{"*placeholder", kAlpha} << 0
      << QStringList{"*placeholder", kAlpha};
}

void TstPortfolioWindow::deleteByKeyAndMenu() {
  QFETCH(bool, byKey);
  QFETCH(int, answer);
  QFETCH(int, tab);
  QFETCH(QStringList, file);
  QFETCH(int, boxes);
  QFETCH(QStringList, after);
  Window f(CrLfFile(file));
  frmMain* w = f.w.get();
  QListWidget* list = w->lstPortfolioList;
  w->ssTabMainMenu->setCurrentIndex(tab);
  list->setCurrentRow(list->count() - 1);  // ALPHA.BK, the last line
  w->mstrCurrentStockName = "before";
  f.boxes.answer(answer);
  if (byKey) {
    QTest::keyClick(list, Qt::Key_Delete);
  } else {
    w->mstrCurrentStockName = "ALPHA.BK";
    w->mnuDeleteFromPortfolio->trigger();
  }

  QCOMPARE(f.boxes.shown().size(), boxes);
  if (boxes) {
    const platform::MsgBoxRequest box = f.boxes.shown().at(0);
    QCOMPARE(box.prompt, QStringLiteral("Please confirm to delete stock 'ALPHA.BK' from Portfolio'  "));
    QCOMPARE(box.buttons(), int(platform::vbOKCancel));
    QCOMPARE(box.icon(), int(platform::vbCritical));
    QCOMPARE(box.defaultResult(), int(platform::vbCancel));
    QCOMPARE(box.title, mdlGlobal::gstrSoftwareTitle);
    QCOMPARE(w->mstrCurrentStockName, QStringLiteral("ALPHA.BK"));
  } else {
    QCOMPARE(w->mstrCurrentStockName, QStringLiteral("before"));
  }
  QCOMPARE(ItemTexts(list), after);
  QCOMPARE(w->cmdExportPortfolio->isEnabled(), !after.isEmpty());
  QCOMPARE(w->cmdRefreshLastPrice->isEnabled(), !after.isEmpty());
  const bool deleted = after.size() < file.size();
  if (!deleted) {
    QCOMPARE(ReadFile(f.portfolioPath), CrLfFile(file));
  } else if (after.isEmpty()) {
    QVERIFY(!QFile::exists(f.portfolioPath));  // an empty portfolio is no file
  } else {
    QCOMPARE(ReadFile(f.portfolioPath), CrLfFile(after));
  }
}

void TstPortfolioWindow::rightClickOffersTheSelectedLine() {
  Window f(CrLfFile({kHsbc, kAlpha, kOld}));
  frmMain* w = f.w.get();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->ssTabMainMenu->setCurrentIndex(3);
  QListWidget* list = w->lstPortfolioList;
  list->setCurrentRow(1);  // ALPHA.BK
  const QPoint onFirstLine = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onFirstLine);

  // The selected line, not the one under the pointer, and the menu with its portfolio items.
  QCOMPARE(list->currentRow(), 1);
  QCOMPARE(w->mstrCurrentStockName, QStringLiteral("ALPHA.BK"));
  QTRY_VERIFY(w->mnuMainRoot->isVisible());
  QCOMPARE(w->mnuAddtoPortfolio->text(), QStringLiteral("Update Portfolio for Stock 'ALPHA.BK' . . ."));
  QCOMPARE(w->mnuDeleteFromPortfolio->text(), QStringLiteral("Delete Stock 'ALPHA.BK' from Portfolio"));
  QVERIFY(w->mnuAddtoPortfolio->isVisible() && w->mnuAddtoPortfolio->isEnabled());
  QVERIFY(w->mnuDeleteFromPortfolio->isVisible() && w->mnuDeleteFromPortfolio->isEnabled());
  w->mnuMainRoot->hide();

  // With no selected line there is no menu.
  list->setCurrentRow(-1);
  w->mstrCurrentStockName.clear();
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, onFirstLine);
  QCoreApplication::processEvents();
  QVERIFY(!w->mnuMainRoot->isVisible());
  QCOMPARE(w->mstrCurrentStockName, QString());
  QCOMPARE(f.prompts(), QStringList());
}

// ------------------------------------------------------------------ the editor

// Add on the stock list: the editor comes with the entry's newest price, the line lands in
// the list and in Portfolio.sav, the figures' boxes become the next defaults.
void TstPortfolioWindow::addThroughTheEditor() {
  platform::FixedClock clock(QDateTime(QDate(2007, 1, 6), QTime(10, 30)));  // a Saturday
  Window f(CrLfFile({kHsbc}));
  frmMain* w = f.w.get();
  QVERIFY(fixture::MakeDatabase(fixture::MainContext(f.env), "S1",
                                fixture::History({fixture::AdjustedRow("2007-01-05", 5.2, 1000),
                                                  fixture::AdjustedRow("2007-01-04", 5.1, 1000)})));
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(1);  // S1.BK :S1
  w->mstrCurrentStockName = "S1.BK";
  w->frmAddEditPortfolioLeft = w->frmAddEditPortfolioTop = 0;

  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    QCOMPARE(e.windowTitle(), QStringLiteral("  Vantrel Portfolio Add & Update"));
    QCOMPARE(e.cmdAddUpdate->Caption(), QStringLiteral("Add"));
    // The Esc key's button is not among the buttons shown.
    QCOMPARE(e.cmdForCancel->text(), QStringLiteral("For Cancel"));
    QVERIFY(!e.cmdForCancel->isVisible() || !e.rect().intersects(e.cmdForCancel->geometry()));
    QCOMPARE(e.txtYahooStockName->text(), QStringLiteral("S1.BK"));
    QCOMPARE(e.txtLocalStockName->text(), QStringLiteral("S1"));
    QCOMPARE(e.txtBuyPrice->text(), QStringLiteral("5.20"));
    QCOMPARE(e.txtBuyVolume->text(), QString());
    QCOMPARE(e.lblLastUpdate->text(), QStringLiteral("Last update: 05-Jan-07"));
    QCOMPARE(e.dtpBuyDate->dateTime(), QDateTime(QDate(2007, 1, 5), QTime(10, 30)));  // the Friday before
    QCOMPARE(QStringList({e.txtBuyFee->text(), e.txtBuyTax->text(), e.txtMinimumFee->text()}),
             QStringList({"0.00", "0.00", "0.00"}));
    QVERIFY(!e.chkRefreshPrice->isChecked());  // nothing stored yet
    QVERIFY(e.optBuySell[0]->isChecked());
    // Centred on the main window (give or take the window frame).
    QVERIFY(qAbs(e.frameGeometry().center().x() - w->frameGeometry().center().x()) <= 4);
    QVERIFY(qAbs(e.frameGeometry().center().y() - w->frameGeometry().center().y()) <= 4);

    Type(e.txtBuyPrice, "5");
    Type(e.txtBuyVolume, "10");
    Type(e.txtBuyFee, ".25");
    Type(e.txtBuyTax, "7");
    Type(e.txtMinimumFee, "50");
    MoveFocus(e.txtBuyPrice);
    QCOMPARE(QStringList({e.txtBuyPrice->text(), e.txtBuyVolume->text(), e.txtBuyFee->text(), e.txtBuyTax->text(),
                          e.txtMinimumFee->text()}),
             QStringList({"5.00", "10", "0.25", "7.00", "50.00"}));
    QTest::mouseClick(e.cmdAddUpdate, Qt::LeftButton);
  }));

  // The daily bar of 05-Jan-07 (00:00) is older than the trade entered that day at 10:30: it
  // does not value the trade.
  const QString added =
      "S1.BK    B 05-Jan-07     5.05      10     5,053.50            N/A                N/A              S1  "
      "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
  QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{kHsbc, added}));
  QCOMPARE(ReadFile(f.portfolioPath), CrLfFile({kHsbc, added}));
  QCOMPARE(w->ssTabMainMenu->currentIndex(), 3);
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(QStringList({Reg("Portfolio\\Buy Fee"), Reg("Portfolio\\Buy Tax"), Reg("Portfolio\\Minimum Fee"),
                        Reg("Portfolio\\Refresh Price")}),
           QStringList({"0.25", "7.00", "50.00", "0"}));
  QVERIFY(w->cmdExportPortfolio->isEnabled());
  // The Add path does not remember where the editor stood.
  QCOMPARE(w->frmAddEditPortfolioLeft, 0L);

  // The next editor starts with those defaults; "Refresh Price After Close" saves as well.
  testsupport::SetReg("Portfolio\\Refresh Price", "1");
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(2);  // S2.BK :S2, no database
  w->mstrCurrentStockName = "S2.BK";
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    QCOMPARE(QStringList({e.txtBuyFee->text(), e.txtBuyTax->text(), e.txtMinimumFee->text()}),
             QStringList({"0.25", "7.00", "50.00"}));
    QVERIFY(e.chkRefreshPrice->isChecked());
    QCOMPARE(e.txtBuyPrice->text(), QString());
    QCOMPARE(e.lblLastUpdate->text(), QStringLiteral("Last update: N/A"));
    e.txtBuyPrice->setText("2.00");
    e.txtBuyVolume->setText("3");
    e.optBuySell[1]->setChecked(true);
    e.cmdAddUpdate_Click();
  }));
  QCOMPARE(w->lstPortfolioList->count(), 3);
  QVERIFY(w->lstPortfolioList->item(2)->text().startsWith("S2.BK    S 05-Jan-07"));
  QCOMPARE(ReadFile(f.portfolioPath), CrLfFile(ItemTexts(w->lstPortfolioList)));
  QCOMPARE(Reg("Portfolio\\Refresh Price"), QStringLiteral("1"));
}

void TstPortfolioWindow::editorBoxChecks_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");     // the box's text after leaving it
  QTest::addColumn<QString>("message");  // the one box shown, if any
  QTest::addColumn<bool>("focusBack");

  QTest::newRow("price rewritten") << "txtBuyPrice"
                                   << "99999.99"
                                   << "99,999.99"
                                   << "" << false;
  QTest::newRow("price refused") << "txtBuyPrice"
                                 << "100,000"
                                 << "100,000" << portfolio::kInvalidBuyPriceText << true;
  QTest::newRow("price empty passes") << "txtBuyPrice"
                                      << ""
                                      << ""
                                      << "" << false;
  QTest::newRow("volume refused") << "txtBuyVolume"
                                  << "abc"
                                  << "abc" << portfolio::kInvalidBuyVolumeText << true;
  QTest::newRow("volume rewritten") << "txtBuyVolume"
                                    << "99999"
                                    << "99,999"
                                    << "" << false;
  QTest::newRow("fee top") << "txtBuyFee"
                           << "10"
                           << "10.00"
                           << "" << false;
  QTest::newRow("fee reset silently") << "txtBuyFee"
                                      << "10.01"
                                      << "0.00"
                                      << "" << true;
  QTest::newRow("tax reset silently") << "txtBuyTax"
                                      << "20.5"
                                      << "0.00"
                                      << "" << true;
  QTest::newRow("minimum fee") << "txtMinimumFee"
                               << "1234.5"
                               << "1,234.50"
                               << "" << false;
}

void TstPortfolioWindow::editorBoxChecks() {
  QFETCH(QString, box);
  QFETCH(QString, input);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(bool, focusBack);
  Window f;
  frmMain* w = f.w.get();
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(1);
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    auto* edit = e.findChild<QLineEdit*>(box);
    QVERIFY(edit);
    Type(edit, input);
    MoveFocus(e.txtYahooStockName);
    QCOMPARE(edit->text(), text);
    QCOMPARE(f.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) QCOMPARE(f.boxes.shown().at(0).icon(), int(platform::vbExclamation));
    QCOMPARE(e.focusWidget() == edit, focusBack);
    if (focusBack) QCOMPARE(edit->selectedText(), edit->text());
  }));
}

// Add checks the boxes in order and keeps the editor open at the first one that fails; Enter
// moves on from the price and the volume.
void TstPortfolioWindow::addRefusedUntilValid() {
  Window f;
  frmMain* w = f.w.get();
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(1);
  w->mstrCurrentStockName = "S1.BK";
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    e.txtBuyPrice->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(e.txtBuyPrice, Qt::Key_Return);
    QCOMPARE(e.focusWidget(), e.txtBuyVolume);
    QTest::keyClick(e.txtBuyVolume, Qt::Key_Enter);
    QCOMPARE(e.focusWidget(), e.txtBuyFee);
    QCoreApplication::processEvents();
    // Elsewhere Enter does nothing: no button of the editor is its default.
    QTest::keyClick(e.txtBuyFee, Qt::Key_Return);
    QVERIFY(e.isVisible());
    QCOMPARE(f.prompts(), QStringList());

    e.cmdAddUpdate_Click();
    QCOMPARE(f.prompts(), QStringList{portfolio::kMissingPriceText});
    QCOMPARE(e.focusWidget(), e.txtBuyPrice);
    QVERIFY(e.isVisible());
    e.txtBuyPrice->setText("1.00");
    e.txtLocalStockName->setText("../S1");
    e.cmdAddUpdate_Click();
    QCOMPARE(f.prompts().last(), portfolio::kInvalidLocalNameText);
    QCOMPARE(e.focusWidget(), e.txtLocalStockName);
    QVERIFY(e.isVisible());
  }));
  QCOMPARE(w->lstPortfolioList->count(), 0);
  QVERIFY(!QFile::exists(f.portfolioPath));
}

// Update fills the editor from the line's hidden record and writes the new line over it.
void TstPortfolioWindow::updateKeepsThePlace() {
  Window f(CrLfFile({kHsbc, kAlpha, kOld}));
  frmMain* w = f.w.get();
  f.selectHolding("0005.HK");
  QCOMPARE(w->mstrCurrentStockName, QStringLiteral("0005.HK"));
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    QCOMPARE(e.cmdAddUpdate->Caption(), QStringLiteral("Update"));
    QCOMPARE(QStringList({e.txtYahooStockName->text(), e.txtLocalStockName->text(), e.txtBuyPrice->text(),
                          e.txtBuyVolume->text(), e.txtBuyFee->text(), e.txtBuyTax->text(), e.txtMinimumFee->text()}),
             QStringList({"0005.HK", "HSBC", "5.00", "10", "0.25", "7.00", "50.00"}));
    QCOMPARE(e.dtpBuyDate->date(), QDate(2007, 1, 5));
    QVERIFY(e.optBuySell[0]->isChecked());
    QVERIFY(!e.mIsUpdate);
    e.txtBuyVolume->setText("20");
    QVERIFY(e.mIsUpdate);
    e.optBuySell[1]->setChecked(true);
    e.cmdAddUpdate_Click();
  }));
  const QString updated =
      "0005.HK  S 05-Jan-07     5.03      20    10,053.50            N/A                N/A            HSBC  "
      "5.00|||5.03|||0.25|||7.00|||50.00|||10,053.50";
  QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{updated, kAlpha, kOld}));
  QCOMPARE(ReadFile(f.portfolioPath), CrLfFile({updated, kAlpha, kOld}));
  QCOMPARE(w->ssTabMainMenu->currentIndex(), 3);

  // An old line without hidden record opens with its bare price and the stored defaults.
  testsupport::SetReg("Portfolio\\Buy Fee", "0.30");
  f.selectHolding("beta.bk");
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    QCOMPARE(QStringList({e.txtBuyPrice->text(), e.txtBuyFee->text(), e.txtBuyVolume->text()}),
             QStringList({"3.00", "0.30", "1"}));
  }));
  QCOMPARE(f.prompts(), QStringList());
}

// Lines the editor cannot be filled from: a message and no editor.
void TstPortfolioWindow::updateOfAnUnreadableLine() {
  Window f(CrLfFile({kHsbc, kJunk}));
  frmMain* w = f.w.get();
  f.selectHolding("JUNK");
  QVERIFY(!WithEditor(w, [](frmAddEditPortfolio&) {}));
  QCOMPARE(f.prompts(), QStringList{"Can not read Portfolio line item for 'JUNK'!.  "});
  QCOMPARE(f.boxes.shown().at(0).icon(), int(platform::vbExclamation));
  QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{kHsbc, kJunk}));

  // A stock list line without a local name (nothing selected) on the stock list tab.
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(-1);
  QVERIFY(!WithEditor(w, [](frmAddEditPortfolio&) {}));
  QCOMPARE(f.prompts().last(), QStringLiteral("The selected line holds no local stock name!.  "));
}

// Without a loaded stock list there is no data folder, and no portfolio file anywhere else.
void TstPortfolioWindow::noDataFolderNoFile() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  QCOMPARE(w->lblYahooDataFolder->text(), QString());
  QVERIFY(w->LoadPortfolio());
  w->lstPortfolioList->addItem(kHsbc);
  QVERIFY(!w->SavePortfolio());
  QCOMPARE(f.prompts().size(), 1);
  QVERIFY(!QFile::exists(QDir::current().filePath("Portfolio.sav")));
}

void TstPortfolioWindow::overflowStoresNothing() {
  Window f(CrLfFile({kHsbc}));
  frmMain* w = f.w.get();
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(1);
  w->mstrCurrentStockName = "S1.BK";
  bool open = true;
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    e.txtBuyPrice->setText("99,999.99");
    e.txtBuyVolume->setText("99,999");
    e.cmdAddUpdate_Click();
    open = e.isVisible();
  }));
  QVERIFY(!open);
  QCOMPARE(f.prompts(), QStringList{portfolio::kOverflowText});
  QCOMPARE(ItemTexts(w->lstPortfolioList), QStringList{kHsbc});
  QCOMPARE(ReadFile(f.portfolioPath), CrLfFile({kHsbc}));
  QCOMPARE(Reg("Portfolio\\Buy Fee"), QString());
}

void TstPortfolioWindow::closeQuestionByMode_data() {
  QTest::addColumn<bool>("update");
  QTest::addColumn<bool>("changed");
  QTest::addColumn<QString>("how");  // "Close", "For Cancel", "Esc" or "close box"
  QTest::addColumn<int>("answer");
  QTest::addColumn<QString>("question");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("remembered");

  const QString add = portfolio::kCloseAddConfirmText, upd = portfolio::kCloseUpdateConfirmText;
  const int ok = platform::vbOK, cancel = platform::vbCancel;
  QTest::newRow("Add, Close, OK") << false << false << "Close" << ok << add << true << true;
  QTest::newRow("Add, Close, Cancel") << false << false << "Close" << cancel << add << false << false;
  QTest::newRow("Add, Esc") << false << false << "Esc" << ok << add << true << true;
  QTest::newRow("Add, close box, Cancel") << false << false << "close box" << cancel << add << false << false;
  QTest::newRow("Update unchanged") << true << false << "For Cancel" << ok << "" << true << true;
  QTest::newRow("Update changed, OK") << true << true << "Close" << ok << upd << true << false;
  QTest::newRow("Update changed, Cancel") << true << true << "Esc" << cancel << upd << false << false;
}

void TstPortfolioWindow::closeQuestionByMode() {
  QFETCH(bool, update);
  QFETCH(bool, changed);
  QFETCH(QString, how);
  QFETCH(int, answer);
  QFETCH(QString, question);
  QFETCH(bool, closed);
  QFETCH(bool, remembered);
  Window f(CrLfFile({kHsbc}));
  frmMain* w = f.w.get();
  if (update) {
    f.selectHolding("0005.HK");
  } else {
    w->ssTabMainMenu->setCurrentIndex(1);
    w->lstYahooSecuritiesList->setCurrentRow(1);
  }
  f.boxes.answer(answer);
  QPoint shownAt;
  bool stillOpen = false;
  QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) {
    e.move(e.pos() + QPoint(7, 9));
    shownAt = e.pos();
    if (changed) e.txtBuyFee->setText("0.30");
    e.txtBuyVolume->setFocus();
    QCoreApplication::processEvents();
    if (how == "Close")
      QTest::mouseClick(e.cmdClose, Qt::LeftButton);
    else if (how == "For Cancel")
      QTest::mouseClick(e.cmdForCancel, Qt::LeftButton);
    else if (how == "Esc")
      QTest::keyClick(&e, Qt::Key_Escape);
    else
      e.close();
    QCoreApplication::processEvents();
    stillOpen = e.isVisible();
    if (stillOpen && !update) QCOMPARE(e.focusWidget(), e.txtBuyPrice);
  }));

  QCOMPARE(f.prompts(), question.isEmpty() ? QStringList() : QStringList{question});
  if (!question.isEmpty()) {
    const platform::MsgBoxRequest box = f.boxes.shown().at(0);
    QCOMPARE(box.buttons(), int(platform::vbOKCancel));
    QCOMPARE(box.icon(), int(platform::vbExclamation));
    QCOMPARE(box.defaultResult(), int(platform::vbCancel));
  }
  QCOMPARE(!stillOpen, closed);
  if (remembered) {
    QCOMPARE(w->frmAddEditPortfolioLeft, long(shownAt.x() * 15));
    QCOMPARE(w->frmAddEditPortfolioTop, long(shownAt.y() * 15));
    // The next editor opens where this one was left.
    QVERIFY(WithEditor(w, [&](frmAddEditPortfolio& e) { QCOMPARE(e.pos(), shownAt); }));
  } else {
    QCOMPARE(w->frmAddEditPortfolioLeft, 0L);
    QCOMPARE(w->frmAddEditPortfolioTop, 0L);
  }
  // Closing stores nothing.
  QCOMPARE(ItemTexts(w->lstPortfolioList), QStringList{kHsbc});
  QCOMPARE(ReadFile(f.portfolioPath), CrLfFile({kHsbc}));
}

// A portfolio file that could not be read is not written over: the list does not hold its lines.
void TstPortfolioWindow::fileNotReadWholeIsNotSavedOver() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  const QString path = f.env.writeFile("data/Portfolio.sav", CrLfFile({kHsbc, kAlpha}));
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  {
    testsupport::PermissionsBind bind;
    f.loadList(ListBytes(3, 0));
    w->CheckIndexEntry();
  }
  mdlGlobal::gIsStarting = false;
  QCOMPARE(f.prompts().size(), 1);
  QVERIFY2(f.prompts().at(0).contains("could not be read"), qPrintable(f.prompts().at(0)));
  QCOMPARE(f.boxes.shown().at(0).icon(), int(platform::vbExclamation));
  QCOMPARE(w->lstPortfolioList->count(), 0);

  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  w->ssTabMainMenu->setCurrentIndex(1);
  w->lstYahooSecuritiesList->setCurrentRow(1);
  w->mstrCurrentStockName = "S1.BK";
  QVERIFY(WithEditor(w, [](frmAddEditPortfolio& e) {
    e.txtBuyPrice->setText("1.00");
    e.txtBuyVolume->setText("1");
    e.cmdAddUpdate_Click();
  }));
  QCOMPARE(f.prompts().size(), 2);
  QVERIFY2(f.prompts().at(1).contains("not saved"), qPrintable(f.prompts().at(1)));
  QCOMPARE(ReadFile(path), CrLfFile({kHsbc, kAlpha}));
  QCOMPARE(w->lstPortfolioList->count(), 1);  // the new line stays in the list

  // Once the file loads whole again, saving works.
  w->lstPortfolioList->clear();
  QVERIFY(w->LoadPortfolio());
  QVERIFY(w->SavePortfolio());
  QCOMPARE(f.prompts().size(), 2);
}

// While the price refresh rewrites the lines one by one, the list's commands leave it alone.
void TstPortfolioWindow::priceRefreshKeepsTheList() {
  Window f(CrLfFile({kHsbc, kAlpha}));
  frmMain* w = f.w.get();
  f.selectHolding("ALPHA.BK");
  const frmMain::BusyScope refresh(*w, frmMain::Work::PriceRefresh);
  f.boxes.answer(platform::vbOK);
  QTest::keyClick(w->lstPortfolioList, Qt::Key_Delete);
  QVERIFY(!WithEditor(w, [](frmAddEditPortfolio&) {}));
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(ItemTexts(w->lstPortfolioList), (QStringList{kHsbc, kAlpha}));
}

QTEST_MAIN(TstPortfolioWindow)
#include "tst_portfoliowindow.moc"
