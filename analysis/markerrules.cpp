#include "markerrules.h"

#include <QVarLengthArray>
#include <vector>

#include "marketdata/queries.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

namespace {

constexpr QLatin1StringView kRuleSeparator("|||");

// Plain searches for the short texts of a rule, which are a few dozen characters long; the
// case-insensitive form folds ASCII letters only, as every keyword searched for is ASCII.
inline char16_t foldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

qsizetype findText(QStringView hay, QStringView needle, qsizetype from = 0,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  const qsizetype last = hay.size() - needle.size();
  for (qsizetype i = from; i <= last; ++i) {
    qsizetype k = 0;
    if (cs == Qt::CaseSensitive) {
      while (k < needle.size() && hay[i + k] == needle[k]) ++k;
    } else {
      while (k < needle.size() && foldAscii(hay[i + k].unicode()) == foldAscii(needle[k].unicode())) ++k;
    }
    if (k == needle.size()) return i;
  }
  return -1;
}

inline bool hasText(QStringView hay, QStringView needle, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
  return findText(hay, needle, 0, cs) >= 0;
}

// Compare operators of an SMA comparison.
enum class CompareOp { Invalid, Equal, Higher, Lower, HigherOrEqual, LowerOrEqual, NotEqual };

CompareOp compareOpOf(QStringView op) {
  if (op == u"=") return CompareOp::Equal;
  if (op == u">") return CompareOp::Higher;
  if (op == u"<") return CompareOp::Lower;
  if (op == u">=") return CompareOp::HigherOrEqual;
  if (op == u"<=") return CompareOp::LowerOrEqual;
  if (op == u"<>") return CompareOp::NotEqual;
  return CompareOp::Invalid;
}

struct SmaComparison {
  QStringView left;
  QStringView op;
  QStringView right;
};

// The left name runs up to and including the first ")", the operator is the next one or two
// characters (two when the text holds "<=", ">=" or "<>" anywhere), the right name the rest.
SmaComparison parseComparison(QStringView text) {
  const bool twoChar = hasText(text, u"<=") || hasText(text, u">=") || hasText(text, u"<>");
  const qsizetype leftLength = findText(text, u")") + 1;  // 0 when there is no ")"
  const qsizetype opLength = twoChar ? 2 : 1;
  return {text.left(leftLength), text.mid(leftLength, opLength), text.mid(leftLength + opLength)};
}

int smaIndexOf(QStringView name) {
  const auto& names = marketdata::SmaNames();
  for (int i = 0; i < int(names.size()); ++i) {
    if (QStringView(names[i]) == name) return i;
  }
  return -1;
}

enum class Outcome { None, Holds, Fails };

Outcome evaluateComparison(const std::array<double, 6>& sma, QStringView text) {
  const SmaComparison c = parseComparison(text);
  const int li = smaIndexOf(c.left);
  // A left average that is not available fails the comparison whatever stands on its right.
  if (li >= 0 && sma[li] == 0) return Outcome::Fails;
  const int ri = smaIndexOf(c.right);
  const CompareOp op = compareOpOf(c.op);
  if (li < 0 || ri < 0 || op == CompareOp::Invalid) return Outcome::None;
  const double a = sma[li];
  const double b = sma[ri];
  if (b == 0) return Outcome::Fails;  // a right average that is not available
  bool holds = false;
  switch (op) {
    case CompareOp::Equal:
      holds = a == b;
      break;
    case CompareOp::Higher:
      holds = a > b;
      break;
    case CompareOp::Lower:
      holds = a < b;
      break;
    case CompareOp::HigherOrEqual:
      holds = a >= b;
      break;
    case CompareOp::LowerOrEqual:
      holds = a <= b;
      break;
    case CompareOp::NotEqual:
      holds = a != b;
      break;
    case CompareOp::Invalid:
      break;
  }
  return holds ? Outcome::Holds : Outcome::Fails;
}

// A rule with several comparisons holds only when all of them hold: a user who ticks several
// SMA rows in the editor asks for every one of them. items yields the items holding "SMA".
template <typename Items>
bool allComparisonsHold(const std::array<double, 6>& sma, const Items& items) {
  bool anyOutcome = false;
  for (QStringView item : items) {
    switch (evaluateComparison(sma, item)) {
      case Outcome::Fails:
        return false;
      case Outcome::Holds:
        anyOutcome = true;
        break;
      case Outcome::None:
        break;
    }
  }
  return anyOutcome;
}

// The items of a rule that hold "SMA" in any letter case, as views into the rule.
using SmaItems = QVarLengthArray<QStringView, 6>;
SmaItems smaItemsOf(QStringView rule) {
  SmaItems items;
  for (QStringView item : rule.tokenize(u',')) {
    if (hasText(item, u"SMA", Qt::CaseInsensitive)) items.append(item);
  }
  return items;
}

bool checkSma(const std::array<double, 6>& sma, QStringView rule) { return allComparisonsHold(sma, smaItemsOf(rule)); }

int32_t countSignals(QStringView rule) {
  int32_t index = 0;
  for (QStringView item : rule.tokenize(u',')) {
    if (item.startsWith(u"SMA") || item.startsWith(u"+Any") || item.startsWith(u"Level")) return index;
    ++index;
  }
  return 0;
}

// What the rating needs to know of one rule, gathered in one pass over its text.
struct RuleScan {
  bool disabled = false;        // "Disabled" in any letter case
  qsizetype anyAt = -1;         // first "+Any" (exact case)
  bool hasSma = false;          // "SMA" in any letter case
  qsizetype levelAt = -1;       // first "Level " in any letter case
  QVarLengthArray<qsizetype, 16> itemStarts;  // where every item of the rule begins
};

bool matchesAt(QStringView text, qsizetype at, QStringView word, Qt::CaseSensitivity cs) {
  if (at + word.size() > text.size()) return false;
  for (qsizetype k = 0; k < word.size(); ++k) {
    const char16_t a = text[at + k].unicode();
    const char16_t b = word[k].unicode();
    if (cs == Qt::CaseSensitive ? a != b : foldAscii(a) != foldAscii(b)) return false;
  }
  return true;
}

// The characters at which scanRule has something to look at; every other one is skipped.
enum ScanClass : uint8_t { Plain, Comma, LetterD, Plus, LetterS, LetterL };
constexpr std::array<uint8_t, 128> kScanClass = [] {
  std::array<uint8_t, 128> table{};
  table[','] = Comma;
  table['d'] = table['D'] = LetterD;
  table['+'] = Plus;
  table['s'] = table['S'] = LetterS;
  table['l'] = table['L'] = LetterL;
  return table;
}();

RuleScan scanRule(QStringView rule) {
  RuleScan scan;
  scan.itemStarts.append(0);
  for (qsizetype i = 0; i < rule.size(); ++i) {
    const char16_t ch = rule[i].unicode();
    if (ch >= kScanClass.size()) continue;
    switch (kScanClass[ch]) {
      case Plain:
        break;
      case Comma:
        scan.itemStarts.append(i + 1);
        break;
      case LetterD:
        if (matchesAt(rule, i, u"Disabled", Qt::CaseInsensitive)) {
          scan.disabled = true;
          return scan;  // passed over whatever else it holds
        }
        break;
      case Plus:
        if (scan.anyAt < 0 && matchesAt(rule, i, u"+Any", Qt::CaseSensitive)) scan.anyAt = i;
        break;
      case LetterS:
        if (!scan.hasSma && matchesAt(rule, i, u"SMA", Qt::CaseInsensitive)) scan.hasSma = true;
        break;
      case LetterL:
        if (scan.levelAt < 0 && matchesAt(rule, i, u"Level ", Qt::CaseInsensitive)) scan.levelAt = i;
        break;
    }
  }
  return scan;
}

// The non-negative decimal number that is the whole text, or -1.
int numberOf(QStringView text) {
  if (text.isEmpty() || text.size() > 9) return -1;
  int value = 0;
  for (QChar ch : text) {
    if (ch < u'0' || ch > u'9') return -1;
    value = value * 10 + (ch.unicode() - u'0');
  }
  return value;
}

// The single decimal digit at position pos, or -1 when there is none.
int digitAt(QStringView text, qsizetype pos) {
  if (pos < 0 || pos >= text.size()) return -1;
  const char16_t ch = text[pos].unicode();
  return (ch >= u'0' && ch <= u'9') ? int(ch - u'0') : -1;
}

// Titled with the application title (the box's default title).
void showRatingError() { platform::MsgBox(QStringLiteral("Type mismatch"), platform::vbExclamation); }

// A rule read once into what the rating asks of it. A finder run or a chart rates with the same
// rule lists millions of times; reading each rule's text once per list keeps a rating cheap.
// Numbers that are not numbers are kept as -1 and reported only when the rating reaches them.
struct CompiledRule {
  enum class Kind : uint8_t { PassedOver, AnyLed, SmaLed, CodeLed };
  Kind kind = Kind::PassedOver;
  QString text;          // the rule as held in memory
  int anyCount = -1;     // any-led: the sixth character; code-led: the digit after "+Any "
  bool hasAny = false;   // code-led: holds "+Any" (exact case)
  bool hasSma = false;   // code-led: holds "SMA" in any letter case
  int signalCount = -1;  // code-led: the appended signal count
  int level = -1;        // the digit after the first "Level " in any letter case
  QVarLengthArray<qsizetype, 16> itemStarts;  // code-led: where every item begins
  QVarLengthArray<std::pair<qsizetype, qsizetype>, 6> smaItems;  // start and length of the SMA items

  bool smaHolds(const std::array<double, 6>& sma) const {
    SmaItems items;
    for (const auto& [start, length] : smaItems) items.append(QStringView(text).mid(start, length));
    return allComparisonsHold(sma, items);
  }
};

CompiledRule compileRule(const QString& ruleText) {
  CompiledRule compiled;
  const QStringView rule(ruleText);
  if (rule.isEmpty()) return compiled;  // the "no rules" element
  const RuleScan scan = scanRule(rule);
  if (scan.disabled) return compiled;
  compiled.text = ruleText;
  const QStringView held(compiled.text);
  for (QStringView item : smaItemsOf(held)) compiled.smaItems.append({item.data() - held.data(), item.size()});
  compiled.level = scan.levelAt < 0 ? -1 : digitAt(rule, scan.levelAt + 6);
  if (rule.startsWith(u"+Any")) {
    compiled.kind = CompiledRule::Kind::AnyLed;
    compiled.anyCount = digitAt(rule, 5);
  } else if (rule.startsWith(u"SMA")) {
    compiled.kind = CompiledRule::Kind::SmaLed;
  } else {
    compiled.kind = CompiledRule::Kind::CodeLed;
    compiled.signalCount = numberOf(rule.mid(scan.itemStarts.back()));
    compiled.hasAny = scan.anyAt >= 0;
    if (compiled.hasAny && matchesAt(rule, scan.anyAt, u"+Any ", Qt::CaseSensitive)) {
      compiled.anyCount = digitAt(rule, scan.anyAt + 5);
    }
    compiled.hasSma = scan.hasSma;
    compiled.itemStarts = scan.itemStarts;
  }
  return compiled;
}

// The compiled form of a rule list, kept for the lists rated last. The cache holds a copy of
// every list it compiled: a list that shares its data with that copy cannot have changed, as
// changing it would detach it first, and the held copy keeps the data from being freed and its
// address reused by another list. The rating walks the returned rules without yielding to the
// event queue (its error box ends the walk), so no other rating can replace them meanwhile.
const std::vector<CompiledRule>& compiledRules(const QStringList& rules) {
  struct Entry {
    QStringList source;
    std::vector<CompiledRule> compiled;
  };
  thread_local std::array<Entry, 2> cache;
  thread_local size_t nextSlot = 0;
  for (const Entry& entry : cache) {
    if (entry.source.constData() == rules.constData() && entry.source.size() == rules.size()) return entry.compiled;
  }
  Entry& entry = cache[nextSlot];
  nextSlot = (nextSlot + 1) % cache.size();
  entry.source = rules;
  entry.compiled.clear();
  entry.compiled.reserve(size_t(rules.size()));
  for (const QString& rule : rules) entry.compiled.push_back(compileRule(rule));
  return entry.compiled;
}

}  // namespace

namespace mdlGlobal {

void LoadMarkerRules(QStringList& strengthRules, QStringList& weakRules, const QString& registryRoot) {
  const auto load = [&registryRoot](const QString& valueName, QStringList& rules) {
    const QString stored = RegReadString(registryRoot + valueName, false).trimmed();
    rules.clear();
    if (stored.isEmpty()) {
      rules.append(QString());
      return;
    }
    for (const QString& rule : stored.split(kRuleSeparator)) {
      rules.append(rule + QLatin1Char(',') + QString::number(CountRuleSignals(rule)));
    }
  };
  load(QStringLiteral("Marker\\Strength"), strengthRules);
  load(QStringLiteral("Marker\\Weak"), weakRules);
}

void EvaluateMarkerLevel(const QStringList& strengthRules, const QStringList& weakRules, const QString& foundCodes,
                         int32_t& level, const QString& mode, const std::array<double, 6>& sma) {
  level = 0;
  const QStringList* rules = nullptr;
  if (mode == u"STRENGTH")
    rules = &strengthRules;
  else if (mode == u"WEAK")
    rules = &weakRules;
  else
    return;

  // The found codes without blanks ("PL " rates as "PL"), split at ".".
  QVarLengthArray<QChar, 128> text;
  for (QChar ch : foundCodes) {
    if (ch != u' ') text.append(ch);
  }
  QVarLengthArray<QStringView, 32> found;
  if (!text.isEmpty()) {
    for (QStringView code : QStringView(text.constData(), text.size()).tokenize(u'.')) found.append(code);
  }
  const qsizetype m = found.size();

  int32_t reached = 0;
  for (const CompiledRule& rule : compiledRules(*rules)) {
    switch (rule.kind) {
      case CompiledRule::Kind::PassedOver:
        continue;
      case CompiledRule::Kind::AnyLed:
        if (rule.anyCount < 0) {
          showRatingError();
          return;
        }
        if (rule.anyCount > m) continue;
        break;
      case CompiledRule::Kind::SmaLed:
        if (!rule.smaHolds(sma)) continue;
        break;
      case CompiledRule::Kind::CodeLed: {
        // The signal count is the last item of the rule in memory.
        const int n = rule.signalCount;
        if (n < 0) {
          showRatingError();
          return;
        }
        // j counts the found codes with which an item of the rule begins.
        qsizetype j = 0;
        for (QStringView code : found) {
          for (qsizetype start : rule.itemStarts) {
            if (matchesAt(rule.text, start, code, Qt::CaseSensitive)) {
              ++j;
              break;
            }
          }
        }
        if (j == 0 || j != n) continue;
        if (m > n && !rule.hasAny) continue;
        if (rule.hasAny) {
          if (rule.anyCount < 0) {
            showRatingError();
            return;
          }
          if (j + rule.anyCount > m) continue;
        }
        if (rule.hasSma && !rule.smaHolds(sma)) {
          level = reached;  // a failed SMA test ends the rating with the level reached so far
          return;
        }
        break;
      }
    }

    // The rule matches: its level is the digit after "Level ".
    if (rule.level < 0) {
      showRatingError();
      return;
    }
    if (rule.level > reached) reached = rule.level;
  }
  level = reached;
}

int32_t CountRuleSignals(const QString& rule) { return countSignals(rule); }

bool CheckSmaConditions(const std::array<double, 6>& sma, const QString& rule) { return checkSma(sma, rule); }

void ParseSmaCondition(QString& left, QString& right, QString& op, const QString& comparison) {
  const SmaComparison c = parseComparison(comparison);
  left = c.left.toString();
  right = c.right.toString();
  op = c.op.toString();
}

int32_t GetLevelColor(const QString& kind, int32_t level) {
  static constexpr int32_t kStrength[5] = {0xC0FFC0, 0x80FF80, 0x00FF00, 0x00C000, 0x008000};
  static constexpr int32_t kWeak[5] = {0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000C0, 0x000080};
  if (level < 1 || level > 5) return 0;
  return kind == u"STRENGTH" ? kStrength[level - 1] : kWeak[level - 1];
}

namespace {

struct OperatorWord {
  QStringView word;
  QStringView symbol;
};

// In the order SplitSmaCondition looks for them: the two-character operators first.
constexpr OperatorWord kOperatorWords[] = {
    {u"Higher or Equal", u">="}, {u"Lower or Equal", u"<="}, {u"Not Equal", u"<>"},
    {u"Equal", u"="},            {u"Higher", u">"},          {u"Lower", u"<"},
};

}  // namespace

QString OperatorWordToSymbol(const QString& word) {
  for (const OperatorWord& ow : kOperatorWords) {
    if (word == ow.word) return ow.symbol.toString();
  }
  return QString();
}

void SplitSmaCondition(const QString& comparison, QStringList& parts) {
  for (const OperatorWord& ow : kOperatorWords) {
    if (!comparison.contains(ow.symbol)) continue;
    parts = comparison.split(ow.symbol.toString());
    parts[0] = ow.word.toString();
    return;
  }
}

}  // namespace mdlGlobal
