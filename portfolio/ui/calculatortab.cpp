#include "portfolio/ui/calculatortab.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/frmMain.h"
#include "core/uikit.h"

using uikit::named;

namespace {

// A right-aligned number box with its objectName and first text.
QLineEdit* numberBox(QWidget* parent, QLineEdit*& member, const char* name, const QString& text, int maxWidth) {
  member = named(new QLineEdit(parent), QString::fromLatin1(name));
  member->setText(text);
  member->setAlignment(Qt::AlignRight);
  member->setMaximumWidth(maxWidth);
  return member;
}

}  // namespace

QWidget* BuildCalculatorTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabSpreadCal"));

  auto* inputs = uikit::group(QStringLiteral("Trade"), page);
  auto* grid = new QGridLayout(inputs);
  w.txtStockCode = named(new QLineEdit(inputs), QStringLiteral("txtStockCode"));
  w.txtStockCode->setMaximumWidth(120);
  w.cboDivBy = named(new QComboBox(inputs), QStringLiteral("cboDivBy"));
  for (int i = 1; i <= 15; ++i) w.cboDivBy->addItem(i < 10 ? QStringLiteral("  %1").arg(i) : QString::number(i));
  w.cboDivBy->setMaximumWidth(80);
  grid->addWidget(uikit::caption(QStringLiteral("Stock"), inputs), 0, 0);
  grid->addWidget(w.txtStockCode, 0, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Ini. Units"), inputs), 1, 0);
  grid->addWidget(numberBox(inputs, w.txtIniQty, "txtIniQty", QStringLiteral("0"), 120), 1, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Div. by"), inputs), 1, 2);
  grid->addWidget(w.cboDivBy, 1, 3);
  grid->addWidget(uikit::caption(QStringLiteral("Sell/Buy Price"), inputs), 2, 0);
  grid->addWidget(numberBox(inputs, w.txtPrice, "txtPrice", QStringLiteral("0.00"), 120), 2, 1);

  auto* costs = uikit::group(QStringLiteral("Commission"), page);
  auto* costGrid = new QGridLayout(costs);
  costGrid->addWidget(uikit::caption(QStringLiteral("Comm.%"), costs), 0, 0);
  costGrid->addWidget(numberBox(costs, w.txtComm, "txtComm", QStringLiteral("0.21"), 90), 0, 1);
  costGrid->addWidget(uikit::caption(QStringLiteral("Tax%"), costs), 1, 0);
  costGrid->addWidget(numberBox(costs, w.txtVAT, "txtVAT", QStringLiteral("7.0"), 90), 1, 1);
  costGrid->addWidget(uikit::caption(QStringLiteral("Min Comm."), costs), 2, 0);
  costGrid->addWidget(numberBox(costs, w.txtMinComm, "txtMinComm", QStringLiteral("50"), 90), 2, 1);

  auto* budget = uikit::group(QStringLiteral("Budget"), page);
  auto* budgetGrid = new QGridLayout(budget);
  budgetGrid->addWidget(uikit::caption(QStringLiteral("Budget"), budget), 0, 0);
  budgetGrid->addWidget(numberBox(budget, w.txtBudget, "txtBudget", QStringLiteral("0.00"), 110), 0, 1);
  budgetGrid->addWidget(uikit::caption(QStringLiteral("Price"), budget), 1, 0);
  budgetGrid->addWidget(numberBox(budget, w.txtPriceMaxBuy, "txtPriceMaxBuy", QStringLiteral("0.00"), 110), 1, 1);

  auto* results = new QFrame(page);
  results->setFrameShape(QFrame::StyledPanel);
  results->setLayout(new QVBoxLayout);
  w.fraCalculatorResults = named(results, QStringLiteral("fraCalculatorResults"));

  auto* top = new QHBoxLayout;
  top->addWidget(inputs, 2);
  top->addWidget(costs, 1);
  top->addWidget(budget, 1);
  auto* col = new QVBoxLayout(page);
  col->addLayout(top);
  col->addWidget(w.fraCalculatorResults, 1);
  return page;
}
