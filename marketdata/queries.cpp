/*
 * Answers the questions of queries.h against a security's Yahoo table. The counting and averaging
 * procedures run on a connection the caller keeps open, and report failures through the context's
 * message box. CalcSmaSet builds its averages from GetAverageClose, one query per entry.
 * GetIndexCloseOnDate and GetLastQuote open a read-only connection of their own, local to the
 * call, and show no message on failure. GetLastQuote uses VolumeText and QuoteDateText to shape
 * the texts it hands back.
 */
#include "queries.h"

#include "marketdata/db.h"
#include "marketdata/pricedb.h"
#include "platform/format.h"
#include "platform/msgbox.h"

namespace marketdata {

namespace {

// Shown when the average comes back without a value, as it does when no row lies in the ID
// stretch.
const QString kNullText = QStringLiteral("Invalid use of Null");

}  // namespace

const std::array<QString, 6>& SmaNames() {
  static const std::array<QString, 6> names{QStringLiteral("SMA(10)"),  QStringLiteral("SMA(25)"),
                                            QStringLiteral("SMA(50)"),  QStringLiteral("SMA(60)"),
                                            QStringLiteral("SMA(120)"), QStringLiteral("SMA(180)")};
  return names;
}

QString VolumeText(qint64 volume) {
  if (volume == 0) return QStringLiteral("N/A");
  if (volume < 1000) return QString::number(volume);
  // Example: 1234567 becomes 1234.567 thousands, written "1,235K".
  return platform::Format(double(volume) / 1000.0, QStringLiteral("#,##0K"));
}

QString QuoteDateText(const QDateTime& date) {
  // Only exactly midnight counts as a bare day, so a row stamped 00:00 is shown without its time.
  if (date.time() == QTime(0, 0)) return platform::FormatDate(date, QStringLiteral("DD-MMM-YY"));
  return platform::FormatDate(date, QStringLiteral("DD-MMM-YY HH:MM AM/PM"));
}

long GetRecordCount(db::Connection& connection, const Context& ctx) {
  db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT COUNT(*) AS CountRecord From Yahoo;"), connection)) {
    ctx.showMessage(rs.lastError(), platform::vbOKOnly | platform::vbCritical);
    return 0;
  }
  return long(rs.field(QStringLiteral("CountRecord")).toLongLong());
}

double GetAverageClose(long firstId, long lastId, db::Connection& connection, const Context& ctx) {
  db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT AVG([Close]) AS AvgOfPrice From Yahoo Where [ID] Between ? And ?"), connection,
               {qlonglong(firstId), qlonglong(lastId)})) {
    ctx.showMessage(rs.lastError(), platform::vbOKOnly | platform::vbCritical);
    return 0;
  }
  const QVariant avg = rs.field(QStringLiteral("AvgOfPrice"));
  if (!avg.isValid()) {
    ctx.showMessage(kNullText, platform::vbOKOnly | platform::vbCritical);
    return 0;
  }
  return avg.toDouble();
}

void CalcSmaSet(long referenceId, SmaSet& sma, long recordCount, db::Connection& connection, const Context& ctx) {
  sma.fill(0);
  for (size_t i = 0; i < kSmaDays.size(); ++i) {
    const long n = kSmaDays[i];
    // kSmaDays grows, so once one entry is refused every later one is too; those stay 0 from the
    // fill. Example: 100 rows compute 10, 25 and 50 (100 >= 100), then stop at 60, which needs
    // 120.
    if (recordCount < 2 * n) break;
    // IDs grow with age, so this stretch is the n days ending at the reference day: reference 5
    // with n 10 averages IDs 5 to 14.
    sma[i] = GetAverageClose(referenceId, referenceId + n - 1, connection, ctx);
  }
}

double GetIndexCloseOnDate(const QDateTime& day, long& volume, const Context& ctx) {
  if (ctx.indexName.isEmpty()) return 0;
  const QString path = StockDatabasePath(ctx.indexName, ctx);
  if (path.isEmpty()) return 0;
  db::Connection conn;
  if (!conn.open(path, db::Connection::Mode::ReadOnly)) return 0;
  db::Recordset rs;
  // Exact equality on the date; a missing row also returns 0 before `volume` is touched.
  if (!rs.open(QStringLiteral("SELECT * FROM Yahoo WHERE [Date] = ?"), conn, {day}) || rs.eof()) return 0;
  const QVariant close = rs.field(QStringLiteral("Adj_Close"));
  const QVariant vol = rs.field(QStringLiteral("Volume"));
  if (!close.isValid() || !vol.isValid()) return 0;
  volume = long(vol.toLongLong());
  return close.toDouble();
}

void GetLastQuote(const QString& localName, double& adjClose, QString& dateText, QString& volumeText,
                  const Context& ctx) {
  adjClose = 0;
  auto failed = [&] {
    adjClose = 0;
    volumeText = QStringLiteral("N/A");
  };
  const QString path = StockDatabasePath(localName.trimmed(), ctx);
  db::Connection conn;
  if (path.isEmpty() || !conn.open(path, db::Connection::Mode::ReadOnly)) return failed();

  db::Recordset rs;
  // An empty dateText asks for the newest row; otherwise the text names the day to look up.
  const bool newest = dateText.isEmpty();
  bool ok;
  if (newest) {
    ok = rs.open(QStringLiteral("SELECT * FROM Yahoo ORDER BY [Date] DESC LIMIT 1;"), conn);
  } else {
    const QDateTime day = platform::ParseDate(dateText);
    if (!day.isValid()) return failed();
    const QDate d = day.date();
    // The whole day is searched, so a row carrying a time of day, such as a real-time row, still
    // matches.
    ok = rs.open(QStringLiteral("SELECT * FROM Yahoo WHERE [Date] Between ? And ? LIMIT 1"), conn,
                 {QDateTime(d, QTime(0, 0)), QDateTime(d, QTime(23, 59, 59))});
  }
  if (!ok) return failed();
  // No row is not a failure: adjClose is already 0 and both texts are left as they were.
  if (rs.eof()) return;

  const QVariant date = rs.field(QStringLiteral("Date"));
  const QVariant vol = rs.field(QStringLiteral("Volume"));
  const QVariant close = rs.field(QStringLiteral("Adj_Close"));
  // Only the newest-row path writes dateText, so only it needs a real date-time.
  if (newest && date.typeId() != QMetaType::QDateTime) return failed();
  if (!vol.isValid() || !close.isValid()) return failed();
  if (newest) dateText = QuoteDateText(date.toDateTime());
  volumeText = VolumeText(vol.toLongLong());
  adjClose = close.toDouble();
}

}  // namespace marketdata
