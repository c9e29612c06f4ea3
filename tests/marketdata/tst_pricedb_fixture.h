#pragma once
// Small builders for price database tests: history texts and ready databases.
#include <QDate>
#include <QFile>
#include <QStringList>

#include "common/testenv.h"
#include "marketdata/context.h"
#include "marketdata/pricedb.h"

namespace fixture {

inline const QByteArray kHeader = "Date,Open,High,Low,Close,Volume,Adj Close*";

// A history file's text: the header, the lines, LF line ends and a final LF.
inline QByteArray History(const QStringList& lines) {
  QByteArray text = kHeader + '\n';
  for (const QString& line : lines) text += line.toUtf8() + '\n';
  return text;
}

// One daily row: open and close `close`, high one above, low one below, the volume and the
// adjusted close. The two builders below give the two closes different values, so that a
// reader of the wrong column shows.
inline QString Row(const QString& date, double close, long volume, double adjClose) {
  return QStringLiteral("%1,%2,%3,%4,%2,%5,%6")
      .arg(date, QString::number(close), QString::number(close + 1), QString::number(close - 1))
      .arg(volume)
      .arg(adjClose);
}
// A row for readers of the close: the adjusted close is half of it.
inline QString Row(const QString& date, double close, long volume) { return Row(date, close, volume, close / 2); }
// A row for readers of the adjusted close: the close is 5 above it.
inline QString AdjustedRow(const QString& date, double adjClose, long volume) {
  return Row(date, adjClose + 5, volume, adjClose);
}

// `count` daily rows, newest first, counting back from `newest` one calendar day per row;
// the row with ID i closes at closeOfId(i).
template <typename F>
QStringList DailyRows(int count, const QDate& newest, F closeOfId) {
  QStringList rows;
  for (int i = 1; i <= count; ++i)
    rows << Row(newest.addDays(1 - i).toString(QStringLiteral("yyyy-MM-dd")), closeOfId(i), 1000L * i);
  return rows;
}

inline marketdata::Context MainContext(const testsupport::TestEnv& env) {
  marketdata::Context ctx;
  ctx.messageTitle = QStringLiteral("Vantrel");
  ctx.workingFolder = env.dataFolder();
  return ctx;
}

// The quote-service symbol of a local name in these fixtures; it differs from the local name,
// so that a mix-up of the two shows.
inline QString SymbolOf(const QString& localName) { return localName + QStringLiteral(".BK"); }

// Builds the database of `localName` (symbol SymbolOf(localName)) in the context's folder from
// a history text.
inline bool MakeDatabase(const marketdata::Context& ctx, const QString& localName, const QByteArray& history) {
  const QString file = ctx.workingFolder + QStringLiteral("/history-") + localName + QStringLiteral(".csv");
  QFile f(file);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(history) != history.size()) return false;
  f.close();
  return marketdata::CreateStockDatabase(marketdata::StockDatabasePath(localName, ctx), ctx) &&
         marketdata::ImportCsvToDatabase(file, localName, SymbolOf(localName), ctx);
}

}  // namespace fixture
