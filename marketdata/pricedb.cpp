#include "pricedb.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "marketdata/db.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/localname.h"
#include "platform/msgbox.h"
#include "platform/texttools.h"

namespace marketdata {

namespace {

const char* const kJournalSuffixes[] = {"-journal", "-wal", "-shm"};

const QString kInsertRow = QStringLiteral(
    "INSERT INTO Yahoo ([Date], [Open], High, Low, [Close], Volume, Adj_Close) VALUES (?, ?, ?, ?, ?, ?, ?)");
const QString kInsertParameters = QStringLiteral("INSERT INTO [Parameters] (YahooName) VALUES (?)");

const char* const kFieldNames[] = {"Date", "Open", "High", "Low", "Close", "Volume", "Adj_Close"};

bool failWith(const Context& ctx, const QString& text, int icon) {
  ctx.showMessage(text, platform::vbOKOnly | icon);
  return false;
}

// A number as the service writes it: a point as the decimal separator, no group separators.
bool readDouble(QByteArrayView text, double& value) {
  text = text.trimmed();
  if (text.startsWith('+')) text = text.sliced(1);
  if (text.isEmpty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The stored form of a bare day, "YYYY-MM-DD 00:00:00", into out; false when the day does not
// exist.
bool storedDay(int year, int month, int day, QByteArray& out) {
  if (!QDate::isValid(year, month, day) || year < 0 || year > 9999) return false;
  out.resize(19);
  char* p = out.data();
  auto put = [&p](int value, int digits) {
    for (int k = digits - 1; k >= 0; --k, value /= 10) p[k] = char('0' + value % 10);
    p += digits;
  };
  put(year, 4);
  *p++ = '-';
  put(month, 2);
  *p++ = '-';
  put(day, 2);
  std::memcpy(p, " 00:00:00", 9);
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The months that the general date reader gives the English abbreviations "jan" to "dec" under
// the user's locale (its own names come first), kept for the locale last asked about.
std::array<int, 12> monthsOfAbbreviations() {
  static QMutex mutex;
  static QString localeName;
  static std::array<int, 12> months{};
  static const char* const kAbbreviations[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
  const QString current = QLocale().name();
  QMutexLocker lock(&mutex);
  if (localeName != current || months[0] == 0) {
    for (int i = 0; i < 12; ++i) months[size_t(i)] = platform::MonthFromName(QLatin1String(kAbbreviations[i]));
    localeName = current;
  }
  return months;
}

// Reads the date fields of a history's lines into their stored text. The service's two styles
// of a bare day are read directly: "YYYY-MM-DD" and "dd-Mon-yy" (also "d-Mon-yy" and
// "dd-Mon-yyyy"), giving exactly what the general date reader gives them; a bare day never goes
// through a local-time conversion, which would cost a time-zone lookup per row and could move a
// midnight that the local zone skips to another hour. Any other form (the real-time row's date
// with its time) goes through the general date reader. The clock (for two-digit years) and the
// locale's month names are read once per reader.
class DateReader {
 public:
  // The stored text of a date field into out; false when the field is not a date.
  bool stored(QByteArrayView text, QByteArray& out) {
    if (text.size() == 10 && text.at(4) == '-' && text.at(7) == '-') {
      int y = 0, m = 0, d = 0;
      bool digits = true;
      for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        const char c = text.at(i);
        if (!isDigit(c)) {
          digits = false;
          break;
        }
        int& part = i < 4 ? y : (i < 7 ? m : d);
        part = part * 10 + (c - '0');
      }
      if (digits) return storedDay(y, m, d, out);
    }
    if (const std::optional<bool> day = dayMonthYear(text, out)) return *day;
    // Today's row is read in the form the real-time step writes it, whatever the user's locale
    // calls the month; any other form goes to the general date reader.
    const QString field = QString::fromUtf8(text.data(), text.size());
    QDateTime date = ParseRealtimeRowDate(field);
    if (!date.isValid()) date = platform::ParseDate(field);
    if (!date.isValid()) return false;
    out = db::ToDateText(date).toLatin1();
    return true;
  }

 private:
  // "dd-Mon-yy" and its kin, into out; nothing when the text has another form.
  std::optional<bool> dayMonthYear(QByteArrayView text, QByteArray& out) {
    qsizetype i = 0;
    int day = 0;
    while (i < text.size() && i < 2 && isDigit(text.at(i))) day = day * 10 + (text.at(i++) - '0');
    if (i == 0 || text.size() - i < 7 || text.at(i) != '-' || text.at(i + 4) != '-') return std::nullopt;
    char name[3];
    for (int k = 0; k < 3; ++k) {
      const char c = char(text.at(i + 1 + k) | 0x20);
      if (c < 'a' || c > 'z') return std::nullopt;
      name[k] = c;
    }
    const QByteArrayView yearText = text.sliced(i + 5);
    if (yearText.size() != 2 && yearText.size() != 4) return std::nullopt;
    int year = 0;
    for (const char c : yearText) {
      if (!isDigit(c)) return std::nullopt;
      year = year * 10 + (c - '0');
    }
    static constexpr char kNames[] = "janfebmaraprmayjunjulaugsepoctnovdec";
    int abbreviation = -1;
    for (int k = 0; k < 12 && abbreviation < 0; ++k)
      if (std::memcmp(kNames + 3 * k, name, 3) == 0) abbreviation = k;
    if (abbreviation < 0) return std::nullopt;
    if (!m_months) m_months = monthsOfAbbreviations();
    const int month = (*m_months)[size_t(abbreviation)];
    if (month == 0) return std::nullopt;
    if (yearText.size() == 2) {
      if (m_currentYear == 0) m_currentYear = platform::Today().year();
      year = platform::ExpandTwoDigitYear(year, m_currentYear);
    }
    return storedDay(year, month, day, out);
  }

  std::optional<std::array<int, 12>> m_months;
  int m_currentYear = 0;
};

QString mismatchText(QByteArrayView text, int field) {
  return QStringLiteral("Data type mismatch: the value \"%1\" of the field %2 is not a number.")
      .arg(QString::fromUtf8(text.data(), text.size()), QLatin1String(kFieldNames[field]));
}

using Fields = std::array<QByteArrayView, 7>;

// Splits a line at ",": true when it has exactly seven fields.
bool splitFields(QByteArrayView line, Fields& fields) {
  size_t n = 0;
  for (;;) {
    const qsizetype comma = line.indexOf(',');
    if (n == fields.size()) return false;
    fields[n++] = comma < 0 ? line : line.first(comma);
    if (comma < 0) return n == fields.size();
    line = line.sliced(comma + 1);
  }
}

// The numbers of one accepted history line in their columns' types.
struct RowValues {
  double open, high, low, close, adjClose;
  qint64 volume;
};

// Converts the numbers of an accepted history line; false with a description when a value
// does not fit its column.
bool rowValues(const Fields& fields, RowValues& row, QString& error) {
  double v[7] = {};
  for (int i = 1; i <= 6; ++i) {
    if (!readDouble(fields.at(i), v[i])) {
      error = mismatchText(fields.at(i), i);
      return false;
    }
  }
  // Volume is a Long: whole numbers, halves to the even number, within 32 bits.
  const double whole = std::nearbyint(v[5]);
  if (whole < double(std::numeric_limits<qint32>::min()) || whole > double(std::numeric_limits<qint32>::max())) {
    error = QStringLiteral("Overflow: the value \"%1\" of the field Volume does not fit its column.")
                .arg(QString::fromUtf8(fields.at(5).data(), fields.at(5).size()));
    return false;
  }
  row = {v[1], v[2], v[3], v[4], v[6], platform::RoundHalfEven(v[5])};
  return true;
}

bool insertRow(db::Command& insert, QByteArrayView date, const RowValues& row) {
  return insert.bindText(1, date) && insert.bindDouble(2, row.open) && insert.bindDouble(3, row.high) &&
         insert.bindDouble(4, row.low) && insert.bindDouble(5, row.close) && insert.bindInt64(6, row.volume) &&
         insert.bindDouble(7, row.adjClose) && insert.execute();
}

// The journal of a new database that is being built beside the one it will replace is kept in
// memory: that spares the journal file and its disk flushes, while every commit still reaches
// the disk before it returns. A crash halfway leaves an unusable new file, which is never renamed
// over the old one and is removed by the next build.
bool keepJournalInMemory(db::Connection& conn) { return conn.execute(QStringLiteral("PRAGMA journal_mode = MEMORY")); }

const QString kCreateTables = QStringLiteral(
    "CREATE TABLE Yahoo ("
    "ID INTEGER PRIMARY KEY, "
    "[Date] DATETIME DEFAULT '1900-01-01 00:00:00', "
    "[Open] DOUBLE DEFAULT 0, "
    "High DOUBLE DEFAULT 0, "
    "Low DOUBLE DEFAULT 0, "
    "[Close] DOUBLE DEFAULT 0, "
    "Volume INTEGER DEFAULT 0, "
    "Adj_Close DOUBLE DEFAULT 0);"
    "CREATE TABLE [Parameters] ("
    "ID INTEGER PRIMARY KEY, "
    "YahooName VARCHAR(20) DEFAULT 'N/A' CHECK (length(YahooName) <= 20));");

// How the tables of a new file built beside the old one are written: the journal is kept in
// memory (keepJournalInMemory), and with Lazy the commit is not flushed to the disk, since the
// import that follows flushes the whole file with its own commit before the file is used.
enum class TableWrite { NewFile, NewFileLazy };

// True when both tables have their primary index on ID; false after the message otherwise.
bool checkPrimaryIndexes(db::Connection& conn, const Context& ctx) {
  for (const char* table : {"Yahoo", "Parameters"}) {
    db::Recordset rs;
    if (!rs.open(QStringLiteral("PRAGMA table_info([%1])").arg(QLatin1String(table)), conn))
      return failWith(ctx, rs.lastError(), platform::vbCritical);
    int keyColumns = 0;
    bool idIsKey = false;
    for (; !rs.eof(); rs.moveNext()) {
      if (rs.field(QStringLiteral("pk")).toInt() == 0) continue;
      ++keyColumns;
      idIsKey = rs.field(QStringLiteral("name")).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                rs.field(QStringLiteral("type")).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (keyColumns != 1 || !idIsKey)
      return failWith(ctx, QStringLiteral("The table '%1' has no primary index on ID.").arg(QLatin1String(table)),
                      platform::vbCritical);
  }
  return true;
}

// Creates a new database with its tables at path (the rebuild file), removing whatever an
// earlier run left there first, on one connection. On failure, after the message, nothing is
// left at path.
bool createNewFile(const QString& path, const Context& ctx, TableWrite write) {
  QString error;
  if (!DeleteDatabaseFiles(path, &error)) return failWith(ctx, error, platform::vbCritical);
  db::Connection conn;
  auto fail = [&](const QString& text, int icon) {
    conn.close();
    DeleteDatabaseFiles(path);
    return failWith(ctx, text, icon);
  };
  if (!conn.open(path, db::Connection::Mode::Create)) return fail(conn.lastError(), platform::vbCritical);
  const bool created = keepJournalInMemory(conn) &&
                       (write != TableWrite::NewFileLazy || conn.execute(QStringLiteral("PRAGMA synchronous = OFF"))) &&
                       conn.beginTransaction() && conn.executeScript(kCreateTables) && conn.commit();
  if (!created) return fail(conn.lastError(), platform::vbExclamation);
  if (!checkPrimaryIndexes(conn, ctx)) {
    conn.close();
    DeleteDatabaseFiles(path);
    return false;
  }
  return true;
}

// Takes the exclusive lock of the database file at path, which proves that no other connection
// (another program, or a reader of this one) uses it; `old` holds the lock until it is closed.
// False after the engine's message when the file is held. A missing file, or one that is no
// database at all, cannot be in use as one: true without a lock.
bool lockOldFile(db::Connection& old, const QString& path, const Context& ctx) {
  if (!QFileInfo::exists(path)) return true;
  if (!old.open(path, db::Connection::Mode::ReadWrite)) return true;
  old.setBusyTimeout(0);
  if (old.beginTransaction(true)) return true;
  const int code = old.lastErrorCode();
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    const QString error = old.lastError();
    old.close();
    return failWith(ctx, error, platform::vbCritical);
  }
  old.close();
  return true;
}

// Puts the new database at newPath in the place of the file at path, once the old file is free.
// The rename replaces the old file in one step: whoever looks finds the old file or the new one.
bool replaceWith(const QString& newPath, const QString& path, const Context& ctx) {
  db::Connection old;
  if (!lockOldFile(old, path, ctx)) return false;
  // Journals left beside the old file must never be applied to the new one. A journal that
  // held changes of the old file has been rolled back when its lock was taken.
  for (const char* suffix : kJournalSuffixes) {
    QFile journal(path + QLatin1String(suffix));
    if ((journal.exists() || QFileInfo(journal.fileName()).isSymLink()) && !journal.remove())
      return failWith(ctx, QStringLiteral("%1: %2").arg(journal.fileName(), journal.errorString()),
                      platform::vbCritical);
  }
  if (std::rename(QFile::encodeName(newPath).constData(), QFile::encodeName(path).constData()) != 0) {
    const QString error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    return failWith(ctx, error, platform::vbCritical);
  }
  return true;  // closing `old` releases the lock it held on the replaced file
}

// The text the import reads from a history file: everything up to the first carriage return
// (the real-time step leaves one CR LF at the very end).
bool readHistoryText(const QString& historyFile, QByteArray& text, QString& error) {
  QFile file(historyFile);
  if (!file.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("%1: %2").arg(historyFile, file.errorString());
    return false;
  }
  text = file.readAll();
  if (file.error() != QFile::NoError) {
    error = file.errorString();
    return false;
  }
  if (const qsizetype cr = text.indexOf('\r'); cr >= 0) text.truncate(cr);
  return true;
}

// Calls accepted(date, fields) for every line of the text that has seven fields and a date, in
// order, until it returns false; false then.
template <typename F>
bool forEachPriceLine(QByteArrayView text, F accepted) {
  DateReader dates;
  Fields fields;
  QByteArray date;
  for (QByteArrayView rest(text); !rest.isEmpty();) {
    const qsizetype lf = rest.indexOf('\n');
    const QByteArrayView line = lf < 0 ? rest : rest.first(lf);
    rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
    if (!splitFields(line, fields) || !dates.stored(fields.at(0), date)) continue;
    if (!accepted(date, fields)) return false;
  }
  return true;
}

// The import into the database file at path; `rows` receives the price rows inserted (they stay
// after a failure). With newFile the file is the rebuild's new database (see keepJournalInMemory).
bool importHistory(const QString& historyFile, const QString& path, const QString& symbol, const Context& ctx,
                   bool newFile, long& rows) {
  rows = 0;
  const bool showProgress = ctx.downloaderId.isEmpty();
  db::Connection conn;
  db::Command insert;
  auto fail = [&](QString error) {
    insert.close();
    // Rows inserted before the error stay: the transaction is committed, not rolled back.
    if (conn.inTransaction() && !conn.commit()) {
      conn.rollback();
      rows = 0;
    }
    conn.close();
    if (showProgress) ctx.progress(QString());
    return failWith(ctx, error, platform::vbCritical);
  };

  if (!conn.open(path, db::Connection::Mode::ReadWrite)) return fail(conn.lastError());
  if (newFile && !keepJournalInMemory(conn)) return fail(conn.lastError());
  QByteArray text;
  QString error;
  if (!readHistoryText(historyFile, text, error)) return fail(error);

  if (showProgress) ctx.progress(QStringLiteral(". . .conversing"));
  if (!conn.beginTransaction()) return fail(conn.lastError());
  if (!insert.prepare(conn, kInsertRow)) return fail(conn.lastError());
  RowValues row;
  const bool allRows = forEachPriceLine(text, [&](const QByteArray& date, const Fields& fields) {
    if (!rowValues(fields, row, error)) return false;
    if (!insertRow(insert, date, row)) {
      error = conn.lastError();
      return false;
    }
    ++rows;
    return true;
  });
  if (!allRows) return fail(error);
  insert.close();

  if (!conn.execute(kInsertParameters, {symbol})) return fail(conn.lastError());
  if (showProgress) ctx.progress(QStringLiteral(". . .writing Yahoo name"));
  if (!conn.commit()) {
    const QString commitError = conn.lastError();
    conn.rollback();
    rows = 0;
    return fail(commitError);
  }
  conn.close();
  if (showProgress) ctx.progress(QString());
  return true;
}

}  // namespace

QString UnsafeLocalNameText(const QString& localName) {
  return QStringLiteral(
             "The local name \"%1\" cannot be used as a database name: it may not hold \"/\", \"\\\", \"..\" or a NUL "
             "character.")
      .arg(localName);
}

QString StockDatabasePath(const QString& localName, const Context& ctx) {
  if (!platform::IsSafeLocalName(localName)) return QString();
  return platform::WithSlash(ctx.workingFolder) + localName + QStringLiteral(".MDB");
}

QString RebuildFilePath(const QString& databasePath) { return databasePath + QStringLiteral(".new"); }

bool DeleteDatabaseFiles(const QString& databasePath, QString* error) {
  bool ok = true;
  QStringList files{databasePath};
  for (const char* suffix : kJournalSuffixes) files.append(databasePath + QLatin1String(suffix));
  for (const QString& file : std::as_const(files)) {
    QFile f(file);
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) continue;
    if (!f.remove()) {
      if (ok && error) *error = QStringLiteral("%1: %2").arg(file, f.errorString());
      ok = false;
    }
  }
  return ok;
}

bool CreateStockDatabase(const QString& databasePath, const Context& ctx) {
  if (databasePath.isEmpty())
    return failWith(ctx, QStringLiteral("No database file name given."), platform::vbCritical);
  {
    // A file held elsewhere is refused before anything is built.
    db::Connection old;
    if (!lockOldFile(old, databasePath, ctx)) return false;
  }
  const QString newPath = RebuildFilePath(databasePath);
  if (!createNewFile(newPath, ctx, TableWrite::NewFile)) return false;
  if (replaceWith(newPath, databasePath, ctx)) return true;
  DeleteDatabaseFiles(newPath);
  return false;
}

bool CreateStockTables(const QString& databasePath, const Context& ctx) {
  db::Connection conn;
  const bool created = conn.open(databasePath, db::Connection::Mode::ReadWrite) && conn.beginTransaction() &&
                       conn.executeScript(kCreateTables) && conn.commit();
  if (!created) {
    const QString error = conn.lastError();
    conn.close();
    return failWith(ctx, error, platform::vbExclamation);
  }
  conn.close();
  return CreateStockIndexes(databasePath, ctx);
}

bool CreateStockIndexes(const QString& databasePath, const Context& ctx) {
  db::Connection conn;
  if (!conn.open(databasePath, db::Connection::Mode::ReadWrite)) {
    const QString error = conn.lastError();
    return failWith(ctx, error, platform::vbCritical);
  }
  return checkPrimaryIndexes(conn, ctx);
}

bool ImportCsvToDatabase(const QString& historyFile, const QString& localName, const QString& symbol,
                         const Context& ctx) {
  if (!platform::IsSafeLocalName(localName)) return failWith(ctx, UnsafeLocalNameText(localName), platform::vbCritical);
  return ImportCsvToDatabaseFile(historyFile, StockDatabasePath(localName, ctx), symbol, ctx);
}

bool ImportCsvToDatabaseFile(const QString& historyFile, const QString& databasePath, const QString& symbol,
                             const Context& ctx) {
  long rows = 0;
  return importHistory(historyFile, databasePath, symbol, ctx, false, rows);
}

long HistoryPriceRows(const QString& historyFile) {
  QByteArray text;
  QString error;
  if (!readHistoryText(historyFile, text, error)) return 0;
  long rows = 0;
  forEachPriceLine(text, [&rows](const QByteArray&, const Fields&) {
    ++rows;
    return true;
  });
  return rows;
}

RebuildResult RebuildStockDatabase(const QString& historyFile, const QString& localName, const QString& symbol,
                                   const Context& ctx, const RebuildSteps& steps) {
  RebuildResult result;
  const long priceRows = HistoryPriceRows(historyFile);
  if (priceRows == 0) {
    result.failed = RebuildStage::History;
    return result;
  }
  if (steps.beforeCreation) steps.beforeCreation(priceRows);

  result.failed = RebuildStage::Creation;
  const QString path = StockDatabasePath(localName, ctx);
  if (path.isEmpty()) {
    failWith(ctx, UnsafeLocalNameText(localName), platform::vbCritical);
    return result;
  }
  {
    // A file held elsewhere is refused before anything is built.
    db::Connection old;
    if (!lockOldFile(old, path, ctx)) return result;
  }
  // A complete old database is never given up for the part of a history that imported.
  const bool hadDatabase = QFileInfo::exists(path);
  const QString newPath = RebuildFilePath(path);
  if (!createNewFile(newPath, ctx, TableWrite::NewFileLazy)) return result;
  if (steps.beforeImport) steps.beforeImport();

  long rows = 0;
  const bool imported = importHistory(historyFile, newPath, symbol, ctx, true, rows);
  if (!imported && (rows == 0 || hadDatabase)) {
    DeleteDatabaseFiles(newPath);
    result.failed = RebuildStage::Import;
    return result;
  }
  if (!replaceWith(newPath, path, ctx)) {
    DeleteDatabaseFiles(newPath);
    return result;  // the old file was held when it was to be replaced: as the creation fails
  }
  result.replaced = true;
  result.failed = imported ? RebuildStage::None : RebuildStage::Import;
  return result;
}

}  // namespace marketdata
