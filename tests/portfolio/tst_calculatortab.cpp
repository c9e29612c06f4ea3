// The trade calculator tab: what leaving each box does (its text, its message, the focus back,
// the quantity and the units a budget buys), the divisor list, "Buy Now" / "Sell Now" filling
// the ticker and the ladder, the clearing, and the figures computed at start-up.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "core/startup.h"
#include "portfolio/calculator.h"

using testsupport::MainWindowFixture;

namespace {

// A shown main window on the calculator tab, start-up over, with the worked costs: commission
// 0.21 %, tax 7 %, minimum 50; 1,000 units in one order; a budget of 100,000.00 at 10.00.
struct Calculator : MainWindowFixture {
  // The main window under test, taken from the fixture's w, which keeps owning it.
  frmMain* c;
  Calculator() : c(w.get()) {
    // Tab 0 is made visible and current first; clearing() shows that ClearTradeTicker leaves the
    // ticker alone while that tab is hidden.
    c->ssTabMainMenu->setTabVisible(0, true);
    c->ssTabMainMenu->setCurrentIndex(0);
    // With these boxes a 1,000-unit buy at 10.00 is worth 10,000.00. Its 0.21 % commission is
    // 21.00, which is below the minimum of 50, so the fee is 50 and 53.50 with 7 % tax, the fee
    // the buyAndSellNow_data rows expect.
    c->txtIniQty->setText("1,000");
    c->cboDivBy->setCurrentText("  1");
    c->lblQtyToTrade->setText("1,000");
    c->txtComm->setText("0.21");
    c->txtVAT->setText("7.00");
    c->txtMinComm->setText("50");
    c->txtBudget->setText("100,000.00");
    c->txtPriceMaxBuy->setText("10.00");
    c->txtPrice->setText("10.00");
    // Shown so that focus can move between boxes; tests that rely on leaving a box first wait for
    // the window to become active.
    c->show();
    // Cleared only after the boxes are filled. While it is set the divisor list computes nothing
    // (see divisorList), so from here on each change runs its calculation.
    mdlGlobal::gIsStarting = false;
  }
  // Focus changes only happen in an active window, so each test that types into a box and leaves
  // it checks this first.
  bool active() { return QTest::qWaitForWindowActive(c); }
  // Looks a box up by the object name the data rows give; an unknown name yields null, which
  // leavingABox verifies against.
  QLineEdit* box(const QString& name) { return c->findChild<QLineEdit*>(name); }
  QStringList ticker() const {
    QStringList out;
    for (QLabel* l : c->lblTicker) out << l->text();
    return out;
  }
  QStringList row(int r) const {
    QStringList out;
    // The ladder is one flat array of 10 rows by 7 columns, so cell (r, col) sits at 7 * r + col;
    // its seven columns line up with the ticker's seven labels.
    for (int col = 0; col < 7; ++col) out << c->lblBuyTarget[size_t(7 * r + col)]->text();
    return out;
  }
  QStringList ladderPrices() const {
    QStringList out;
    // Column 2 of each of the 10 rows holds that row's price.
    for (int r = 0; r < 10; ++r) out << c->lblBuyTarget[size_t(7 * r + 2)]->text();
    return out;
  }
};

// Gives a box the focus and its text, then leaves it for `next` and lets its check run.
void TypeAndLeave(QLineEdit* box, const QString& text, QWidget* next) {
  // The box gets focus before its text changes, so moving the focus away afterwards is a real
  // leave that runs the box's check.
  box->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  box->setText(text);
  next->setFocus(Qt::MouseFocusReason);
  QCoreApplication::processEvents();
  // A second pass lets events posted while the first pass ran be handled before the caller looks
  // at the result.
  QCoreApplication::processEvents();
}

}  // namespace

// Each slot builds its own fixture, so every case starts from the same worked boxes.
class TstCalculatorTab : public QObject {
  Q_OBJECT

 private slots:
  void leavingABox_data();
  void leavingABox();
  void divisorList();
  void buyAndSellNow_data();
  void buyAndSellNow();
  void tradeValueRefused();
  void clearing();
  void startUpComputesWithoutWarning();
};

void TstCalculatorTab::leavingABox_data() {
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("divBy");
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("text");     // the box afterwards
  QTest::addColumn<QString>("message");  // the one box shown, if any
  QTest::addColumn<bool>("focusBack");
  QTest::addColumn<QString>("qty");  // lblQtyToTrade afterwards ("-": untouched)
  QTest::addColumn<QString>("max");  // lblMaxToBuy afterwards ("-": untouched)

  // An empty message column means no box may be shown at all.
  const QString none;
  const QString zero = portfolio::kZeroQuantityWarning;
  // 1,998 units divided by 5 is 399.6; the row expects a quantity of 400 and the units box
  // rewritten with a thousands separator.
  QTest::newRow("units split in five, 399.6 rounds up") << "txtIniQty" << "  5" << "1998" << "1,998" << none
                                                        << false << "400" << "-";
  QTest::newRow("units 0") << "txtIniQty" << "  1" << "0" << "0" << none << false << "0" << "-";
  // An exact 0 passes silently, but 0.4 empties the box and warns; 50 keeps its text yet computes
  // a quantity of 0 and also warns.
  QTest::newRow("units below one") << "txtIniQty" << "  1" << "0.4" << "" << zero << false << "0" << "-";
  QTest::newRow("units below a lot") << "txtIniQty" << "  1" << "50" << "50" << zero << false << "0" << "-";
  // Every row with an invalid-text message expects the focus back on the box; the zero-quantity
  // warning never takes it back.
  QTest::newRow("units not a number") << "txtIniQty" << "  1" << "abc" << "abc"
                                      << portfolio::kInvalidIniQtyText << true << "-" << "-";
  // An empty commission becomes 0 without a message, while a typed 0 is refused; in these rows 5
  // is accepted and rewritten as 5.00, while 5.01 is refused.
  QTest::newRow("commission empty") << "txtComm" << "  1" << "" << "0" << none << false << "-" << "-";
  // A 5 % commission lowers the units the budget buys from the 9,900 of the other rows to 9,400.
  QTest::newRow("commission 5") << "txtComm" << "  1" << "5" << "5.00" << none << false << "-" << "9,400";
  QTest::newRow("commission 5.01") << "txtComm" << "  1" << "5.01" << "5.01" << portfolio::kInvalidCommText
                                   << true << "-" << "-";
  QTest::newRow("commission 0") << "txtComm" << "  1" << "0" << "0" << portfolio::kInvalidCommText << true << "-"
                                << "-";
  QTest::newRow("tax 7") << "txtVAT" << "  1" << "7" << "7" << none << false << "-" << "9,900";
  QTest::newRow("tax 21") << "txtVAT" << "  1" << "21" << "21" << none << false << "-" << "9,900";
  // A tax that is not a number stays in the box unwarned, but the budget then buys 0 units.
  QTest::newRow("tax not a number") << "txtVAT" << "  1" << "abc" << "abc" << none << false << "-" << "0";
  // The minimum keeps only its whole part, 1,234.
  QTest::newRow("minimum") << "txtMinComm" << "  1" << "1,234.56" << "1,234" << none << false << "-" << "9,900";
  QTest::newRow("minimum not a number") << "txtMinComm" << "  1" << "x" << "x" << portfolio::kInvalidMinCommText
                                        << true << "-" << "-";
  // A negative budget or price loses its sign and is rewritten; the halved budget of 50,000.00
  // buys 4,900.
  QTest::newRow("budget negative") << "txtBudget" << "  1" << "-50,000" << "50,000.00" << none << false << "-"
                                   << "4,900";
  QTest::newRow("budget not a number") << "txtBudget" << "  1" << "abc" << "abc" << portfolio::kInvalidBudgetText
                                       << true << "-" << "-";
  QTest::newRow("price") << "txtPrice" << "  1" << "-4.97" << "4.97" << none << false << "-" << "9,900";
  QTest::newRow("price not a number") << "txtPrice" << "  1" << "1.2.3" << "1.2.3" << portfolio::kInvalidPriceText
                                      << true << "-" << "-";
  // A max-buy price of 0 is accepted as 0.00, and the budget then buys 0 units.
  QTest::newRow("max-buy price 0") << "txtPriceMaxBuy" << "  1" << "0" << "0.00" << none << false << "-" << "0";
  // The stock code only loses its surrounding blanks and touches neither label.
  QTest::newRow("stock trimmed") << "txtStockCode" << "  1" << "  ABC  " << "ABC" << none << false << "-" << "-";
}

void TstCalculatorTab::leavingABox() {
  QFETCH(QString, box);
  QFETCH(QString, divBy);
  QFETCH(QString, input);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(bool, focusBack);
  QFETCH(QString, qty);
  QFETCH(QString, max);
  Calculator f;
  QVERIFY(f.active());
  f.c->cboDivBy->setCurrentText(divBy);
  // Both labels start at "-" so each row can tell a label the leave left alone from one it
  // rewrote.
  f.c->lblQtyToTrade->setText("-");
  f.c->lblMaxToBuy->setText("-");
  // Drops any message boxes recorded while the fixture was built, so only this leave's messages
  // are compared.
  f.boxes.clear();
  QLineEdit* edit = f.box(box);
  QVERIFY(edit);
  // Focus has to land on a different widget: the stock-code box leaves for the units box, and
  // every other box leaves for the stock code.
  QWidget* next = edit == f.c->txtStockCode ? static_cast<QWidget*>(f.c->txtIniQty) : f.c->txtStockCode;
  TypeAndLeave(edit, input, next);

  QCOMPARE(edit->text(), text);
  QCOMPARE(f.prompts(), message.isEmpty() ? QStringList() : QStringList{message});
  // Every box shown must be an exclamation box titled with the program's title.
  for (const auto& shown : f.boxes.shown()) {
    QCOMPARE(shown.icon(), int(platform::vbExclamation));
    QCOMPARE(shown.title, mdlGlobal::gstrSoftwareTitle);
  }
  QCOMPARE(f.c->focusWidget() == edit, focusBack);
  // When the focus comes back, the whole text is selected so that typing replaces it.
  if (focusBack) QCOMPARE(edit->selectedText(), edit->text());
  QCOMPARE(f.c->lblQtyToTrade->text(), qty);
  QCOMPARE(f.c->lblMaxToBuy->text(), max);
}

void TstCalculatorTab::divisorList() {
  Calculator f;
  frmMain* c = f.c;
  // During start-up the list computes nothing.
  mdlGlobal::gIsStarting = true;
  // The "-" marker shows whether the change wrote anything while start-up is flagged.
  c->lblQtyToTrade->setText("-");
  c->cboDivBy->setCurrentText("  3");
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("-"));
  mdlGlobal::gIsStarting = false;

  // 1,000 units over 2 gives 500; 999 over 3 is 333, and the next check expects 300.
  c->cboDivBy->setCurrentText("  2");
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("500"));
  c->txtIniQty->setText("999");
  c->cboDivBy->setCurrentText("  3");
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("300"));
  QCOMPARE(f.prompts(), QStringList());
  // 50 units over 1 computes to 0 and warns, as the same input does in leavingABox.
  c->txtIniQty->setText("50");
  c->cboDivBy->setCurrentText("  1");
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("0"));
  QCOMPARE(f.prompts(), QStringList{portfolio::kZeroQuantityWarning});
  // An empty units box leaves the quantity as it is.
  c->txtIniQty->setText("  ");
  // Blank units leave the earlier 0 in place and add no second warning, so the count stays at one.
  c->cboDivBy->setCurrentText("15");
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("0"));
  QCOMPARE(f.prompts().size(), 1);
  // The list holds 15 entries; the one-digit ones used here carry two leading blanks, so texts
  // must be set with them.
  QCOMPARE(c->cboDivBy->count(), 15);
  QCOMPARE(c->cboDivBy->itemText(0), QStringLiteral("  1"));
  QCOMPARE(c->cboDivBy->itemText(14), QStringLiteral("15"));
}

void TstCalculatorTab::buyAndSellNow_data() {
  QTest::addColumn<bool>("sell");
  QTest::addColumn<QString>("price");
  QTest::addColumn<QString>("qty");
  QTest::addColumn<QStringList>("ticker");
  QTest::addColumn<QStringList>("row0");
  QTest::addColumn<QStringList>("row1");
  QTest::addColumn<QStringList>("prices");

  // Buying 1,000 at 10.00 costs 10,000.00 plus a 53.50 fee, 10,053.50, and the ticker's last
  // column, -107.00, is twice that fee. A sale at 10.05 nets 10,050.00 - 53.50 = 9,996.50, or
  // -57.00 against the cost; 10.15 gives 43.00. From 4.97 the ladder climbs 0.02 at a time to
  // 5.01, then 0.05. Selling 100 at 0.05 nets -48.50; a buy at 0.04 costs 57.50, giving -106.00,
  // and prices fall a cent per row until four remain.
  QTest::newRow("buy at 10.00") << false << "10.00" << "1,000"
                                << QStringList{" B ", "1,000 ", "10.00 ", "10,000.00 ", "53.50 ", "10,053.50 ",
                                               "-107.00 "}
                                << QStringList{" S ", "1,000 ", "10.05 ", "10,050.00 ", "-53.50 ", "9,996.50 ",
                                               "-57.00 "}
                                << QStringList{" S ", "1,000 ", "10.15 ", "10,150.00 ", "-53.50 ", "10,096.50 ",
                                               "43.00 "}
                                << QStringList{"10.05 ", "10.15 ", "10.25 ", "10.35 ", "10.45 ", "10.55 ", "10.65 ",
                                               "10.75 ", "10.85 ", "10.95 "};
  // Up through the 5.00 band edge in whole cents.
  QTest::newRow("buy at 4.97") << false << "4.97" << "1,000"
                               << QStringList{" B ", "1,000 ", "4.97 ", "4,970.00 ", "53.50 ", "5,023.50 ", "-107.00 "}
                               << QStringList{" S ", "1,000 ", "4.99 ", "4,990.00 ", "-53.50 ", "4,936.50 ", "-87.00 "}
                               << QStringList{" S ", "1,000 ", "5.01 ", "5,010.00 ", "-53.50 ", "4,956.50 ", "-67.00 "}
                               << QStringList{"4.99 ", "5.01 ", "5.06 ", "5.11 ", "5.16 ", "5.21 ", "5.26 ", "5.31 ",
                                              "5.36 ", "5.41 "};
  // Down to the bottom: rows at 0 or below stay blank.
  QTest::newRow("sell at 0.05") << true << "0.05" << "100"
                                << QStringList{" S ", "100 ", "0.05 ", "5.00 ", "-53.50 ", "-48.50 ", "-107.00 "}
                                << QStringList{" B ", "100 ", "0.04 ", "4.00 ", "53.50 ", "57.50 ", "-106.00 "}
                                << QStringList{" B ", "100 ", "0.03 ", "3.00 ", "53.50 ", "56.50 ", "-105.00 "}
                                << QStringList{"0.04 ", "0.03 ", "0.02 ", "0.01 ", "", "", "", "", "", ""};
}

void TstCalculatorTab::buyAndSellNow() {
  QFETCH(bool, sell);
  QFETCH(QString, price);
  QFETCH(QString, qty);
  QFETCH(QStringList, ticker);
  QFETCH(QStringList, row0);
  QFETCH(QStringList, row1);
  QFETCH(QStringList, prices);
  Calculator f;
  // Price and quantity are set directly; the click alone must fill the ticker and the ladder
  // without any message.
  f.c->txtPrice->setText(price);
  f.c->lblQtyToTrade->setText(qty);
  QTest::mouseClick(sell ? f.c->cmdSellNow : f.c->cmdBuyNow, Qt::LeftButton);
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(f.ticker(), ticker);
  QCOMPARE(f.row(0), row0);
  QCOMPARE(f.row(1), row1);
  QCOMPARE(f.ladderPrices(), prices);
  // When the ladder ends in blanks, the last row must be blank in all seven columns, not only in
  // its price.
  if (prices.last().isEmpty()) QCOMPARE(f.row(9), QStringList(7, QString()));
}

void TstCalculatorTab::tradeValueRefused() {
  Calculator f;
  QVERIFY(f.active());
  // A valid buy fills the ticker first, so each refused sale can be shown to leave it unchanged.
  f.c->cmdBuyNow_Click();
  const QStringList before = f.ticker();
  // Each price is typed while the focus is elsewhere, as the command would be reached by a key.
  for (const QString price : {"0", "-1", "abc"}) {
    f.c->txtStockCode->setFocus();
    QCoreApplication::processEvents();
    // Cleared on each pass so that exactly one message is expected for each bad price.
    f.boxes.clear();
    f.c->txtPrice->setText(price);
    // Called directly rather than clicked, so the focus stays on the stock code unless the refusal
    // moves it.
    f.c->cmdSellNow_Click();
    QCOMPARE(f.prompts(), QStringList{portfolio::kInvalidTradeValueText});
    QCOMPARE(f.boxes.shown().at(0).icon(), int(platform::vbExclamation));
    // The refusal moves the focus to the price box and selects its whole text, whatever that text
    // is.
    QCOMPARE(f.c->focusWidget(), f.c->txtPrice);
    QCOMPARE(f.c->txtPrice->selectedText(), price);
    QCOMPARE(f.ticker(), before);
  }
}

void TstCalculatorTab::clearing() {
  Calculator f;
  // Fills the ticker so the clearing has something to remove.
  f.c->cmdBuyNow_Click();
  f.c->ssTabMainMenu->setTabVisible(0, false);
  f.c->ClearTradeTicker();
  QCOMPARE(f.ticker().at(0), QStringLiteral(" B "));  // the tab is hidden: nothing to clear

  f.c->ssTabMainMenu->setTabVisible(0, true);
  f.c->ClearTradeTicker();
  // Once the tab is visible again, the seven ticker labels and all ten ladder rows are emptied.
  QCOMPARE(f.ticker(), QStringList(7, QString()));
  for (int r = 0; r < 10; ++r) QCOMPARE(f.row(r), QStringList(7, QString()));
  // The headings stay.
  QCOMPARE(f.c->lblHeading[5]->text(), QStringLiteral("Gain/-Loss"));
}

// At start-up the saved boxes give the quantity and the units a budget buys; a zero quantity
// is not warned about then.
void TstCalculatorTab::startUpComputesWithoutWarning() {
  // A bare fixture rather than Calculator, so the boxes hold only what LoadSettings reads from the
  // stored values.
  MainWindowFixture f;
  frmMain* c = f.w.get();
  // The stored values match the Calculator fixture's except the units: 50 computes a quantity of
  // 0, which warns outside start-up.
  testsupport::SetReg("Margin\\Initial Units Quantity", "50");
  testsupport::SetReg("Margin\\Divide By", "  1");
  testsupport::SetReg("Margin\\Budget", "100,000.00");
  testsupport::SetReg("Margin\\Price Max Buy", "10.00");
  testsupport::SetReg("Margin\\VAT", "7.00");
  // The command is set only around LoadSettings and reset straight afterwards so that later tests
  // see none; with it, tab 0 must end up visible.
  mdlGlobal::SetCommand(QStringLiteral("/spread"));
  // A marker in the first ticker label shows whether loading clears the ticker.
  c->lblTicker[0]->setText("x");
  c->LoadSettings();
  mdlGlobal::SetCommand(std::nullopt);
  QVERIFY(c->ssTabMainMenu->isTabVisible(0));
  QCOMPARE(c->lblQtyToTrade->text(), QStringLiteral("0"));
  QCOMPARE(c->lblMaxToBuy->text(), QStringLiteral("9,900"));
  QCOMPARE(c->lblTicker[0]->text(), QString());
  // No prompts: the zero quantity that warns in divisorList goes unwarned during start-up.
  QCOMPARE(f.prompts(), QStringList());
}

// A full application main, because these tests need real widgets, showing and focus.
QTEST_MAIN(TstCalculatorTab)
#include "tst_calculatortab.moc"
