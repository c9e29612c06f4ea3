#pragma once
// Questions the finder, the chart and the portfolio ask of a security's price database.
// They rely on ID 1 being the newest row and ID growing with age.
#include <QDateTime>
#include <QString>
#include <array>

#include "marketdata/context.h"

namespace marketdata {

namespace db {
class Connection;
}

// The six simple moving averages of closing prices of one day, index i named by SmaNames()[i]
// (SMA(10), 25, 50, 60, 120, 180); 0 means not available.
using SmaSet = std::array<double, 6>;
inline constexpr std::array<long, 6> kSmaDays{10, 25, 50, 60, 120, 180};
// "SMA(10)", "SMA(25)", "SMA(50)", "SMA(60)", "SMA(120)", "SMA(180)".
const std::array<QString, 6>& SmaNames();

// Volume as shown with a quote: 0 gives "N/A", below 1000 the plain number, from 1000 on the
// thousands rounded half away from zero and written "#,##0K" (2500 gives "3K").
QString VolumeText(qint64 volume);
// A quote's date: "DD-MMM-YY", or "DD-MMM-YY HH:MM AM/PM" when it carries a time of day.
QString QuoteDateText(const QDateTime& date);

// The procedures taking a connection use the caller's open connection and leave it open.
// Their messages carry the context's message title.

// The number of rows of Yahoo; 0 after a message on failure.
long GetRecordCount(db::Connection& connection, const Context& ctx);
// The average Close over the rows with ID from firstId to lastId; 0 after a message on
// failure or when no row lies in the stretch.
double GetAverageClose(long firstId, long lastId, db::Connection& connection, const Context& ctx);
// Fills the SMA set of the day with the reference ID. An entry of n days is computed only when
// the record count (of the whole table) is at least 2n; the rest stay 0.
void CalcSmaSet(long referenceId, SmaSet& sma, long recordCount, db::Connection& connection, const Context& ctx);

// The Adj_Close of the index database's row dated exactly `day` (a row with a time of day does
// not match a bare day), its Volume into `volume`. 0, with `volume` unchanged, when there is no
// such row, no index name (ctx.indexName) or no readable database; no message.
double GetIndexCloseOnDate(const QDateTime& day, long& volume, const Context& ctx);

// The newest quote of the database of the (trimmed) local name in the data folder, or with a
// non-empty dateText the first row of that day. On a row: adjClose, volumeText and (when it
// was empty) dateText are set. No row: the texts stay and adjClose is 0. Any failure (no such
// database): adjClose 0, volumeText "N/A", dateText unchanged; no message.
void GetLastQuote(const QString& localName, double& adjClose, QString& dateText, QString& volumeText,
                  const Context& ctx);

}  // namespace marketdata
