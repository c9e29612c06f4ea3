/*
 * Shows the strength and weak marker rule lists side by side. Each list is filled from a registry
 * value under gstrRegistryRoot and has a placeholder line on top. A right click on a list opens a
 * modal frmMarkerPopup, which edits that list directly through markerList and sets
 * mIsStrengthWeakUpdate. The clear buttons and Get Default replace whole lists and set the same
 * flag. Close writes both lists back only when that flag is set, then reports the outcome and the
 * window position to the main window through finish. A failed write keeps the window open.
 */
#include "analysis/ui/frmStrengthWeakSet.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cmath>

#include "analysis/ui/frmMarkerPopup.h"
#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistview.h"
#include "core/uikit.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/registry.h"

using analysis::MarkerKind;
using uikit::named;

namespace {

// Placeholder lines: the per-kind texts head a loaded list, and the generic one heads a list
// emptied by a clear button.
const QString kStrengthPlaceholder = QStringLiteral("*Right click here to add new strength marker*");
const QString kWeakPlaceholder = QStringLiteral("*Right click here to add new weak marker*");
const QString kClearedPlaceholder = QStringLiteral("*Right click here to add new marker*");
// Value names appended to the registry root, one per list.
const QString kStrengthValue = QStringLiteral("Marker\\Strength");
const QString kWeakValue = QStringLiteral("Marker\\Weak");

int Box(const QString& prompt, int style) { return platform::MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

// Rules are shown in a fixed-width font, and only one line can be selected at a time.
QListWidget* MakeList(QWidget* parent, const QString& name) {
  auto* list = named(new QListWidget(parent), name);
  list->setFont(uikit::fixedFont());
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  return list;
}

// Every line in display order, the placeholder line included, as handed to JoinMarkerRuleList for
// saving.
QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  return lines;
}

}  // namespace

frmStrengthWeakSet::frmStrengthWeakSet(frmMain* mainWindow) : QDialog(mainWindow), m_main(mainWindow) {
  setObjectName(QStringLiteral("frmStrengthWeakSet"));
  setWindowTitle(QStringLiteral("  Vantrel Strength & Weak Marker Setup"));
  setModal(true);

  lstStrengthList = MakeList(this, QStringLiteral("lstStrengthList"));
  lstWeakList = MakeList(this, QStringLiteral("lstWeakList"));
  cmdClose = uikit::button(this, "cmdClose", QStringLiteral("Close"), 120);
  cmdClearAllStrength = uikit::button(this, "cmdClearAllStrength", QStringLiteral("Clear All Strength"), 150);
  cmdClearAllWeak = uikit::button(this, "cmdClearAllWeak", QStringLiteral("Clear All Weak"), 150);
  cmdGetDefault = uikit::button(this, "cmdGetDefault", QStringLiteral("Get Default"), 120);
  // The cancel button only carries Esc to "Close"; it is not shown.
  cmdForCancel = named(new QPushButton(QStringLiteral("For Cancel"), this), QStringLiteral("cmdForCancel"));
  cmdForCancel->setAutoDefault(false);
  cmdForCancel->hide();

  // Two columns, strength on the left and weak on the right; the button row spans both.
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Strenght Singnaling Marker Setup. . ."), this), 0, 0);
  grid->addWidget(lstStrengthList, 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("Weak Singnaling Marker Setup. . ."), this), 0, 1);
  grid->addWidget(lstWeakList, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdClearAllStrength);
  buttons->addWidget(cmdClearAllWeak);
  buttons->addStretch(1);
  buttons->addWidget(cmdGetDefault);
  buttons->addWidget(cmdClose);
  grid->addLayout(buttons, 2, 0, 1, 2);
  resize(860, 440);

  connect(cmdClose, &KwButton::Click, this, &frmStrengthWeakSet::cmdClose_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmStrengthWeakSet::cmdForCancel_Click);
  connect(cmdClearAllStrength, &KwButton::Click, this, &frmStrengthWeakSet::cmdClearAllStrength_Click);
  connect(cmdClearAllWeak, &KwButton::Click, this, &frmStrengthWeakSet::cmdClearAllWeak_Click);
  connect(cmdGetDefault, &KwButton::Click, this, &frmStrengthWeakSet::cmdGetDefault_Click);
  // A change of current line only updates that list's tooltip.
  connect(lstStrengthList, &QListWidget::currentRowChanged, this, &frmStrengthWeakSet::lstStrengthList_Click);
  connect(lstWeakList, &QListWidget::currentRowChanged, this, &frmStrengthWeakSet::lstWeakList_Click);
  // A right click opens an editor and leaves the selected line where it was.
  lstStrengthList->viewport()->installEventFilter(this);
  lstWeakList->viewport()->installEventFilter(this);

  // Filling the lists from the registry comes last, once the lists and their connections exist.
  Form_Load();
}

frmStrengthWeakSet::~frmStrengthWeakSet() = default;

// Any kind other than Strength gives the weak list.
QListWidget* frmStrengthWeakSet::markerList(MarkerKind kind) const {
  return kind == MarkerKind::Strength ? lstStrengthList : lstWeakList;
}

// Rebuilds a list: placeholder first, then each stored rule inserted through addTextSorted, and
// row 0 selected.
void frmStrengthWeakSet::fillList(QListWidget* list, const QString& placeholder, const QString& stored) {
  list->clear();
  stocklistview::addTextSorted(list, placeholder);
  for (const QString& rule : analysis::SplitMarkerRuleList(stored)) stocklistview::addTextSorted(list, rule);
  list->setCurrentRow(0);
}

// Loading is not a change, so the flag is cleared after both lists are filled.
void frmStrengthWeakSet::Form_Load() {
  const QString root = mdlGlobal::gstrRegistryRoot;
  fillList(lstStrengthList, kStrengthPlaceholder, mdlGlobal::RegReadString(root + kStrengthValue, false));
  fillList(lstWeakList, kWeakPlaceholder, mdlGlobal::RegReadString(root + kWeakValue, false));
  mIsStrengthWeakUpdate = false;
}

// ------------------------------------------------------------------ closing

void frmStrengthWeakSet::cmdClose_Click() {
  // Nothing is written when no list changed. The || stops at the first failed write, so the weak
  // value is not written when the strength write fails.
  if (mIsStrengthWeakUpdate) {
    const QString root = mdlGlobal::gstrRegistryRoot;
    // The store reports a failed write with its own box; the window then stays open with the
    // lists as they are, so that "Close" can try again.
    m_writeFailed =
        !mdlGlobal::RegWriteExpandString(root + kStrengthValue, analysis::JoinMarkerRuleList(Lines(lstStrengthList)),
                                         true) ||
        !mdlGlobal::RegWriteExpandString(root + kWeakValue, analysis::JoinMarkerRuleList(Lines(lstWeakList)), true);
    // Returning here leaves the window open with the lists unchanged, and m_writeFailed set for
    // closeEvent.
    if (m_writeFailed) return;
  }
  // The flag passes on, so the main window learns whether the stored lists changed.
  finish(mIsStrengthWeakUpdate);
}

void frmStrengthWeakSet::cmdForCancel_Click() { cmdClose_Click(); }

// Esc goes through Close, so changes are saved rather than dropped.
void frmStrengthWeakSet::reject() { cmdForCancel_Click(); }

// The first close attempt saves like Close. After a failed write the close box asks instead, with
// No as the default. The event is accepted only when finish has run.
void frmStrengthWeakSet::closeEvent(QCloseEvent* event) {
  if (!m_finished) {
    if (!m_writeFailed) {
      cmdClose_Click();
    } else if (Box(QStringLiteral("Close without saving the marker changes?"),
                   platform::vbQuestion | platform::vbYesNo | platform::vbDefaultButton2) == platform::vbYes) {
      // The lists could not be saved: the close box offers the way out without them.
      finish(false);
    }
  }
  event->setAccepted(m_finished);
}

// Records the outcome and the window's top-left position in twips, rounded, on the main window.
// The dialog then ends as Accepted only when something was saved.
void frmStrengthWeakSet::finish(bool updated) {
  m_finished = true;
  if (m_main) {
    m_main->mIsStrengthWeakUpdate = updated;
    m_main->frmStrengthWeakSetTop = long(std::lround(platform::PixelsToTwips(y())));
    m_main->frmStrengthWeakSetLeft = long(std::lround(platform::PixelsToTwips(x())));
  }
  done(updated ? QDialog::Accepted : QDialog::Rejected);
}

// ------------------------------------------------------------------ clearing and defaults

void frmStrengthWeakSet::clearList(MarkerKind kind) {
  QListWidget* list = markerList(kind);
  if (list->count() <= 1) {
    Box(QStringLiteral("There is no marker item to clear!.  "), platform::vbExclamation);
    return;
  }
  const QString question = kind == MarkerKind::Strength
                               ? QStringLiteral("Please confirm to clear all strength marker list. ")
                               : QStringLiteral("Please confirm to clear all weak marker list. ");
  if (Box(question, platform::vbQuestion | platform::vbOKCancel | platform::vbDefaultButton2) != platform::vbOK) return;
  list->clear();
  stocklistview::addTextSorted(list, kClearedPlaceholder);
  list->setCurrentRow(0);
  mIsStrengthWeakUpdate = true;
}

void frmStrengthWeakSet::cmdClearAllStrength_Click() { clearList(MarkerKind::Strength); }

void frmStrengthWeakSet::cmdClearAllWeak_Click() { clearList(MarkerKind::Weak); }

namespace {

// The text is stored even when the read fails; on failure a message explains why, and false is
// returned.
bool ReadDefault(const QString& fileName, QString& text) {
  const analysis::DefaultMarkerRead read = analysis::ReadDefaultMarkerFile(analysis::DefaultMarkerFilePath(fileName));
  text = read.text;
  if (!read.ok()) Box(analysis::DefaultMarkerReadText(read), platform::vbExclamation);
  return read.ok();
}

}  // namespace

// The default text is kept in the shared global gstrDefaultStrengthMarker as well as used for the
// list.
bool frmStrengthWeakSet::ReadDefaultStrengthMarkers() {
  return ReadDefault(analysis::kDefaultStrengthMarkerFile, mdlGlobal::gstrDefaultStrengthMarker);
}

bool frmStrengthWeakSet::ReadDefaultWeakMarkers() {
  return ReadDefault(analysis::kDefaultWeakMarkerFile, mdlGlobal::gstrDefaultWeakMarker);
}

// Nothing changes unless OK is pressed; Cancel is the default button of this warning.
void frmStrengthWeakSet::cmdGetDefault_Click() {
  if (Box(QStringLiteral("All present setting will be overwritten by default values!. Please confirm to get default "
                         "of Strength & Weak markers."),
          platform::vbCritical | platform::vbOKCancel | platform::vbDefaultButton2) != platform::vbOK)
    return;
  // Both files are read before either list changes; a list whose file cannot be used keeps its
  // lines (its message says why) and is no change to save.
  const bool strength = ReadDefaultStrengthMarkers();
  const bool weak = ReadDefaultWeakMarkers();
  if (strength) fillList(lstStrengthList, kStrengthPlaceholder, mdlGlobal::gstrDefaultStrengthMarker);
  if (weak) fillList(lstWeakList, kWeakPlaceholder, mdlGlobal::gstrDefaultWeakMarker);
  if (strength || weak) mIsStrengthWeakUpdate = true;
}

// ------------------------------------------------------------------ lists

void frmStrengthWeakSet::listClick(QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item || analysis::IsMarkerPlaceholder(item->text()))
    list->setToolTip(QString());
  else
    list->setToolTip(QLatin1Char(' ') + item->text() + QStringLiteral(" *Right click here to modify or delete* "));
}

void frmStrengthWeakSet::lstStrengthList_Click() { listClick(lstStrengthList); }

void frmStrengthWeakSet::lstWeakList_Click() { listClick(lstWeakList); }

// Button 2 is the right button as passed by eventFilter; X and Y are viewport coordinates, and the
// second argument is ignored.
void frmStrengthWeakSet::lstStrengthList_MouseDown(int Button, int, int X, int Y) {
  if (Button == 2) openEditor(MarkerKind::Strength, X, Y);
}

void frmStrengthWeakSet::lstWeakList_MouseDown(int Button, int, int X, int Y) {
  if (Button == 2) openEditor(MarkerKind::Weak, X, Y);
}

// Right presses on either list's viewport are consumed, so the list never sees them. Every other
// event goes to the default handling.
bool frmStrengthWeakSet::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::RightButton) {
      const QPoint at = mouse->position().toPoint();
      if (watched == lstStrengthList->viewport()) {
        lstStrengthList_MouseDown(2, 0, at.x(), at.y());
        return true;
      }
      if (watched == lstWeakList->viewport()) {
        lstWeakList_MouseDown(2, 0, at.x(), at.y());
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Works in twips: 60 right of and 300 below the pointer, flipped when past the right or bottom
// edge. Example: pointer at 14000,10000, editor 4000 by 3000, screen right 15360 and bottom 11520.
// The left edge is 14060, and 18060 is past the right edge, so left becomes 14060-3970=10090. The
// top is 10300, and 13300 is past the bottom, so top becomes 10300-2900=7400.
QPoint frmStrengthWeakSet::EditorPosition(QPoint pointer, QSize editor, const QRect& screen) {
  using platform::PixelsToTwips;
  const double width = PixelsToTwips(editor.width());
  const double height = PixelsToTwips(editor.height());
  const double screenTop = PixelsToTwips(screen.top());
  const double screenRight = PixelsToTwips(screen.left() + screen.width());
  const double screenBottom = PixelsToTwips(screen.top() + screen.height());
  double left = PixelsToTwips(pointer.x()) + 60;
  if (left + width > screenRight) left -= width - 30;
  double top = PixelsToTwips(pointer.y()) + 300;
  if (top + height > screenBottom) top -= height - 100;
  if (top < screenTop) top = screenTop;
  // Still past the bottom: a tall editor near the bottom edge sits on the bottom edge.
  if (top + height > screenBottom) top = std::max(screenTop, screenBottom - height);
  return {platform::TwipsToPixels(left), platform::TwipsToPixels(top)};
}

// The editor lives on the stack and exec blocks until it closes, so the list can be read as soon
// as this returns. The screen falls back to the primary one, then to a fixed 1024 by 768 area.
void frmStrengthWeakSet::openEditor(MarkerKind kind, int X, int Y) {
  QListWidget* list = markerList(kind);
  frmMarkerPopup editor(kind, this);
  const QScreen* screen = list->screen() ? list->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  editor.move(EditorPosition(list->viewport()->mapToGlobal(QPoint(X, Y)), editor.size(), area));
  editor.exec();
}
