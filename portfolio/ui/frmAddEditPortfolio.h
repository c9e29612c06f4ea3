#pragma once
// The portfolio editor: one trade (a purchase or a sale) with price, lots of 100, commission,
// minimum commission, tax and date, turned into a portfolio line that is added to the main
// window's portfolio list (Add mode) or written over its selected line (Update mode). The
// main window fills it (frmMain::mnuAddtoPortfolio_Click) and shows it modally; the mode is
// the caption of cmdAddUpdate ("Add" or "Update").
//
// The plain "For Cancel" button is the cancel button: Esc and the window's close box run it,
// and it does what "Close" does. It is never the default button, so Enter never closes the
// editor; in the price and volume boxes Enter moves on as Tab does.
#include <QDialog>
#include <array>

#include "portfolio/editor.h"

class KwButton;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmMain;

class frmAddEditPortfolio : public QDialog {
  Q_OBJECT

 public:
  explicit frmAddEditPortfolio(frmMain& main);
  ~frmAddEditPortfolio() override;

  std::array<QRadioButton*, 2> optBuySell{};  // "Buy", "Sell"
  QLineEdit* txtYahooStockName = nullptr;     // "Yahoo Name"
  QLineEdit* txtLocalStockName = nullptr;     // "Local Name"
  QLineEdit* txtBuyPrice = nullptr;           // "Price"
  QLineEdit* txtBuyVolume = nullptr;          // "Volume '00"
  QLineEdit* txtBuyFee = nullptr;             // "Fee" %
  QLineEdit* txtBuyTax = nullptr;             // "Tax" %
  QLineEdit* txtMinimumFee = nullptr;         // "Min. Fee"
  QDateTimeEdit* dtpBuyDate = nullptr;        // "Date"
  QCheckBox* chkRefreshPrice = nullptr;       // "Refresh Price After Close"
  QLabel* lblLastUpdate = nullptr;            // "Last update: ..."
  KwButton* cmdAddUpdate = nullptr;           // "Add" / "Update"
  KwButton* cmdClose = nullptr;               // "Close"
  QPushButton* cmdForCancel = nullptr;        // "For Cancel"

  // The content changed since the main window filled the editor (Update mode reads it).
  bool mIsUpdate = false;

  // The editor's content as the portfolio rules take it.
  portfolio::EditorBoxes Boxes() const;

 public slots:
  void cmdAddUpdate_Click();
  void cmdClose_Click();
  void cmdForCancel_Click();
  void txtBuyPrice_LostFocus();
  void txtBuyVolume_LostFocus();
  void txtBuyFee_LostFocus();
  void txtBuyTax_LostFocus();
  void txtMinimumFee_LostFocus();

  // Esc and the close box.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  bool isAddMode() const;
  // Runs the LostFocus handler of a box the focus has left.
  void leaveBox(QLineEdit* box);
  // Applies what leaving a box gave: its text, its message, the focus back with the text selected.
  void applyCheck(QLineEdit* box, const portfolio::BoxCheck& check);
  QLineEdit* boxOf(portfolio::EditorBox box) const;
  void storePosition();

  frmMain& m_main;
};
