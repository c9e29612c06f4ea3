// Building and importing the price database of one security from a 540-row history, with the
// history's dates in both styles the quote services write ("2008-03-14" and "14-Mar-08"):
// - BuildAndImport/<style>: the four procedures (create the file, its tables, check the indexes,
//   import), each with its own connection, on a history file already on disk.
// - Rebuild/<style>: the rebuild step every download takes (check the history, build the new
//   database beside the old one, import, rename it over the old one).
// - BareSqliteLoop: the floor for the same work, straight on the sqlite3 C API: replace the
//   file, create both tables and insert the same (already parsed) rows with one prepared
//   statement inside one transaction. SQLite's default durability in all: every commit is
//   flushed to the disk before it returns.
// - FetchAndRebuild: the history fetched from the local sample quote service first.
// Targets: BuildAndImport and Rebuild within 1.5 times BareSqliteLoop, in both styles.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "marketdata/context.h"
#include "marketdata/fetch.h"
#include "marketdata/pricedb.h"
#include "platform/format.h"
#include "samplequoteserver.h"

namespace {

constexpr int kRows = 540;
const QDate kNewestDay(2008, 3, 14);  // a Friday

// The first of the kRows weekdays ending at kNewestDay.
QDate OldestDay() {
  QDate d = kNewestDay;
  for (int n = 1; n < kRows;) {
    d = d.addDays(-1);
    if (d.dayOfWeek() <= 5) ++n;
  }
  return d;
}

QByteArray History(samplequotes::DateStyle style = samplequotes::DateStyle::Iso) {
  return samplequotes::SampleQuoteServer::HistoryCsv(QStringLiteral("ABC"), OldestDay(), kNewestDay, style);
}

samplequotes::DateStyle StyleOf(const benchmark::State& state) {
  return state.range(0) == 0 ? samplequotes::DateStyle::Iso : samplequotes::DateStyle::DayMonthYear;
}

void NameStyles(benchmark::internal::Benchmark* b) {
  b->ArgName("dmy")->Arg(0)->Arg(1);
}

marketdata::Context MakeContext(const QString& folder) {
  marketdata::Context ctx;
  ctx.messageTitle = QStringLiteral("Vantrel");
  ctx.workingFolder = folder;
  ctx.fetchTimeoutMs = 10000;
  return ctx;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool BuildAndImport(const QString& csv, const marketdata::Context& ctx) {
  return marketdata::CreateStockDatabase(marketdata::StockDatabasePath(QStringLiteral("ABC"), ctx), ctx) &&
         marketdata::ImportCsvToDatabase(csv, QStringLiteral("ABC"), QStringLiteral("ABC"), ctx);
}

void BM_BuildAndImport(benchmark::State& state) {
  QTemporaryDir dir;
  const marketdata::Context ctx = MakeContext(dir.path());
  const QString csv = dir.filePath(QStringLiteral("ABC.csv"));
  const QByteArray history = History(StyleOf(state));
  if (history.count('\n') != kRows + 1 || !WriteFile(csv, history)) {
    state.SkipWithError("no history");
    return;
  }
  for (auto _ : state) {
    if (!BuildAndImport(csv, ctx)) {
      state.SkipWithError("build or import failed");
      return;
    }
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_BuildAndImport)->Apply(NameStyles)->Unit(benchmark::kMillisecond);

bool Rebuild(const QString& csv, const marketdata::Context& ctx) {
  return marketdata::RebuildStockDatabase(csv, QStringLiteral("ABC"), QStringLiteral("ABC"), ctx).ok();
}

void BM_Rebuild(benchmark::State& state) {
  QTemporaryDir dir;
  const marketdata::Context ctx = MakeContext(dir.path());
  const QString csv = dir.filePath(QStringLiteral("ABC.csv"));
  const QByteArray history = History(StyleOf(state));
  if (history.count('\n') != kRows + 1 || !WriteFile(csv, history)) {
    state.SkipWithError("no history");
    return;
  }
  for (auto _ : state) {
    if (!Rebuild(csv, ctx)) {
      state.SkipWithError("rebuild failed");
      return;
    }
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_Rebuild)->Apply(NameStyles)->Unit(benchmark::kMillisecond);

struct ParsedRow {
  QByteArray date;
  double open, high, low, close, adjClose;
  qint64 volume;
};

void BM_BareSqliteLoop(benchmark::State& state) {
  QTemporaryDir dir;
  const QByteArray path = dir.filePath(QStringLiteral("ABC.MDB")).toUtf8();
  std::vector<ParsedRow> rows;
  for (const QByteArray& line : History().split('\n')) {
    const QList<QByteArray> f = line.split(',');
    const QDateTime date = platform::ParseDate(QString::fromLatin1(f.at(0)));
    if (f.size() != 7 || !date.isValid()) continue;
    rows.push_back({date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8(), f[1].toDouble(), f[2].toDouble(),
                    f[3].toDouble(), f[4].toDouble(), f[6].toDouble(), f[5].toLongLong()});
  }
  if (rows.size() != size_t(kRows)) {
    state.SkipWithError("no history");
    return;
  }
  const char* schema =
      "CREATE TABLE Yahoo (ID INTEGER PRIMARY KEY, [Date] DATETIME DEFAULT '1900-01-01 00:00:00', "
      "[Open] DOUBLE DEFAULT 0, High DOUBLE DEFAULT 0, Low DOUBLE DEFAULT 0, [Close] DOUBLE DEFAULT 0, "
      "Volume INTEGER DEFAULT 0, Adj_Close DOUBLE DEFAULT 0);"
      "CREATE TABLE [Parameters] (ID INTEGER PRIMARY KEY, YahooName VARCHAR(20) DEFAULT 'N/A');";
  for (auto _ : state) {
    QFile::remove(QString::fromUtf8(path));
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Yahoo ([Date], [Open], High, Low, [Close], Volume, Adj_Close) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)",
                       -1, &stmt, nullptr);
    for (const ParsedRow& r : rows) {
      sqlite3_bind_text(stmt, 1, r.date.constData(), int(r.date.size()), SQLITE_STATIC);
      sqlite3_bind_double(stmt, 2, r.open);
      sqlite3_bind_double(stmt, 3, r.high);
      sqlite3_bind_double(stmt, 4, r.low);
      sqlite3_bind_double(stmt, 5, r.close);
      sqlite3_bind_int64(stmt, 6, r.volume);
      sqlite3_bind_double(stmt, 7, r.adjClose);
      sqlite3_step(stmt);
      sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "INSERT INTO [Parameters] (YahooName) VALUES ('ABC')", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
      state.SkipWithError(sqlite3_errmsg(db));
      sqlite3_close(db);
      return;
    }
    sqlite3_close(db);
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_BareSqliteLoop)->Unit(benchmark::kMillisecond);

void BM_FetchAndRebuild(benchmark::State& state) {
  QTemporaryDir dir;
  const marketdata::Context ctx = MakeContext(dir.path());
  samplequotes::SampleQuoteServer server;
  server.setToday(kNewestDay.addDays(1));
  if (server.start() < 0) {
    state.SkipWithError("the sample quote service cannot listen");
    return;
  }
  const QDate from = OldestDay();
  const QString urlTemplate = server.baseUrl() + QStringLiteral("/table.csv?s=XXXXXXXXXX") +
                              QStringLiteral("&a=%1&b=%2&c=%3&d=%4&e=%5&f=%6")
                                  .arg(from.month() - 1)
                                  .arg(from.day())
                                  .arg(from.year())
                                  .arg(kNewestDay.month() - 1)
                                  .arg(kNewestDay.day())
                                  .arg(kNewestDay.year()) +
                              QStringLiteral("&g=d&ignore=.csv");
  const QString url =
      marketdata::HistoryUrl(urlTemplate, QStringLiteral("ABC"), marketdata::SymbolEscaping::DownloadRun);
  const QString csv = dir.filePath(QStringLiteral("ABC.csv"));
  for (auto _ : state) {
    if (!marketdata::GetYahooFileFromInternet(url, csv, false, false, ctx) || !Rebuild(csv, ctx)) {
      state.SkipWithError("fetch or rebuild failed");
      break;
    }
  }
  server.stop();
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_FetchAndRebuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
