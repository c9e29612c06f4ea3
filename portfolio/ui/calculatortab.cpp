#include "portfolio/ui/calculatortab.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/uikit.h"
#include "portfolio/calculator.h"

using uikit::named;

namespace {

// A right-aligned number box with its objectName and first text.
QLineEdit* numberBox(QWidget* parent, QLineEdit*& member, const char* name, const QString& text, int maxWidth) {
  // The frmMain member is set through the reference before the box is returned, so the pointer
  // exists even though the caller only adds the box to a layout.
  member = named(new QLineEdit(parent), QString::fromLatin1(name));
  member->setText(text);
  member->setAlignment(Qt::AlignRight);
  member->setMaximumWidth(maxWidth);
  return member;
}

// A result label: right-aligned, framed like a read-only figure.
QLabel* resultLabel(QWidget* parent, const QString& name, const QString& text) {
  auto* label = named(new QLabel(text, parent), name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(90);
  return label;
}

// The call is queued, so the focus may have moved on by the time it runs; text is selected only in
// a box that still holds it.
void SelectAllIfFocused(QLineEdit* box) {
  if (box->hasFocus()) box->selectAll();
}

// Runs the boxes' LostFocus handlers once the focus has left them for another control of the
// window (not while a message box or a pop-up holds it), and selects a box's text when it is
// entered (all boxes but "Ini. Units").
class CalculatorBoxEvents : public QObject {
 public:
  CalculatorBoxEvents(frmMain& w, QObject* parent) : QObject(parent), m_w(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    // "Ini. Units" is the one box that keeps the cursor where the user put it on entry.
    if (event->type() == QEvent::FocusIn && box != m_w.txtIniQty) {
      // Posted rather than done inside the filter, so the selection happens after the focus change
      // has finished; box as context drops the call if the box is gone.
      QMetaObject::invokeMethod(
          box, [box] { SelectAllIfFocused(box); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      // Returning false in every branch lets the line edit handle its own focus events as usual.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      // Posted so frmMain's handler runs only after the focus has settled on the next control,
      // outside the event filter.
      QMetaObject::invokeMethod(
          box, [this, box] { leave(box); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  void leave(QLineEdit* box) {
    using Handler = void (frmMain::*)();
    // Each of the eight filtered boxes appears once here, so leaving a box calls exactly its own
    // handler.
    const std::pair<QLineEdit*, Handler> handlers[] = {{m_w.txtIniQty, &frmMain::txtIniQty_LostFocus},
                                                       {m_w.txtComm, &frmMain::txtComm_LostFocus},
                                                       {m_w.txtVAT, &frmMain::txtVAT_LostFocus},
                                                       {m_w.txtMinComm, &frmMain::txtMinComm_LostFocus},
                                                       {m_w.txtBudget, &frmMain::txtBudget_LostFocus},
                                                       {m_w.txtPrice, &frmMain::txtPrice_LostFocus},
                                                       {m_w.txtPriceMaxBuy, &frmMain::txtPriceMaxBuy_LostFocus},
                                                       {m_w.txtStockCode, &frmMain::txtStockCode_LostFocus}};
    for (const auto& [edit, handler] : handlers)
      if (edit == box) (m_w.*handler)();
  }

  // A reference to the window: frmMain must outlive this filter, which is parented to the tab
  // page.
  frmMain& m_w;
};

}  // namespace

QWidget* BuildCalculatorTab(frmMain& w) {
  // Created without a parent: whoever receives the returned page takes ownership of it and of
  // every child built below.
  auto* page = named(new QWidget, QStringLiteral("tabSpreadCal"));

  // The trade: units split into orders, the price, and the two commands.
  auto* inputs = uikit::group(QStringLiteral("Trade"), page);
  auto* grid = new QGridLayout(inputs);
  w.txtStockCode = named(new QLineEdit(inputs), QStringLiteral("txtStockCode"));
  w.txtStockCode->setMaximumWidth(120);
  w.cboDivBy = named(new QComboBox(inputs), QStringLiteral("cboDivBy"));
  w.cboDivBy->addItems(portfolio::DivisorItems());
  w.cboDivBy->setMaximumWidth(70);
  w.lblQtyToTrade = resultLabel(inputs, QStringLiteral("lblQtyToTrade"), QStringLiteral("0"));
  grid->addWidget(uikit::caption(QStringLiteral("Stock"), inputs), 0, 0);
  grid->addWidget(w.txtStockCode, 0, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Ini. Units"), inputs), 1, 0);
  grid->addWidget(numberBox(inputs, w.txtIniQty, "txtIniQty", QStringLiteral("0"), 120), 1, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Div. by"), inputs), 1, 2);
  grid->addWidget(w.cboDivBy, 1, 3);
  grid->addWidget(uikit::caption(QStringLiteral("="), inputs), 1, 4);
  grid->addWidget(w.lblQtyToTrade, 1, 5);
  grid->addWidget(uikit::caption(QStringLiteral("Sell/Buy Price"), inputs), 2, 0);
  grid->addWidget(numberBox(inputs, w.txtPrice, "txtPrice", QStringLiteral("0.00"), 120), 2, 1);
  // The empty stretching column 6 keeps columns 0 to 5 packed to the left.
  grid->setColumnStretch(6, 1);

  w.cmdBuyNow = uikit::button(inputs, "cmdBuyNow", QStringLiteral("Buy Now"), 100);
  w.cmdSellNow = uikit::button(inputs, "cmdSellNow", QStringLiteral("Sell Now"), 100);
  w.cmdReset = uikit::button(inputs, "cmdReset", QStringLiteral("Reset"), 100);
  auto* commands = new QHBoxLayout;
  commands->addWidget(w.cmdBuyNow);
  commands->addWidget(w.cmdSellNow);
  commands->addWidget(w.cmdReset);
  commands->addStretch(1);
  // The command buttons span all seven columns of row 3, under the inputs.
  grid->addLayout(commands, 3, 0, 1, 7);

  // The costs of a trade.
  auto* costs = uikit::group(QStringLiteral("Commission"), page);
  auto* costGrid = new QGridLayout(costs);
  costGrid->addWidget(uikit::caption(QStringLiteral("Comm.%"), costs), 0, 0);
  costGrid->addWidget(numberBox(costs, w.txtComm, "txtComm", QStringLiteral("0.21"), 90), 0, 1);
  costGrid->addWidget(uikit::caption(QStringLiteral("Tax%"), costs), 1, 0);
  costGrid->addWidget(numberBox(costs, w.txtVAT, "txtVAT", QStringLiteral("7.0"), 90), 1, 1);
  costGrid->addWidget(uikit::caption(QStringLiteral("Min Comm."), costs), 2, 0);
  costGrid->addWidget(numberBox(costs, w.txtMinComm, "txtMinComm", QStringLiteral("50"), 90), 2, 1);
  // The stretching empty row keeps the three rows at the top of the group.
  costGrid->setRowStretch(3, 1);

  // What a budget buys.
  auto* budget = uikit::group(QStringLiteral("Budget"), page);
  auto* budgetGrid = new QGridLayout(budget);
  w.lblMaxToBuy = resultLabel(budget, QStringLiteral("lblMaxToBuy"), QStringLiteral("0"));
  w.lblMaxToBuy->setMaximumWidth(110);
  budgetGrid->addWidget(uikit::caption(QStringLiteral("Budget"), budget), 0, 0);
  budgetGrid->addWidget(numberBox(budget, w.txtBudget, "txtBudget", QStringLiteral("0.00"), 110), 0, 1);
  budgetGrid->addWidget(uikit::caption(QStringLiteral("Price"), budget), 1, 0);
  budgetGrid->addWidget(numberBox(budget, w.txtPriceMaxBuy, "txtPriceMaxBuy", QStringLiteral("0.00"), 110), 1, 1);
  budgetGrid->addWidget(uikit::caption(QStringLiteral("Units Max. Buy"), budget), 2, 0);
  budgetGrid->addWidget(w.lblMaxToBuy, 2, 1);
  budgetGrid->setRowStretch(3, 1);

  // The ticker row under the headings, then the ladder of ten rows one tick apart.
  auto* results = new QFrame(page);
  results->setFrameShape(QFrame::StyledPanel);
  w.fraCalculatorResults = named(results, QStringLiteral("fraCalculatorResults"));
  auto* table = new QGridLayout(results);
  table->setHorizontalSpacing(6);
  table->setVerticalSpacing(1);
  // The headings fill columns 1 to 6; column 0 has no heading.
  for (int i = 0; i < 6; ++i) {
    auto* heading =
        named(new QLabel(portfolio::kTickerHeadings[size_t(i)], results), QStringLiteral("lblHeading_%1").arg(i));
    heading->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // The figures below end in a blank: the headings end where their digits end.
    heading->setContentsMargins(0, 0, QFontMetrics(bold).horizontalAdvance(QLatin1Char(' ')), 0);
    w.lblHeading[size_t(i)] = heading;
    table->addWidget(heading, 0, i + 1);
  }
  auto cell = [&](const QString& name, int row, int col) {
    auto* label = named(new QLabel(results), name);
    // Column 0 is centred and every figure column is right-aligned.
    label->setAlignment((col == 0 ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter);
    table->addWidget(label, row, col);
    return label;
  };
  // Ticker row: row 1, all seven columns, bold.
  for (int col = 0; col < 7; ++col) {
    w.lblTicker[size_t(col)] = cell(QStringLiteral("lblTicker_%1").arg(col), 1, col);
    QFont bold = w.lblTicker[size_t(col)]->font();
    bold.setBold(true);
    w.lblTicker[size_t(col)]->setFont(bold);
  }
  auto* rule = new QFrame(results);
  rule->setFrameShape(QFrame::HLine);
  rule->setFrameShadow(QFrame::Sunken);
  table->addWidget(rule, 2, 0, 1, 7);
  // Label i goes to row 3 + i / 7 and column i % 7; for example, i = 23 lands in row 6, column 2.
  // The ten rows fill rows 3 to 12.
  for (int i = 0; i < 70; ++i)
    w.lblBuyTarget[size_t(i)] = cell(QStringLiteral("lblBuyTarget_%1").arg(i), 3 + i / 7, i % 7);
  table->setColumnMinimumWidth(0, 28);
  for (int col = 1; col < 7; ++col) table->setColumnStretch(col, 1);
  // Row 13 is empty and takes the spare height, so the ladder stays directly under the ticker.
  table->setRowStretch(13, 1);

  // Parented to the page, so the filter is deleted with it.
  auto* events = new CalculatorBoxEvents(w, page);
  for (QLineEdit* box :
       {w.txtStockCode, w.txtIniQty, w.txtPrice, w.txtComm, w.txtVAT, w.txtMinComm, w.txtBudget, w.txtPriceMaxBuy})
    box->installEventFilter(events);
  // The index is ignored. The items were added at 784 before this connect, so filling the combo
  // does not call cboDivBy_Click; any later index change does, including ones made in code.
  QObject::connect(w.cboDivBy, &QComboBox::currentIndexChanged, &w, [&w](int) { w.cboDivBy_Click(); });
  QObject::connect(w.cmdBuyNow, &KwButton::Click, &w, &frmMain::cmdBuyNow_Click);
  QObject::connect(w.cmdSellNow, &KwButton::Click, &w, &frmMain::cmdSellNow_Click);

  auto* top = new QHBoxLayout;
  // The trade group gets twice the width of the commission and budget groups.
  top->addWidget(inputs, 2);
  top->addWidget(costs, 1);
  top->addWidget(budget, 1);
  auto* col = new QVBoxLayout(page);
  col->addLayout(top);
  // The results frame takes all the height left below the input groups.
  col->addWidget(w.fraCalculatorResults, 1);
  return page;
}
