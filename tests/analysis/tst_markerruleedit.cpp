// Marker rules as the rule windows edit them: a stored line shown as editor controls, rules
// built from controls, the stored lists split and joined, the default rule files read, and
// the default files that ship with the program.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtTest>

#include "analysis/markerruleedit.h"
#include "analysis/markerrules.h"
#include "common/testenv.h"

using analysis::MarkerKind;
using analysis::MarkerRuleControls;
using analysis::MarkerSmaRow;

// Registering both types lets the QTest data columns below carry them and lets QFETCH read them
// back.
Q_DECLARE_METATYPE(analysis::MarkerKind)
Q_DECLARE_METATYPE(analysis::MarkerRuleControls)

namespace {

// Controls from a compact description: the ticked codes, the any-count, SMA rows as
// {row, word, right}, level, disabled.
struct Row {
  // The index into smaRows, so it also picks the left SMA name: row 0 is SMA(10), row 1 SMA(25),
  // row 2 SMA(50) and row 5 SMA(180), as the build problems below show.
  int row;
  // The operator as the editor shows it, such as "Higher" or "Not Equal", or "None" for no
  // operator.
  QString word;
  // The right-hand SMA name, such as "SMA(25)", or "None" for no name.
  QString right;
};
// Ticks each box whose code appears in codes, so the order of codes does not matter, and codes
// that belong to no box of this kind are dropped. Every listed row is ticked, and rows not listed
// keep the defaults of MarkerRuleControls.
MarkerRuleControls Controls(MarkerKind kind, const QStringList& codes, int any, const QList<Row>& rows, int level,
                            bool disabled = false) {
  MarkerRuleControls c;
  for (int box = 0; box < analysis::kMarkerSignalCount; ++box)
    c.signalBoxes[size_t(box)] = codes.contains(analysis::MarkerSignalCode(kind, box));
  c.anyCount = any;
  // r.row has to be a valid index into smaRows. A row listed twice keeps its last entry.
  for (const Row& r : rows) c.smaRows[size_t(r.row)] = MarkerSmaRow{true, r.word, r.right};
  c.level = level;
  c.disabled = disabled;
  return c;
}

// Lists ticked codes in box order. Both sides of a comparison are built this way, so comparing the
// lists compares which boxes are ticked and a failure names the codes.
QStringList TickedCodes(MarkerKind kind, const MarkerRuleControls& c) {
  QStringList codes;
  for (int box = 0; box < analysis::kMarkerSignalCount; ++box)
    if (c.signalBoxes[size_t(box)]) codes << analysis::MarkerSignalCode(kind, box);
  return codes;
}

}  // namespace

// Each private slot is run by QTest as one test, and each _data slot supplies the rows of the slot
// with the same name. m_env gives the paths and writes the files that the default-file tests read.
class TestMarkerRuleEdit : public QObject {
  Q_OBJECT

 private slots:
  void signalBoxes();
  void controlsOfRule_data();
  void controlsOfRule();
  void buildRule_data();
  void buildRule();
  void roundTrip_data();
  void roundTrip();
  void ruleLists();
  void readDefaultFile_data();
  void readDefaultFile();
  void unreadableDefaultFile();
  void defaultFileFolder();
  void shippedDefaults_data();
  void shippedDefaults();

 private:
  testsupport::TestEnv m_env;
};

void TestMarkerRuleEdit::signalBoxes() {
  // Spot checks of the box-to-code mapping. Box 12 is the last box in both kinds.
  QCOMPARE(analysis::MarkerSignalCode(MarkerKind::Strength, 0), QStringLiteral("OEC"));
  QCOMPARE(analysis::MarkerSignalCode(MarkerKind::Strength, 7), QStringLiteral("R+"));
  QCOMPARE(analysis::MarkerSignalCode(MarkerKind::Strength, 12), QStringLiteral("MS"));
  QCOMPARE(analysis::MarkerSignalCode(MarkerKind::Weak, 6), QStringLiteral("R-"));
  QCOMPARE(analysis::MarkerSignalCode(MarkerKind::Weak, 12), QStringLiteral("TCs"));
  // Every code is a pattern code of its kind, each once.
  for (MarkerKind kind : {MarkerKind::Strength, MarkerKind::Weak}) {
    QSet<QString> codes;
    for (int box = 0; box < analysis::kMarkerSignalCount; ++box) codes << analysis::MarkerSignalCode(kind, box);
    // Six names are not shown for any box here, so the only proof of uniqueness is that the set
    // keeps kMarkerSignalCount distinct codes.
    QCOMPARE(codes.size(), analysis::kMarkerSignalCount);
  }
  // The right-name choices are "None" plus every SMA name except the row's own left name. Row 0
  // drops SMA(10) and row 5 drops SMA(180).
  QCOMPARE(analysis::MarkerRightNameChoices(0),
           QStringList({"None", "SMA(25)", "SMA(50)", "SMA(60)", "SMA(120)", "SMA(180)"}));
  QCOMPARE(analysis::MarkerRightNameChoices(5),
           QStringList({"None", "SMA(10)", "SMA(25)", "SMA(50)", "SMA(60)", "SMA(120)"}));
}

void TestMarkerRuleEdit::controlsOfRule_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<QString>("line");
  QTest::addColumn<MarkerRuleControls>("controls");
  const auto S = MarkerKind::Strength;
  const auto W = MarkerKind::Weak;
  // The comparison item fills the row of its left name (SMA(10) gives row 0) with the word for ">"
  // and the right name.
  QTest::newRow("example") << S << "BE+,MS,+Any 2,SMA(10)>SMA(25),Level 3,Enabled"
                           << Controls(S, {"BE+", "MS"}, 2, {{0, "Higher", "SMA(25)"}}, 3);
  // Codes match whole items, so "KR+" does not tick the "R+" box.
  QTest::newRow("KR+ alone does not tick R+") << S << "KR+,Level 2,Enabled" << Controls(S, {"KR+"}, 0, {}, 2);
  QTest::newRow("R+ and KR+") << S << "R+,KR+,Level 2,Enabled" << Controls(S, {"R+", "KR+"}, 0, {}, 2);
  QTest::newRow("R+ after another code") << S << "BE+,R+,Level 1,Enabled" << Controls(S, {"BE+", "R+"}, 0, {}, 1);
  QTest::newRow("KR- alone does not tick R-") << W << "KR-,Level 4,Disabled" << Controls(W, {"KR-"}, 0, {}, 4, true);
  QTest::newRow("box 12") << W << "TCs,+Any 3,Level 5,Enabled" << Controls(W, {"TCs"}, 3, {}, 5);
  // A line may start with a comparison. Here SMA(25) selects row 1, and "<=" is shown as "Lower or
  // Equal".
  QTest::newRow("SMA-led, lower or equal")
      << S << "SMA(25)<=SMA(50),Level 1,Enabled" << Controls(S, {}, 0, {{1, "Lower or Equal", "SMA(50)"}}, 1);
  QTest::newRow("comparisons in row order")
      << S << "PL,SMA(10)<>SMA(180),SMA(60)=SMA(120),SMA(180)>=SMA(10),Level 4,Enabled"
      << Controls(S, {"PL"}, 0,
                  {{0, "Not Equal", "SMA(180)"}, {3, "Equal", "SMA(120)"}, {5, "Higher or Equal", "SMA(10)"}}, 4);
  // A line without a Level item shows level 3, and without a state item it shows the rule as
  // enabled.
  QTest::newRow("last item a comparison") << S << "SMA(10)<SMA(25)" << Controls(S, {}, 0, {{0, "Lower", "SMA(25)"}}, 3);
  // Parts that do not follow the grammar are shown as far as they are recognised.
  QTest::newRow("unknown right name") << S << "SMA(10)>SMA(99),Level 2,Enabled"
                                      << Controls(S, {}, 0, {{0, "Higher", "None"}}, 2);
  // A "Level" item in the first position is not read as the level, so the default 3 stays. The
  // code after it is still ticked.
  QTest::newRow("Level at the start is no level") << S << "Level 5,MS" << Controls(S, {"MS"}, 0, {}, 3);
  // Only "Disabled" in exactly that case ticks the disabled control.
  QTest::newRow("disabled in lower case is not ticked") << S << "MS,Level 2,disabled" << Controls(S, {"MS"}, 0, {}, 2);
  // The placeholder line and the empty line both give controls equal to a default-constructed
  // MarkerRuleControls.
  QTest::newRow("placeholder") << S << "*Right click here to add new strength marker*" << MarkerRuleControls{};
  QTest::newRow("empty") << W << "" << MarkerRuleControls{};
}

// The result is compared field by field. The loop covers every SMA row, unticked ones too, so a
// stray word in an unticked row also fails.
void TestMarkerRuleEdit::controlsOfRule() {
  QFETCH(MarkerKind, kind);
  QFETCH(QString, line);
  QFETCH(MarkerRuleControls, controls);
  const MarkerRuleControls shown = analysis::MarkerControlsOfRule(line, kind);
  QCOMPARE(TickedCodes(kind, shown), TickedCodes(kind, controls));
  QCOMPARE(shown.anyCount, controls.anyCount);
  for (size_t r = 0; r < shown.smaRows.size(); ++r) {
    QCOMPARE(shown.smaRows[r].ticked, controls.smaRows[r].ticked);
    QCOMPARE(shown.smaRows[r].operatorWord, controls.smaRows[r].operatorWord);
    QCOMPARE(shown.smaRows[r].rightName, controls.smaRows[r].rightName);
  }
  QCOMPARE(shown.level, controls.level);
  QCOMPARE(shown.disabled, controls.disabled);
}

void TestMarkerRuleEdit::buildRule_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<MarkerRuleControls>("controls");
  QTest::addColumn<QString>("rule");
  QTest::addColumn<QString>("problem");
  const auto S = MarkerKind::Strength;
  const auto W = MarkerKind::Weak;
  // The output order is fixed whatever order the codes are given in: codes in box order, then
  // "+Any n", then comparisons, then "Level n", then "Enabled" or "Disabled". Here MS comes after
  // BE+ because its box comes later.
  QTest::newRow("example") << S << Controls(S, {"MS", "BE+"}, 2, {{0, "Higher", "SMA(25)"}}, 3)
                           << "BE+,MS,+Any 2,SMA(10)>SMA(25),Level 3,Enabled"
                           << "";
  // All 13 weak boxes ticked. The rule lists them in box order from COL to TCs, with Disabled at
  // the end.
  QTest::newRow("every code in box order")
      << W
      << Controls(W, {"TCs", "ES", "3L-", "DCC", "HL-", "KR-", "R-", "BK-", "3OD", "BE-", "TWT", "HLC", "COL"}, 1, {},
                  5, true)
      << "COL,HLC,TWT,BE-,3OD,BK-,R-,KR-,HL-,DCC,3L-,ES,TCs,+Any 1,Level 5,Disabled"
      << "";
  // An any-count on its own, with no codes, is enough to make a rule.
  QTest::newRow("any-count only") << S << Controls(S, {}, 3, {}, 1) << "+Any 3,Level 1,Enabled"
                                  << "";
  // Rows are written in row order, not in the order given: row 1 (SMA(25)) comes before row 4
  // (SMA(120)).
  QTest::newRow("rows in row order") << S
                                     << Controls(S, {}, 0, {{4, "Lower", "SMA(180)"}, {1, "Not Equal", "SMA(10)"}}, 2)
                                     << "SMA(25)<>SMA(10),SMA(120)<SMA(180),Level 2,Enabled"
                                     << "";
  // Level and state alone make no rule.
  QTest::newRow("nothing ticked") << S << Controls(S, {}, 0, {}, 5, true) << ""
                                  << "";
  // A ticked row whose operator is "None" gives no rule. The problem text names that row's left
  // SMA, here SMA(50) for row 2.
  QTest::newRow("row without operator") << S << Controls(S, {"PL"}, 0, {{2, "None", "SMA(60)"}}, 3) << ""
                                        << "Please select an operator for SMA(50)!. ";
  // A ticked row whose right name is "None" gives no rule either, with a different message. Row 5
  // is named SMA(180).
  QTest::newRow("row without right name") << W << Controls(W, {"ES"}, 0, {{5, "Equal", "None"}}, 3) << ""
                                          << "Please select an another SMA line that against to SMA(180)!. ";
  // Only the first faulty row in row order is reported. Row 1 lacks a right name and is named,
  // while row 3 lacks both and is not.
  QTest::newRow("first row at fault is named")
      << S << Controls(S, {}, 0, {{1, "Equal", "None"}, {3, "None", "None"}}, 3) << ""
      << "Please select an another SMA line that against to SMA(25)!. ";
}

void TestMarkerRuleEdit::buildRule() {
  QFETCH(MarkerKind, kind);
  QFETCH(MarkerRuleControls, controls);
  QFETCH(QString, rule);
  QFETCH(QString, problem);
  // MarkerBuildProblemText turns the build result into its message, which is empty when the build
  // has no problem.
  const analysis::MarkerRuleBuild build = analysis::BuildMarkerRule(controls, kind);
  QCOMPARE(build.rule, rule);
  QCOMPARE(analysis::MarkerBuildProblemText(build), problem);
}

// Every line here is already in the order BuildMarkerRule writes, so parsing it and building it
// again must return it exactly.
void TestMarkerRuleEdit::roundTrip_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<QString>("line");
  QTest::newRow("example") << MarkerKind::Strength << "BE+,MS,+Any 2,SMA(10)>SMA(25),Level 3,Enabled";
  QTest::newRow("lower or equal") << MarkerKind::Strength << "SMA(25)<=SMA(50),Level 1,Enabled";
  // Six comparisons fill all six rows. The long literal is split over two source lines by string
  // concatenation.
  QTest::newRow("six comparisons")
      << MarkerKind::Weak
      << "R-,SMA(10)<SMA(25),SMA(25)<SMA(50),SMA(50)<=SMA(60),SMA(60)<>SMA(120),SMA(120)=SMA(180),SMA(180)>=SMA("
         "10),Level 2,Disabled";
}

void TestMarkerRuleEdit::roundTrip() {
  QFETCH(MarkerKind, kind);
  QFETCH(QString, line);
  QCOMPARE(analysis::BuildMarkerRule(analysis::MarkerControlsOfRule(line, kind), kind).rule, line);
}

void TestMarkerRuleEdit::ruleLists() {
  // An empty stored string gives an empty list, not a list holding one empty string.
  QCOMPARE(analysis::SplitMarkerRuleList(QString()), QStringList());
  // Rules are separated by "|||".
  QCOMPARE(analysis::SplitMarkerRuleList("MS,Level 1,Enabled|||BE+,Level 2,Enabled"),
           QStringList({"MS,Level 1,Enabled", "BE+,Level 2,Enabled"}));
  // Joining drops the placeholder line and empty entries and puts "|||" between the rest.
  QCOMPARE(analysis::JoinMarkerRuleList(
               {"*Right click here to add new marker*", "BE+,Level 2,Enabled", "", "MS,Level 1,Enabled"}),
           QStringLiteral("BE+,Level 2,Enabled|||MS,Level 1,Enabled"));
  // A list holding only the placeholder joins to an empty string.
  QCOMPARE(analysis::JoinMarkerRuleList({"*Right click here to add new marker*"}), QString());
}

void TestMarkerRuleEdit::readDefaultFile_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  // Only the first line is taken, so the rule after the LF is dropped. "|||" inside that first
  // line is kept as it is.
  QTest::newRow("LF") << QByteArray("MS,Level 1,Enabled|||PL,Level 2,Enabled\nBE+,Level 5,Enabled\n")
                      << "MS,Level 1,Enabled|||PL,Level 2,Enabled"
                      << "";
  // The first line is trimmed, which removes the leading and trailing blanks and the CR of a CR LF
  // ending.
  QTest::newRow("CR LF") << QByteArray("  MS,Level 1,Enabled \r\nBE+,Level 5,Enabled\r\n") << "MS,Level 1,Enabled"
                         << "";
  // A lone CR also ends the first line.
  QTest::newRow("CR") << QByteArray("MS,Level 1,Enabled\rBE+,Level 5,Enabled\r") << "MS,Level 1,Enabled"
                      << "";
  // A leading UTF-8 byte-order mark is removed. A file without any line end still gives its text.
  QTest::newRow("UTF-8 mark, no line end") << QByteArray("\xEF\xBB\xBFMS,Level 1,Enabled") << "MS,Level 1,Enabled"
                                           << "";
  // A first line made only of blanks counts as empty, even though a rule follows on the next line.
  QTest::newRow("blank first line") << QByteArray(" \t\r\nMS,Level 1,Enabled\r\n") << ""
                                    << "File <path>' is empty!.   ";
  QTest::newRow("zero bytes") << QByteArray() << ""
                              << "File <path>' is empty!.   ";
  // "<missing>" is not written to disk. The test reads it as a sign to use a path that is never
  // created.
  QTest::newRow("missing") << QByteArray("<missing>") << ""
                           << "File not found '<path>'!.   ";
}

void TestMarkerRuleEdit::readDefaultFile() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, text);
  QFETCH(QString, message);
  // The missing case points into "none/", a folder nothing writes to. Every other case writes the
  // bytes to a file first.
  const QString path = bytes == "<missing>" ? m_env.path("none/DefaultWeakMarker.txt")
                                            : m_env.writeFile("defaults/DefaultWeakMarker.txt", bytes);
  const analysis::DefaultMarkerRead read = analysis::ReadDefaultMarkerFile(path);
  QCOMPARE(read.text, text);
  // ok() must be true exactly when no message is expected.
  QCOMPARE(read.ok(), message.isEmpty());
  // The expected messages hold "<path>", which is replaced by the real path before comparing.
  QCOMPARE(analysis::DefaultMarkerReadText(read), QString(message).replace("<path>", path));
}

void TestMarkerRuleEdit::unreadableDefaultFile() {
  const QString path = m_env.writeFile("locked/DefaultStrengthMarker.txt", "MS,Level 1,Enabled\r\n");
  // Leaving only the owner-write permission makes the file exist but unreadable, which must give
  // the Unreadable status rather than "not found".
  QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
  analysis::DefaultMarkerRead read;
  {
    // The read is made in its own block, so the bind object lives only for the duration of the
    // call.
    testsupport::PermissionsBind bind;
    read = analysis::ReadDefaultMarkerFile(path);
  }
  QCOMPARE(read.status, analysis::DefaultMarkerRead::Status::Unreadable);
  QCOMPARE(read.text, QString());
  QCOMPARE(analysis::DefaultMarkerReadText(read), "Permission denied '" + path + "'!.   ");
}

void TestMarkerRuleEdit::defaultFileFolder() {
  // When the folder variable is set, the default file is looked up in that folder first.
  qputenv("VANTREL_MARKER_FOLDER", m_env.path("rules").toUtf8());
  QCOMPARE(analysis::DefaultMarkerFilePath(analysis::kDefaultWeakMarkerFile),
           m_env.path("rules/DefaultWeakMarker.txt"));
  // The variable is cleared so that the checks below see the lookup without it.
  qunsetenv("VANTREL_MARKER_FOLDER");
  // Without the folder set: beside the program (here the test program, which has none).
  const QString programFolder = QCoreApplication::applicationDirPath();
  // Without the variable and without a share copy, the path beside the program is returned even
  // though no such file exists there.
  QCOMPARE(analysis::DefaultMarkerFilePath(analysis::kDefaultWeakMarkerFile), programFolder + "/DefaultWeakMarker.txt");
  // An installed program finds them in its share folder.
  const QString shareFolder = QDir::cleanPath(programFolder + "/../share/vantrel");
  // madeShare is true only if this test created the folder, so the cleanup removes no folder that
  // was already there.
  const bool madeShare = !QFileInfo::exists(shareFolder) && QDir().mkpath(shareFolder);
  // The guard also runs when a QVERIFY or QCOMPARE below returns early, so the file written here
  // never outlives the test.
  const auto cleanUp = qScopeGuard([&] {
    QFile::remove(shareFolder + "/DefaultWeakMarker.txt");
    // rmpath also removes parent folders that become empty.
    if (madeShare) QDir().rmpath(shareFolder);
  });
  QFile shared(shareFolder + "/DefaultWeakMarker.txt");
  QVERIFY(shared.open(QIODevice::WriteOnly));
  shared.close();
  // Once the file exists in the share folder, that copy is preferred over the program folder.
  QCOMPARE(analysis::DefaultMarkerFilePath(analysis::kDefaultWeakMarkerFile), shared.fileName());
  // The choice is made per file: the strength file has no share copy, so it still resolves beside
  // the program.
  QCOMPARE(analysis::DefaultMarkerFilePath(analysis::kDefaultStrengthMarkerFile),
           programFolder + "/DefaultStrengthMarker.txt");
}

void TestMarkerRuleEdit::shippedDefaults_data() {
  QTest::addColumn<MarkerKind>("kind");
  QTest::addColumn<QString>("fileName");
  QTest::newRow("strength") << MarkerKind::Strength << analysis::kDefaultStrengthMarkerFile;
  QTest::newRow("weak") << MarkerKind::Weak << analysis::kDefaultWeakMarkerFile;
}

// The files the build puts beside the program hold rules the editors write: every rule reads
// back into the controls and is built again unchanged, and rates a day with exactly its codes.
void TestMarkerRuleEdit::shippedDefaults() {
  QFETCH(MarkerKind, kind);
  QFETCH(QString, fileName);
  // VANTREL_PROGRAM_FOLDER is a string-literal macro, so it joins the "/" literal at compile time.
  const analysis::DefaultMarkerRead read =
      analysis::ReadDefaultMarkerFile(QStringLiteral(VANTREL_PROGRAM_FOLDER "/") + fileName);
  // On failure, the read's message is shown as the reason.
  QVERIFY2(read.ok(), qPrintable(analysis::DefaultMarkerReadText(read)));
  const QStringList rules = analysis::SplitMarkerRuleList(read.text);
  // Only at least 10 rules are required, and no two may be alike.
  QVERIFY(rules.size() >= 10);
  QCOMPARE(QSet<QString>(rules.begin(), rules.end()).size(), rules.size());
  const QString mode = kind == MarkerKind::Strength ? QStringLiteral("STRENGTH") : QStringLiteral("WEAK");
  for (const QString& rule : rules) {
    QCOMPARE(analysis::BuildMarkerRule(analysis::MarkerControlsOfRule(rule, kind), kind).rule, rule);
    // CountRuleSignals gives the number of leading code items, or 0 for a rule with no codes.
    const int codeCount = mdlGlobal::CountRuleSignals(rule);
    // Rules with no codes are skipped. They have no codes to feed in as found codes.
    if (codeCount == 0) continue;  // an any-count rule
    // This is the in-memory form LoadMarkerRules produces: the rule plus "," and its signal count.
    // The same list is passed as both kinds, so mode alone decides which one is read.
    QStringList inMemory{rule + "," + QString::number(codeCount)};
    // The found codes are the rule's own first codeCount items joined by dots. For example,
    // "BE+,MS,+Any 1,Level 4,Enabled" has a count of 2 and gives "BE+.MS".
    const QString found = rule.section(QLatin1Char(','), 0, codeCount - 1).replace(QLatin1Char(','), QLatin1Char('.'));
    int32_t level = 0;
    // For any-count rules, three made-up codes that no rule names are added, enough for an "+Any"
    // of up to 3. The SMA set {} holds all zeros.
    mdlGlobal::EvaluateMarkerLevel(inMemory, inMemory, rule.contains("+Any") ? found + ".XX.YY.ZZ" : found, level, mode,
                                   {});
    // The expected level is the one character after "Level ". For "…,Level 4,Enabled", section
    // gives "4,Enabled" and left(1) gives "4", so levels are single digits.
    QCOMPARE(level, rule.section("Level ", 1).left(1).toInt());
  }
}

// QTEST_MAIN creates the application object that QCoreApplication::applicationDirPath needs in
// defaultFileFolder.
QTEST_MAIN(TestMarkerRuleEdit)
#include "tst_markerruleedit.moc"
