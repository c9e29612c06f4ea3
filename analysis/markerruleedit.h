#pragma once
// The marker rules as the rule windows edit them, without the windows: what an editor's
// controls show for a stored rule, the rule text built back from the controls in its one
// order, the stored rule lists split into lines and joined again, and the default rule files
// that ship with the program.
//
// Built rules read: codes in the order of the editor's signal boxes, "+Any n", one SMA
// comparison per ticked row in row order, "Level n", "Enabled" or "Disabled", joined by ",";
// for example BE+,MS,+Any 2,SMA(10)>SMA(25),Level 3,Enabled.
#include <QString>
#include <QStringList>
#include <array>

namespace analysis {

// Which list a rule belongs to: strength rules rate bullish codes, weak rules bearish codes.
enum class MarkerKind { Strength, Weak };

inline constexpr int kMarkerSignalCount = 13;
inline constexpr int kMarkerSmaRows = 6;

// The captions of an editor's 13 signal boxes, in box order: the code, a blank, the pattern's
// name in brackets, e.g. "BE+ (Bullish Engulfing)".
const std::array<QString, kMarkerSignalCount>& MarkerSignalCaptions(MarkerKind kind);
// The code of a signal box: its caption up to the first blank.
QString MarkerSignalCode(MarkerKind kind, int box);
// The captions of the SMA rows, "SMA(10)" to "SMA(180)": the left name of each row.
const std::array<QString, kMarkerSmaRows>& MarkerSmaNames();
// The choices of a row's operator list: "None" and the six operator words.
QStringList MarkerOperatorChoices();
// The choices of a row's right-name list: "None" and the other five names in row order.
QStringList MarkerRightNameChoices(int row);
// "None": nothing chosen in an operator or right-name list.
inline const QString kMarkerNone = QStringLiteral("None");

// One SMA row of an editor: the box, the operator word and the right name shown.
struct MarkerSmaRow {
  bool ticked = false;
  QString operatorWord = kMarkerNone;
  QString rightName = kMarkerNone;
  bool operator==(const MarkerSmaRow&) const = default;
};

// The state of an editor's controls. The defaults are the reset controls: nothing ticked,
// "None" of the any-counts, level 3, enabled.
struct MarkerRuleControls {
  std::array<bool, kMarkerSignalCount> signalBoxes{};
  int anyCount = 0;  // 1 to 3 for "Any n or more signals ...", 0 for "None"
  std::array<MarkerSmaRow, kMarkerSmaRows> smaRows{};
  int level = 3;  // 1 to 5
  bool disabled = false;
  bool operator==(const MarkerRuleControls&) const = default;
};

// True for a placeholder line of a rule list (it begins with "*"): never a rule, never saved.
bool IsMarkerPlaceholder(const QString& line);

// The controls that show a list line. An empty or placeholder line gives the reset controls
// (a new rule). A line that does not follow the rule grammar is shown as far as its parts are
// recognised: a box is ticked when the line holds its code anywhere, except the plain reversal
// code ("R+" or "R-"), which must begin the line or an item so that "KR+" alone does not tick
// it; SMA rows are read from the comparisons in row order.
MarkerRuleControls MarkerControlsOfRule(const QString& line, MarkerKind kind);

// Why a rule could not be built from the controls.
enum class MarkerBuildProblem {
  None,
  NoOperator,   // a ticked SMA row shows "None" as its operator
  NoRightName,  // a ticked SMA row shows "None" as its right name
};
struct MarkerRuleBuild {
  QString rule;  // "" when nothing is ticked
  MarkerBuildProblem problem = MarkerBuildProblem::None;
  int row = -1;  // the SMA row at fault
};
// The rule text of the controls, or the first SMA row that lacks an operator or a right name.
MarkerRuleBuild BuildMarkerRule(const MarkerRuleControls& controls, MarkerKind kind);
// The message for a build problem: "Please select an operator for SMA(10)!. " or
// "Please select an another SMA line that against to SMA(10)!. ".
QString MarkerBuildProblemText(const MarkerRuleBuild& build);

// The lines of a stored rule list (rules joined by "|||"); none for the empty text.
QStringList SplitMarkerRuleList(const QString& stored);
// The stored form of list lines in their order: empty and placeholder lines are left out.
QString JoinMarkerRuleList(const QStringList& lines);

// ------------------------------------------------------------------ default rule files

inline const QString kDefaultStrengthMarkerFile = QStringLiteral("DefaultStrengthMarker.txt");
inline const QString kDefaultWeakMarkerFile = QStringLiteral("DefaultWeakMarker.txt");

// Where a default rule file is looked for: the folder named by $VANTREL_MARKER_FOLDER when it
// is set; otherwise the program's own folder, or, when the file is not there, the share folder
// of an installed program (<program folder>/../share/vantrel) when it is there. A file found in
// neither place is reported at its path in the program's folder.
QString DefaultMarkerFilePath(const QString& fileName);

struct DefaultMarkerRead {
  enum class Status { Ok, Missing, Empty, Unreadable };
  Status status = Status::Missing;
  QString text;   // the first line, blanks around it removed (a rule list)
  QString path;   // the file read
  QString error;  // why it could not be read (Unreadable)
  bool ok() const { return status == Status::Ok; }
};
// Reads the first line of a default rule file. Lines may end in LF, CR LF or CR; a UTF-8 byte
// order mark before the first line is skipped. A first line that is blank counts as empty,
// whatever follows it.
DefaultMarkerRead ReadDefaultMarkerFile(const QString& path);
// The message of a failed read: "File not found '<path>'!.   ", "File <path>' is empty!.   ",
// or the reason with the path for a file that exists but cannot be read; "" when it was read.
QString DefaultMarkerReadText(const DefaultMarkerRead& read);

}  // namespace analysis
