/*
 * Wraps SQLite for the price databases. Connection opens a file, caches prepared statements by
 * their SQL text and records the last error; Command and Recordset use its prepare, bind and
 * setError as friends. Recordset::open prepares an uncached statement, binds QVariant parameters,
 * steps through every row at once and stores them, turning the text of DATETIME or DATE columns
 * into QDateTime through FromDateText. Command keeps one uncached statement for repeated typed
 * binds and runs, and reports failures through the connection it was prepared on. Dates travel as
 * nineteen-character text both ways, built by ToDateText and parsed by FromDateText.
 */
#include "db.h"

#include <sqlite3.h>

#include <cstdio>
#include <limits>

namespace marketdata::db {

namespace {

// The pattern ToDateText falls back on for years outside 0 to 9999, where the fixed four-digit
// snprintf form does not fit.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Declared type names are compared upper-cased, so "datetime" and "Date" match too; a computed
// column has no declared type and arrives as a null pointer, which counts as not a date.
bool isDateType(const char* declType) {
  if (!declType) return false;
  const QByteArray t = QByteArray(declType).toUpper();
  return t == "DATETIME" || t == "DATE";
}

// Converts by the value's stored storage class, not the declared type: an integer stays an integer
// even in a DATETIME column, and only text is tried as a date, kept as a plain string when
// FromDateText refuses it.
QVariant columnValue(sqlite3_stmt* stmt, int col, bool dateColumn) {
  switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL:
      return QVariant();
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_column_double(stmt, col));
    case SQLITE_BLOB: {
      const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, col));
      return QVariant(QByteArray(data, sqlite3_column_bytes(stmt, col)));
    }
    default: {
      // Text lands here; the byte count is taken after sqlite3_column_text so that it measures the
      // UTF-8 form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      const QString s = QString::fromUtf8(text, sqlite3_column_bytes(stmt, col));
      if (dateColumn) {
        const QDateTime dt = FromDateText(s);
        if (dt.isValid()) return QVariant(dt);
      }
      return QVariant(s);
    }
  }
}

}  // namespace

// Built by hand rather than through QDateTime::toString; each field is zero-padded, so a month of
// 3 becomes "03" and the result is 19 characters in this year range, hence the 20-byte buffer for
// the terminator.
QString ToDateText(const QDateTime& value) {
  if (!value.isValid()) return QString();
  const QDate d = value.date();
  const QTime t = value.time();
  if (d.year() < 0 || d.year() > 9999) return value.toString(kDateFormat);
  char buf[20];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                t.second());
  return QString::fromLatin1(buf, 19);
}

// A bare day is stored with a 00:00:00 time, so a QDate parameter matches only rows whose stored
// time is midnight.
QString ToDateText(const QDate& day) { return ToDateText(QDateTime(day, QTime(0, 0))); }

// Accepts only the exact lengths 10 and 19 with digits and separators at fixed places; text with
// milliseconds or a "T" between day and time gives an invalid QDateTime, which columnValue keeps
// as the plain string.
QDateTime FromDateText(const QString& text) {
  // "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS", read without the general date parser: this runs
  // for every row a query reads.
  const qsizetype n = text.size();
  if (n != 10 && n != 19) return QDateTime();
  const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
  // Reads len digits from position at into out; any non-digit, including a sign or a blank, makes
  // it return false.
  auto num = [p](int at, int len, int& out) {
    out = 0;
    for (int i = at; i < at + len; ++i) {
      if (p[i] < u'0' || p[i] > u'9') return false;
      out = out * 10 + (p[i] - u'0');
    }
    return true;
  };
  // A 10-character text leaves h, mi and se at 0, giving midnight of that day.
  int y, mo, d, h = 0, mi = 0, se = 0;
  if (!num(0, 4, y) || p[4] != u'-' || !num(5, 2, mo) || p[7] != u'-' || !num(8, 2, d)) return QDateTime();
  if (n == 19 &&
      (p[10] != u' ' || !num(11, 2, h) || p[13] != u':' || !num(14, 2, mi) || p[16] != u':' || !num(17, 2, se)))
    return QDateTime();
  // The digit checks alone let through values such as month 13 or hour 25; QDate and QTime reject
  // them here.
  const QDate date(y, mo, d);
  const QTime time(h, mi, se);
  if (!date.isValid() || !time.isValid()) return QDateTime();
  return QDateTime(date, time);
}

// ---------------------------------------------------------------------------------------
// Connection

Connection::~Connection() { close(); }

// Any earlier file is closed first, together with its cached statements. SQLITE_OPEN_NOMUTEX gives
// the connection no locking of its own, so it is not to be used from two threads at once.
bool Connection::open(const QString& path, Mode mode) {
  close();
  m_error.clear();
  m_errorCode = 0;
  int flags = SQLITE_OPEN_NOMUTEX;
  switch (mode) {
    case Mode::ReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
    case Mode::ReadWrite:
      flags |= SQLITE_OPEN_READWRITE;
      break;
    case Mode::Create:
      flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
      break;
  }
  // An empty path is refused before SQLite sees it, since SQLite would open a private temporary
  // database for it.
  if (path.isEmpty()) {
    setError(QStringLiteral("No database file name given."), SQLITE_CANTOPEN);
    return false;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // m_db is set only so that setError can read the handle's own message; a failed open may still
    // return a handle that must be closed.
    m_db = db;
    setError(rc);
    if (db) sqlite3_close(db);
    m_db = nullptr;
    // For ReadOnly and ReadWrite, a file that cannot be opened is reported as not found, replacing
    // the engine's text but keeping the SQLITE_CANTOPEN code.
    if (mode != Mode::Create && rc == SQLITE_CANTOPEN) m_error = QStringLiteral("Could not find file '%1'.").arg(path);
    return false;
  }
  m_db = db;
  m_path = path;
  // Extended result codes are switched off so that every code stays a primary one, as
  // lastErrorCode promises.
  sqlite3_extended_result_codes(m_db, 0);
  // A reader may meet the short lock of another connection's commit; wait a little for it.
  sqlite3_busy_timeout(m_db, 500);
  return true;
}

// Only cached statements are finalized here; a Command's statement is not in the cache, and
// sqlite3_close_v2 keeps the database open until that statement is finalized too.
void Connection::close() {
  for (sqlite3_stmt* stmt : std::as_const(m_cache)) sqlite3_finalize(stmt);
  m_cache.clear();
  if (m_db) {
    // An open transaction ends without being committed.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
  m_path.clear();
}

// Takes effect only on an open connection; open() sets 500 ms again for every new file.
void Connection::setBusyTimeout(int milliseconds) {
  if (m_db) sqlite3_busy_timeout(m_db, milliseconds);
}

// Keeps the primary code (the low byte) and prefers the handle's message, which names the detail,
// over the generic text for the code when no handle is open.
void Connection::setError(int code) {
  m_errorCode = code & 0xFF;
  m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(code));
}

void Connection::setError(const QString& text, int code) {
  m_errorCode = code;
  m_error = text;
}

// With cache, every caller of the same SQL text gets the same statement object back, reset and
// with its bindings cleared; execute() runs it to the end and resets it before returning.
sqlite3_stmt* Connection::prepare(const QString& sql, bool cache) {
  if (!m_db) {
    setError(QStringLiteral("Operation is not allowed when the object is closed."), SQLITE_MISUSE);
    return nullptr;
  }
  if (cache) {
    if (sqlite3_stmt* stmt = m_cache.value(sql)) {
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return stmt;
    }
  }
  const QByteArray utf8 = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, &tail);
  if (rc != SQLITE_OK) {
    setError(rc);
    return nullptr;
  }
  // sqlite3_prepare_v2 succeeds without a statement for text that holds only blanks or comments.
  if (!stmt) {
    setError(QStringLiteral("The statement is empty."), SQLITE_MISUSE);
    return nullptr;
  }
  // sqlite3_prepare_v2 compiles only the first statement, and tail points just past it.
  if (tail && *tail) {
    // One statement per call: trailing text other than blanks and ";" is refused.
    const QByteArray rest = QByteArray(tail).trimmed();
    // trimmed() lets a lone extra ";" through, so "SELECT 1;;" passes, while any second statement
    // is refused and the compiled one finalized.
    if (!rest.isEmpty() && rest != ";") {
      sqlite3_finalize(stmt);
      setError(QStringLiteral("Characters found after end of SQL statement."), SQLITE_ERROR);
      return nullptr;
    }
  }
  // Only statements that passed every check reach the cache, keyed by the exact text, so
  // differently spelled SQL gets an entry of its own.
  if (cache) m_cache.insert(sql, stmt);
  return stmt;
}

// The parameter count must match exactly, so a statement without "?" takes an empty list; position
// i + 1 is used because SQLite counts parameters from 1.
bool Connection::bind(sqlite3_stmt* stmt, const QVariantList& params) {
  const int expected = sqlite3_bind_parameter_count(stmt);
  if (expected != params.size()) {
    setError(QStringLiteral("Wrong number of parameters: %1 expected, %2 given.").arg(expected).arg(params.size()),
             SQLITE_RANGE);
    return false;
  }
  for (int i = 0; i < params.size(); ++i) {
    const QVariant& v = params.at(i);
    const int pos = i + 1;
    int rc = SQLITE_OK;
    // The default argument's invalid QVariant and a null one both bind SQL Null.
    if (!v.isValid() || v.isNull()) {
      rc = sqlite3_bind_null(stmt, pos);
    } else {
      switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
          rc = sqlite3_bind_int64(stmt, pos, v.toLongLong());
          break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
          // Unsigned values above the largest qint64 cannot be stored as SQLite integers, so they
          // are refused rather than wrapped to negatives.
          if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            setError(QStringLiteral("Overflow"), SQLITE_RANGE);
            return false;
          }
          rc = sqlite3_bind_int64(stmt, pos, v.toLongLong());
          break;
        case QMetaType::Double:
        case QMetaType::Float:
          rc = sqlite3_bind_double(stmt, pos, v.toDouble());
          break;
        // Dates are bound in the stored text form so that they compare with stored Date columns.
        case QMetaType::QDateTime: {
          const QByteArray t = ToDateText(v.toDateTime()).toUtf8();
          // SQLITE_TRANSIENT makes SQLite copy the bytes, since t is destroyed when the case ends.
          rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QDate: {
          const QByteArray t = ToDateText(v.toDate()).toUtf8();
          rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
          break;
        }
        case QMetaType::QByteArray: {
          const QByteArray b = v.toByteArray();
          rc = sqlite3_bind_blob(stmt, pos, b.constData(), int(b.size()), SQLITE_TRANSIENT);
          break;
        }
        // Every other type, QString included, binds as UTF-8 text of its toString() form.
        default: {
          const QByteArray t = v.toString().toUtf8();
          rc = sqlite3_bind_text(stmt, pos, t.constData(), int(t.size()), SQLITE_TRANSIENT);
          break;
        }
      }
    }
    // The first failing bind ends the loop with the engine's message; later parameters are not
    // bound.
    if (rc != SQLITE_OK) {
      setError(rc);
      return false;
    }
  }
  return true;
}

// Steps over and discards any rows, so a SELECT runs without error but returns nothing; the cached
// statement is reset on both paths so that it is ready for the next call.
bool Connection::execute(const QString& sql, const QVariantList& params) {
  sqlite3_stmt* stmt = prepare(sql, true);
  if (!stmt) return false;
  if (!bind(stmt, params)) return false;
  int rc;
  do {
    rc = sqlite3_step(stmt);
  } while (rc == SQLITE_ROW);
  // The error is recorded before the reset, so the message is that of the failing step.
  if (rc != SQLITE_DONE) {
    setError(rc);
    sqlite3_reset(stmt);
    return false;
  }
  sqlite3_reset(stmt);
  return true;
}

// sqlite3_exec runs the statements in turn and stops at the first error; those before it stay
// applied unless a transaction around them is rolled back. Nothing here is cached.
bool Connection::executeScript(const QString& sql) {
  if (!m_db) {
    setError(QStringLiteral("Operation is not allowed when the object is closed."), SQLITE_MISUSE);
    return false;
  }
  char* err = nullptr;
  const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    // err is allocated by SQLite and must be released with sqlite3_free, which does nothing for a
    // null pointer.
    m_errorCode = rc & 0xFF;
    m_error = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    return false;
  }
  return true;
}

// A plain BEGIN takes locks only when a statement first needs them; BEGIN EXCLUSIVE takes them at
// once and waits at most the busy timeout for another connection's lock.
bool Connection::beginTransaction(bool exclusive) {
  return execute(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN"));
}

bool Connection::commit() { return execute(QStringLiteral("COMMIT")); }

bool Connection::rollback() { return execute(QStringLiteral("ROLLBACK")); }

// Autocommit is off exactly while a transaction is open on this handle, whether begun here or
// inside a script.
bool Connection::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db) == 0; }

// ---------------------------------------------------------------------------------------
// Command

bool Command::prepare(Connection& connection, const QString& sql) {
  // Prepared uncached, so the Command alone owns the statement and finalizes it in close();
  // m_connection is set only on success, so after a failed prepare every bind and execute returns
  // false.
  close();
  m_stmt = connection.prepare(sql, false);
  if (!m_stmt) return false;
  m_connection = &connection;
  return true;
}

void Command::close() {
  if (m_stmt) sqlite3_finalize(m_stmt);
  m_stmt = nullptr;
  m_connection = nullptr;
}

// Failures go into the connection's error fields; without a connection they are not recorded.
bool Command::check(int rc) {
  if (rc == SQLITE_OK) return true;
  if (m_connection) m_connection->setError(rc);
  return false;
}

bool Command::bindText(int position, QByteArrayView utf8) {
  if (!m_stmt) return false;
  // A null pointer would bind Null; an empty text stays a text.
  const char* data = utf8.data() ? utf8.data() : "";
  return check(sqlite3_bind_text(m_stmt, position, data, int(utf8.size()), SQLITE_TRANSIENT));
}

bool Command::bindDouble(int position, double value) {
  return m_stmt && check(sqlite3_bind_double(m_stmt, position, value));
}

bool Command::bindInt64(int position, qint64 value) {
  return m_stmt && check(sqlite3_bind_int64(m_stmt, position, value));
}

// Rows are stepped over and discarded; the reset on both outcomes leaves the statement ready for
// the next row's binds.
bool Command::execute() {
  if (!m_stmt) return false;
  int rc;
  do {
    rc = sqlite3_step(m_stmt);
  } while (rc == SQLITE_ROW);
  const bool ok = rc == SQLITE_DONE;
  if (!ok) m_connection->setError(rc);
  sqlite3_reset(m_stmt);
  return ok;
}

// ---------------------------------------------------------------------------------------
// Recordset

bool Recordset::open(const QString& sql, Connection& connection, const QVariantList& params) {
  // All rows are read here, before open returns, so recordCount is known and the statement is
  // finalized at once; the whole result is held in memory.
  close();
  m_error.clear();
  sqlite3_stmt* stmt = connection.prepare(sql, false);
  if (!stmt || !connection.bind(stmt, params)) {
    if (stmt) sqlite3_finalize(stmt);
    m_error = connection.lastError();
    return false;
  }
  const int cols = sqlite3_column_count(stmt);
  std::vector<bool> dateColumn(size_t(cols), false);
  for (int c = 0; c < cols; ++c) {
    const QString name = QString::fromUtf8(sqlite3_column_name(stmt, c));
    m_names.append(name);
    // The lookup is case-insensitive; when two columns share a name, as a join can give, the first
    // one wins.
    if (!m_index.contains(name.toLower())) m_index.insert(name.toLower(), c);
    // Decided by the declared type of the source column, so a date produced by a computed
    // expression stays text.
    dateColumn[size_t(c)] = isDateType(sqlite3_column_decltype(stmt, c));
  }
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    QVariantList row;
    row.reserve(cols);
    for (int c = 0; c < cols; ++c) row.append(columnValue(stmt, c, dateColumn[size_t(c)]));
    m_rows.push_back(std::move(row));
  }
  // A failing step drops the rows gathered so far; m_error keeps the message because close() does
  // not clear it.
  if (rc != SQLITE_DONE) {
    connection.setError(rc);
    m_error = connection.lastError();
    sqlite3_finalize(stmt);
    close();
    return false;
  }
  sqlite3_finalize(stmt);
  m_open = true;
  m_row = 0;
  return true;
}

void Recordset::close() {
  m_open = false;
  m_names.clear();
  m_index.clear();
  m_rows.clear();
  m_row = 0;
}

bool Recordset::fieldExists(const QString& name) const { return m_index.contains(name.toLower()); }

// Returns the stored QVariant of the current row, so a DATETIME value comes back as QDateTime and
// a Null as an empty QVariant.
QVariant Recordset::field(const QString& name) const {
  if (eof()) return QVariant();
  const auto it = m_index.constFind(name.toLower());
  if (it == m_index.constEnd()) return QVariant();
  return m_rows[m_row].at(*it);
}

}  // namespace marketdata::db
