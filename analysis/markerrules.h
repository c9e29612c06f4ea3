#pragma once
// Strength and weak marker rules: loading them from the settings store, rating the pattern
// codes found for one day, the SMA comparisons of a rule, the level colours and the operator
// words of the rule editors.
//
// A rule is text, items separated by ",": pattern codes, an optional "+Any N", SMA comparisons
// such as SMA(10)>=SMA(25), "Level D" and "Enabled"/"Disabled". A stored list joins the rules
// of one kind by "|||". In memory every rule carries "," and its signal count at the end.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>

namespace mdlGlobal {

// Fills both lists from the stored values "Marker\Strength" and "Marker\Weak" below the settings
// root (the program's gstrRegistryRoot). A list with no rules becomes one element holding "".
// Called at start-up with gstrStrengthMarker and gstrWeakMarker, and again when the rule list
// window closes after a change.
void LoadMarkerRules(QStringList& strengthRules, QStringList& weakRules, const QString& registryRoot);

// Rates the found code list (codes joined by ".", blanks ignored) with the rules of the mode
// ("STRENGTH" or "WEAK"): level becomes the highest level among the matching rules, 0 when none
// matches. sma is the SMA set, index i named by marketdata::SmaNames()[i], 0 meaning not
// available.
// A code-led rule whose codes match but whose SMA test fails ends the rating at once.
// A rule whose level, any-count or signal count is not a number shows an error box (titled
// with the application title) and gives level 0.
void EvaluateMarkerLevel(const QStringList& strengthRules, const QStringList& weakRules, const QString& foundCodes,
                         int32_t& level, const QString& mode, const std::array<double, 6>& sma);

// The number of leading code items of a rule: the position of its first item beginning with
// "SMA", "+Any" or "Level"; 0 when there is none.
int32_t CountRuleSignals(const QString& rule);

// The SMA test of a rule. Every comparison that can be evaluated (both names known, a valid
// operator) must hold; an average of 0 fails its comparison, and a known left name whose
// average is 0 fails it even when the right name or the operator is unknown; a rule with no
// comparison that can be evaluated fails.
bool CheckSmaConditions(const std::array<double, 6>& sma, const QString& rule);

// Splits one comparison: SMA(10)>=SMA(25) gives "SMA(10)", "SMA(25)" and ">=".
void ParseSmaCondition(QString& left, QString& right, QString& op, const QString& comparison);

// OLE colour (&HBBGGRR) of a level: green shades for kind "STRENGTH", red shades for any
// other kind; 0 for a level outside 1 to 5.
int32_t GetLevelColor(const QString& kind, int32_t level);

// "Equal" "=", "Higher" ">", "Lower" "<", "Higher or Equal" ">=", "Lower or Equal" "<=",
// "Not Equal" "<>"; "" for any other text.
QString OperatorWordToSymbol(const QString& word);

// The operator word and the right name of one comparison: SMA(10)<>SMA(25) gives
// {"Not Equal", "SMA(25)"}. Leaves parts as it was when no operator occurs.
void SplitSmaCondition(const QString& comparison, QStringList& parts);

}  // namespace mdlGlobal
