// Marker rules: loading, rating (rules, found codes, SMA set -> level), SMA comparisons,
// signal counts, colours and the editors' operator words.
#include <QtTest>

#include <array>

#include "analysis/markerrules.h"
#include "common/testenv.h"
#include "core/globals.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

using namespace mdlGlobal;

using Sma = QList<double>;
// Registering the type lets a QList<double> SMA set travel through a data column.
Q_DECLARE_METATYPE(Sma)

namespace {

// Copies at most six values in the order SMA(10), SMA(25), SMA(50), SMA(60), SMA(120), SMA(180).
// Values that are missing stay 0, so an empty list gives all zeros, and the rating tests treat a
// zero value as not available.
std::array<double, 6> smaSet(const Sma& values) {
  std::array<double, 6> set{};
  for (int i = 0; i < values.size() && i < 6; ++i) set[size_t(i)] = values[i];
  return set;
}

// Stores both lists and loads them as the program does at start-up.
void storeAndLoad(const QString& strength, const QString& weak, QStringList& strengthRules, QStringList& weakRules) {
  // Both lists are stored under gstrRegistryRoot, in "Marker\Strength" and "Marker\Weak", which
  // are the values LoadMarkerRules reads.
  QVERIFY(RegWriteExpandString(gstrRegistryRoot + QStringLiteral("Marker\\Strength"), strength));
  QVERIFY(RegWriteExpandString(gstrRegistryRoot + QStringLiteral("Marker\\Weak"), weak));
  // Both output lists are filled from what was just stored.
  LoadMarkerRules(strengthRules, weakRules, gstrRegistryRoot);
}

}  // namespace

// Each private slot is one QTest test, fed by the _data slot of the same name. m_env is the test
// environment that the stored lists and the fresh-settings test rely on.
class TestMarkerRules : public QObject {
  Q_OBJECT

 private slots:
  void loadMarkerRules_data();
  void loadMarkerRules();
  void loadWithNothingStored();
  void rating_data();
  void rating();
  void ratingErrors_data();
  void ratingErrors();
  void ratingFollowsChangedRules();
  void checkSmaConditions_data();
  void checkSmaConditions();
  void countRuleSignals_data();
  void countRuleSignals();
  void parseSmaCondition_data();
  void parseSmaCondition();
  void splitSmaCondition_data();
  void splitSmaCondition();
  void operatorWords();
  void levelColors_data();
  void levelColors();

 private:
  testsupport::TestEnv m_env;
};

void TestMarkerRules::loadMarkerRules_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QStringList>("expected");
  // An empty or all-blank stored value loads as a list holding one empty string, not as an empty
  // list.
  QTest::newRow("empty") << "" << QStringList{""};
  QTest::newRow("blanks only") << "   " << QStringList{""};
  // Loading appends "," and the rule's signal count, here 1 for the single code R+.
  QTest::newRow("one rule") << "R+,Level 2,Enabled" << QStringList{"R+,Level 2,Enabled,1"};
  // The whole stored value is trimmed before it is split on "|||". The first rule has two codes
  // before its comparison, and the any-led rule counts 0.
  QTest::newRow("two rules, trimmed")
      << "  BE+,MS,SMA(10)>SMA(25),Level 3,Enabled|||+Any 1,Level 1,Enabled  "
      << QStringList{"BE+,MS,SMA(10)>SMA(25),Level 3,Enabled,2", "+Any 1,Level 1,Enabled,0"};
}

void TestMarkerRules::loadMarkerRules() {
  QFETCH(QString, stored);
  QFETCH(QStringList, expected);
  // The lists start with stale entries to show that loading replaces their contents. The two stale
  // weak entries become the single loaded rule.
  QStringList strength{"stale"}, weak{"stale", "stale"};
  storeAndLoad(stored, QStringLiteral("TCs,Level 5,Disabled"), strength, weak);
  QCOMPARE(strength, expected);
  QCOMPARE(weak, QStringList{"TCs,Level 5,Disabled,1"});
}

void TestMarkerRules::loadWithNothingStored() {
  // A second environment with nothing stored: both lists come back as one empty string each.
  testsupport::TestEnv fresh;  // a settings file with no marker values
  QStringList strength{"stale"}, weak{"stale"};
  LoadMarkerRules(strength, weak, gstrRegistryRoot);
  QCOMPARE(strength, QStringList{""});
  QCOMPARE(weak, QStringList{""});
}

void TestMarkerRules::rating_data() {
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QString>("rules");  // the stored list of the mode
  QTest::addColumn<QString>("found");
  QTest::addColumn<Sma>("sma");  // SMA(10), SMA(25), SMA(50), SMA(60), SMA(120), SMA(180)
  QTest::addColumn<int>("expected");

  const QString S = QStringLiteral("STRENGTH");
  const QString W = QStringLiteral("WEAK");
  const Sma none;
  // In the rising set every shorter SMA is higher than the longer ones, so a ">" from a shorter to
  // a longer one holds. The falling set is the reverse.
  const Sma rising{11, 10, 9, 8, 7, 6};
  const Sma falling{6, 7, 8, 9, 10, 11};

  QTest::newRow("exact codes") << S << "BE+,Level 3,Enabled" << "BE+" << none << 3;
  // Without "+Any", the found codes must be exactly the rule's codes. The extra MS gives 0.
  QTest::newRow("extra code without +Any") << S << "BE+,Level 3,Enabled" << "BE+.MS" << none << 0;
  QTest::newRow("two codes any order") << S << "PL,MS,Level 5,Enabled" << "MS.PL" << none << 5;
  QTest::newRow("one of two codes") << S << "PL,MS,Level 5,Enabled" << "MS" << none << 0;
  // Blanks around each found code are trimmed, so "PL .MS " matches PL and MS.
  QTest::newRow("blanks of found codes ignored") << S << "PL,MS,Level 5,Enabled" << "PL .MS " << none << 5;
  // After trimming, "R+ " is R+, which the KR+ rule does not match.
  QTest::newRow("R+ is not KR+") << S << "KR+,Level 3,Enabled" << "R+ " << none << 0;
  QTest::newRow("KR+") << S << "KR+,Level 3,Enabled" << "KR+" << none << 3;
  // "+Any 1" needs at least one found code besides the rule's own: BE+ alone gives 0, and BE+ with
  // MS gives 4.
  QTest::newRow("+Any 1 without others") << S << "BE+,+Any 1,Level 4,Enabled" << "BE+" << none << 0;
  QTest::newRow("+Any 1 with one other") << S << "BE+,+Any 1,Level 4,Enabled" << "BE+.MS" << none << 4;
  QTest::newRow("+Any 1 own code missing") << S << "BE+,+Any 1,Level 4,Enabled" << "MS.PL" << none << 0;
  // The rule's own codes must all be found, even with "+Any 0".
  QTest::newRow("+Any 0 own code missing") << S << "BE+,+Any 0,Level 4,Enabled" << "MS" << none << 0;
  // No item begins with "Level" in its exact case, so the signal count is 0, like the codes found.
  QTest::newRow("signal count 0, nothing found") << S << "BE+,level 4,Enabled" << "" << none << 0;
  // An any-led rule rates when at least n codes are found. With "+Any 2", one code is too few,
  // while two or three codes are enough.
  QTest::newRow("any-led, too few") << S << "+Any 2,Level 2,Enabled" << "MS" << none << 0;
  QTest::newRow("any-led, enough") << S << "+Any 2,Level 2,Enabled" << "MS.PL" << none << 2;
  QTest::newRow("any-led, more") << S << "+Any 2,Level 2,Enabled" << "MS.PL.BE+" << none << 2;
  QTest::newRow("any-led, nothing found") << S << "+Any 1,Level 2,Enabled" << "" << none << 0;
  // The falling set would fail SMA(10)>SMA(25), yet the rule still rates 2, so comparisons in an
  // any-led rule are not tested.
  QTest::newRow("any-led ignores its SMA")
      << S << "+Any 1,SMA(10)>SMA(25),Level 2,Enabled" << "MS" << falling << 2;
  // A lower-case "disabled" stops the rating, although the editor shows such a rule as enabled, as
  // tested in tst_markerruleedit.
  QTest::newRow("disabled, lower case") << S << "BE+,Level 3,disabled" << "BE+" << none << 0;
  // The highest matching level wins whatever order the rules are in.
  QTest::newRow("highest level, 2 then 4")
      << S << "BE+,Level 2,Enabled|||BE+,Level 4,Enabled" << "BE+" << none << 4;
  QTest::newRow("highest level, 4 then 2")
      << S << "BE+,Level 4,Enabled|||BE+,Level 2,Enabled" << "BE+" << none << 4;
  // ">=" holds on equal values: 10 >= 10.
  QTest::newRow("code-led SMA holds")
      << S << "BE+,+Any 1,SMA(10)>=SMA(25),Level 3,Enabled" << "BE+.MS" << Sma{10, 10, 0, 0, 0, 0} << 3;
  // Rules are checked in list order. The second rule matches but its comparison fails on the
  // falling set, so checking stops there and Level 5 is never reached, leaving 2.
  QTest::newRow("failed SMA test ends the rating")
      << S << "BE+,Level 2,Enabled|||BE+,SMA(10)>SMA(25),Level 3,Enabled|||BE+,Level 5,Enabled" << "BE+"
      << falling << 2;
  QTest::newRow("passing SMA test goes on")
      << S << "BE+,Level 2,Enabled|||BE+,SMA(10)>SMA(25),Level 3,Enabled|||BE+,Level 5,Enabled" << "BE+"
      << rising << 5;
  // An unknown right name gives no outcome, and in a code-led rule that stops checking just as a
  // failed comparison does.
  QTest::newRow("SMA test without an outcome ends the rating")
      << S << "BE+,Level 2,Enabled|||BE+,SMA(10)>SMA(99),Level 3,Enabled|||BE+,Level 5,Enabled" << "BE+"
      << rising << 2;
  // A disabled rule is passed over before its comparisons are made, so the failing comparison does
  // not stop the rating.
  QTest::newRow("disabled rule's SMA test is not made")
      << S << "BE+,SMA(10)>SMA(25),Level 3,Disabled|||BE+,Level 4,Enabled" << "BE+" << falling << 4;
  QTest::newRow("two codes and +Any 1") << S << "BE+,MS,+Any 1,Level 4,Enabled" << "PL.MS.BE+" << none << 4;
  // The level digit is read whatever the case of its word, while the signal count depends on the
  // exact case "Level".
  QTest::newRow("level word in any case") << S << "SMA(10)>SMA(25),level 3,Enabled" << "" << rising << 3;
  // A rule whose codes are not found never has its comparison tested, so the failing comparison
  // does not stop the rating.
  QTest::newRow("SMA of a rule that does not match is not tested")
      << S << "MS,SMA(10)>SMA(25),Level 3,Enabled|||BE+,Level 4,Enabled" << "BE+" << falling << 4;
  QTest::newRow("SMA-led without codes") << S << "SMA(10)>SMA(25),Level 1,Enabled" << "" << rising << 1;
  // A zero SMA value on either side fails the comparison, and with it the rule.
  QTest::newRow("SMA-led, left not available")
      << S << "SMA(10)>SMA(25),Level 1,Enabled" << "" << Sma{0, 10, 9, 8, 7, 6} << 0;
  QTest::newRow("SMA-led, right not available")
      << S << "SMA(10)>SMA(25),Level 1,Enabled" << "" << Sma{11, 0, 9, 8, 7, 6} << 0;
  QTest::newRow("SMA-led, exact equality")
      << S << "SMA(60)=SMA(120),Level 2,Enabled" << "" << Sma{1, 1, 1, 10.1, 10.1, 1} << 2;
  // The comparison has no tolerance: values one unit in the last place apart are not equal.
  QTest::newRow("SMA-led, one ulp apart")
      << S << "SMA(60)=SMA(120),Level 2,Enabled" << "" << Sma{1, 1, 1, 10.1, 10.100000000000001, 1} << 0;
  QTest::newRow("SMA-led, not equal") << S << "SMA(10)<>SMA(180),Level 2,Enabled" << "" << rising << 2;
  // Every comparison must hold. In the rising set SMA(25)<SMA(50) is 10 < 9, which is false.
  QTest::newRow("every comparison must hold")
      << S << "SMA(10)>SMA(25),SMA(25)<SMA(50),Level 2,Enabled" << "" << rising << 0;
  // 11 > 10, 10 > 9, and SMA(120)=7 <= SMA(60)=8, so all three hold.
  QTest::newRow("all comparisons hold")
      << S << "SMA(10)>SMA(25),SMA(25)>SMA(50),SMA(120)<=SMA(60),Level 2,Enabled" << "" << rising << 2;
  // A comparison without an outcome is skipped as long as another comparison of the rule holds.
  QTest::newRow("unknown name gives no outcome")
      << S << "SMA(10)>SMA(99),SMA(25)>SMA(50),Level 2,Enabled" << "" << rising << 2;
  // A zero left value fails the rule even when the right name is unknown.
  QTest::newRow("left not available, right name unknown")
      << S << "SMA(10)>SMA(99),SMA(25)>SMA(50),Level 2,Enabled" << "" << Sma{0, 10, 9, 8, 7, 6} << 0;
  // An unknown left name skips the comparison before its zero right value is looked at. SMA(50)=9
  // > SMA(60)=8 then holds, giving 2.
  QTest::newRow("right not available, left name unknown")
      << S << "SMA(99)>SMA(25),SMA(50)>SMA(60),Level 2,Enabled" << "" << Sma{11, 0, 9, 8, 7, 6} << 2;
  // When no comparison gives an outcome, the rule does not rate.
  QTest::newRow("no comparison gives an outcome")
      << S << "SMA(10)>SMA(99),Level 2,Enabled" << "" << rising << 0;
  QTest::newRow("weak mode uses the weak rules") << W << "BE-,Level 2,Enabled" << "BE-" << none << 2;
  // An empty stored list loads as one empty string, which matches nothing.
  QTest::newRow("empty list element") << S << "" << "BE+" << none << 0;
}

void TestMarkerRules::rating() {
  QFETCH(QString, mode);
  QFETCH(QString, rules);
  QFETCH(QString, found);
  QFETCH(Sma, sma);
  QFETCH(int, expected);

  // The other kind's list holds a rule that would match anything: it must take no part.
  const QString catchAll = QStringLiteral("+Any 1,Level 5,Enabled|||SMA(10)<>SMA(25),Level 5,Enabled");
  QStringList strength, weak;
  if (mode == u"STRENGTH")
    storeAndLoad(rules, catchAll, strength, weak);
  else
    storeAndLoad(catchAll, rules, strength, weak);

  // The script object records message boxes instead of showing them, so shown() can be counted.
  platform::MsgBoxScript boxes;
  // Level starts at -1 to prove that every call sets it.
  int32_t level = -1;
  EvaluateMarkerLevel(strength, weak, found, level, mode, smaSet(sma));
  QCOMPARE(level, expected);
  // Well-formed rules must never show a box.
  QCOMPARE(boxes.shown().size(), 0);
}

void TestMarkerRules::ratingErrors_data() {
  // The rules are given already loaded, with their signal count appended, so faulty items reach
  // the rating directly.
  QTest::addColumn<QStringList>("rules");  // in memory, as they would be held
  QTest::addColumn<QString>("found");
  QTest::addColumn<int>("boxes");
  // The first rule alone would rate 3. The faulty second rule shows one box and leaves the level
  // at 0.
  QTest::newRow("level not a digit") << QStringList{"BE+,Level 3,Enabled,1", "BE+,Level x,Enabled,1"} << "BE+" << 1;
  QTest::newRow("no level") << QStringList{"+Any 1,Enabled,0"} << "BE+" << 1;
  QTest::newRow("any-count not a digit") << QStringList{"+Any x,Level 2,Enabled,0"} << "BE+" << 1;
  // A rule without the appended count is faulty as well.
  QTest::newRow("signal count not a number") << QStringList{"BE+,Level 2,Enabled"} << "BE+" << 1;
  // Against the falling set the first rule's comparison fails and stops the checking, so the
  // faulty rule after it never shows a box.
  QTest::newRow("faulty rule not reached") << QStringList{"BE+,SMA(10)>SMA(25),Level 3,Enabled,1",
                                                          "BE+,Level x,Enabled,1"}
                                           << "BE+" << 0;
}

void TestMarkerRules::ratingErrors() {
  QFETCH(QStringList, rules);
  QFETCH(QString, found);
  QFETCH(int, boxes);
  platform::MsgBoxScript script;
  int32_t level = -1;
  // The weak list is empty and the mode is strength, so only the given rules are read.
  EvaluateMarkerLevel(rules, {}, found, level, QStringLiteral("STRENGTH"), smaSet({6, 7, 8, 9, 10, 11}));
  QCOMPARE(level, 0);
  QCOMPARE(script.shown().size(), boxes);
  for (const platform::MsgBoxRequest& box : script.shown()) {
    // Every box must use the exclamation icon and the program title.
    QCOMPARE(box.icon(), int(platform::vbExclamation));
    QCOMPARE(box.title, gstrSoftwareTitle);
  }
}

// A rating must always use the rules as they stand now, however the list was changed or
// rebuilt since the last rating.
void TestMarkerRules::ratingFollowsChangedRules() {
  const std::array<double, 6> sma = smaSet({11, 10, 9, 8, 7, 6});
  const QString mode = QStringLiteral("STRENGTH");
  // An empty weak list in the form LoadMarkerRules gives when nothing is stored.
  const QStringList weak{QString()};
  const auto rate = [&](const QStringList& strength) {
    int32_t level = -1;
    EvaluateMarkerLevel(strength, weak, QStringLiteral("BE+"), level, mode, sma);
    return level;
  };

  QStringList strength{QStringLiteral("BE+,Level 3,Enabled,1")};
  QCOMPARE(rate(strength), 3);
  strength[0] = QStringLiteral("BE+,Level 4,Enabled,1");
  QCOMPARE(rate(strength), 4);
  strength.append(QStringLiteral("BE+,Level 5,Enabled,1"));
  QCOMPARE(rate(strength), 5);
  const QStringList copy = strength;
  strength.removeLast();
  // The copy still holds three rules after the original drops one, and each list rates by its own
  // contents.
  QCOMPARE(rate(copy), 5);
  QCOMPARE(rate(strength), 4);

  QStringList weakLoaded;
  // Loading replaces the strength list with the single stored rule, with its count appended.
  storeAndLoad(QStringLiteral("BE+,Level 2,Enabled"), QString(), strength, weakLoaded);
  QCOMPARE(rate(strength), 2);

  // Lists built anew for every rating, as a caller with temporaries would.
  for (int wanted = 1; wanted <= 5; ++wanted) {
    // Each list is a temporary that exists only for the one call.
    QCOMPARE(rate(QStringList{QStringLiteral("BE+,Level %1,Enabled,1").arg(wanted)}), wanted);
  }
}

void TestMarkerRules::checkSmaConditions_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<bool>("expected");
  // SMA set: 11, 10, 9, 8, 7, 6
  QTest::newRow("code-led, holds") << "BE+,SMA(10)>SMA(25),Level 3,Enabled,1" << true;
  // SMA(50)=9 > SMA(60)=8 holds, but SMA(120)=7 > SMA(60)=8 fails, so the whole check is false.
  QTest::newRow("second comparison fails") << "SMA(10)>SMA(25),SMA(50)>SMA(60),SMA(120)>SMA(60),Level 1,Enabled,0"
                                           << false;
  // SMA names are matched in exact case, so "sma(10)" gives no outcome and the check is false.
  QTest::newRow("lower-case name gives no outcome") << "sma(10)>SMA(25),Level 1,Enabled,0" << false;
  // A rule without comparisons gives false, not true.
  QTest::newRow("no comparison") << "BE+,Level 3,Enabled,1" << false;
}

void TestMarkerRules::checkSmaConditions() {
  QFETCH(QString, rule);
  QFETCH(bool, expected);
  QCOMPARE(CheckSmaConditions(smaSet({11, 10, 9, 8, 7, 6}), rule), expected);
}

void TestMarkerRules::countRuleSignals_data() {
  QTest::addColumn<QString>("rule");
  QTest::addColumn<int>("expected");
  // Codes are counted up to the first comparison or "+Any" item.
  QTest::newRow("codes then SMA") << "BE+,MS,SMA(10)>SMA(25),Level 3,Enabled" << 2;
  QTest::newRow("codes then +Any") << "BE+,MS,PL,+Any 2,Level 3,Enabled" << 3;
  QTest::newRow("any-led") << "+Any 1,Level 1,Enabled" << 0;
  QTest::newRow("empty") << "" << 0;
  // Without a Level item the count is 0, even though codes are present.
  QTest::newRow("no closing item") << "BE+,MS" << 0;
  // "level 3" in lower case is counted as a code. Counting stops at "Level" in exact case, giving
  // 2.
  QTest::newRow("case matters") << "BE+,level 3,Level 3,Enabled" << 2;
}

void TestMarkerRules::countRuleSignals() {
  QFETCH(QString, rule);
  QFETCH(int, expected);
  QCOMPARE(CountRuleSignals(rule), expected);
}

void TestMarkerRules::parseSmaCondition_data() {
  QTest::addColumn<QString>("comparison");
  QTest::addColumn<QString>("left");
  QTest::addColumn<QString>("op");
  QTest::addColumn<QString>("right");
  // Two-character operators are taken whole, not split into ">" and "=".
  QTest::newRow(">=") << "SMA(10)>=SMA(25)" << "SMA(10)" << ">=" << "SMA(25)";
  QTest::newRow("<>") << "SMA(60)<>SMA(180)" << "SMA(60)" << "<>" << "SMA(180)";
  QTest::newRow("=") << "SMA(120)=SMA(60)" << "SMA(120)" << "=" << "SMA(60)";
  QTest::newRow("<") << "SMA(50)<SMA(10)" << "SMA(50)" << "<" << "SMA(10)";
}

void TestMarkerRules::parseSmaCondition() {
  QFETCH(QString, comparison);
  QFETCH(QString, left);
  QFETCH(QString, op);
  QFETCH(QString, right);
  // ParseSmaCondition takes its outputs in the order left, right, operator, and the comparison
  // last.
  QString l, r, o;
  ParseSmaCondition(l, r, o, comparison);
  QCOMPARE(l, left);
  QCOMPARE(o, op);
  QCOMPARE(r, right);
}

void TestMarkerRules::splitSmaCondition_data() {
  QTest::addColumn<QString>("comparison");
  QTest::addColumn<QStringList>("expected");
  QTest::newRow(">=") << "SMA(10)>=SMA(25)" << QStringList{"Higher or Equal", "SMA(25)"};
  QTest::newRow("=") << "SMA(60)=SMA(120)" << QStringList{"Equal", "SMA(120)"};
  QTest::newRow("<>") << "SMA(10)<>SMA(25)" << QStringList{"Not Equal", "SMA(25)"};
  QTest::newRow("<=") << "SMA(10)<=SMA(25)" << QStringList{"Lower or Equal", "SMA(25)"};
  QTest::newRow(">") << "SMA(10)>SMA(50)" << QStringList{"Higher", "SMA(50)"};
  QTest::newRow("<") << "SMA(10)<SMA(50)" << QStringList{"Lower", "SMA(50)"};
  // Without an operator nothing is written, so the preset parts stay unchanged.
  QTest::newRow("no operator") << "SMA(10)SMA(50)" << QStringList{"kept", "as is"};
}

void TestMarkerRules::splitSmaCondition() {
  QFETCH(QString, comparison);
  QFETCH(QStringList, expected);
  // The parts are preset so the test can see whether SplitSmaCondition changed them.
  QStringList parts{"kept", "as is"};
  SplitSmaCondition(comparison, parts);
  QCOMPARE(parts, expected);
}

void TestMarkerRules::operatorWords() {
  const QList<std::pair<QString, QString>> table = {{"Equal", "="},           {"Higher", ">"},
                                                    {"Lower", "<"},           {"Higher or Equal", ">="},
                                                    {"Lower or Equal", "<="}, {"Not Equal", "<>"},
                                                    {"higher", ""},           {"", ""}};
  for (const auto& [word, symbol] : table) QCOMPARE(OperatorWordToSymbol(word), symbol);
}

void TestMarkerRules::levelColors_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("color");
  QTest::newRow("strength 1") << "STRENGTH" << 1 << 0xC0FFC0;
  QTest::newRow("strength 3") << "STRENGTH" << 3 << 0x00FF00;
  QTest::newRow("strength 5") << "STRENGTH" << 5 << 0x008000;
  // Levels outside those that have colours, here 6 and 0, give 0.
  QTest::newRow("strength 6") << "STRENGTH" << 6 << 0;
  QTest::newRow("strength 0") << "STRENGTH" << 0 << 0;
  QTest::newRow("weak 2") << "WEAK" << 2 << 0x8080FF;
  QTest::newRow("weak 3") << "WEAK" << 3 << 0x0000FF;
  QTest::newRow("weak 4") << "WEAK" << 4 << 0x0000C0;
  // Only "STRENGTH" in exact case selects the strength colours. Any other kind, lower-case
  // "strength" included, gets the weak colour of its level.
  QTest::newRow("other kind is weak") << "strength" << 1 << 0xC0C0FF;
}

void TestMarkerRules::levelColors() {
  QFETCH(QString, kind);
  QFETCH(int, level);
  QFETCH(int, color);
  QCOMPARE(GetLevelColor(kind, level), color);
}

// No GUI application is created. Message boxes in these tests only go through the scripted
// platform layer.
QTEST_GUILESS_MAIN(TestMarkerRules)
#include "tst_markerrules.moc"
