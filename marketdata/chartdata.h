#pragma once
// Price data that a chart drawing reads once instead of once per bar: the closes behind its
// moving averages, and the index database's close and volume by day.
#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "marketdata/context.h"

namespace marketdata {

namespace db {
class Connection;
}

// The closes of the rows with ID 1 to lastId of a price database.
class CloseAverages {
 public:
  // Reads them on the caller's open connection. False when the query fails.
  bool load(db::Connection& connection, long lastId);
  // The average Close over the rows with ID from firstId to lastId, as GetAverageClose computes
  // it: the rows that exist, summed from the lowest ID up, divided by their number. Empty when
  // the stretch reaches past the rows loaded or holds no row.
  std::optional<double> average(long firstId, long lastId) const;

 private:
  long m_lastId = 0;
  std::vector<double> m_close;  // by ID
  std::vector<char> m_present;  // by ID: the row exists and its Close is not Null
};

// The index database's rows by day, read once: the same answer as GetIndexCloseOnDate for
// every day, without opening the database for each one.
class IndexCloses {
 public:
  // Reads the database of the index's local name in the context's data folder. A missing name,
  // database or table leaves it empty, so every look-up gives 0.
  void load(const QString& indexName, const Context& ctx);
  // The Adj_Close of the first row dated exactly `day` (a row with a time of day does not match
  // a bare day) and its Volume into `volume`; 0, with `volume` unchanged, when there is none.
  double closeOnDate(const QDateTime& day, long& volume) const;

 private:
  struct Row {
    double close;
    long volume;
    bool complete;  // both values present
  };
  QHash<QString, Row> m_byDate;  // stored date text -> the first row (lowest ID) of that date
};

}  // namespace marketdata
