#include "core/ui/frmAddEditStock.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistview.h"
#include "core/uikit.h"
#include "marketdata/singledownload.h"
#include "platform/events.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
#include "platform/ole.h"

using platform::MsgBox;
using uikit::named;

namespace {

constexpr int kEnter = 13;

const QString kEnterSymbol = QStringLiteral("Please enter Yahoo stock name!.  ");
const QString kEnterLocalName = QStringLiteral("Please enter local stock name!.  ");
const QString kInvalidSymbol = QStringLiteral("Invalid Yahoo stock name!.  ");
const QString kInvalidLocalName = QStringLiteral("Invalid local stock name!.  ");
const QString kDownloadOffer = QStringLiteral(
    "New Stock had created and included in list. Would you like to download data from Yahoo in this time?.");
const QString kCloseAddQuestion = QStringLiteral("Please confirm to close without add new stock to list!. ");
const QString kCloseUpdateQuestion = QStringLiteral("Please confirm to close without update!. ");

QString Title() { return mdlGlobal::gstrSoftwareTitle; }

// "This stock Yahoo name '<symbol>' is ready in the main list!.  "
QString AlreadyListedText(const QString& symbol) {
  return QStringLiteral("This stock Yahoo name '") + symbol + QStringLiteral("' is ready in the main list!.  ");
}

// Blanks at both ends removed; TABs and line breaks are not blanks.
QString StripBlanks(const QString& s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && s.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && s.at(end - 1) == QLatin1Char(' ')) --end;
  return s.mid(begin, end - begin);
}

bool HasControlCharacter(const QString& s) {
  for (const QChar c : s)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

// A symbol is one field of a stock list line and the first part of a list item, which is split
// at its colons: no ":", no TAB, no other control character.
bool IsUsableSymbol(const QString& symbol) {
  return !symbol.contains(QLatin1Char(':')) && !HasControlCharacter(symbol);
}

// A local name is, besides, the base name of the security's files in the data folder.
bool IsUsableLocalName(const QString& localName) {
  return IsUsableSymbol(localName) && platform::IsSafeLocalName(localName);
}

// A description as one field of one line: every line break (CR LF, CR or LF) and every TAB
// becomes one blank; blanks at both ends are removed.
QString SingleLineDescription(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) continue;
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar::LineSeparator ||
        c == QChar::ParagraphSeparator)
      out += QLatin1Char(' ');
    else
      out += c;
  }
  return StripBlanks(out);
}

// The typed character of a key press as the key handlers take it: 13 for Enter, 8 for
// Backspace, 127 for Delete, the character otherwise; 0 for keys that type nothing (moving,
// Tab, Esc, modifiers).
int KeyAsciiOf(const QKeyEvent* key) {
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return kEnter;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Delete:
      return 127;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
      return 0;
    default:
      return key->text().isEmpty() ? 0 : int(key->text().at(0).unicode());
  }
}

}  // namespace

frmAddEditStock::frmAddEditStock(frmMain& owner) : QDialog(&owner), m_main(owner) {
  setObjectName(QStringLiteral("frmAddEditStock"));
  setWindowTitle(QStringLiteral("  ") + mdlGlobal::gstrSoftwareTitle + QStringLiteral(" Stock Create & Update"));
  setModal(true);
  buildWindow();

  connect(cmdAddUpdate, &KwButton::Click, this, &frmAddEditStock::cmdAddUpdate_Click);
  connect(cmdClose, &KwButton::Click, this, &frmAddEditStock::cmdClose_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmAddEditStock::cmdForCancel_Click);
  connect(txtDescription, &QPlainTextEdit::textChanged, this, &frmAddEditStock::keepDescriptionWithinLimit);
  for (QWidget* box : {static_cast<QWidget*>(txtYahooStockName), static_cast<QWidget*>(txtLocalStockName),
                       static_cast<QWidget*>(txtDescription)})
    box->installEventFilter(this);
}

frmAddEditStock::~frmAddEditStock() = default;

void frmAddEditStock::buildWindow() {
  txtYahooStockName = named(new QLineEdit(this), QStringLiteral("txtYahooStockName"));
  txtLocalStockName = named(new QLineEdit(this), QStringLiteral("txtLocalStockName"));
  for (QLineEdit* box : {txtYahooStockName, txtLocalStockName}) {
    box->setMaxLength(kMaxNameLength);
    box->setFixedWidth(130);
  }
  txtDescription = named(new QPlainTextEdit(this), QStringLiteral("txtDescription"));
  txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  txtDescription->setTabChangesFocus(true);
  txtDescription->setFixedHeight(72);

  cmdAddUpdate = uikit::button(this, "cmdAddUpdate", QStringLiteral("Add"), 100);
  cmdClose = uikit::button(this, "cmdClose", QStringLiteral("Close"), 100);
  // Esc reaches it, the mouse does not; never the default button, so Enter does not close.
  cmdForCancel = named(new QPushButton(QStringLiteral("For Cancel"), this), QStringLiteral("cmdForCancel"));
  cmdForCancel->setAutoDefault(false);
  cmdForCancel->setDefault(false);
  cmdForCancel->setFocusPolicy(Qt::NoFocus);
  cmdForCancel->setGeometry(-200, -200, 90, 25);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->addWidget(uikit::caption(QStringLiteral("Yahoo Name"), this), 0, 0);
  grid->addWidget(txtYahooStockName, 0, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Local Name"), this), 0, 2);
  grid->addWidget(txtLocalStockName, 0, 3);
  grid->addWidget(uikit::caption(QStringLiteral("Description"), this), 1, 0, Qt::AlignTop);
  grid->addWidget(txtDescription, 1, 1, 1, 3);
  grid->setColumnStretch(4, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdAddUpdate);
  buttons->addWidget(cmdClose);

  auto* col = new QVBoxLayout(this);
  col->addLayout(grid);
  col->addSpacing(6);
  col->addLayout(buttons);
  setFixedSize(sizeHint());

  setTabOrder(txtYahooStockName, txtLocalStockName);
  setTabOrder(txtLocalStockName, txtDescription);
  setTabOrder(txtDescription, cmdAddUpdate);
  setTabOrder(cmdAddUpdate, cmdClose);
}

// ------------------------------------------------------------------ opening

void frmAddEditStock::Prepare(Mode mode, const StockListEntry& entry) {
  if (mode == Mode::Add) {
    cmdAddUpdate->setCaption(QStringLiteral("Add"));
    return;
  }
  txtYahooStockName->setText(StripBlanks(entry.symbol));
  txtLocalStockName->setText(StripBlanks(entry.localName));
  txtDescription->setPlainText(StripBlanks(entry.description));
  txtYahooStockName->setEnabled(false);
  txtLocalStockName->setEnabled(false);
  cmdAddUpdate->setCaption(QStringLiteral("Update"));
}

void frmAddEditStock::ShowModal(frmMain& owner, Mode mode, const StockListEntry& entry) {
  frmAddEditStock dialog(owner);
  if (owner.frmAddEditStockTop != 0 && owner.frmAddEditStockLeft != 0)
    dialog.move(platform::TwipsToPixels(owner.frmAddEditStockLeft), platform::TwipsToPixels(owner.frmAddEditStockTop));
  else
    dialog.move(owner.x() + owner.width() / 2 - dialog.width() / 2,
                owner.y() + owner.height() / 2 - dialog.height() / 2);
  dialog.Prepare(mode, entry);
  dialog.exec();
}

bool frmAddEditStock::isAddMode() const { return cmdAddUpdate->Caption() == QStringLiteral("Add"); }

// ------------------------------------------------------------------ Add or Update

void frmAddEditStock::refuse(const QString& text, QWidget* box) {
  MsgBox(text, platform::vbExclamation | platform::vbOKOnly, Title());
  box->setFocus();
}

void frmAddEditStock::cmdAddUpdate_Click() {
  if (m_downloading) return;
  if (isAddMode())
    addEntry();
  else
    updateEntry();
}

void frmAddEditStock::addEntry() {
  // Blanks around a name are no part of it, and a name of blanks only is no name.
  const QString symbol = StripBlanks(txtYahooStockName->text());
  const QString localName = StripBlanks(txtLocalStockName->text());
  txtYahooStockName->setText(symbol);
  txtLocalStockName->setText(localName);
  if (symbol.isEmpty()) return refuse(kEnterSymbol, txtYahooStockName);
  if (!IsUsableSymbol(symbol)) return refuse(kInvalidSymbol, txtYahooStockName);
  if (localName.isEmpty()) return refuse(kEnterLocalName, txtLocalStockName);
  if (!IsUsableLocalName(localName)) return refuse(kInvalidLocalName, txtLocalStockName);
  if (m_main.IsInStockList(symbol, QString(), true)) return refuse(AlreadyListedText(symbol), txtYahooStockName);

  // The new entry takes its sorted place, but never above the index entry, which has to stay
  // the list's first entry (the save writes the list in its order, the next load takes the
  // first line as the index).
  QListWidget* list = m_main.lstYahooSecuritiesList;
  const StockListEntry entry{symbol, localName, false, SingleLineDescription(txtDescription->toPlainText())};
  int row = stocklistview::sortedRow(list, StockListItem::text(entry));
  for (int index = 0; index < list->count(); ++index) {
    if (stocklistview::isPlaceholder(list->item(index))) continue;
    row = std::max(row, index + 1);
    break;
  }
  QListWidgetItem* item = stocklistview::insertEntry(list, row, entry);
  m_main.mIsUpdateYahooList = true;
  // Ticked and made current as the user would: the list's handlers see both.
  stocklistview::setTicked(item, true);
  list->setCurrentItem(item);

  if (MsgBox(kDownloadOffer, platform::vbQuestion | platform::vbYesNo, Title()) == platform::vbYes) {
    const frmMain::BusyScope busy(m_main, frmMain::Work::EditorDownload);
    m_downloading = true;
    cmdAddUpdate->setEnabled(false);
    cmdClose->setEnabled(false);
    setCursor(Qt::WaitCursor);
    const marketdata::SingleDownloadResult result = m_main.DownloadYahooByStockName(symbol, localName);
    unsetCursor();
    cmdAddUpdate->setEnabled(true);
    cmdClose->setEnabled(true);
    m_downloading = false;
    // The entry stays in the list whichever way the download went; the download shows nothing
    // itself, so its failure is told here, once.
    if (!result.done()) MsgBox(result.message, platform::vbExclamation | platform::vbOKOnly, Title());
  }
  platform::DoEvents();
  done(QDialog::Accepted);
}

void frmAddEditStock::updateEntry() {
  const QString localName = StripBlanks(txtLocalStockName->text());
  if (localName.isEmpty()) return refuse(kEnterLocalName, txtLocalStockName);

  QListWidget* list = m_main.lstYahooSecuritiesList;
  QListWidgetItem* item = list->currentItem();
  if (item && !stocklistview::isPlaceholder(item)) {
    const QString description = SingleLineDescription(txtDescription->toPlainText());
    item->setText(StockListItem::text(StripBlanks(txtYahooStockName->text()), localName, description));
    list->setToolTip(description);
    m_main.mIsUpdateYahooList = true;
  }
  platform::DoEvents();
  done(QDialog::Accepted);
}

// ------------------------------------------------------------------ closing

void frmAddEditStock::storePosition() {
  m_main.frmAddEditStockLeft = long(std::lround(platform::PixelsToTwips(x())));
  m_main.frmAddEditStockTop = long(std::lround(platform::PixelsToTwips(y())));
}

void frmAddEditStock::cmdClose_Click() {
  if (m_downloading) return;
  const bool inputWouldBeLost = isAddMode()
                                    ? !txtYahooStockName->text().isEmpty() || !txtLocalStockName->text().isEmpty() ||
                                          !txtDescription->toPlainText().isEmpty()
                                    : mIsStockChanged;
  if (inputWouldBeLost) {
    const int style = platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2;
    if (MsgBox(isAddMode() ? kCloseAddQuestion : kCloseUpdateQuestion, style, Title()) != platform::vbOK) return;
  } else {
    storePosition();
  }
  done(QDialog::Rejected);
}

void frmAddEditStock::cmdForCancel_Click() { cmdClose_Click(); }

void frmAddEditStock::reject() { cmdForCancel_Click(); }

// ------------------------------------------------------------------ boxes

void frmAddEditStock::txtYahooStockName_GotFocus() { txtYahooStockName->selectAll(); }

void frmAddEditStock::txtLocalStockName_GotFocus() { txtLocalStockName->selectAll(); }

void frmAddEditStock::txtDescription_GotFocus() { txtDescription->selectAll(); }

void frmAddEditStock::txtDescription_LostFocus() {
  const QString text = txtDescription->toPlainText();
  const QString single = SingleLineDescription(text);
  if (single != text) txtDescription->setPlainText(single);
}

bool frmAddEditStock::nameBoxKeyPress(QLineEdit* box, int KeyAscii) {
  if (KeyAscii != kEnter) {
    mIsStockChanged = true;
    return false;
  }
  box->setText(StripBlanks(box->text()));
  focusNextChild();
  return true;
}

bool frmAddEditStock::txtYahooStockName_KeyPress(int KeyAscii) { return nameBoxKeyPress(txtYahooStockName, KeyAscii); }

bool frmAddEditStock::txtLocalStockName_KeyPress(int KeyAscii) { return nameBoxKeyPress(txtLocalStockName, KeyAscii); }

bool frmAddEditStock::txtDescription_KeyPress(int KeyAscii) {
  if (KeyAscii != kEnter) mIsStockChanged = true;
  return false;
}

void frmAddEditStock::keepDescriptionWithinLimit() {
  const QString text = txtDescription->toPlainText();
  const qsizetype excess = text.size() - kMaxDescriptionLength;
  if (excess <= 0) return;
  // What was just typed or pasted ends at the cursor: its end is cut off, as a box with a
  // length limit takes no more than fits.
  QTextCursor cursor = txtDescription->textCursor();
  const int end = cursor.position();
  const int start = std::max(0, end - int(excess));
  cursor.setPosition(start);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  if (txtDescription->toPlainText().size() > kMaxDescriptionLength)
    txtDescription->setPlainText(txtDescription->toPlainText().left(kMaxDescriptionLength));
}

bool frmAddEditStock::eventFilter(QObject* watched, QEvent* event) {
  using Handler = bool (frmAddEditStock::*)(int);
  QWidget* box = nullptr;
  Handler keyPress = nullptr;
  void (frmAddEditStock::*gotFocus)() = nullptr;
  if (watched == txtYahooStockName) {
    box = txtYahooStockName;
    keyPress = &frmAddEditStock::txtYahooStockName_KeyPress;
    gotFocus = &frmAddEditStock::txtYahooStockName_GotFocus;
  } else if (watched == txtLocalStockName) {
    box = txtLocalStockName;
    keyPress = &frmAddEditStock::txtLocalStockName_KeyPress;
    gotFocus = &frmAddEditStock::txtLocalStockName_GotFocus;
  } else if (watched == txtDescription) {
    box = txtDescription;
    keyPress = &frmAddEditStock::txtDescription_KeyPress;
    gotFocus = &frmAddEditStock::txtDescription_GotFocus;
  }
  if (!box) return QDialog::eventFilter(watched, event);

  switch (event->type()) {
    case QEvent::FocusIn:
      // Selected once the focus has settled (a mouse click would place the cursor otherwise).
      QMetaObject::invokeMethod(
          this,
          [this, box, gotFocus] {
            if (box->hasFocus()) (this->*gotFocus)();
          },
          Qt::QueuedConnection);
      break;
    case QEvent::FocusOut: {
      // Leaving the box for another control; not when a message box or a pop-up takes the
      // focus for a while.
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (box == txtDescription && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        txtDescription_LostFocus();
      break;
    }
    case QEvent::KeyPress: {
      const int keyAscii = KeyAsciiOf(static_cast<QKeyEvent*>(event));
      if (keyAscii != 0 && (this->*keyPress)(keyAscii)) return true;
      break;
    }
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}
