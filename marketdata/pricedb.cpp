#include "pricedb.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "marketdata/db.h"
#include "platform/format.h"
#include "platform/localname.h"
#include "platform/msgbox.h"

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

// The stored text of a history line's date, empty when the field is not a date. The
// service's "YYYY-MM-DD" is checked and taken as it is, at 00:00:00: a bare day never goes
// through a local-time conversion, which would cost a time-zone lookup per row and could move
// a midnight that the local zone skips to another hour. Any other form (the real-time row's
// date with its time) goes through the general date reader.
QByteArray storedDate(QByteArrayView text) {
  if (text.size() == 10 && text.at(4) == '-' && text.at(7) == '-') {
    int y = 0, m = 0, d = 0;
    bool digits = true;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
      const char c = text.at(i);
      if (c < '0' || c > '9') {
        digits = false;
        break;
      }
      int& part = i < 4 ? y : (i < 7 ? m : d);
      part = part * 10 + (c - '0');
    }
    if (digits) return QDate(y, m, d).isValid() ? text.toByteArray() + " 00:00:00" : QByteArray();
  }
  const QDateTime date = platform::ParseDate(QString::fromUtf8(text.data(), text.size()));
  return date.isValid() ? db::ToDateText(date).toLatin1() : QByteArray();
}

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

// A file without content (the one CreateStockDatabase has just made) has nothing for a
// rollback journal to restore, so its tables are written with the journal kept in memory: that
// spares the journal file and its disk flushes, while the commit itself still reaches the disk
// before the call returns. A crash halfway leaves an unusable file, which the next build
// replaces just as it would the empty one. A file with content keeps the journal on disk.
bool keepJournalInMemoryWhenEmpty(db::Connection& conn) {
  db::Recordset pages;
  if (!pages.open(QStringLiteral("PRAGMA page_count"), conn)) return false;
  if (pages.field(QStringLiteral("page_count")).toLongLong() != 0) return true;
  return conn.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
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
  QString folder = ctx.workingFolder;
  if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder + localName + QStringLiteral(".MDB");
}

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

  if (QFileInfo::exists(databasePath)) {
    // The old file may be in use by another connection (another program, or a reader of this
    // one). Take its exclusive lock first: while someone holds a lock the file stays as it
    // is. A file that is not a database at all cannot be in use as one and is replaced.
    db::Connection old;
    if (old.open(databasePath, db::Connection::Mode::ReadWrite)) {
      old.setBusyTimeout(0);
      if (!old.beginTransaction(true)) {
        const int code = old.lastErrorCode();
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return failWith(ctx, old.lastError(), platform::vbCritical);
      }
    }
    QString error;
    const bool deleted = DeleteDatabaseFiles(databasePath, &error);
    old.close();
    if (!deleted) return failWith(ctx, error, platform::vbCritical);
  } else {
    // Journals left behind by a deleted file must not be applied to the new one.
    QString error;
    if (!DeleteDatabaseFiles(databasePath, &error)) return failWith(ctx, error, platform::vbCritical);
  }

  {
    db::Connection conn;
    if (!conn.open(databasePath, db::Connection::Mode::Create))
      return failWith(ctx, conn.lastError(), platform::vbCritical);
  }
  if (CreateStockTables(databasePath, ctx)) return true;
  DeleteDatabaseFiles(databasePath);
  return false;
}

bool CreateStockTables(const QString& databasePath, const Context& ctx) {
  db::Connection conn;
  const bool created =
      conn.open(databasePath, db::Connection::Mode::ReadWrite) && keepJournalInMemoryWhenEmpty(conn) &&
      conn.beginTransaction() &&
      conn.executeScript(QStringLiteral("CREATE TABLE Yahoo ("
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
                                        "YahooName VARCHAR(20) DEFAULT 'N/A' CHECK (length(YahooName) <= 20));")) &&
      conn.commit();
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
  for (const char* table : {"Yahoo", "Parameters"}) {
    db::Recordset rs;
    if (!rs.open(QStringLiteral("PRAGMA table_info([%1])").arg(QLatin1String(table)), conn)) {
      const QString error = rs.lastError();
      conn.close();
      return failWith(ctx, error, platform::vbCritical);
    }
    int keyColumns = 0;
    bool idIsKey = false;
    for (; !rs.eof(); rs.moveNext()) {
      if (rs.field(QStringLiteral("pk")).toInt() == 0) continue;
      ++keyColumns;
      idIsKey = rs.field(QStringLiteral("name")).toString().compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 &&
                rs.field(QStringLiteral("type")).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
    }
    if (keyColumns != 1 || !idIsKey) {
      conn.close();
      return failWith(ctx, QStringLiteral("The table '%1' has no primary index on ID.").arg(QLatin1String(table)),
                      platform::vbCritical);
    }
  }
  conn.close();
  return true;
}

bool ImportCsvToDatabase(const QString& historyFile, const QString& localName, const QString& symbol,
                         const Context& ctx) {
  if (!platform::IsSafeLocalName(localName)) return failWith(ctx, UnsafeLocalNameText(localName), platform::vbCritical);

  db::Connection conn;
  db::Command insert;
  QFile file(historyFile);
  auto fail = [&](QString error) {
    insert.close();
    // Rows inserted before the error stay: the transaction is committed, not rolled back.
    if (conn.inTransaction() && !conn.commit()) conn.rollback();
    conn.close();
    file.close();
    if (ctx.downloaderId.isEmpty()) ctx.progress(QString());
    return failWith(ctx, error, platform::vbCritical);
  };

  if (!conn.open(StockDatabasePath(localName, ctx), db::Connection::Mode::ReadWrite)) return fail(conn.lastError());
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("%1: %2").arg(historyFile, file.errorString()));

  if (ctx.downloaderId.isEmpty()) ctx.progress(QStringLiteral(". . .conversing"));
  if (!conn.beginTransaction()) return fail(conn.lastError());

  // The file is read up to its first carriage return (the real-time step leaves one CR LF at
  // the very end) and split at LF.
  QByteArray text = file.readAll();
  if (file.error() != QFile::NoError) return fail(file.errorString());
  file.close();
  if (const qsizetype cr = text.indexOf('\r'); cr >= 0) text.truncate(cr);

  if (!insert.prepare(conn, kInsertRow)) return fail(conn.lastError());
  Fields fields;
  RowValues row;
  QString error;
  for (QByteArrayView rest(text); !rest.isEmpty();) {
    const qsizetype lf = rest.indexOf('\n');
    const QByteArrayView line = lf < 0 ? rest : rest.first(lf);
    rest = lf < 0 ? QByteArrayView() : rest.sliced(lf + 1);
    if (!splitFields(line, fields)) continue;
    const QByteArray date = storedDate(fields.at(0));
    if (date.isEmpty()) continue;
    if (!rowValues(fields, row, error)) return fail(error);
    if (!insertRow(insert, date, row)) return fail(conn.lastError());
  }
  insert.close();

  if (!conn.execute(kInsertParameters, {symbol})) return fail(conn.lastError());
  if (ctx.downloaderId.isEmpty()) ctx.progress(QStringLiteral(". . .writing Yahoo name"));
  if (!conn.commit()) {
    const QString commitError = conn.lastError();
    conn.rollback();
    return fail(commitError);
  }
  conn.close();
  if (ctx.downloaderId.isEmpty()) ctx.progress(QString());
  return true;
}

}  // namespace marketdata
