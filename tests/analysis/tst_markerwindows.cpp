// The marker rule list window and the rule editors: rules composed through the editors'
// controls and read back as stored text, the sorted lists, clearing, the default rules, the
// ways of closing (a failed write included) and the editor opened by a right click.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "analysis/ui/frmMarkerPopup.h"
#include "analysis/ui/frmStrengthWeakSet.h"
#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "platform/registry.h"

using analysis::MarkerKind;
using testsupport::ItemTexts;
using testsupport::MainWindowFixture;
using testsupport::Reg;
using testsupport::SetReg;

// Lets QTest::addColumn<MarkerKind> and QFETCH carry the kind through the data-driven rows below.
Q_DECLARE_METATYPE(analysis::MarkerKind)

namespace {

// The expected texts are compared exactly, spelling, punctuation and trailing spaces included, so
// they must match the windows' messages character for character.
const QString kStrengthPlaceholder = QStringLiteral("*Right click here to add new strength marker*");
const QString kWeakPlaceholder = QStringLiteral("*Right click here to add new weak marker*");
// Shown in place of the kind-specific placeholder once a list has been cleared.
const QString kCleared = QStringLiteral("*Right click here to add new marker*");
const QString kUpdateStrength = QStringLiteral("Would you like to update strength marker list?. ");
const QString kUpdateWeak = QStringLiteral("Would you like to update the selected marker?. ");
const QString kNoNewRule = QStringLiteral("There is no selected item to creat a new marker!. ");
const QString kNoChange = QStringLiteral("There is not found any change to an existing marker!. ");
const QString kGetDefaultQuestion = QStringLiteral(
    "All present setting will be overwritten by default values!. Please confirm to get default of Strength & Weak "
    "markers.");
const QString kCloseWithoutSaving = QStringLiteral("Close without saving the marker changes?");

// The box of the signal code in an editor.
QCheckBox* Signal(frmMarkerPopup& editor, const QString& code) {
  // The codes a box stands for depend on the editor's kind, so the same code is looked up per
  // kind; returns nullptr when no box of this kind carries the code.
  for (int box = 0; box < analysis::kMarkerSignalCount; ++box)
    if (analysis::MarkerSignalCode(editor.kind(), box) == code) return editor.chkSelectSignal[size_t(box)];
  return nullptr;
}

// Collects codes in box order, not in the order they were clicked: composeNewRule clicks BE+
// before MS and later reads back {"BE+", "MS"}, and resetControls ticks PL after MS but reads
// {"PL", "MS"}.
QStringList TickedSignals(const frmMarkerPopup& editor) {
  QStringList codes;
  for (int box = 0; box < analysis::kMarkerSignalCount; ++box)
    if (editor.chkSelectSignal[size_t(box)]->isChecked()) codes << analysis::MarkerSignalCode(editor.kind(), box);
  return codes;
}

// A main window and its rule list window over stored lists.
struct ListFixture : MainWindowFixture {
  // Owned here; each call to open builds a new window and destroys the previous one.
  std::unique_ptr<frmStrengthWeakSet> window;

  // The stored lists are written before the window is built, because the window loads both lists
  // from the settings store when it is constructed.
  void open(const QString& strength, const QString& weak) {
    SetReg("Marker\\Strength", strength);
    SetReg("Marker\\Weak", weak);
    window = std::make_unique<frmStrengthWeakSet>(w.get());
    window->show();
  }
  QListWidget* list(MarkerKind kind) const { return window->markerList(kind); }
  // An editor for the list's line at `row`, shown (not modal for the test).
  std::unique_ptr<frmMarkerPopup> edit(MarkerKind kind, int row) {
    // The row is selected first because the editor loads the selected line when it is built; row 0
    // is the placeholder and stands for a new rule.
    list(kind)->setCurrentRow(row);
    auto editor = std::make_unique<frmMarkerPopup>(kind, window.get());
    editor->show();
    return editor;
  }
  // Makes the settings store unwritable (its folder would have to be made inside a file).
  void breakSettings() { qputenv("VANTREL_REGISTRY_FILE", env.writeFile("blocker", "x").toUtf8() + "/settings.json"); }
  // Points the store back at the fixture's usual settings file so later writes succeed again.
  void mendSettings() { qputenv("VANTREL_REGISTRY_FILE", env.settingsFile().toUtf8()); }
};

}  // namespace

// Each slot ending in _data supplies the rows that the slot of the same name reads with QFETCH.
class TestMarkerWindows : public QObject {
  Q_OBJECT

 private slots:
  void composeNewRule();
  void editExistingRule_data();
  void editExistingRule();
  void missingSmaChoice();
  void nothingToWrite_data();
  void nothingToWrite();
  void closingAnswers_data();
  void closingAnswers();
  void resetControls();
  void deleteRule_data();
  void deleteRule();
  void sortedLoadAndSave();
  void closeWays_data();
  void closeWays();
  void clearList_data();
  void clearList();
  void getDefault_data();
  void getDefault();
  void failedWrite();
  void rightClickOpensEditor_data();
  void rightClickOpensEditor();
  void editorPosition_data();
  void editorPosition();
};

// The example rule, composed in the editor of a new rule and then opened again.
void TestMarkerWindows::composeNewRule() {
  ListFixture f;
  f.open("MS,Level 1,Enabled|||BE+,Level 2,Enabled", "");
  auto editor = f.edit(MarkerKind::Strength, 0);
  // Row 0 is the placeholder, so there is no existing rule to delete.
  QVERIFY(!editor->cmdDelete->isEnabled());
  Signal(*editor, "BE+")->click();
  Signal(*editor, "MS")->click();
  // optAddAny is zero-based: index 1 writes "+Any 2" into the rule.
  editor->optAddAny[1]->click();
  // The SMA comparison and list boxes stay disabled until their row's check box is ticked; row 0
  // is SMA(10), as the rule text below shows.
  QVERIFY(!editor->cboSMACompare[0]->isEnabled());
  editor->chkSelectSMA[0]->click();
  QVERIFY(editor->cboSMACompare[0]->isEnabled() && editor->cboSMAList[0]->isEnabled());
  editor->cboSMACompare[0]->setCurrentText("Higher");
  editor->cboSMAList[0]->setCurrentText("SMA(25)");
  // Level 3 is preselected for a new rule, which is why the rule ends with "Level 3" without a
  // level being clicked.
  QVERIFY(editor->optLevel[2]->isChecked());
  // Answers are queued before the action, since the message box is answered from the fixture's
  // queue rather than by a user.
  f.boxes.answer(platform::vbYes);

  editor->cmdClose_Click();

  QCOMPARE(f.prompts(), QStringList{kUpdateStrength});
  const platform::MsgBoxRequest& box = f.boxes.shown().first();
  QCOMPARE(box.icon(), int(platform::vbQuestion));
  QCOMPARE(box.buttons(), int(platform::vbYesNoCancel));
  QCOMPARE(box.defaultButton(), 1);
  QVERIFY(!editor->isVisible());
  // Built from the steps above: the ticked codes BE+ and MS, "+Any 2", "Higher" turning into ">"
  // between SMA(10) and SMA(25), then level and state.
  const QString rule = QStringLiteral("BE+,MS,+Any 2,SMA(10)>SMA(25),Level 3,Enabled");
  // Directly under the placeholder and selected, before the sorted lines.
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)),
           QStringList({kStrengthPlaceholder, rule, "BE+,Level 2,Enabled", "MS,Level 1,Enabled"}));
  QCOMPARE(f.list(MarkerKind::Strength)->currentRow(), 1);

  // Only closing the list window writes the store; the lines are joined with "|||" in list order,
  // without the placeholder.
  f.window->cmdClose_Click();
  QVERIFY(!f.window->isVisible());
  QCOMPARE(Reg("Marker\\Strength"), rule + "|||BE+,Level 2,Enabled|||MS,Level 1,Enabled");
  QCOMPARE(platform::RegValueType(mdlGlobal::gstrRegistryRoot + "Marker\\Strength"), QStringLiteral("REG_EXPAND_SZ"));
  // An empty weak list is still written, as an empty string.
  QCOMPARE(Reg("Marker\\Weak"), QString());
  QVERIFY(f.w->mIsStrengthWeakUpdate);

  // Opened again, the line shows the same controls; closing without a change asks nothing.
  editor.reset();
  f.open(Reg("Marker\\Strength"), "");
  // The reloaded list is sorted, so the rule moves from row 1 to row 2: "BE+,Level 2,Enabled"
  // sorts before "BE+,MS,..." because 'L' comes before 'M'.
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)).at(2), rule);
  f.boxes.clear();
  editor = f.edit(MarkerKind::Strength, 2);
  QCOMPARE(TickedSignals(*editor), QStringList({"BE+", "MS"}));
  QVERIFY(editor->optAddAny[1]->isChecked());
  QVERIFY(editor->chkSelectSMA[0]->isChecked() && editor->cboSMACompare[0]->isEnabled());
  QCOMPARE(editor->cboSMACompare[0]->currentText(), QStringLiteral("Higher"));
  QCOMPARE(editor->cboSMAList[0]->currentText(), QStringLiteral("SMA(25)"));
  QVERIFY(editor->optLevel[2]->isChecked());
  QVERIFY(editor->cmdDelete->isEnabled());
  QVERIFY(!editor->mIsMarkerChanged);
  editor->cmdClose_Click();
  QVERIFY(f.prompts().isEmpty());
  QVERIFY(!editor->isVisible());
  QVERIFY(!f.window->mIsStrengthWeakUpdate);
}

void TestMarkerWindows::editExistingRule_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("ticked");
  QTest::addColumn<int>("newLevel");
  QTest::addColumn<QString>("written");
  // The row name points out that a line containing KR+ must not also tick R+, so codes are matched
  // whole.
  QTest::newRow("KR+ ticks KR+ only") << MarkerKind::Strength << "KR+,Level 2,Enabled" << QStringList{"KR+"} << 5
                                      << "KR+,Level 5,Enabled";
  QTest::newRow("R+ and KR+") << MarkerKind::Strength << "R+,KR+,Level 2,Enabled" << QStringList{"R+", "KR+"} << 1
                              << "R+,KR+,Level 1,Enabled";
  // The comparison is written back as it was.
  QTest::newRow("lower or equal") << MarkerKind::Strength << "SMA(25)<=SMA(50),Level 1,Enabled" << QStringList{} << 4
                                  << "SMA(25)<=SMA(50),Level 4,Enabled";
  // The weak rows check that the Disabled state is loaded into chkDisabledMarker and written back
  // unchanged.
  QTest::newRow("weak, box 12, disabled")
      << MarkerKind::Weak << "TCs,Level 3,Disabled" << QStringList{"TCs"} << 2 << "TCs,Level 2,Disabled";
}

void TestMarkerWindows::editExistingRule() {
  QFETCH(MarkerKind, kind);
  QFETCH(QString, line);
  QFETCH(QStringList, ticked);
  QFETCH(int, newLevel);
  QFETCH(QString, written);
  ListFixture f;
  // Puts the line in the list of the row's kind and leaves the other list empty.
  kind == MarkerKind::Strength ? f.open(line, "") : f.open("", line);
  // Row 1 is the only rule in the list, directly under the placeholder.
  auto editor = f.edit(kind, 1);
  QCOMPARE(TickedSignals(*editor), ticked);
  // Row 1 of the SMA controls is SMA(25); the stored "<=" is shown as the operator "Lower or
  // Equal".
  if (line.startsWith("SMA(25)")) {
    QVERIFY(editor->chkSelectSMA[1]->isChecked());
    QVERIFY(editor->cboSMACompare[1]->isEnabled());
    QCOMPARE(editor->cboSMACompare[1]->currentText(), QStringLiteral("Lower or Equal"));
    QCOMPARE(editor->cboSMAList[1]->currentText(), QStringLiteral("SMA(50)"));
  }
  QCOMPARE(editor->chkDisabledMarker->isChecked(), line.contains("Disabled"));
  // newLevel counts from 1 while optLevel counts from 0, so level 5 is optLevel[4].
  editor->optLevel[size_t(newLevel - 1)]->click();
  QVERIFY(editor->mIsMarkerChanged);
  f.boxes.answer(platform::vbYes);

  editor->cmdClose_Click();

  // The weak editor asks a different question from the strength editor.
  QCOMPARE(f.prompts(), QStringList{kind == MarkerKind::Strength ? kUpdateStrength : kUpdateWeak});
  // mid(1) drops the placeholder; the edited rule replaces the old line in place instead of being
  // added.
  QCOMPARE(ItemTexts(f.list(kind)).mid(1), QStringList{written});
  QCOMPARE(f.list(kind)->currentRow(), 1);
  QVERIFY(f.window->mIsStrengthWeakUpdate);
}

// A ticked SMA row needs an operator and a right name; the editor stays open until it has them.
void TestMarkerWindows::missingSmaChoice() {
  ListFixture f;
  f.open("", "");
  auto editor = f.edit(MarkerKind::Strength, 0);
  Signal(*editor, "PL")->click();
  // SMA row 2 is SMA(50), the name used in the messages below; it is ticked but given neither an
  // operator nor a second line.
  editor->chkSelectSMA[2]->click();
  // Three answers are queued so that none of the three close attempts below runs out of answers.
  for (int i = 0; i < 3; ++i) f.boxes.answer(platform::vbYes);

  editor->cmdClose_Click();
  QCOMPARE(f.prompts(), QStringList({kUpdateStrength, "Please select an operator for SMA(50)!. "}));
  QCOMPARE(f.boxes.shown().last().icon(), int(platform::vbExclamation));
  QVERIFY(editor->isVisible());
  // Focus goes to the control that still lacks a choice, first the operator box.
  QCOMPARE(editor->focusWidget(), editor->cboSMACompare[2]);

  editor->cboSMACompare[2]->setCurrentText("Equal");
  editor->cmdClose_Click();
  // Only the last message is checked here, since the earlier ones are already known.
  QCOMPARE(f.prompts().last(), QStringLiteral("Please select an another SMA line that against to SMA(50)!. "));
  QVERIFY(editor->isVisible());
  QCOMPARE(editor->focusWidget(), editor->cboSMAList[2]);
  // While the editor is kept open, nothing has been added to the list.
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)), QStringList{kStrengthPlaceholder});

  editor->cboSMAList[2]->setCurrentText("SMA(60)");
  editor->cmdClose_Click();
  QVERIFY(!editor->isVisible());
  // "Equal" is written as "=" between SMA(50) and SMA(60).
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)),
           QStringList({kStrengthPlaceholder, "PL,SMA(50)=SMA(60),Level 3,Enabled"}));
}

void TestMarkerWindows::nothingToWrite_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("message");
  // Row 0 only changes level and state, which with no code ticked leaves nothing to build a new
  // rule from.
  QTest::newRow("new rule with nothing ticked") << 0 << kNoNewRule;
  // Row 1 unticks ES and picks optAddAny[3], which the row name says leaves the existing rule with
  // nothing ticked.
  QTest::newRow("existing rule with everything unticked") << 1 << kNoChange;
}

// Yes with nothing to write shows why and leaves the list as it was; the list window still
// counts as changed.
void TestMarkerWindows::nothingToWrite() {
  QFETCH(int, row);
  QFETCH(QString, message);
  ListFixture f;
  // Both rows edit the weak list, whose only rule is at row 1.
  f.open("", "ES,+Any 1,Level 5,Enabled");
  auto editor = f.edit(MarkerKind::Weak, row);
  if (row == 0) {
    editor->optLevel[4]->click();
    editor->chkDisabledMarker->click();
  } else {
    Signal(*editor, "ES")->click();
    editor->optAddAny[3]->click();
  }
  f.boxes.answer(platform::vbYes);

  editor->cmdClose_Click();

  QCOMPARE(f.prompts(), QStringList({kUpdateWeak, message}));
  QCOMPARE(f.boxes.shown().last().icon(), int(platform::vbExclamation));
  // The editor closes after the warning even though nothing was written.
  QVERIFY(!editor->isVisible());
  QCOMPARE(ItemTexts(f.list(MarkerKind::Weak)), QStringList({kWeakPlaceholder, "ES,+Any 1,Level 5,Enabled"}));
  QVERIFY(f.window->mIsStrengthWeakUpdate);
}

void TestMarkerWindows::closingAnswers_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<int>("answer");
  QTest::newRow("strength, No") << MarkerKind::Strength << int(platform::vbNo);
  QTest::newRow("strength, Cancel") << MarkerKind::Strength << int(platform::vbCancel);
  QTest::newRow("weak, No") << MarkerKind::Weak << int(platform::vbNo);
  QTest::newRow("weak, Cancel") << MarkerKind::Weak << int(platform::vbCancel);
}

// After a change the closing question decides: No closes and leaves the list alone, Cancel
// keeps the editor open with its controls; neither counts as a change of the list.
void TestMarkerWindows::closingAnswers() {
  QFETCH(MarkerKind, kind);
  QFETCH(int, answer);
  ListFixture f;
  // Each kind gets its own line so the strength and weak rows are checked against their own lists.
  const QString line = kind == MarkerKind::Strength ? "BE+,Level 2,Enabled" : "BE-,Level 2,Enabled";
  kind == MarkerKind::Strength ? f.open(line, "") : f.open("", line);
  auto editor = f.edit(kind, 1);
  // Choosing level 5 marks the editor as changed, which is what makes the closing question appear.
  editor->optLevel[4]->click();
  f.boxes.answer(answer);

  editor->cmdClose_Click();

  QCOMPARE(f.prompts(), QStringList{kind == MarkerKind::Strength ? kUpdateStrength : kUpdateWeak});
  const bool cancelled = answer == platform::vbCancel;
  QCOMPARE(editor->isVisible(), cancelled);
  // Cancel keeps the controls as they were edited, level 5 still chosen.
  if (cancelled) QVERIFY(editor->optLevel[4]->isChecked());
  QCOMPARE(ItemTexts(f.list(kind)).mid(1), QStringList{line});
  QVERIFY(!f.window->mIsStrengthWeakUpdate);
}

void TestMarkerWindows::resetControls() {
  ListFixture f;
  // A rule with codes, an Any count, an SMA comparison, level 5 and Disabled, so that loading sets
  // many controls at once.
  f.open("MS,+Any 1,SMA(10)>SMA(25),Level 5,Disabled", "");
  auto editor = f.edit(MarkerKind::Strength, 1);
  // Loading raised the controls' own change events; the editor still counts as unchanged.
  QVERIFY(!editor->mIsMarkerChanged);
  // Ticking PL makes the editor changed, so the next reset asks first.
  Signal(*editor, "PL")->click();
  f.boxes.answer(platform::vbCancel);
  editor->cmdReset_Click();
  QCOMPARE(f.prompts(),
           QStringList{"This action will reset all selection to initial values, please confirm to reset!. "});
  // The reset question defaults to its second button.
  QCOMPARE(f.boxes.shown().first().defaultButton(), 2);
  // Cancel leaves the controls as they were, the loaded MS plus the newly ticked PL.
  QCOMPARE(TickedSignals(*editor), QStringList({"PL", "MS"}));

  f.boxes.answer(platform::vbOK);
  editor->cmdReset_Click();
  // OK returns every control to the state of a new rule, not to the loaded line, and clears the
  // changed flag.
  QCOMPARE(editor->controls(), analysis::MarkerRuleControls{});
  QVERIFY(!editor->cboSMACompare[0]->isEnabled());
  QCOMPARE(editor->cboSMACompare[0]->currentText(), QStringLiteral("None"));
  QVERIFY(!editor->mIsMarkerChanged);
  // Unchanged: no question.
  f.boxes.clear();
  editor->cmdReset_Click();
  QVERIFY(f.prompts().isEmpty());
}

void TestMarkerWindows::deleteRule_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("lines");  // the strength list afterwards
  QTest::addColumn<int>("current");
  QTest::addColumn<bool>("stillOpen");
  // What remains when the selected "MS,Level 1,Enabled" line is removed and nothing is added.
  const QStringList rest{kStrengthPlaceholder, "BE+,Level 2,Enabled"};
  // Without a change, Delete removes the line without asking and selects the placeholder at row 0.
  QTest::newRow("unchanged") << false << int(platform::vbYes) << rest << 0 << false;
  // The selected line is then the placeholder: Yes puts the rebuilt rule in as a new one.
  QTest::newRow("after a change, Yes") << true << int(platform::vbYes)
                                       << QStringList{kStrengthPlaceholder, "PL,MS,Level 1,Enabled",
                                                      "BE+,Level 2,Enabled"}
                                       << 1 << false;
  // No and Cancel both keep the deletion; Cancel only keeps the editor open as well.
  QTest::newRow("after a change, No") << true << int(platform::vbNo) << rest << 0 << false;
  QTest::newRow("after a change, Cancel") << true << int(platform::vbCancel) << rest << 0 << true;
}

// Delete removes the selected line and closes through the closing step: after a change it asks
// the closing question like Close does.
void TestMarkerWindows::deleteRule() {
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(QStringList, lines);
  QFETCH(int, current);
  QFETCH(bool, stillOpen);
  ListFixture f;
  f.open("BE+,Level 2,Enabled|||MS,Level 1,Enabled", "");
  // The stored lines are sorted on load, so row 2 is "MS,Level 1,Enabled".
  auto editor = f.edit(MarkerKind::Strength, 2);
  if (edited) Signal(*editor, "PL")->click();
  f.boxes.answer(answer);

  editor->cmdDelete->Click();

  QCOMPARE(f.prompts(), edited ? QStringList{kUpdateStrength} : QStringList());
  QCOMPARE(editor->isVisible(), stillOpen);
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)), lines);
  QCOMPARE(f.list(MarkerKind::Strength)->currentRow(), current);
  // Every answer counts as a change of the list, because the line was removed before the closing
  // question.
  QVERIFY(f.window->mIsStrengthWeakUpdate);
  f.window->cmdClose_Click();
  // The stored value is the resulting list without its placeholder, joined with "|||".
  QCOMPARE(Reg("Marker\\Strength"), QStringList(lines.mid(1)).join("|||"));
}

void TestMarkerWindows::sortedLoadAndSave() {
  ListFixture f;
  // The strength lines are stored out of order to show that loading sorts them.
  f.open("MS,Level 1,Enabled|||BE+,Level 2,Enabled|||3H+,Level 1,Enabled", "R-,Level 2,Enabled");
  // The title is compared exactly, its two leading spaces included.
  QCOMPARE(f.window->windowTitle(), QStringLiteral("  Vantrel Strength & Weak Marker Setup"));
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)),
           QStringList({kStrengthPlaceholder, "3H+,Level 1,Enabled", "BE+,Level 2,Enabled", "MS,Level 1,Enabled"}));
  QCOMPARE(ItemTexts(f.list(MarkerKind::Weak)), QStringList({kWeakPlaceholder, "R-,Level 2,Enabled"}));
  QCOMPARE(f.list(MarkerKind::Strength)->currentRow(), 0);
  QCOMPARE(f.list(MarkerKind::Weak)->currentRow(), 0);
  // Loading alone does not count as a change.
  QVERIFY(!f.window->mIsStrengthWeakUpdate);

  // The tooltip names the clicked rule; the placeholder has none.
  QCOMPARE(f.list(MarkerKind::Weak)->toolTip(), QString());
  f.list(MarkerKind::Weak)->setCurrentRow(1);
  QCOMPARE(f.list(MarkerKind::Weak)->toolTip(),
           QStringLiteral(" R-,Level 2,Enabled *Right click here to modify or delete* "));
  f.list(MarkerKind::Weak)->setCurrentRow(0);
  QCOMPARE(f.list(MarkerKind::Weak)->toolTip(), QString());

  // Any change writes both lists in list order.
  f.window->mIsStrengthWeakUpdate = true;
  f.window->cmdClose_Click();
  QCOMPARE(Reg("Marker\\Strength"), QStringLiteral("3H+,Level 1,Enabled|||BE+,Level 2,Enabled|||MS,Level 1,Enabled"));
  QCOMPARE(Reg("Marker\\Weak"), QStringLiteral("R-,Level 2,Enabled"));
}

void TestMarkerWindows::closeWays_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<bool>("changed");
  // Each of the four ways out is tried both with and without a change, eight rows in all.
  for (const char* way : {"Close", "For Cancel", "Esc", "close box"}) {
    QTest::addRow("%s, changed", way) << QString::fromLatin1(way) << true;
    QTest::addRow("%s, unchanged", way) << QString::fromLatin1(way) << false;
  }
}

// Every way out saves a change; none writes without one. The main window gets the flag and
// the window's place in twips.
void TestMarkerWindows::closeWays() {
  QFETCH(QString, way);
  QFETCH(bool, changed);
  ListFixture f;
  f.open("MS,Level 1,Enabled", "ES,Level 1,Enabled");
  // The main window's flag starts at the opposite value, so the check below proves the close set
  // it and did not merely leave it.
  f.w->mIsStrengthWeakUpdate = !changed;
  f.window->move(300, 200);
  if (changed) {
    f.boxes.answer(platform::vbOK);
    // Clearing the weak list is the change; the strength list is kept.
    f.window->cmdClearAllWeak_Click();
  }
  // The raw bytes of the settings file are kept to prove an unchanged close writes nothing at all.
  const QByteArray before = testsupport::ReadFile(f.env.settingsFile());

  if (way == u"Close")
    f.window->cmdClose->Click();
  else if (way == u"For Cancel")
    f.window->cmdForCancel->click();
  else if (way == u"Esc")
    QTest::keyClick(f.window.get(), Qt::Key_Escape);
  else
    f.window->close();

  QVERIFY(!f.window->isVisible());
  QCOMPARE(f.w->mIsStrengthWeakUpdate, changed);
  // The main window keeps the position multiplied by 15, so y 200 is stored as 3000.
  QCOMPARE(f.w->frmStrengthWeakSetTop, f.window->y() * 15);
  QCOMPARE(f.w->frmStrengthWeakSetLeft, f.window->x() * 15);
  // Guards against the position never having been passed on, which would leave it at zero.
  QVERIFY(f.w->frmStrengthWeakSetLeft > 0);
  if (changed) {
    QCOMPARE(Reg("Marker\\Strength"), QStringLiteral("MS,Level 1,Enabled"));
    QCOMPARE(Reg("Marker\\Weak"), QString());
  } else {
    QCOMPARE(testsupport::ReadFile(f.env.settingsFile()), before);
  }
}

void TestMarkerWindows::clearList_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QStringList>("prompts");
  QTest::addColumn<QStringList>("lines");
  // Only strength rows cover Cancel and the kind-neutral kCleared placeholder; the weak rows reuse
  // the strength lines through replaceInStrings below.
  QTest::newRow("strength, OK") << MarkerKind::Strength << int(platform::vbOK)
                                << QStringList{"Please confirm to clear all strength marker list. "}
                                << QStringList{kCleared};
  QTest::newRow("weak, OK") << MarkerKind::Weak << int(platform::vbOK)
                            << QStringList{"Please confirm to clear all weak marker list. "} << QStringList{kCleared};
  QTest::newRow("strength, Cancel") << MarkerKind::Strength << int(platform::vbCancel)
                                    << QStringList{"Please confirm to clear all strength marker list. "}
                                    << QStringList({kStrengthPlaceholder, "BE+,Level 2,Enabled"});
}

void TestMarkerWindows::clearList() {
  QFETCH(MarkerKind, kind);
  QFETCH(int, answer);
  QFETCH(QStringList, prompts);
  QFETCH(QStringList, lines);
  ListFixture f;
  f.open("BE+,Level 2,Enabled", "ES,Level 4,Enabled");
  f.boxes.answer(answer);
  // The command buttons are clicked through their Click method, which asks the clear question
  // first.
  kind == MarkerKind::Strength ? f.window->cmdClearAllStrength->Click() : f.window->cmdClearAllWeak->Click();
  QCOMPARE(f.prompts(), prompts);
  const platform::MsgBoxRequest& box = f.boxes.shown().first();
  QCOMPARE(box.icon(), int(platform::vbQuestion));
  QCOMPARE(box.buttons(), int(platform::vbOKCancel));
  // Clearing defaults to the second button, Cancel.
  QCOMPARE(box.defaultButton(), 2);
  // Turns the strength line of a row into the weak list's own line.
  if (kind == MarkerKind::Weak) lines.replaceInStrings("BE+,Level 2,Enabled", "ES,Level 4,Enabled");
  QCOMPARE(ItemTexts(f.list(kind)), lines);
  // Whether cleared or not, the placeholder ends up selected.
  QCOMPARE(f.list(kind)->currentRow(), 0);
  const bool cleared = answer == platform::vbOK;
  // Only a confirmed clear counts as a change.
  QCOMPARE(f.window->mIsStrengthWeakUpdate, cleared);

  // A list of its placeholder alone has nothing to clear.
  if (cleared) {
    f.boxes.clear();
    kind == MarkerKind::Strength ? f.window->cmdClearAllStrength_Click() : f.window->cmdClearAllWeak_Click();
    // The message ends in two spaces and is compared as such.
    QCOMPARE(f.prompts(), QStringList{"There is no marker item to clear!.  "});
    QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbExclamation));
    QCOMPARE(ItemTexts(f.list(kind)), QStringList{kCleared});
  }
  f.window->cmdClose_Click();
  // A cleared list is stored as an empty string; otherwise the single kept line is stored as it
  // was.
  QCOMPARE(Reg(kind == MarkerKind::Strength ? "Marker\\Strength" : "Marker\\Weak"), cleared ? QString() : lines.last());
}

void TestMarkerWindows::getDefault_data() {
  QTest::addColumn<int>("answer");
  // "<missing>" means no file is written, so the window finds none.
  QTest::addColumn<QByteArray>("strengthFile");  // "<missing>": no file
  QTest::addColumn<QByteArray>("weakFile");
  QTest::addColumn<QStringList>("messages");  // after the question; <folder> is the file folder
  QTest::addColumn<QStringList>("strength");
  QTest::addColumn<QStringList>("weak");
  // Starts with a UTF-8 byte-order mark and a space and ends the first line with a space and CRLF;
  // the expected lists show these are trimmed, only the first line is read, and its rules are
  // sorted.
  const QByteArray strengthRules = "\xEF\xBB\xBF MS,Level 4,Enabled|||BE+,Level 3,Enabled \r\nignored\r\n";
  const QByteArray weakRules = "ES,Level 4,Enabled\nignored\n";
  const QStringList newStrength{kStrengthPlaceholder, "BE+,Level 3,Enabled", "MS,Level 4,Enabled"};
  const QStringList newWeak{kWeakPlaceholder, "ES,Level 4,Enabled"};
  // The lines the window starts with, kept when a default cannot be loaded or the question is
  // cancelled.
  const QStringList oldStrength{kStrengthPlaceholder, "PL,Level 1,Enabled"};
  const QStringList oldWeak{kWeakPlaceholder, "DCC,Level 1,Enabled"};
  QTest::newRow("both files") << int(platform::vbOK) << strengthRules << weakRules << QStringList{} << newStrength
                              << newWeak;
  QTest::newRow("cancelled") << int(platform::vbCancel) << strengthRules << weakRules << QStringList{} << oldStrength
                             << oldWeak;
  // A list whose file cannot be used keeps its lines; the other one is still loaded.
  QTest::newRow("strength file missing") << int(platform::vbOK) << QByteArray("<missing>") << weakRules
                                         << QStringList{"File not found '<folder>/DefaultStrengthMarker.txt'!.   "}
                                         << oldStrength << newWeak;
  // A blank first line makes the file count as empty, although a rule follows on the second line.
  QTest::newRow("weak file blank first line")
      << int(platform::vbOK) << strengthRules << QByteArray("  \r\nES,Level 4,Enabled\r\n")
      << QStringList{"File <folder>/DefaultWeakMarker.txt' is empty!.   "} << newStrength << oldWeak;
  QTest::newRow("both missing") << int(platform::vbOK) << QByteArray("<missing>") << QByteArray("<missing>")
                                << QStringList{"File not found '<folder>/DefaultStrengthMarker.txt'!.   ",
                                               "File not found '<folder>/DefaultWeakMarker.txt'!.   "}
                                << oldStrength << oldWeak;
}

void TestMarkerWindows::getDefault() {
  QFETCH(int, answer);
  QFETCH(QByteArray, strengthFile);
  QFETCH(QByteArray, weakFile);
  QFETCH(QStringList, messages);
  QFETCH(QStringList, strength);
  QFETCH(QStringList, weak);
  ListFixture f;
  const QString folder = f.env.path("program");
  // The window takes the default files from this folder; it is unset again right after the click
  // so later tests see no folder override.
  qputenv("VANTREL_MARKER_FOLDER", folder.toUtf8());
  if (strengthFile != "<missing>") f.env.writeFile("program/DefaultStrengthMarker.txt", strengthFile);
  if (weakFile != "<missing>") f.env.writeFile("program/DefaultWeakMarker.txt", weakFile);
  f.open("PL,Level 1,Enabled", "DCC,Level 1,Enabled");
  f.boxes.answer(answer);

  f.window->cmdGetDefault->Click();
  qunsetenv("VANTREL_MARKER_FOLDER");

  // The messages name the files by their full path, so the folder is filled in here.
  messages.replaceInStrings("<folder>", folder);
  QCOMPARE(f.prompts(), QStringList{kGetDefaultQuestion} + messages);
  // The overwrite question uses the critical icon and defaults to its second button; every message
  // after it uses the exclamation icon.
  QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbCritical));
  QCOMPARE(f.boxes.shown().first().defaultButton(), 2);
  for (int i = 1; i < f.boxes.shown().size(); ++i) QCOMPARE(f.boxes.shown().at(i).icon(), int(platform::vbExclamation));
  QCOMPARE(ItemTexts(f.list(MarkerKind::Strength)), strength);
  QCOMPARE(ItemTexts(f.list(MarkerKind::Weak)), weak);
  const QStringList oldStrength{kStrengthPlaceholder, QStringLiteral("PL,Level 1,Enabled")};
  const QStringList oldWeak{kWeakPlaceholder, QStringLiteral("DCC,Level 1,Enabled")};
  // Only a list that was actually replaced counts as a change, so the cancelled and both-missing
  // rows leave the flag false.
  const bool changed = strength != oldStrength || weak != oldWeak;
  QCOMPARE(f.window->mIsStrengthWeakUpdate, changed);

  f.window->cmdClose_Click();
  // Whatever the lists now hold is written on close, replaced or not.
  QCOMPARE(Reg("Marker\\Strength"), analysis::JoinMarkerRuleList(strength));
  QCOMPARE(Reg("Marker\\Weak"), analysis::JoinMarkerRuleList(weak));
  QCOMPARE(f.w->mIsStrengthWeakUpdate, changed);
}

// A failed write keeps the window open; "Close" tries again, and the close box offers to leave
// without saving.
void TestMarkerWindows::failedWrite() {
  ListFixture f;
  f.open("BE+,Level 2,Enabled", "");
  f.boxes.answer(platform::vbOK);
  // Clearing the strength list gives the window a change to write.
  f.window->cmdClearAllStrength_Click();
  f.window->move(120, 90);
  // From here every write to the store fails.
  f.breakSettings();
  f.boxes.clear();

  f.window->cmdClose_Click();
  // The only message is the store's error text; the window stays open and nothing reaches the main
  // window, position included.
  QCOMPARE(f.prompts(), QStringList{platform::RegistryErrorText()});
  QVERIFY(f.window->isVisible());
  QVERIFY(!f.w->mIsStrengthWeakUpdate);
  QCOMPARE(f.w->frmStrengthWeakSetTop, 0);

  // The close box asks; No keeps the window.
  f.boxes.clear();
  // No to leaving without saving keeps the window open.
  f.boxes.answer(platform::vbNo);
  f.window->close();
  QCOMPARE(f.prompts(), QStringList{kCloseWithoutSaving});
  const platform::MsgBoxRequest& box = f.boxes.shown().first();
  QCOMPARE(box.icon(), int(platform::vbQuestion));
  QCOMPARE(box.buttons(), int(platform::vbYesNo));
  QCOMPARE(box.defaultButton(), 2);
  QVERIFY(f.window->isVisible());

  // "Close" again once the store can be written: saved and closed.
  f.mendSettings();
  f.boxes.clear();
  f.window->cmdClose_Click();
  // The retry succeeds without any message, writes the cleared list and passes the change on.
  QVERIFY(f.prompts().isEmpty());
  QVERIFY(!f.window->isVisible());
  QCOMPARE(Reg("Marker\\Strength"), QString());
  QVERIFY(f.w->mIsStrengthWeakUpdate);

  // Yes to the close box leaves without writing, keeps the place, and tells of no change.
  f.open("BE+,Level 2,Enabled", "");
  f.boxes.answer(platform::vbOK);
  f.window->cmdClearAllStrength_Click();
  f.window->move(140, 60);
  f.breakSettings();
  // The failed write shows its error box, which clear discards before the close box is answered.
  f.window->cmdClose_Click();
  f.boxes.clear();
  f.boxes.answer(platform::vbYes);
  f.window->close();
  // Restored right after the close so that Reg below can read the store.
  f.mendSettings();
  QCOMPARE(f.prompts(), QStringList{kCloseWithoutSaving});
  QVERIFY(!f.window->isVisible());
  QVERIFY(!f.w->mIsStrengthWeakUpdate);
  // Leaving without saving still passes the window's position on, in units of 15 per pixel.
  QCOMPARE(f.w->frmStrengthWeakSetTop, f.window->y() * 15);
  QCOMPARE(f.w->frmStrengthWeakSetLeft, f.window->x() * 15);
  // The stored line is untouched because the cleared list was never written.
  QCOMPARE(Reg("Marker\\Strength"), QStringLiteral("BE+,Level 2,Enabled"));
}

void TestMarkerWindows::rightClickOpensEditor_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::newRow("strength") << MarkerKind::Strength;
  QTest::newRow("weak") << MarkerKind::Weak;
}

// A right click opens the list's editor, modal, for the selected line (not the one under the
// pointer, which stays unselected).
void TestMarkerWindows::rightClickOpensEditor() {
  QFETCH(MarkerKind, kind);
  ListFixture f;
  f.open("BE+,Level 2,Enabled|||MS,Level 1,Enabled", "BE-,Level 2,Enabled|||ES,Level 1,Enabled");
  QListWidget* list = f.list(kind);
  // Row 1 is selected while the click below lands on row 2.
  list->setCurrentRow(1);
  QString name;
  QStringList ticked;
  bool modal = false;
  // Acts on the editor once it is up (the editor lets the event queue run while it loads).
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* editor = qobject_cast<frmMarkerPopup*>(QApplication::activeModalWidget());
    // The timer fires until an editor is the active modal widget; before then it does nothing.
    if (!editor) return;
    poll.stop();
    name = editor->objectName();
    ticked = TickedSignals(*editor);
    modal = editor->isModal();
    // Cancel closes the editor without changing the list, so the window stays unchanged.
    editor->cmdForCancel->click();
  });
  poll.start(0);
  const QRect lastRow = list->visualItemRect(list->item(2));

  QTest::mousePress(list->viewport(), Qt::RightButton, {}, lastRow.center());

  // Each list opens an editor of its own, told apart by object name.
  QCOMPARE(name, kind == MarkerKind::Strength ? QStringLiteral("frmStrengthPopup") : QStringLiteral("frmWeakPopup"));
  // Row 1 of the sorted lists is BE+ for strength and BE- for weak, which shows the editor loaded
  // the selected line, not the clicked row 2.
  QCOMPARE(ticked, QStringList{kind == MarkerKind::Strength ? "BE+" : "BE-"});
  QVERIFY(modal);
  QCOMPARE(list->currentRow(), 1);
  QVERIFY(!f.window->mIsStrengthWeakUpdate);
}

void TestMarkerWindows::editorPosition_data() {
  QTest::addColumn<QPoint>("pointer");
  QTest::addColumn<QSize>("editor");
  QTest::addColumn<QPoint>("position");
  // The editor size is shared by the first rows; the screen used below is 1024 by 768.
  const QSize size(300, 200);
  // With room, the editor sits 4 pixels right of and 20 pixels below the pointer: (100, 100) gives
  // (104, 120).
  QTest::newRow("room right and below") << QPoint(100, 100) << size << QPoint(104, 120);
  // At x 900 the editor would reach 1204 past the right edge of 1024, so it is placed at 606
  // instead.
  QTest::newRow("near the right edge") << QPoint(900, 100) << size << QPoint(606, 120);
  // At y 700 the editor would end at 920 past the bottom of 768, so it moves up to 527, ending at
  // 727.
  QTest::newRow("near the bottom edge") << QPoint(100, 700) << size << QPoint(104, 527);
  QTest::newRow("near both edges") << QPoint(900, 700) << size << QPoint(606, 527);
  // Moved up, it would still reach past the bottom: it sits on the bottom edge.
  QTest::newRow("at the very bottom") << QPoint(100, 760) << size << QPoint(104, 568);
  // Never above the screen's top.
  QTest::newRow("taller than the room above") << QPoint(100, 400) << QSize(300, 700) << QPoint(104, 0);
  // An editor taller than the whole screen is also pinned to the top, at y 0.
  QTest::newRow("taller than the screen") << QPoint(100, 400) << QSize(300, 900) << QPoint(104, 0);
}

void TestMarkerWindows::editorPosition() {
  QFETCH(QPoint, pointer);
  QFETCH(QSize, editor);
  QFETCH(QPoint, position);
  // The position is computed by a static function from the pointer, the editor size and the screen
  // rectangle alone, without any window.
  QCOMPARE(frmStrengthWeakSet::EditorPosition(pointer, editor, QRect(0, 0, 1024, 768)), position);
}

// The moc output included below is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(TestMarkerWindows)
#include "tst_markerwindows.moc"
