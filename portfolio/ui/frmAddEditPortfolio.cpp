/*
 * Builds the trade editor and links its parts. Leaving a figure box queues a check (eventFilter,
 * then leaveBox and applyCheck), and any edit of a figure or the date sets mIsUpdate.
 * cmdAddUpdate_Click collects the boxes through Boxes and passes them, with the last quote, to
 * portfolio::ComputeTrade. The result either puts the focus back on the failing box through boxOf,
 * closes the dialog on overflow, or writes the line into the main window's portfolio list. The
 * mode comes from the button caption, so the caller must set that caption before exec; every way
 * of closing ends in cmdClose_Click.
 */
#include "portfolio/ui/frmAddEditPortfolio.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistview.h"
#include "core/uikit.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "portfolio/ui/lastquote.h"

using platform::MsgBox;
using uikit::named;

namespace {

// A right-aligned number box.
QLineEdit* numberBox(QWidget* parent, const char* name, const QString& text = QString()) {
  auto* box = named(new QLineEdit(text, parent), QString::fromLatin1(name));
  box->setAlignment(Qt::AlignRight);
  box->setFixedWidth(110);
  return box;
}

// This runs queued after FocusIn, so the focus check skips the selection when the focus has
// already moved on, as when Tab passes quickly through the box.
void SelectAllIfFocused(QLineEdit* box) {
  if (box->hasFocus()) box->selectAll();
}

}  // namespace

frmAddEditPortfolio::frmAddEditPortfolio(frmMain& main) : QDialog(&main), m_main(main) {
  setObjectName(QStringLiteral("frmAddEditPortfolio"));
  setWindowTitle(QStringLiteral("  Vantrel Portfolio Add & Update"));
  setModal(true);
  buildWindow();

  // Only a change of the figures or the date counts as a change of the content.
  for (QLineEdit* box : {txtBuyFee, txtBuyPrice, txtBuyTax, txtBuyVolume, txtMinimumFee})
    connect(box, &QLineEdit::textChanged, this, [this] { mIsUpdate = true; });
  // The caller filling the boxes after construction also fires these signals, so the caller must
  // set mIsUpdate only after the boxes are filled.
  connect(dtpBuyDate, &QDateTimeEdit::dateTimeChanged, this, [this] { mIsUpdate = true; });
  connect(cmdAddUpdate, &KwButton::Click, this, &frmAddEditPortfolio::cmdAddUpdate_Click);
  connect(cmdClose, &KwButton::Click, this, &frmAddEditPortfolio::cmdClose_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmAddEditPortfolio::cmdForCancel_Click);
  // Only these five figure boxes are watched, so the two name boxes get no select-all on focus, no
  // leave check and no Enter handling.
  for (QLineEdit* box : {txtBuyPrice, txtBuyVolume, txtBuyFee, txtBuyTax, txtMinimumFee}) box->installEventFilter(this);
}

frmAddEditPortfolio::~frmAddEditPortfolio() = default;

void frmAddEditPortfolio::buildWindow() {
  auto* sideRow = new QHBoxLayout;
  optBuySell[0] = named(new QRadioButton(QStringLiteral("Buy"), this), QStringLiteral("optBuySell_0"));
  optBuySell[1] = named(new QRadioButton(QStringLiteral("Sell"), this), QStringLiteral("optBuySell_1"));
  optBuySell[0]->setChecked(true);
  sideRow->addWidget(optBuySell[0]);
  sideRow->addSpacing(16);
  sideRow->addWidget(optBuySell[1]);
  sideRow->addStretch(1);

  txtYahooStockName = named(new QLineEdit(this), QStringLiteral("txtYahooStockName"));
  txtLocalStockName = named(new QLineEdit(this), QStringLiteral("txtLocalStockName"));
  for (QLineEdit* box : {txtYahooStockName, txtLocalStockName}) box->setFixedWidth(130);
  txtBuyPrice = numberBox(this, "txtBuyPrice");
  txtBuyVolume = numberBox(this, "txtBuyVolume");
  txtBuyFee = numberBox(this, "txtBuyFee", QStringLiteral("0.00"));
  txtBuyTax = numberBox(this, "txtBuyTax", QStringLiteral("0.00"));
  txtMinimumFee = numberBox(this, "txtMinimumFee", QStringLiteral("0.00"));
  dtpBuyDate = named(new QDateTimeEdit(this), QStringLiteral("dtpBuyDate"));
  // English month names whatever the locale, as the portfolio line writes the date.
  dtpBuyDate->setLocale(QLocale::c());
  dtpBuyDate->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
  dtpBuyDate->setCalendarPopup(true);
  dtpBuyDate->setFixedWidth(130);
  chkRefreshPrice =
      named(new QCheckBox(QStringLiteral("Refresh Price After Close"), this), QStringLiteral("chkRefreshPrice"));
  chkRefreshPrice->setChecked(true);
  lblLastUpdate = named(new QLabel(QStringLiteral("Last update: N/A"), this), QStringLiteral("lblLastUpdate"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->addWidget(uikit::caption(QStringLiteral("Yahoo Name"), this), 0, 0);
  grid->addWidget(txtYahooStockName, 0, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Local Name"), this), 0, 3);
  grid->addWidget(txtLocalStockName, 0, 4);
  grid->addWidget(uikit::caption(QStringLiteral("Price"), this), 1, 0);
  grid->addWidget(txtBuyPrice, 1, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Volume '00"), this), 1, 3);
  grid->addWidget(txtBuyVolume, 1, 4);
  grid->addWidget(uikit::caption(QStringLiteral("Fee"), this), 2, 0);
  grid->addWidget(txtBuyFee, 2, 1);
  grid->addWidget(uikit::caption(QStringLiteral("%"), this), 2, 2);
  grid->addWidget(uikit::caption(QStringLiteral("Tax"), this), 2, 3);
  grid->addWidget(txtBuyTax, 2, 4);
  grid->addWidget(uikit::caption(QStringLiteral("%"), this), 2, 5);
  grid->addWidget(uikit::caption(QStringLiteral("Min. Fee"), this), 3, 0);
  grid->addWidget(txtMinimumFee, 3, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Date"), this), 3, 3);
  grid->addWidget(dtpBuyDate, 3, 4);
  // Columns 2 and 5 hold only the "%" captions; the minimum width keeps a gap before the next
  // caption.
  grid->setColumnMinimumWidth(2, 16);
  grid->setColumnMinimumWidth(5, 16);

  cmdAddUpdate = uikit::button(this, "cmdAddUpdate", QStringLiteral("Add/Update"), 110);
  cmdClose = uikit::button(this, "cmdClose", QStringLiteral("Close"), 110);
  // Esc reaches it, the mouse does not: it lies outside the visible area. Never the default
  // button, so Enter does not close the editor.
  cmdForCancel = named(new QPushButton(QStringLiteral("For Cancel"), this), QStringLiteral("cmdForCancel"));
  cmdForCancel->setAutoDefault(false);
  cmdForCancel->setDefault(false);
  // NoFocus keeps Tab from ever landing on it, and it is also left out of the tab order below.
  cmdForCancel->setFocusPolicy(Qt::NoFocus);
  cmdForCancel->setGeometry(-200, -200, 90, 25);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAddUpdate);
  buttons->addWidget(cmdClose);
  buttons->addStretch(1);

  auto* col = new QVBoxLayout(this);
  col->addLayout(sideRow);
  col->addSpacing(4);
  col->addLayout(grid);
  col->addWidget(chkRefreshPrice);
  col->addWidget(lblLastUpdate);
  col->addSpacing(6);
  col->addLayout(buttons);
  // cmdForCancel sits in no layout, so it does not count toward this size hint; the fixed size
  // stops resizing.
  setFixedSize(sizeHint());

  // Tab order: as the boxes are read, left to right, top to bottom.
  QWidget* order[] = {optBuySell[0],   optBuySell[1], txtYahooStockName, txtLocalStockName, txtBuyPrice,
                      txtBuyVolume,    txtBuyFee,     txtBuyTax,         txtMinimumFee,     dtpBuyDate,
                      chkRefreshPrice, cmdAddUpdate,  cmdClose};
  // Each pass chains one widget to the next, so the 13 widgets take 12 setTabOrder calls.
  for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

// The texts are taken raw, with no checks; sell is true only when "Sell" is checked.
portfolio::EditorBoxes frmAddEditPortfolio::Boxes() const {
  portfolio::EditorBoxes b;
  b.sell = optBuySell[1]->isChecked();
  b.symbol = txtYahooStockName->text();
  b.localName = txtLocalStockName->text();
  b.price = txtBuyPrice->text();
  b.volume = txtBuyVolume->text();
  b.fee = txtBuyFee->text();
  b.tax = txtBuyTax->text();
  b.minimumFee = txtMinimumFee->text();
  b.tradeDate = dtpBuyDate->dateTime();
  return b;
}

// Any caption other than exactly "Add" counts as Update mode, including a caption that was never
// set.
bool frmAddEditPortfolio::isAddMode() const { return cmdAddUpdate->Caption() == QStringLiteral("Add"); }

// None has no box and neither does the date control; both give nullptr, and the caller then moves
// no focus.
QLineEdit* frmAddEditPortfolio::boxOf(portfolio::EditorBox box) const {
  using portfolio::EditorBox;
  switch (box) {
    case EditorBox::YahooStockName:
      return txtYahooStockName;
    case EditorBox::LocalStockName:
      return txtLocalStockName;
    case EditorBox::BuyPrice:
      return txtBuyPrice;
    case EditorBox::BuyVolume:
      return txtBuyVolume;
    case EditorBox::BuyFee:
      return txtBuyFee;
    case EditorBox::MinimumFee:
      return txtMinimumFee;
    case EditorBox::BuyTax:
      return txtBuyTax;
    case EditorBox::None:
      break;
  }
  return nullptr;
}

// ------------------------------------------------------------------ focus and keys

bool frmAddEditPortfolio::eventFilter(QObject* watched, QEvent* event) {
  // Any watched object that is not a QLineEdit goes straight to the base class.
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      // Selected once the focus has settled (a mouse click would place the cursor otherwise).
      QMetaObject::invokeMethod(
          box, [box] { SelectAllIfFocused(box); }, Qt::QueuedConnection);
      break;
    case QEvent::FocusOut: {
      // Leaving the box for another control of the editor; not when another window (a message
      // box) or a pop-up takes the focus for a while.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
      // Checked once the focus has moved, so that a refusal can put it back.
      QMetaObject::invokeMethod(
          this, [this, box] { leaveBox(box); }, Qt::QueuedConnection);
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Enter in Price or Volume is consumed (true), so the dialog never sees it. Enter in the
      // other boxes passes on to the dialog's own handling.
      if ((box == txtBuyPrice || box == txtBuyVolume) && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // This follows the tab order set in buildWindow: Price goes to Volume, and Volume goes to
        // Fee.
        focusNextChild();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

void frmAddEditPortfolio::leaveBox(QLineEdit* box) {
  // The check runs queued, so if the dialog was hidden in the meantime (Add/Update hides it), no
  // check or message box appears.
  if (!isVisible()) return;
  using Handler = void (frmAddEditPortfolio::*)();
  // A box missing from this table does nothing when left.
  const std::pair<QLineEdit*, Handler> handlers[] = {{txtBuyPrice, &frmAddEditPortfolio::txtBuyPrice_LostFocus},
                                                     {txtBuyVolume, &frmAddEditPortfolio::txtBuyVolume_LostFocus},
                                                     {txtBuyFee, &frmAddEditPortfolio::txtBuyFee_LostFocus},
                                                     {txtBuyTax, &frmAddEditPortfolio::txtBuyTax_LostFocus},
                                                     {txtMinimumFee, &frmAddEditPortfolio::txtMinimumFee_LostFocus}};
  for (const auto& [edit, handler] : handlers)
    if (edit == box) (this->*handler)();
}

void frmAddEditPortfolio::applyCheck(QLineEdit* box, const portfolio::BoxCheck& check) {
  // Only a changed text is written back, so an unchanged box keeps its cursor; a rewrite fires
  // textChanged and so sets mIsUpdate.
  if (box->text() != check.text) box->setText(check.text);
  if (!check.message.isEmpty()) MsgBox(check.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
  // The message box takes the focus with ActiveWindowFocusReason, which the FocusOut filter
  // ignores, so the warning does not start a second check of the same box.
  if (check.focusBack) {
    box->setFocus();
    box->selectAll();
  }
}

// These handlers run queued, so each reads the box's text as it stands when it runs.
void frmAddEditPortfolio::txtBuyPrice_LostFocus() {
  applyCheck(txtBuyPrice, portfolio::CheckBuyPrice(txtBuyPrice->text()));
}
void frmAddEditPortfolio::txtBuyVolume_LostFocus() {
  applyCheck(txtBuyVolume, portfolio::CheckBuyVolume(txtBuyVolume->text()));
}
void frmAddEditPortfolio::txtBuyFee_LostFocus() { applyCheck(txtBuyFee, portfolio::CheckBuyFee(txtBuyFee->text())); }
void frmAddEditPortfolio::txtBuyTax_LostFocus() { applyCheck(txtBuyTax, portfolio::CheckBuyTax(txtBuyTax->text())); }
void frmAddEditPortfolio::txtMinimumFee_LostFocus() {
  applyCheck(txtMinimumFee, portfolio::CheckMinimumFee(txtMinimumFee->text()));
}

// ------------------------------------------------------------------ Add or Update

void frmAddEditPortfolio::cmdAddUpdate_Click() {
  // The boxes are read once; the same values feed ComputeTrade and the saved editor settings.
  const portfolio::EditorBoxes boxes = Boxes();
  // The last quote is looked up by the local name, not by the Yahoo name.
  const portfolio::TradeResult r =
      portfolio::ComputeTrade(boxes, GetPortfolioLastQuote(m_main, txtLocalStockName->text()));
  switch (r.status) {
    case portfolio::TradeResult::Status::Invalid:
      MsgBox(r.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      // After an invalid result the dialog stays open; the focus goes to the named box, if there
      // is one.
      if (QLineEdit* box = boxOf(r.box)) box->setFocus();
      return;
    case portfolio::TradeResult::Status::Overflow:
      // Nothing is stored; the editor closes.
      MsgBox(r.message, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      // Calling done directly skips reject, so nothing is asked and no position is stored.
      done(QDialog::Rejected);
      return;
    case portfolio::TradeResult::Status::Ok:
      break;
  }

  QListWidget* list = m_main.lstPortfolioList;
  const QString text = r.line.text();
  // currentRow is -1 when no row is selected, and then selected stays null.
  QListWidgetItem* selected = list->currentRow() >= 0 ? list->item(list->currentRow()) : nullptr;
  // In Update mode with no selected line, the line is added instead of written over.
  if (isAddMode() || !selected) {
    stocklistview::addTextSorted(list, text);
    // Index 3 is the portfolio tab (the Delete-key handler checks the same index), so the new line
    // is in view.
    if (isAddMode()) m_main.ssTabMainMenu->setCurrentIndex(3);
  } else {
    // The line keeps its place in the list.
    selected->setText(text);
  }

  // The defaults for fee, tax, minimum fee and the refresh choice are kept for the next time the
  // editor opens.
  portfolio::WriteEditorSettings(mdlGlobal::gstrRegistryRoot, boxes, chkRefreshPrice->isChecked());
  // Hiding first makes any queued leave check return at once in leaveBox.
  hide();
  // Without a refresh, the list is saved straight away.
  if (chkRefreshPrice->isChecked())
    m_main.cmdRefreshLastPrice_Click();
  else
    m_main.SavePortfolio();
  // Accepted closes without storing the window position.
  done(QDialog::Accepted);
}

// ------------------------------------------------------------------ closing

void frmAddEditPortfolio::storePosition() {
  // Stored in twips, rounded; the caller reads 0,0 as no remembered place and centres the editor
  // instead.
  m_main.frmAddEditPortfolioLeft = long(std::lround(platform::PixelsToTwips(pos().x())));
  m_main.frmAddEditPortfolioTop = long(std::lround(platform::PixelsToTwips(pos().y())));
}

void frmAddEditPortfolio::cmdClose_Click() {
  // vbDefaultButton2 makes Cancel the answer that Enter gives.
  const int style = platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2;
  // Add mode always asks. If the answer is declined, the focus returns to Price and the dialog
  // stays open.
  if (isAddMode()) {
    if (MsgBox(portfolio::kCloseAddConfirmText, style, mdlGlobal::gstrSoftwareTitle) != platform::vbOK) {
      txtBuyPrice->setFocus();
      return;
    }
    storePosition();
  } else if (mIsUpdate) {
    if (MsgBox(portfolio::kCloseUpdateConfirmText, style, mdlGlobal::gstrSoftwareTitle) != platform::vbOK) return;
  } else {
    storePosition();
  }
  done(QDialog::Rejected);
}

void frmAddEditPortfolio::cmdForCancel_Click() { cmdClose_Click(); }

// Overriding reject stops QDialog from closing at once, so a declined question leaves the editor
// open.
void frmAddEditPortfolio::reject() { cmdForCancel_Click(); }
