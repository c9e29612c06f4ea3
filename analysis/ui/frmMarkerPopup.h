#pragma once
// The marker rule editor: one rule of the strength list (window frmStrengthPopup) or of the
// weak list (frmWeakPopup), the same window for both. It shows the list's selected line in its
// controls (empty controls for the placeholder line: a new rule), and on closing after a change
// builds the rule from the controls and puts it into the list as a new line or in place of the
// selected line; "Delete" removes the selected line. It changes only the list window's list.
#include <QDialog>
#include <array>

#include "analysis/markerruleedit.h"

class KwButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QListWidget;
class QPushButton;
class QRadioButton;
class frmStrengthWeakSet;

class frmMarkerPopup : public QDialog {
  Q_OBJECT

 public:
  // Loads the editor for the selected line of the owner's list of this kind.
  frmMarkerPopup(analysis::MarkerKind kind, frmStrengthWeakSet* owner);
  ~frmMarkerPopup() override;

  analysis::MarkerKind kind() const { return m_kind; }

  std::array<QCheckBox*, analysis::kMarkerSignalCount> chkSelectSignal{};  // one per signal code
  std::array<QRadioButton*, 4> optAddAny{};                                // "Any 1/2/3 or more signals ...", "None"
  std::array<QCheckBox*, analysis::kMarkerSmaRows> chkSelectSMA{};         // left name of each row
  std::array<QComboBox*, analysis::kMarkerSmaRows> cboSMACompare{};        // operator word
  std::array<QComboBox*, analysis::kMarkerSmaRows> cboSMAList{};           // right name
  std::array<QRadioButton*, 5> optLevel{};                                 // "1" to "5"
  std::array<QFrame*, 5> shpLevelColor{};                                  // the level colours
  QCheckBox* chkDisabledMarker = nullptr;                                  // "Disabled this Marker"
  KwButton* cmdClose = nullptr;                                            // "Close"
  KwButton* cmdReset = nullptr;                                            // "Reset"
  KwButton* cmdDelete = nullptr;                                           // "Delete"
  QPushButton* cmdForCancel = nullptr;  // "For Cancel", the window's cancel button (Esc)

  // A control was changed since the editor loaded or was reset.
  bool mIsMarkerChanged = false;

  // Resets the controls (asking first when they were changed) and shows the selected line.
  void Form_Load();
  // Asks, after a change, whether to reset; then every control to its initial value.
  void ResetMarkerControls();
  // Shows the list's selected line in the controls; a new rule leaves them reset and
  // disables "Delete".
  void LoadSelectedMarker();
  // The closing step: after a change asks whether to update the list and does so; Cancel
  // (or a rule that cannot be built) keeps the editor open.
  void Form_QueryUnload(bool& Cancel);

  // The controls as a rule editor's state, and back.
  analysis::MarkerRuleControls controls() const;
  void setControls(const analysis::MarkerRuleControls& controls);

 public slots:
  void cmdClose_Click();
  void cmdForCancel_Click();
  void cmdReset_Click();
  // Removes the selected line, then closes through the closing step.
  void cmdDelete_Click();
  // Enables the row's operator and SMA lists while its box is ticked.
  void chkSelectSMA_Click(int Index);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QListWidget* list() const;
  QString selectedLine() const;
  void markChanged();
  // Runs the closing step and closes unless it is cancelled.
  void unload();
  // Puts the built rule into the list; returns false when the editor must stay open.
  bool updateList();

  analysis::MarkerKind m_kind;
  frmStrengthWeakSet* m_owner = nullptr;
  bool m_unloaded = false;  // the closing step let the editor go
};
