/*
 * Turns marker rule text into the state of an editor's controls and builds rule text back from
 * that state, and locates and reads the default rule files. The caption tables fix the box order,
 * and a box's code is its caption's first word, so parsing and building both map boxes to codes
 * through MarkerSignalCode; the SMA names and list choices come from MarkerSmaNames. Stored lists
 * are split on "|||" and joined again without placeholder or empty lines. ReadDefaultMarkerFile
 * keeps only the first line of the file that DefaultMarkerFilePath chose, and
 * DefaultMarkerReadText turns its status into the message shown.
 */
#include "markerruleedit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "analysis/markerrules.h"

namespace analysis {

namespace {

// Used both to split and to join stored lists, so the two stay each other's inverse.
const QString kRuleSeparator = QStringLiteral("|||");

}  // namespace

const std::array<QString, kMarkerSignalCount>& MarkerSignalCaptions(MarkerKind kind) {
  // Built once on first use; the position of each caption is the box index that
  // MarkerControlsOfRule and BuildMarkerRule read and write.
  static const std::array<QString, kMarkerSignalCount> strength = {QStringLiteral("OEC (Open Equal Close or Doji)"),
                                                                   QStringLiteral("COH (Close On High)"),
                                                                   QStringLiteral("LHC (Low to High Close)"),
                                                                   QStringLiteral("TWB (Tweezers Bottom)"),
                                                                   QStringLiteral("BE+ (Bullish Engulfing)"),
                                                                   QStringLiteral("3OU (Three Outside Up)"),
                                                                   QStringLiteral("BK+ (Bullish Kicking)"),
                                                                   QStringLiteral("R+ (Upside Reversal)"),
                                                                   QStringLiteral("KR+ (Key Upside Reversal)"),
                                                                   QStringLiteral("HL+ (Harami Line)"),
                                                                   QStringLiteral("PL (Piercing Line)"),
                                                                   QStringLiteral("3H+ (Last 3 Days Close High)"),
                                                                   QStringLiteral("MS (Morning Star)")};
  static const std::array<QString, kMarkerSignalCount> weak = {QStringLiteral("COL (Close On Low)"),
                                                               QStringLiteral("HLC (High to Low Close)"),
                                                               QStringLiteral("TWT (Tweezers Top)"),
                                                               QStringLiteral("BE- (Bearish Engulfing)"),
                                                               QStringLiteral("3OD (Three Outside Down)"),
                                                               QStringLiteral("BK- (Bearish Kicking)"),
                                                               QStringLiteral("R- (Downside Reversal)"),
                                                               QStringLiteral("KR- (Key Downside Reversal)"),
                                                               QStringLiteral("HL- (Harami Line)"),
                                                               QStringLiteral("DCC (Dark Cloud Cover)"),
                                                               QStringLiteral("3L- (Last 3 Days Close Low)"),
                                                               QStringLiteral("ES (Evening Star)"),
                                                               QStringLiteral("TCs (Two Crows)")};
  return kind == MarkerKind::Strength ? strength : weak;
}

QString MarkerSignalCode(MarkerKind kind, int box) {
  // box must be 0 to 12, since std::array's operator[] checks no bounds.
  const QString& caption = MarkerSignalCaptions(kind)[size_t(box)];
  // Every caption holds a blank, so this is the leading code: "TCs (Two Crows)" gives "TCs".
  return caption.left(caption.indexOf(QLatin1Char(' ')));
}

const std::array<QString, kMarkerSmaRows>& MarkerSmaNames() {
  static const std::array<QString, kMarkerSmaRows> names = {QStringLiteral("SMA(10)"),  QStringLiteral("SMA(25)"),
                                                            QStringLiteral("SMA(50)"),  QStringLiteral("SMA(60)"),
                                                            QStringLiteral("SMA(120)"), QStringLiteral("SMA(180)")};
  return names;
}

QStringList MarkerOperatorChoices() {
  return {kMarkerNone,
          QStringLiteral("Equal"),
          QStringLiteral("Higher"),
          QStringLiteral("Lower"),
          QStringLiteral("Higher or Equal"),
          QStringLiteral("Lower or Equal"),
          QStringLiteral("Not Equal")};
}

QStringList MarkerRightNameChoices(int row) {
  QStringList choices{kMarkerNone};
  for (int i = 0; i < kMarkerSmaRows; ++i) {
    // A row is never compared with itself: row 1 offers None, SMA(10), SMA(50), SMA(60), SMA(120),
    // SMA(180).
    if (i != row) choices << MarkerSmaNames()[size_t(i)];
  }
  return choices;
}

bool IsMarkerPlaceholder(const QString& line) { return line.startsWith(QLatin1Char('*')); }

MarkerRuleControls MarkerControlsOfRule(const QString& line, MarkerKind kind) {
  MarkerRuleControls c;
  if (line.isEmpty() || IsMarkerPlaceholder(line)) return c;

  // Signal boxes: a code anywhere in the line ticks its box, except the plain reversal code,
  // which "KR+" / "KR-" also contain: it must begin the line or an item.
  const QString reversal = kind == MarkerKind::Strength ? QStringLiteral("R+") : QStringLiteral("R-");
  for (int box = 0; box < kMarkerSignalCount; ++box) {
    const QString code = MarkerSignalCode(kind, box);
    c.signalBoxes[size_t(box)] =
        code == reversal ? line.startsWith(code) || line.contains(QLatin1Char(',') + code) : line.contains(code);
  }

  for (int n = 1; n <= 3; ++n) {
    // The smallest n whose "+Any n" occurs wins; a line without one keeps anyCount 0.
    if (line.contains(QStringLiteral("+Any ") + QString::number(n))) {
      c.anyCount = n;
      break;
    }
  }

  // SMA rows: each row's comparison is the item that begins with the row's name; the search
  // goes on after the item found, so the rows are read in their order. A line that begins with
  // a comparison is read as if an item separator stood before it.
  const QString text = line.startsWith(QStringLiteral("SMA")) ? QLatin1Char(',') + line : line;
  qsizetype from = 0;
  for (int row = 0; row < kMarkerSmaRows; ++row) {
    // Because the search starts where the previous item ended, an out-of-order line loses rows: in
    // "SMA(25)>SMA(50),SMA(10)<SMA(60)" row 0 matches the second item, and row 1 then finds no
    // ",SMA(25)" after it.
    const qsizetype found = text.indexOf(QLatin1Char(',') + MarkerSmaNames()[size_t(row)], from);
    if (found < 0) continue;
    qsizetype end = text.indexOf(QLatin1Char(','), found + 1);
    if (end < 0) end = text.size();
    const QString comparison = text.mid(found + 1, end - found - 1);
    from = end;
    MarkerSmaRow& r = c.smaRows[size_t(row)];
    r.ticked = true;
    QStringList parts;
    mdlGlobal::SplitSmaCondition(comparison, parts);
    // Only a comparison split into exactly two parts fills the operator and right name; otherwise
    // the row is ticked and keeps "None" for both.
    if (parts.size() == 2) {
      // A word or name that the row's lists do not offer stays "None", to be chosen again.
      if (MarkerOperatorChoices().contains(parts[0])) r.operatorWord = parts[0];
      if (MarkerRightNameChoices(row).contains(parts[1])) r.rightName = parts[1];
    }
    if (from >= text.size()) break;
  }

  for (int n = 1; n <= 5; ++n) {
    // The test is > 0, so "Level n" at the very start of the line is not read; a line with no
    // level keeps the default 3.
    if (line.indexOf(QStringLiteral("Level ") + QString::number(n)) > 0) {
      c.level = n;
      break;
    }
  }
  // Any occurrence of "Disabled" counts, wherever it stands in the line.
  c.disabled = line.contains(QStringLiteral("Disabled"));
  return c;
}

MarkerRuleBuild BuildMarkerRule(const MarkerRuleControls& controls, MarkerKind kind) {
  MarkerRuleBuild build;
  QString& rule = build.rule;
  for (int box = 0; box < kMarkerSignalCount; ++box) {
    if (controls.signalBoxes[size_t(box)]) rule += MarkerSignalCode(kind, box) + QLatin1Char(',');
  }
  // An anyCount outside 1 to 3 is written as nothing.
  if (controls.anyCount >= 1 && controls.anyCount <= 3)
    rule += QStringLiteral("+Any ") + QString::number(controls.anyCount) + QLatin1Char(',');
  for (int row = 0; row < kMarkerSmaRows; ++row) {
    const MarkerSmaRow& r = controls.smaRows[size_t(row)];
    if (!r.ticked) continue;
    const QString symbol = mdlGlobal::OperatorWordToSymbol(r.operatorWord);
    // A missing operator is reported before a missing right name; the first faulty row in row
    // order stops the build and returns an empty rule with that row.
    if (symbol.isEmpty()) {
      build.problem = MarkerBuildProblem::NoOperator;
    } else if (r.rightName == kMarkerNone || r.rightName.isEmpty()) {
      build.problem = MarkerBuildProblem::NoRightName;
    }
    if (build.problem != MarkerBuildProblem::None) {
      build.row = row;
      build.rule.clear();
      return build;
    }
    rule += MarkerSmaNames()[size_t(row)] + symbol + r.rightName + QLatin1Char(',');
  }
  // Level and state are added only after at least one code, any-count or comparison, so controls
  // with nothing ticked build "" whatever their level.
  if (!rule.isEmpty()) {
    rule += QStringLiteral("Level ") + QString::number(controls.level) + QLatin1Char(',') +
            (controls.disabled ? QStringLiteral("Disabled") : QStringLiteral("Enabled"));
  }
  return build;
}

QString MarkerBuildProblemText(const MarkerRuleBuild& build) {
  // Guards the name lookup: a build without a problem has row -1 and gives "".
  if (build.row < 0 || build.row >= kMarkerSmaRows) return QString();
  const QString& name = MarkerSmaNames()[size_t(build.row)];
  switch (build.problem) {
    case MarkerBuildProblem::NoOperator:
      return QStringLiteral("Please select an operator for ") + name + QStringLiteral("!. ");
    case MarkerBuildProblem::NoRightName:
      return QStringLiteral("Please select an another SMA line that against to ") + name + QStringLiteral("!. ");
    case MarkerBuildProblem::None:
      break;
  }
  return QString();
}

QStringList SplitMarkerRuleList(const QString& stored) {
  // QString::split would turn "" into one empty line, so the empty text is mapped to an empty
  // list.
  if (stored.isEmpty()) return {};
  return stored.split(kRuleSeparator);
}

QString JoinMarkerRuleList(const QStringList& lines) {
  QStringList rules;
  for (const QString& line : lines) {
    if (!line.isEmpty() && !IsMarkerPlaceholder(line)) rules << line;
  }
  return rules.join(kRuleSeparator);
}

// ------------------------------------------------------------------ default rule files

QString DefaultMarkerFilePath(const QString& fileName) {
  const QString override = qEnvironmentVariable("VANTREL_MARKER_FOLDER");
  // The override is used whether or not the file exists there.
  if (!override.isEmpty()) return QDir(override).filePath(fileName);
  const QString programFolder = QCoreApplication::applicationDirPath();
  const QString beside = QDir(programFolder).filePath(fileName);
  if (QFileInfo::exists(beside)) return beside;
  const QString shared = QDir::cleanPath(programFolder + QStringLiteral("/../share/vantrel/") + fileName);
  // When neither file exists, the path beside the program is returned, so the Missing message
  // names that place.
  return QFileInfo::exists(shared) ? shared : beside;
}

DefaultMarkerRead ReadDefaultMarkerFile(const QString& path) {
  DefaultMarkerRead read;
  read.path = path;
  QFile file(path);
  // Tested before opening so that an absent file is reported as Missing, not as Unreadable.
  if (!file.exists()) {
    read.status = DefaultMarkerRead::Status::Missing;
    return read;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    read.status = DefaultMarkerRead::Status::Unreadable;
    read.error = file.errorString();
    return read;
  }
  // The first line only: up to the first CR or LF, whichever ends it.
  QByteArray first;
  char ch = 0;
  // getChar also returns false on a read error, so the error check below separates a failure from
  // the end of the file. Example: "a\r\nb" gives "a".
  while (file.getChar(&ch)) {
    if (ch == '\r' || ch == '\n') break;
    first.append(ch);
  }
  if (file.error() != QFileDevice::NoError) {
    read.status = DefaultMarkerRead::Status::Unreadable;
    read.error = file.errorString();
    return read;
  }
  // The UTF-8 byte order mark is removed as bytes before decoding, so it never reaches the text.
  if (first.startsWith("\xEF\xBB\xBF")) first.remove(0, 3);
  read.text = QString::fromUtf8(first).trimmed();
  // A first line of blanks only is trimmed to "" and reported as Empty.
  read.status = read.text.isEmpty() ? DefaultMarkerRead::Status::Empty : DefaultMarkerRead::Status::Ok;
  return read;
}

QString DefaultMarkerReadText(const DefaultMarkerRead& read) {
  switch (read.status) {
    case DefaultMarkerRead::Status::Ok:
      return QString();
    case DefaultMarkerRead::Status::Missing:
      return QStringLiteral("File not found '") + read.path + QStringLiteral("'!.   ");
    case DefaultMarkerRead::Status::Empty:
      return QStringLiteral("File ") + read.path + QStringLiteral("' is empty!.   ");
    case DefaultMarkerRead::Status::Unreadable:
      return read.error + QStringLiteral(" '") + read.path + QStringLiteral("'!.   ");
  }
  // Reached only for a status value outside the four listed.
  return QString();
}

}  // namespace analysis
