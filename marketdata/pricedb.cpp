#include "pricedb.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cmath>
#include <limits>

#include "marketdata/db.h"
#include "platform/format.h"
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

// The date of a history line: the service's "YYYY-MM-DD" directly, any other form through the
// general date reader.
QDateTime readDate(const QByteArray& text) {
  if (text.size() == 10) {
    const QDateTime iso = db::FromDateText(QString::fromLatin1(text));
    if (iso.isValid()) return iso;
  }
  return platform::ParseDate(QString::fromUtf8(text));
}

QString mismatchText(const QByteArray& text, int field) {
  return QStringLiteral("Data type mismatch: the value \"%1\" of the field %2 is not a number.")
      .arg(QString::fromUtf8(text), QLatin1String(kFieldNames[field]));
}

// Converts one accepted history line into the parameters of the insert; false with a
// description when a value does not fit its column.
bool rowParameters(const QList<QByteArray>& fields, const QDateTime& date, QVariantList& params, QString& error) {
  params.clear();
  params.append(db::ToDateText(date));
  for (int i = 1; i <= 6; ++i) {
    double v = 0;
    if (!readDouble(fields.at(i), v)) {
      error = mismatchText(fields.at(i), i);
      return false;
    }
    if (i == 5) {
      // Volume is a Long: whole numbers, halves to the even number, within 32 bits.
      const double whole = std::nearbyint(v);
      if (whole < double(std::numeric_limits<qint32>::min()) || whole > double(std::numeric_limits<qint32>::max())) {
        error = QStringLiteral("Overflow: the value \"%1\" of the field Volume does not fit its column.")
                    .arg(QString::fromUtf8(fields.at(i)));
        return false;
      }
      params.append(qlonglong(platform::RoundHalfEven(v)));
    } else {
      params.append(v);
    }
  }
  return true;
}

}  // namespace

bool IsSafeLocalName(const QString& localName) {
  return !localName.contains(QLatin1Char('/')) && !localName.contains(QLatin1Char('\\')) &&
         !localName.contains(QStringLiteral("..")) && !localName.contains(QChar(0));
}

QString UnsafeLocalNameText(const QString& localName) {
  return QStringLiteral(
             "The local name \"%1\" cannot be used as a database name: it may not hold \"/\", \"\\\" or \"..\".")
      .arg(localName);
}

QString StockDatabasePath(const QString& localName, const Context& ctx) {
  if (!IsSafeLocalName(localName)) return QString();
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
      conn.open(databasePath, db::Connection::Mode::ReadWrite) && conn.beginTransaction() &&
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
    if (!rs.open(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), conn,
                 {QString::fromLatin1(table)})) {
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
  if (!IsSafeLocalName(localName)) return failWith(ctx, UnsafeLocalNameText(localName), platform::vbCritical);

  db::Connection conn;
  QFile file(historyFile);
  auto fail = [&](QString error) {
    // Rows inserted before the error stay: the transaction is committed, not rolled back.
    if (conn.inTransaction() && !conn.commit()) conn.rollback();
    conn.close();
    file.close();
    if (!ctx.isServer) ctx.reportProgress(QString());
    return failWith(ctx, error, platform::vbCritical);
  };

  if (!conn.open(StockDatabasePath(localName, ctx), db::Connection::Mode::ReadWrite)) return fail(conn.lastError());
  if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("%1: %2").arg(historyFile, file.errorString()));

  if (!ctx.isServer) ctx.reportProgress(QStringLiteral(". . .conversing"));
  if (!conn.beginTransaction()) return fail(conn.lastError());

  // The file is read up to its first carriage return (the real-time step leaves one CR LF at
  // the very end) and split at LF.
  QVariantList params;
  QString error;
  bool atEnd = false;
  while (!atEnd && !file.atEnd()) {
    QByteArray line = file.readLine();
    if (line.isEmpty() && file.error() != QFile::NoError) return fail(file.errorString());
    const qsizetype cr = line.indexOf('\r');
    if (cr >= 0) {
      line.truncate(cr);
      atEnd = true;
    } else if (line.endsWith('\n')) {
      line.chop(1);
    }
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() != 7) continue;
    const QDateTime date = readDate(fields.at(0));
    if (!date.isValid()) continue;
    if (!rowParameters(fields, date, params, error)) return fail(error);
    if (!conn.execute(kInsertRow, params)) return fail(conn.lastError());
  }
  file.close();

  if (!conn.execute(kInsertParameters, {symbol})) return fail(conn.lastError());
  if (!ctx.isServer) ctx.reportProgress(QStringLiteral(". . .writing Yahoo name"));
  if (!conn.commit()) {
    const QString commitError = conn.lastError();
    conn.rollback();
    return fail(commitError);
  }
  conn.close();
  if (!ctx.isServer) ctx.reportProgress(QString());
  return true;
}

}  // namespace marketdata
