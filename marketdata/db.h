#pragma once
// A thin layer over the SQLite C API for the price databases: one connection per procedure,
// parameterised statements, and forward-only record sets whose fields are read by name.
//
// Dates are stored as ISO text "YYYY-MM-DD HH:MM:SS", so that they compare as date-times
// (a row dated 15 March 04:00 differs from the bare 15 March) and stay readable with the
// sqlite3 tool. Columns declared DATETIME are read back as QDateTime; QDate and QDateTime
// parameters are bound in the same text form.
//
// Failures never throw: every operation returns false (or an empty/Null value) and keeps
// the engine's description in lastError().
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace marketdata::db {

// "YYYY-MM-DD HH:MM:SS"; an invalid value gives "".
QString ToDateText(const QDateTime& value);
QString ToDateText(const QDate& day);  // the day at 00:00:00
// Reads the stored form back (also "YYYY-MM-DD"); invalid when the text is not one.
QDateTime FromDateText(const QString& text);

class Command;

class Connection {
 public:
  enum class Mode {
    ReadOnly,   // an existing file, read only
    ReadWrite,  // an existing file; a missing file is an error
    Create,     // creates the file when it is missing
  };

  Connection() = default;
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool open(const QString& path, Mode mode = Mode::ReadWrite);
  void close();
  bool isOpen() const { return m_db != nullptr; }
  const QString& path() const { return m_path; }

  // How long a statement waits for another connection's lock before it fails.
  void setBusyTimeout(int milliseconds);

  // Runs one statement that returns no records, with positional parameters ("?").
  // Statements are prepared once per connection and reused.
  bool execute(const QString& sql, const QVariantList& params = {});
  // Runs several statements without parameters (schema scripts).
  bool executeScript(const QString& sql);

  bool beginTransaction(bool exclusive = false);
  bool commit();
  bool rollback();
  bool inTransaction() const;

  const QString& lastError() const { return m_error; }
  int lastErrorCode() const { return m_errorCode; }  // SQLite's primary result code, 0 when none
  sqlite3* handle() const { return m_db; }

 private:
  friend class Recordset;
  friend class Command;
  sqlite3_stmt* prepare(const QString& sql, bool cache);
  bool bind(sqlite3_stmt* stmt, const QVariantList& params);
  void setError(int code);
  void setError(const QString& text, int code = 1);

  sqlite3* m_db = nullptr;
  QString m_path;
  QString m_error;
  int m_errorCode = 0;
  QHash<QString, sqlite3_stmt*> m_cache;
};

// One statement prepared on a connection and run many times, its positional parameters
// ("?", counted from 1) bound by type: the import's insert per row, without turning every
// value into a QVariant. Failures are described by the connection's lastError(). Destroy or
// close it before its connection.
class Command {
 public:
  Command() = default;
  ~Command() { close(); }
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  bool prepare(Connection& connection, const QString& sql);
  void close();

  bool bindText(int position, QByteArrayView utf8);
  bool bindDouble(int position, double value);
  bool bindInt64(int position, qint64 value);
  // Runs the statement once with the values bound; they stay bound for the next run.
  bool execute();

 private:
  bool check(int rc);
  Connection* m_connection = nullptr;
  sqlite3_stmt* m_stmt = nullptr;
};

// A forward-only, read-only record set. open() runs the query and keeps its rows, so the
// record count is known at once (as a client-side cursor gives it).
class Recordset {
 public:
  Recordset() = default;
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  bool open(const QString& sql, Connection& connection, const QVariantList& params = {});
  void close();
  bool isOpen() const { return m_open; }  // the State test of error paths

  bool eof() const { return !m_open || m_row >= m_rows.size(); }
  void moveNext() {
    if (!eof()) ++m_row;
  }
  long recordCount() const { return m_open ? long(m_rows.size()) : -1; }

  // The value of a field of the current row by name (case-insensitive). A Null value, an
  // unknown name or no current row give a null QVariant; fieldExists() tells them apart.
  QVariant field(const QString& name) const;
  bool fieldExists(const QString& name) const;
  QStringList fieldNames() const { return m_names; }

  const QString& lastError() const { return m_error; }

 private:
  bool m_open = false;
  QStringList m_names;
  QHash<QString, int> m_index;  // lower-case name -> column
  std::vector<QVariantList> m_rows;
  size_t m_row = 0;
  QString m_error;
};

}  // namespace marketdata::db
