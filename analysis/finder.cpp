/*
 * Searches a folder of per-stock .MDB price databases for candlestick patterns. RunFinder builds a
 * FinderRun, which opens the CSV output when asked, lists the matching files through
 * DatabaseListing, and examines each file that the host's stock list accepts. Examining a file
 * reads its three newest bars up to the chosen last date, collects the pattern codes for the
 * chosen direction and minimum volume, and optionally rates them with the marker rules. Each hit
 * goes to the host and, when saving, to the CSV, which is committed only at the end. Database
 * errors skip a file with a message; other errors end the run.
 */
#include "finder.h"

#include <sqlite3.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

#include "analysis/candlestick.h"
#include "analysis/markerrules.h"
#include "marketdata/db.h"
#include "marketdata/queries.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/savefile.h"
#include "platform/texttools.h"

namespace analysis {

namespace {

// The error texts that the field readers and ParseMinVolume report.
const QString kTypeMismatch = QStringLiteral("Type mismatch");
const QString kOverflow = QStringLiteral("Overflow");
const QString kInvalidNull = QStringLiteral("Invalid use of Null");

// Newest first and at most three rows, so row 0 is the bar on or just before the date bound and
// rows 1 and 2 are the two before it.
const QString kBarsQuery = QStringLiteral("SELECT * FROM Yahoo WHERE [Date] <= ? ORDER BY [Date] DESC LIMIT 3");
const QString kSymbolQuery = QStringLiteral("SELECT YahooName From [Parameters];");
// QDir name filters match without regard to case unless QDir::CaseSensitive is given, so ".mdb"
// files are listed too.
const QString kNameFilter = QStringLiteral("*.MDB");
const QString kDatabaseSuffix = QStringLiteral(".MDB");

// With Positive or Negative, a code that findPatternCode does not know is always dropped, and a
// known code must match the chosen direction.
bool wantsCode(FinderOption option, const QString& code) {
  if (option == FinderOption::Both) return true;
  const PatternCodeInfo* info = findPatternCode(code);
  if (!info) return false;
  return (info->direction == Direction::Bullish) == (option == FinderOption::Positive);
}

// The finder's CSV file. It is written beside the old one and replaces it only when the run
// finishes, so a failed run leaves the earlier results (and the content that "Append" keeps)
// untouched.
class CsvOutput {
 public:
  // The earlier content is read completely before the temporary file is opened, so a read error
  // stops the run before anything is written.
  bool begin(const QString& path, bool keepEarlier, QString& error) {
    if (keepEarlier && QFile::exists(path)) {
      QFile old(path);
      if (!old.open(QIODevice::ReadOnly)) {
        error = old.errorString();
        return false;
      }
      const QByteArray text = old.readAll();
      if (old.error() != QFile::NoError) {
        error = old.errorString();
        return false;
      }
      // Each earlier line is stored followed by a lone CR, whatever line ending it had before.
      for (const QByteArray& line : platform::SplitLines(text)) m_earlier += line + '\r';
    }
    // A run killed while it wrote left its temporary file beside this one.
    platform::RemoveReplaceLeftovers(path);
    m_file = std::make_unique<platform::SaveFile>(path);
    if (!m_file->open()) {
      error = m_file->errorString();
      return false;
    }
    return writeLine(kFinderCsvHeader, error);
  }

  bool writeLine(const QString& text, QString& error) { return writeBytes(text.toUtf8(), error); }

  // The output order is the new hit lines, then the index line, then the status line, and in
  // append mode the earlier content last, so the new results stay on top.
  bool finish(const QString& indexLine, const QString& status, bool appendMode, QString& error) {
    if (!writeLine(indexLine, error) || !writeLine(status + QLatin1Char('\r'), error)) return false;
    if (appendMode && !writeBytes(m_earlier, error)) return false;
    if (!m_file->commit()) {
      error = m_file->errorString();
      return false;
    }
    m_file.reset();
    return true;
  }

  void cancel() { m_file.reset(); }

 private:
  // Every write adds CRLF; the status line already ends in CR, so it ends with CR CR LF.
  bool writeBytes(const QByteArray& bytes, QString& error) {
    const QByteArray line = bytes + "\r\n";
    if (!m_file->write(line)) {
      error = m_file->errorString();
      return false;
    }
    return true;
  }

  std::unique_ptr<platform::SaveFile> m_file;  // open while a run writes
  QByteArray m_earlier;
};

// Integer columns are accepted as prices; a null gives "Invalid use of Null" and any other type,
// such as text, gives "Type mismatch".
bool readDouble(const QVariant& v, double& out, QString& error) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
      out = v.toDouble();
      return true;
    case QMetaType::UnknownType:
      error = kInvalidNull;
      return false;
    default:
      error = kTypeMismatch;
      return false;
  }
}

bool readLong(const QVariant& v, qint32& out, QString& error) {
  double value;
  switch (v.typeId()) {
    case QMetaType::LongLong:
      value = double(v.toLongLong());
      break;
    case QMetaType::Double:
      value = std::nearbyint(v.toDouble());
      break;
    case QMetaType::UnknownType:
      error = kInvalidNull;
      return false;
    default:
      error = kTypeMismatch;
      return false;
  }
  // Written as a negated range test so that a NaN, which fails both comparisons, also reports
  // Overflow; for example, 3e9 does too.
  if (!(value >= double(std::numeric_limits<qint32>::min()) && value <= double(std::numeric_limits<qint32>::max()))) {
    error = kOverflow;
    return false;
  }
  out = qint32(platform::RoundHalfEven(value));
  return true;
}

// Reads the three bars of the query in order. False with a description when a field is
// missing or does not fit its type.
bool readBars(marketdata::db::Recordset& rs, FinderBars& bars, long& id0, QString& error) {
  // Every column is checked before any row is read, so a missing column is reported by name
  // whatever row it would have failed on.
  static const QString kFields[] = {QStringLiteral("ID"),   QStringLiteral("Low"),   QStringLiteral("High"),
                                    QStringLiteral("Open"), QStringLiteral("Close"), QStringLiteral("Volume"),
                                    QStringLiteral("Date")};
  for (const QString& name : kFields) {
    if (!rs.fieldExists(name)) {
      error = QStringLiteral("no such column: %1").arg(name);
      return false;
    }
  }
  // The caller has checked for exactly three rows; moveNext runs after each bar, including the
  // last.
  for (size_t i = 0; i < bars.size(); ++i, rs.moveNext()) {
    FinderBar& bar = bars[i];
    if (i == 0) {
      const QVariant id = rs.field(kFields[0]);
      // Only the newest bar's ID is kept; it is the starting record for the SMA calculation.
      if (id.typeId() != QMetaType::LongLong) {
        error = id.isValid() ? kTypeMismatch : kInvalidNull;
        return false;
      }
      id0 = long(id.toLongLong());
    }
    if (!readDouble(rs.field(kFields[1]), bar.low, error) || !readDouble(rs.field(kFields[2]), bar.high, error) ||
        !readDouble(rs.field(kFields[3]), bar.open, error) || !readDouble(rs.field(kFields[4]), bar.close, error) ||
        !readLong(rs.field(kFields[5]), bar.volume, error))
      return false;
    const QVariant date = rs.field(kFields[6]);
    if (date.typeId() != QMetaType::QDateTime) {
      error = date.isValid() ? kTypeMismatch : kInvalidNull;
      return false;
    }
    bar.date = date.toDateTime();
  }
  return true;
}

// The run over one listing, with the state that lives as long as the run.
class FinderRun {
 public:
  // m_folder carries a trailing separator, so file names are appended to it directly.
  FinderRun(const FinderRunSettings& settings, FinderHost& host, const marketdata::Context& ctx)
      : m_settings(settings), m_host(host), m_ctx(ctx), m_folder(platform::WithSlash(settings.dataFolder)) {}

  FinderRunResult run() {
    FinderRunResult result;
    QString error;
    // The CSV is opened before any database, so a file problem ends the run before the host's hits
    // are cleared.
    if (m_settings.saveToFile &&
        !m_csv.begin(m_folder + FinderCsvFileName(m_settings.option), m_settings.appendMode, error))
      return failed(error);

    DatabaseListing listing(m_settings.dataFolder,
                            [this](const QString& fileName) { return m_host.isInStockList(fileName); });
    m_host.clearHits();
    if (!setup(error)) return failed(error);

    QString name;
    bool belongs = false;
    // `more` always holds whether `name` is a real entry; each path through the loop fetches the
    // next one before it repeats.
    bool more = listing.next(name, belongs);
    while (more) {
      switch (examine(name, belongs, error)) {
        case Outcome::Done:
          break;
        case Outcome::DatabaseError:
          // The file is skipped with its message; the next name is taken at once, without the
          // pause and stop checks, after a fresh setup.
          m_ctx.showMessage(FinderDatabaseErrorText(error, m_folder, name),
                            platform::vbOKOnly | platform::vbExclamation);
          more = listing.next(name, belongs);
          if (!setup(error)) return failed(error);
          continue;
        case Outcome::Failed:
          return failed(error);
      }
      // After a pause the listing is rebuilt and positioned just after `name`, so files added or
      // removed meanwhile are seen; if `name` has gone, the rebuilt listing is exhausted and the
      // run ends.
      if (m_host.pauseRequested()) {
        m_host.waitWhilePaused();
        listing.rebuildAfter(name);
      }
      // The stop request is checked only after the next name is fetched, so a stop ends the run
      // after the current file.
      more = listing.next(name, belongs);
      if (m_host.stopRequested()) {
        m_host.stopHonoured();
        break;
      }
    }

    result.statusText = FinderDoneText(platform::Now(), m_hits);
    if (m_settings.saveToFile &&
        !m_csv.finish(m_host.indexStatusLine(), result.statusText, m_settings.appendMode, error))
      return failed(error);
    result.ok = true;
    result.hitCount = m_hits;
    return result;
  }

 private:
  enum class Outcome { Done, DatabaseError, Failed };

  // Dropping the CSV leaves the earlier file as it was, and the hits found so far are still
  // counted.
  FinderRunResult failed(const QString& error) {
    m_csv.cancel();
    FinderRunResult result;
    result.error = error;
    result.hitCount = m_hits;
    return result;
  }

  // The bound is the last second of the last date, so bars stamped at any time that day are
  // included.
  bool setup(QString& error) {
    m_dateLimit = QDateTime(m_settings.lastDate, QTime(23, 59, 59));
    return ParseMinVolume(m_settings.minVolumeText, m_minVolume, error);
  }

  // Decides whether the run skips this file (DatabaseError) or ends (Failed).
  Outcome engineError(const marketdata::db::Connection& conn, const QString& description, QString& error) {
    error = description;
    return IsDatabaseFileError(conn.lastErrorCode(), description) ? Outcome::DatabaseError : Outcome::Failed;
  }

  Outcome examine(const QString& fileName, bool belongs, QString& error) {
    if (!belongs) return Outcome::Done;
    namespace db = marketdata::db;
    db::Connection conn;
    // The name comes from the folder's own listing: it holds no separator, so the path stays
    // inside the data folder.
    if (!conn.open(m_folder + fileName, db::Connection::Mode::ReadOnly))
      return engineError(conn, conn.lastError(), error);
    db::Recordset bars;
    if (!bars.open(kBarsQuery, conn, {m_dateLimit})) return engineError(conn, bars.lastError(), error);
    // A database with fewer than three bars up to the date is skipped silently, not as an error.
    if (bars.recordCount() != 3) {
      m_host.setStatus(QString());
      return Outcome::Done;
    }

    FinderHit hit;
    // The database of a local name is the local name followed by ".MDB".
    hit.localName =
        fileName.endsWith(kDatabaseSuffix, Qt::CaseInsensitive) ? fileName.chopped(kDatabaseSuffix.size()) : fileName;
    {
      db::Recordset symbol;
      if (!symbol.open(kSymbolQuery, conn)) return engineError(conn, symbol.lastError(), error);
      hit.symbol = symbol.eof() ? QString() : symbol.field(QStringLiteral("YahooName")).toString();
      // A missing, empty or "N/A" symbol is replaced by the local name.
      if (hit.symbol.isEmpty() || hit.symbol == u"N/A") hit.symbol = hit.localName;
    }

    m_host.setStatus(FinderProgressText(hit.localName));
    m_host.yieldOnce();

    FinderBars b;
    long id0 = 0;
    // A bad field skips the file with a message, even when the fault is a program-side type.
    if (!readBars(bars, b, id0, error)) return Outcome::DatabaseError;
    hit.codes = FinderCodes(b, m_settings.option, m_minVolume);
    // A stock with no wanted codes is not a hit, and neither the level nor the SMA is computed for
    // it.
    if (hit.codes.isEmpty()) return Outcome::Done;
    hit.date = b[0].date;
    hit.volume = b[0].volume;

    // A level is rated only for one direction whose rule list has a non-empty first rule;
    // otherwise the level is shown as "-".
    if (FinderRatesLevel(m_settings.option, m_settings.strengthRules, m_settings.weakRules)) {
      marketdata::SmaSet sma{};
      // Without smaNeeded the SMA set stays all zero, which the rules read as not available.
      if (m_settings.smaNeeded) {
        const long count = marketdata::GetRecordCount(conn, m_ctx);
        marketdata::CalcSmaSet(id0, sma, count, conn, m_ctx);
      }
      int32_t level = 0;
      mdlGlobal::EvaluateMarkerLevel(m_settings.strengthRules, m_settings.weakRules, hit.codes, level,
                                     FinderRuleMode(m_settings.option), sma);
      hit.levelText = QString::number(level);
    } else {
      hit.levelText = QStringLiteral("-");
    }
    if (FinderHidesHit(hit.levelText, m_settings.hideZeroLevel)) return Outcome::Done;

    m_host.addHit(hit, FinderResultLine(hit));
    ++m_hits;
    // A failed CSV write ends the whole run, not just this file.
    if (m_settings.saveToFile && !m_csv.writeLine(FinderCsvLine(hit), error)) return Outcome::Failed;
    return Outcome::Done;
  }

  const FinderRunSettings& m_settings;
  FinderHost& m_host;
  const marketdata::Context& m_ctx;
  const QString m_folder;
  CsvOutput m_csv;
  QDateTime m_dateLimit;
  qint32 m_minVolume = 0;
  int m_hits = 0;
};

}  // namespace

QString FinderCsvFileName(FinderOption option) {
  switch (option) {
    case FinderOption::Positive:
      return QStringLiteral("Pattern Positive.csv");
    case FinderOption::Negative:
      return QStringLiteral("Pattern Negative.csv");
    case FinderOption::Both:
      break;
  }
  // Both, and any value the switch does not list, fall to the combined file name.
  return QStringLiteral("All Pattern.csv");
}

QString FinderRuleMode(FinderOption option) {
  switch (option) {
    case FinderOption::Positive:
      return QStringLiteral("STRENGTH");
    case FinderOption::Negative:
      return QStringLiteral("WEAK");
    case FinderOption::Both:
      break;
  }
  // Empty for Both; FinderRatesLevel never rates in that mode, so this value is not used then.
  return QString();
}

// The text is a number of thousands: "1,500" gives 1500 and then 1,500,000 shares.
bool ParseMinVolume(const QString& text, qint32& minVolume, QString& error) {
  QString number = text;
  number.remove(QLatin1Char(','));
  number = number.trimmed();
  if (!platform::IsNumeric(number)) {
    error = kTypeMismatch;
    return false;
  }
  const QByteArray latin = number.toLatin1();
  // IsNumeric has accepted the text first, so strtod reads all of it; the value is rounded to a
  // whole number.
  const double value = std::nearbyint(std::strtod(latin.constData(), nullptr));
  constexpr double kMin = double(std::numeric_limits<qint32>::min());
  constexpr double kMax = double(std::numeric_limits<qint32>::max());
  if (!(value >= kMin && value <= kMax)) {
    error = kOverflow;
    return false;
  }
  // The product is checked separately: 2147483 thousand still fits, but 2147484 thousand gives
  // Overflow.
  const qint64 shares = qint64(value) * 1000;
  if (shares < qint64(kMin) || shares > qint64(kMax)) {
    error = kOverflow;
    return false;
  }
  minVolume = qint32(shares);
  return true;
}

QString FinderCodes(const FinderBars& b, FinderOption option, qint32 minVolume) {
  // A bar counts only with a positive volume that reaches the minimum, so a zero or negative
  // minimum still excludes bars without volume.
  auto counts = [&](size_t n) { return b[n].volume >= minVolume && b[n].volume > 0; };
  // Without a counting newest bar there are no codes at all; the later tests each stop at the
  // first bar that does not count.
  if (!counts(0)) return QString();
  QString list;
  auto add = [&](const QString& code) {
    if (code.isEmpty() || !wantsCode(option, code)) return;
    // Codes are joined with dots, for example "COH.BE+".
    if (!list.isEmpty()) list += QLatin1Char('.');
    list += code;
  };
  using namespace mdlGlobal;
  const double O0 = b[0].open, H0 = b[0].high, L0 = b[0].low, C0 = b[0].close;
  const double O1 = b[1].open, H1 = b[1].high, L1 = b[1].low, C1 = b[1].close;
  const double O2 = b[2].open, H2 = b[2].high, L2 = b[2].low, C2 = b[2].close;

  // An open equal to the close leaves out the close-on-high/low signals of the day, whatever
  // direction is collected.
  const QString oec = FindOpenEqualClose(O0, C0, C1);
  add(oec);
  if (oec.isEmpty()) {
    // Only the returned codes are used; the flags are filled by both calls and not read.
    bool isCOH, isCOL;
    const QString r0 = FindCloseOnHighLow(H0, L0, C0, isCOH, isCOL);
    const QString r1 = FindCloseOnHighLow(H1, L1, C1, isCOH, isCOL);
    add(r0);
    add(composeCloseSignal(r1, r0));
  }
  if (!counts(1)) return list;
  add(FindTweezers(O0, C0, O1, C1, L0, H0, L1, H1));
  add(FindEngulfing(O1, C1, L1, H1, O0, C0, L0, H0));
  add(FindKicking(O1, C1, L1, H1, O0, C0, L0, H0));
  add(FindReversal(L0, L1, C0, C1, H0, H1));
  add(FindHarami(C1, O1, O0, C0));
  add(FindPiercingDarkCloud(O1, C1, O0, C0, L1, H1));
  if (!counts(2)) return list;
  add(FindThreeCloses(C0, C1, C2));
  add(FindStar(C2, O2, L1, L2, H1, H2, O0, C0, H0, L0));
  add(FindTwoCrows(C1, C2, O1, O2, O0, C0));
  // Three-outside takes the engulfing result of bars 2 and 1 and confirms it with the newest
  // closes.
  add(composeThreeOutside(FindEngulfing(O2, C2, L2, H2, O1, C1, L1, H1), C0, C1));
  return list;
}

// Under 1000 the exact number is shown; otherwise it is scaled, for example 12345 is formatted as
// 12.345 with the "0.0K" pattern.
QString FinderVolumeText(qint64 volume) {
  if (volume < 1000) return QString::number(volume);
  if (volume < 1000000) return platform::Format(double(volume) / 1e3, QStringLiteral("0.0K"));
  return platform::Format(double(volume) / 1e6, QStringLiteral("0.0M"));
}

QString FinderDateText(const QDateTime& date) {
  // A bar stamped at midnight shows its date with blanks in place of the time.
  if (platform::FormatDate(date, QStringLiteral("HH:MM")) == u"00:00")
    return platform::FormatDate(date, QStringLiteral("dd-mmm-yy         "));
  return platform::FormatDate(date, QStringLiteral("dd-mmm-yy HH:MM AM/PM"));
}

bool FinderRatesLevel(FinderOption option, const QStringList& strengthRules, const QStringList& weakRules) {
  if (option == FinderOption::Both) return false;
  const QStringList& rules = option == FinderOption::Positive ? strengthRules : weakRules;
  // A rule list counts only when its first element is non-empty, as in ChartPatternLabeler.
  return !rules.isEmpty() && !rules.first().isEmpty();
}

// Only a rated level of "0" is hidden; the unrated "-" is always shown.
bool FinderHidesHit(const QString& levelText, bool hideZeroLevel) { return hideZeroLevel && levelText == u"0"; }

QString FinderResultLine(const FinderHit& hit) {
  // Names longer than 12 characters are kept whole, since leftJustified does not truncate by
  // default; the 100 blanks push the symbol far to the right of the codes.
  return hit.localName.leftJustified(12) + QLatin1Char(':') + FinderDateText(hit.date) +
         FinderVolumeText(hit.volume).rightJustified(10) + QStringLiteral("   Level(") + hit.levelText +
         QStringLiteral(")   ") + hit.codes + QString(100, QLatin1Char(' ')) + hit.symbol;
}

QString FinderCsvLine(const FinderHit& hit) {
  // The fields are joined with commas without quoting.
  return QStringList{hit.localName, FinderDateText(hit.date),      QString::number(hit.volume),
                     hit.codes,     ExpandPatternCodes(hit.codes), hit.levelText}
      .join(QLatin1Char(','));
}

QString FinderDoneText(const QDateTime& now, int hitCount) {
  return QStringLiteral("Done at ") + platform::FormatDate(now, QStringLiteral("DD-MMM-YY HH:MM AM/PM")) +
         QStringLiteral(" with interest patterns ") + QString::number(hitCount);
}

QString FinderProgressText(const QString& localName) { return localName + QStringLiteral(" is pattern finding. . ."); }

QString FinderDatabaseErrorText(const QString& description, const QString& folder, const QString& fileName) {
  return description + QStringLiteral("\r\n Please check out at database file '") + folder + fileName +
         QStringLiteral(
             "'!. If your software current version is lower than 1.6 then you need to re-download data once from "
             "Yahoo.");
}

bool IsDatabaseFileError(int sqliteCode, const QString& message) {
  // The mask turns an extended result code into its primary one, for example SQLITE_IOERR_READ
  // (266) into SQLITE_IOERR (10).
  switch (sqliteCode & 0xFF) {
    case SQLITE_NOTADB:   // not a database
    case SQLITE_CORRUPT:  // malformed
    case SQLITE_BUSY:     // locked by another connection
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:  // the file's locks could not be taken
    case SQLITE_CANTOPEN:  // missing, a folder, no permission
    case SQLITE_PERM:
    case SQLITE_IOERR:     // unreadable
    case SQLITE_READONLY:  // a half-written file whose journal cannot be rolled back by a reader
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
    case SQLITE_NOLFS:
    case SQLITE_FORMAT:
    case SQLITE_EMPTY:
      return true;
    case SQLITE_ERROR:
      // Generic errors belong to the file when its tables or columns are not the price
      // database's; any other is the program's own.
      return message.startsWith(QLatin1String("no such table")) || message.startsWith(QLatin1String("no such column"));
    default:
      return false;
  }
}

// ---------------------------------------------------------------------------------------
// DatabaseListing

DatabaseListing::DatabaseListing(const QString& folder, Predicate belongs)
    : m_folder(folder), m_belongs(std::move(belongs)) {
  // The listing starts positioned before the first file.
  restart();
}

DatabaseListing::~DatabaseListing() = default;

bool DatabaseListing::HasDatabases(const QString& folder) {
  // An empty folder name never counts as having databases.
  if (folder.isEmpty()) return false;
  QDirIterator it(folder, {kNameFilter}, QDir::Files);
  return it.hasNext();
}

void DatabaseListing::restart() {
  // With no folder there is no iterator, and next reports the end at once.
  m_it.reset(m_folder.isEmpty() ? nullptr : new QDirIterator(m_folder, {kNameFilter}, QDir::Files));
}

bool DatabaseListing::next(QString& fileName, bool& belongs) {
  if (!m_it || !m_it->hasNext()) {
    fileName.clear();
    belongs = false;
    return false;
  }
  m_it->next();
  fileName = m_it->fileName();
  // Without a predicate, every listed file belongs.
  belongs = m_belongs ? m_belongs(fileName) : true;
  return true;
}

// If fileName is not found, the loop runs to the end and next returns false from then on.
void DatabaseListing::rebuildAfter(const QString& fileName) {
  restart();
  while (m_it && m_it->hasNext()) {
    m_it->next();
    if (m_it->fileName() == fileName) return;
  }
}

FinderRunResult RunFinder(const FinderRunSettings& settings, FinderHost& host, const marketdata::Context& ctx) {
  FinderRun run(settings, host, ctx);
  return run.run();
}

}  // namespace analysis
