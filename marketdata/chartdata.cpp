/*
 * Reads price rows into lookup tables: CloseAverages holds the closes of IDs 1 to lastId in arrays
 * indexed by ID, with a flag for each ID that has a close, and averages any ID range over the
 * present ones; IndexCloses keys an index database's adjusted close and volume by date text for
 * lookup by day.
 */
#include "chartdata.h"

#include "marketdata/db.h"
#include "marketdata/pricedb.h"

namespace marketdata {

bool CloseAverages::load(db::Connection& connection, long lastId) {
  // Reset first, so a failed query leaves m_lastId 0 and every average() empty.
  m_lastId = 0;
  // Index 0 is unused; a negative lastId still yields one slot.
  m_close.assign(size_t(std::max(0L, lastId)) + 1, 0.0);
  m_present.assign(m_close.size(), 0);
  db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT [ID], [Close] FROM Yahoo WHERE [ID] Between 1 And ?"), connection,
               {qlonglong(lastId)}))
    return false;
  for (; !rs.eof(); rs.moveNext()) {
    const qlonglong id = rs.field(QStringLiteral("ID")).toLongLong();
    const QVariant close = rs.field(QStringLiteral("Close"));
    if (id < 1 || id > lastId || !close.isValid()) continue;
    m_close[size_t(id)] = close.toDouble();
    m_present[size_t(id)] = 1;
  }
  m_lastId = lastId;
  return true;
}

std::optional<double> CloseAverages::average(long firstId, long lastId) const {
  if (firstId < 1 || lastId > m_lastId || firstId > lastId) return std::nullopt;
  double sum = 0;
  long count = 0;
  for (long id = firstId; id <= lastId; ++id) {
    // Missing IDs are skipped, not counted: closes 10 at ID 1 and 20 at ID 3 with ID 2 absent give
    // average(1, 3) = 15.
    if (!m_present[size_t(id)]) continue;
    sum += m_close[size_t(id)];
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / double(count);
}

void IndexCloses::load(const QString& indexName, const Context& ctx) {
  m_byDate.clear();
  if (indexName.isEmpty()) return;
  const QString path = StockDatabasePath(indexName, ctx);
  db::Connection conn;
  if (path.isEmpty() || !conn.open(path, db::Connection::Mode::ReadOnly)) return;
  db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT CAST([Date] AS TEXT) AS DateText, Adj_Close, Volume FROM Yahoo ORDER BY [ID]"),
               conn))
    return;
  for (; !rs.eof(); rs.moveNext()) {
    const QVariant date = rs.field(QStringLiteral("DateText"));
    const QVariant close = rs.field(QStringLiteral("Adj_Close"));
    const QVariant volume = rs.field(QStringLiteral("Volume"));
    if (!date.isValid()) continue;
    const QString key = date.toString();
    // The first row of a day answers for it, even when it lacks a value (then the answer is 0).
    if (!m_byDate.contains(key))
      m_byDate.insert(key, Row{close.toDouble(), long(volume.toLongLong()), close.isValid() && volume.isValid()});
  }
}

double IndexCloses::closeOnDate(const QDateTime& day, long& volume) const {
  const auto it = m_byDate.constFind(db::ToDateText(day));
  // A missing or incomplete day returns 0 and leaves volume as the caller set it.
  if (it == m_byDate.constEnd() || !it->complete) return 0;
  volume = it->volume;
  return it->close;
}

}  // namespace marketdata
