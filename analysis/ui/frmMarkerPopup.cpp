/*
 * Edits one marker rule of the owner's strength or weak list in a frameless modal panel. The
 * constructor builds the signal boxes, the any-count and level options, the moving-average rows,
 * the disabled box and the buttons, and connects every control to markChanged. It then runs
 * Form_Load, which resets the controls and shows the list's selected line. controls() and
 * setControls() convert between the widgets and analysis::MarkerRuleControls. Every way out
 * (Close, Delete, Esc, the close box) goes through unload, Form_QueryUnload and then updateList.
 * That path writes the built rule straight into the owner's QListWidget and sets the owner's
 * mIsStrengthWeakUpdate.
 */
#include "analysis/ui/frmMarkerPopup.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "analysis/markerrules.h"
#include "analysis/ui/frmStrengthWeakSet.h"
#include "button/kwbutton.h"
#include "core/globals.h"
#include "core/stocklistview.h"
#include "core/uikit.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/ole.h"

using analysis::MarkerKind;
using uikit::named;

namespace {

// Shows a message box with the software title as its caption and returns the code of the button
// that was pressed.
int Box(const QString& prompt, int style) { return platform::MsgBox(prompt, style, mdlGlobal::gstrSoftwareTitle); }

// findText gives -1 for text that is not in the list, such as an empty word from a reset or
// unparsed rule. The box then falls back to its first item, so a combo is never left with no
// selection.
void ShowText(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  box->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

// The owner is the Qt parent, so the panel stays on top of the setup window; the frameless flag
// removes the caption.
frmMarkerPopup::frmMarkerPopup(MarkerKind kind, frmStrengthWeakSet* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_kind(kind), m_owner(owner) {
  const bool strength = kind == MarkerKind::Strength;
  setObjectName(strength ? QStringLiteral("frmStrengthPopup") : QStringLiteral("frmWeakPopup"));
  setModal(true);

  // The window has no caption: a raised panel holds everything.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setLineWidth(2);
  outer->addWidget(panel);
  auto* columns = new QHBoxLayout(panel);

  auto* signalFrame =
      uikit::group(strength ? QStringLiteral("Strength Signals") : QStringLiteral("Weak Signals"), panel);
  auto* signalColumn = new QVBoxLayout(signalFrame);
  signalColumn->setSpacing(2);
  // Captions come from MarkerSignalCaptions(kind), so the strength and weak editors show different
  // signal names in the same number of boxes.
  for (int i = 0; i < analysis::kMarkerSignalCount; ++i) {
    chkSelectSignal[size_t(i)] = named(new QCheckBox(analysis::MarkerSignalCaptions(kind)[size_t(i)], signalFrame),
                                       QStringLiteral("chkSelectSignal_%1").arg(i));
    signalColumn->addWidget(chkSelectSignal[size_t(i)]);
  }
  signalColumn->addStretch(1);
  columns->addWidget(signalFrame);

  auto* right = new QVBoxLayout;
  auto* anyFrame = named(uikit::group(QStringLiteral("Other Signals"), panel), QStringLiteral("fraAddAny"));
  auto* anyColumn = new QVBoxLayout(anyFrame);
  anyColumn->setSpacing(2);
  // Options 0 to 2 stand for any-count 1 to 3 in controls(); option 3, "None", is what setControls
  // picks for every other count.
  const QString anyCaptions[4] = {QStringLiteral("Any 1 or more signals except above selection"),
                                  QStringLiteral("Any 2 or more signals except above selection"),
                                  QStringLiteral("Any 3 or more signals except above selection"),
                                  QStringLiteral("None")};
  for (int i = 0; i < 4; ++i) {
    optAddAny[size_t(i)] = named(new QRadioButton(anyCaptions[i], anyFrame), QStringLiteral("optAddAny_%1").arg(i));
    anyColumn->addWidget(optAddAny[size_t(i)]);
  }
  right->addWidget(anyFrame);

  auto* smaFrame = uikit::group(QStringLiteral("Moving Average"), panel);
  auto* smaGrid = new QGridLayout(smaFrame);
  smaGrid->setVerticalSpacing(2);
  for (int i = 0; i < analysis::kMarkerSmaRows; ++i) {
    const size_t r = size_t(i);
    chkSelectSMA[r] =
        named(new QCheckBox(analysis::MarkerSmaNames()[r], smaFrame), QStringLiteral("chkSelectSMA_%1").arg(i));
    cboSMACompare[r] = named(new QComboBox(smaFrame), QStringLiteral("cboSMACompare_%1").arg(i));
    cboSMACompare[r]->addItems(analysis::MarkerOperatorChoices());
    cboSMAList[r] = named(new QComboBox(smaFrame), QStringLiteral("cboSMAList_%1").arg(i));
    cboSMAList[r]->addItems(analysis::MarkerRightNameChoices(i));
    // Each row's operator and right-name lists stay disabled until its box is ticked;
    // chkSelectSMA_Click keeps them in step with the box.
    cboSMACompare[r]->setEnabled(false);
    cboSMAList[r]->setEnabled(false);
    smaGrid->addWidget(chkSelectSMA[r], i, 0);
    smaGrid->addWidget(cboSMACompare[r], i, 1);
    smaGrid->addWidget(cboSMAList[r], i, 2);
  }
  right->addWidget(smaFrame);

  // The level options have a box of their own: options are exclusive among all options below
  // their parent, the any-count options included.
  auto* levelBox = named(new QWidget(panel), QStringLiteral("fraLevel"));
  auto* levelRow = new QHBoxLayout(levelBox);
  levelRow->setContentsMargins(0, 0, 0, 0);
  levelRow->addWidget(new QLabel(QStringLiteral("Level"), levelBox));
  const QString colourKind = strength ? QStringLiteral("STRENGTH") : QStringLiteral("WEAK");
  for (int i = 0; i < 5; ++i) {
    const size_t r = size_t(i);
    optLevel[r] = named(new QRadioButton(QString::number(i + 1), levelBox), QStringLiteral("optLevel_%1").arg(i));
    shpLevelColor[r] = named(new QFrame(levelBox), QStringLiteral("shpLevelColor_%1").arg(i));
    shpLevelColor[r]->setFixedSize(16, 12);
    shpLevelColor[r]->setFrameShape(QFrame::Box);
    shpLevelColor[r]->setAutoFillBackground(true);
    QPalette palette = shpLevelColor[r]->palette();
    // Each swatch is filled with the colour of level i+1 for this kind (STRENGTH or WEAK),
    // converted from an OLE colour value.
    palette.setColor(QPalette::Window, platform::OleColor(quint32(mdlGlobal::GetLevelColor(colourKind, i + 1))));
    shpLevelColor[r]->setPalette(palette);
    levelRow->addSpacing(6);
    levelRow->addWidget(optLevel[r]);
    levelRow->addWidget(shpLevelColor[r]);
  }
  levelRow->addStretch(1);
  right->addWidget(levelBox);

  chkDisabledMarker =
      named(new QCheckBox(QStringLiteral("Disabled this Marker"), panel), QStringLiteral("chkDisabledMarker"));
  right->addWidget(chkDisabledMarker);
  right->addStretch(1);

  cmdReset = uikit::button(panel, "cmdReset", QStringLiteral("Reset"), 90);
  cmdDelete = uikit::button(panel, "cmdDelete", QStringLiteral("Delete"), 90);
  cmdClose = uikit::button(panel, "cmdClose", QStringLiteral("Close"), 90);
  // The cancel button only carries Esc to the closing step; it is not shown.
  cmdForCancel = named(new QPushButton(QStringLiteral("For Cancel"), panel), QStringLiteral("cmdForCancel"));
  cmdForCancel->setAutoDefault(false);
  cmdForCancel->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdReset);
  buttons->addWidget(cmdDelete);
  buttons->addWidget(cmdClose);
  right->addLayout(buttons);
  columns->addLayout(right);

  // toggled fires on both checking and unchecking, and for the radio option that loses its mark
  // too. setControls therefore also sets mIsMarkerChanged, which is why the reset and load steps
  // clear it afterwards.
  for (QCheckBox* box : chkSelectSignal) connect(box, &QCheckBox::toggled, this, &frmMarkerPopup::markChanged);
  for (QRadioButton* option : optAddAny) connect(option, &QRadioButton::toggled, this, &frmMarkerPopup::markChanged);
  for (int i = 0; i < analysis::kMarkerSmaRows; ++i) {
    const size_t r = size_t(i);
    // The lambda captures the row index, so a single slot serves every moving-average row.
    connect(chkSelectSMA[r], &QCheckBox::toggled, this, [this, i] { chkSelectSMA_Click(i); });
    connect(cboSMACompare[r], &QComboBox::currentIndexChanged, this, &frmMarkerPopup::markChanged);
    connect(cboSMAList[r], &QComboBox::currentIndexChanged, this, &frmMarkerPopup::markChanged);
  }
  for (QRadioButton* option : optLevel) connect(option, &QRadioButton::toggled, this, &frmMarkerPopup::markChanged);
  connect(chkDisabledMarker, &QCheckBox::toggled, this, &frmMarkerPopup::markChanged);
  connect(cmdClose, &KwButton::Click, this, &frmMarkerPopup::cmdClose_Click);
  connect(cmdReset, &KwButton::Click, this, &frmMarkerPopup::cmdReset_Click);
  connect(cmdDelete, &KwButton::Click, this, &frmMarkerPopup::cmdDelete_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmMarkerPopup::cmdForCancel_Click);

  // Form_Load runs before adjustSize so the panel is sized with its final content; openEditor
  // reads this size to place the editor.
  Form_Load();
  adjustSize();
}

frmMarkerPopup::~frmMarkerPopup() = default;

// Without an owner there is no list, and each caller checks for null.
QListWidget* frmMarkerPopup::list() const { return m_owner ? m_owner->markerList(m_kind) : nullptr; }

// Gives an empty string when there is no list or no current line, which LoadSelectedMarker treats
// like the placeholder.
QString frmMarkerPopup::selectedLine() const {
  const QListWidget* l = list();
  const QListWidgetItem* item = l ? l->currentItem() : nullptr;
  return item ? item->text() : QString();
}

void frmMarkerPopup::markChanged() { mIsMarkerChanged = true; }

void frmMarkerPopup::chkSelectSMA_Click(int Index) {
  const size_t r = size_t(Index);
  const bool ticked = chkSelectSMA[r]->isChecked();
  cboSMACompare[r]->setEnabled(ticked);
  cboSMAList[r]->setEnabled(ticked);
  markChanged();
}

// Reads the widgets into a fresh state. The radio options are exclusive, so at most one of each
// group matches. With "None" or no option checked, anyCount stays 0. With no level option checked,
// level keeps the struct's default. Example: the second any option checked gives anyCount 2.
analysis::MarkerRuleControls frmMarkerPopup::controls() const {
  analysis::MarkerRuleControls c;
  for (size_t i = 0; i < chkSelectSignal.size(); ++i) c.signalBoxes[i] = chkSelectSignal[i]->isChecked();
  c.anyCount = 0;
  for (int i = 0; i < 3; ++i) {
    if (optAddAny[size_t(i)]->isChecked()) c.anyCount = i + 1;
  }
  for (size_t r = 0; r < chkSelectSMA.size(); ++r) {
    c.smaRows[r].ticked = chkSelectSMA[r]->isChecked();
    c.smaRows[r].operatorWord = cboSMACompare[r]->currentText();
    c.smaRows[r].rightName = cboSMAList[r]->currentText();
  }
  for (int i = 0; i < 5; ++i) {
    if (optLevel[size_t(i)]->isChecked()) c.level = i + 1;
  }
  c.disabled = chkDisabledMarker->isChecked();
  return c;
}

void frmMarkerPopup::setControls(const analysis::MarkerRuleControls& c) {
  for (size_t i = 0; i < chkSelectSignal.size(); ++i) chkSelectSignal[i]->setChecked(c.signalBoxes[i]);
  // anyCount 1 to 3 selects option anyCount-1 (2 gives option 1); 0 or any other count selects
  // "None".
  optAddAny[size_t(c.anyCount >= 1 && c.anyCount <= 3 ? c.anyCount - 1 : 3)]->setChecked(true);
  for (size_t r = 0; r < chkSelectSMA.size(); ++r) {
    chkSelectSMA[r]->setChecked(c.smaRows[r].ticked);
    ShowText(cboSMACompare[r], c.smaRows[r].operatorWord);
    ShowText(cboSMAList[r], c.smaRows[r].rightName);
  }
  // A level outside 1 to 5 leaves the level options as they are.
  if (c.level >= 1 && c.level <= 5) optLevel[size_t(c.level - 1)]->setChecked(true);
  chkDisabledMarker->setChecked(c.disabled);
}

// The flag is cleared first so the reset below does not ask for confirmation on the first load.
void frmMarkerPopup::Form_Load() {
  mIsMarkerChanged = false;
  ResetMarkerControls();
  LoadSelectedMarker();
}

// Only a changed editor asks; Cancel is the default button, and any answer but OK keeps the
// controls as they are.
void frmMarkerPopup::ResetMarkerControls() {
  if (mIsMarkerChanged) {
    const QString question =
        m_kind == MarkerKind::Strength
            ? QStringLiteral("This action will reset all selection to initial values, please confirm to reset!. ")
            : QStringLiteral("This action will reset all valued to initial values, please confirm to reset!. ");
    if (Box(question, platform::vbExclamation | platform::vbOKCancel | platform::vbDefaultButton2) != platform::vbOK)
      return;
  }
  // A default-constructed state holds the initial values. Setting it fires the change signals, so
  // the flag is cleared after.
  setControls(analysis::MarkerRuleControls{});
  mIsMarkerChanged = false;
  // Lets pending events run before returning.
  platform::DoEvents();
}

// An empty or placeholder selection means a new rule: the controls keep their reset values and
// Delete is disabled. Any other line is parsed back into controls with MarkerControlsOfRule.
void frmMarkerPopup::LoadSelectedMarker() {
  const QString line = selectedLine();
  if (line.isEmpty() || analysis::IsMarkerPlaceholder(line)) {
    cmdDelete->setEnabled(false);
    return;
  }
  setControls(analysis::MarkerControlsOfRule(line, m_kind));
  mIsMarkerChanged = false;
}

void frmMarkerPopup::cmdReset_Click() { ResetMarkerControls(); }

// Does nothing without a list, a current row or with the placeholder selected. Otherwise the
// removed item is freed, and the owner is marked changed so that its Close saves the shorter list.
void frmMarkerPopup::cmdDelete_Click() {
  QListWidget* l = list();
  const int row = l ? l->currentRow() : -1;
  // A null list gives row -1, so the placeholder check never runs on a missing list.
  if (row < 0 || analysis::IsMarkerPlaceholder(l->item(row)->text())) return;
  delete l->takeItem(row);
  l->setCurrentRow(0);
  m_owner->mIsStrengthWeakUpdate = true;
  // Closing after a change still asks; the selected line is now the placeholder, so Yes puts the
  // rule of the controls back in as a new one.
  unload();
}

void frmMarkerPopup::cmdClose_Click() { unload(); }

void frmMarkerPopup::cmdForCancel_Click() { unload(); }

// Esc and every other rejection go through the same closing step as Close, rather than closing the
// dialog directly.
void frmMarkerPopup::reject() { cmdForCancel_Click(); }

// A close-box click runs the closing step unless it has already let the editor go. The event is
// accepted only when it did, so Cancel keeps the window.
void frmMarkerPopup::closeEvent(QCloseEvent* event) {
  if (!m_unloaded) unload();
  event->setAccepted(m_unloaded);
}

// The dialog always ends as Accepted, whichever answer was given; openEditor does not read the
// result.
void frmMarkerPopup::unload() {
  bool cancel = false;
  Form_QueryUnload(cancel);
  if (cancel) return;
  m_unloaded = true;
  done(QDialog::Accepted);
}

// An unchanged editor closes silently. Yes builds and stores the rule and stays open if that
// fails; No closes and drops the changes; Cancel or any other answer keeps the editor open.
void frmMarkerPopup::Form_QueryUnload(bool& Cancel) {
  if (!mIsMarkerChanged) return;
  const QString question = m_kind == MarkerKind::Strength
                               ? QStringLiteral("Would you like to update strength marker list?. ")
                               : QStringLiteral("Would you like to update the selected marker?. ");
  switch (Box(question, platform::vbQuestion | platform::vbYesNoCancel)) {
    case platform::vbYes:
      Cancel = !updateList();
      return;
    case platform::vbNo:
      return;
    default:
      Cancel = true;
      return;
  }
}

// Returns false only when the rule cannot be built. The message names the problem, and focus goes
// to that row's operator list for NoOperator and to its right-name list otherwise.
bool frmMarkerPopup::updateList() {
  const analysis::MarkerRuleBuild build = analysis::BuildMarkerRule(controls(), m_kind);
  if (build.problem != analysis::MarkerBuildProblem::None) {
    Box(analysis::MarkerBuildProblemText(build), platform::vbExclamation);
    QComboBox* fix = build.problem == analysis::MarkerBuildProblem::NoOperator ? cboSMACompare[size_t(build.row)]
                                                                               : cboSMAList[size_t(build.row)];
    fix->setFocus();
    return false;
  }
  QListWidget* l = list();
  // With no list there is nothing to store, and the editor may close.
  if (!l) return true;
  const QString rule = build.rule;
  const int row = l->currentRow();
  const QString line = row < 0 ? QString() : l->item(row)->text();
  // No selection or the placeholder selected means the built rule becomes a new line; an empty
  // rule only gets a message, and the function still returns true.
  if (row < 0 || analysis::IsMarkerPlaceholder(line)) {
    if (rule.trimmed().isEmpty()) {
      Box(QStringLiteral("There is no selected item to creat a new marker!. "), platform::vbExclamation);
    } else if (row < 0) {
      // With no current row the rule is added in sorted position and made current.
      l->setCurrentItem(stocklistview::addTextSorted(l, rule));
    } else {
      // The new rule goes right under the placeholder, which stays the first line.
      delete l->takeItem(row);
      // The new rule is made current before the removed placeholder text is added back through
      // addTextSorted.
      l->insertItem(0, rule);
      l->setCurrentRow(0);
      stocklistview::addTextSorted(l, line);
    }
  } else if (rule.trimmed().isEmpty() || rule == line) {
    Box(QStringLiteral("There is not found any change to an existing marker!. "), platform::vbExclamation);
  } else {
    // The line is changed in place and is not moved to a sorted position.
    l->item(row)->setText(rule);
  }
  // Every path that reaches here marks the owner changed, the message-only paths included.
  m_owner->mIsStrengthWeakUpdate = true;
  return true;
}
