// frmMain's trade calculator (the "Spread Cal." tab): the quantity to trade, the units a budget
// buys, the ticker and the price ladder of "Buy Now" / "Sell Now", and what leaving each box
// does. The figures come from the portfolio library; these handlers read the boxes and show
// the results.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/msgbox.h"
#include "portfolio/calculator.h"

using platform::MsgBox;

namespace {

portfolio::CalculatorBoxes BoxesOf(const frmMain& w) {
  portfolio::CalculatorBoxes b;
  b.iniQty = w.txtIniQty->text();
  b.divBy = w.cboDivBy->currentText();
  b.price = w.txtPrice->text();
  b.comm = w.txtComm->text();
  b.vat = w.txtVAT->text();
  b.minComm = w.txtMinComm->text();
  b.budget = w.txtBudget->text();
  b.priceMaxBuy = w.txtPriceMaxBuy->text();
  b.qtyToTrade = w.lblQtyToTrade->text();
  return b;
}

void WarnZeroQuantity() {
  if (!mdlGlobal::gIsStarting)
    MsgBox(portfolio::kZeroQuantityWarning, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
}

// Shows what leaving a box gave: the quantity (and its warning), the box's new text, the units
// the budget buys, and a message with the focus back in the box, its text selected.
void Apply(frmMain& w, QLineEdit* box, const portfolio::CalcBoxCheck& check) {
  if (check.qtyToTrade) w.lblQtyToTrade->setText(*check.qtyToTrade);
  if (check.zeroQuantityWarning) WarnZeroQuantity();
  if (box->text() != check.text) box->setText(check.text);
  if (check.maxToBuy) w.lblMaxToBuy->setText(*check.maxToBuy);
  if (!check.message.isEmpty()) {
    MsgBox(check.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    box->setFocus();
    box->selectAll();
  }
}

}  // namespace

void frmMain::CalcQtyToTrade() {
  const portfolio::QtyToTrade q = portfolio::CalcQtyToTrade(txtIniQty->text(), cboDivBy->currentText());
  lblQtyToTrade->setText(q.caption);
  if (q.isZero()) WarnZeroQuantity();
}

void frmMain::CalcMaxUnitsToBuy() { lblMaxToBuy->setText(portfolio::CalcMaxUnitsToBuy(BoxesOf(*this))); }

void frmMain::CalcTradeTicker(const QString& Side) {
  const portfolio::TradeTicker t = portfolio::CalcTradeTicker(Side, BoxesOf(*this));
  if (!t.ok()) {
    MsgBox(t.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    txtPrice->setFocus();
    txtPrice->selectAll();
    return;
  }
  for (size_t i = 0; i < lblTicker.size(); ++i) lblTicker[i]->setText(t.ticker[i]);
  for (size_t i = 0; i < lblBuyTarget.size(); ++i) lblBuyTarget[i]->setText(t.buyTarget[i]);
}

void frmMain::ClearTradeTicker() {
  if (!ssTabMainMenu->isTabVisible(0)) return;
  for (QLabel* label : lblTicker) label->clear();
  for (QLabel* label : lblBuyTarget) label->clear();
}

void frmMain::cmdBuyNow_Click() { CalcTradeTicker(QStringLiteral("B")); }

void frmMain::cmdSellNow_Click() { CalcTradeTicker(QStringLiteral("S")); }

void frmMain::cboDivBy_Click() {
  if (mdlGlobal::gIsStarting) return;
  if (!txtIniQty->text().trimmed().isEmpty()) CalcQtyToTrade();
}

void frmMain::txtIniQty_LostFocus() { Apply(*this, txtIniQty, portfolio::LeaveIniQty(BoxesOf(*this))); }
void frmMain::txtComm_LostFocus() { Apply(*this, txtComm, portfolio::LeaveComm(BoxesOf(*this))); }
void frmMain::txtVAT_LostFocus() { Apply(*this, txtVAT, portfolio::LeaveVat(BoxesOf(*this))); }
void frmMain::txtMinComm_LostFocus() { Apply(*this, txtMinComm, portfolio::LeaveMinComm(BoxesOf(*this))); }
void frmMain::txtBudget_LostFocus() { Apply(*this, txtBudget, portfolio::LeaveBudget(BoxesOf(*this))); }
void frmMain::txtPrice_LostFocus() { Apply(*this, txtPrice, portfolio::LeavePrice(BoxesOf(*this))); }
void frmMain::txtPriceMaxBuy_LostFocus() { Apply(*this, txtPriceMaxBuy, portfolio::LeavePriceMaxBuy(BoxesOf(*this))); }
void frmMain::txtStockCode_LostFocus() { txtStockCode->setText(txtStockCode->text().trimmed()); }
