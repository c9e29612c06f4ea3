// The pattern finder over a whole market: 2,000 price databases of 540 daily rows each, the
// synthetic bars of the sample quote service, built once through the market-data library.
// - BareLoop: the floor, straight on the sqlite3 C API: open each file read-only, read its
//   record count, run the same date-bounded three-row query, close it.
// - FinderRun/rules: RunFinder as the window runs it (listing, stock-list check, bars, symbol,
//   pattern tests, rating, list lines, the CSV file), with ten strength rules without SMA
//   comparisons (0) or with them (1), which adds the record count and the six averages of every
//   hit.
// Counters: per_db (seconds per database), hits (share of databases listed as hits) and
// rated (share rated above level 0).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "analysis/finder.h"
#include "analysis/markerrules.h"
#include "core/globals.h"
#include "marketdata/context.h"
#include "marketdata/pricedb.h"
#include "samplequoteserver.h"

namespace {

constexpr int kDatabases = 2000;
constexpr int kRows = 540;
const QDate kNewestDay(2008, 3, 14);  // a Friday

QDate OldestDay() {
  QDate d = kNewestDay;
  for (int n = 1; n < kRows;) {
    d = d.addDays(-1);
    if (d.dayOfWeek() <= 5) ++n;
  }
  return d;
}

QString LocalName(int i) { return QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')); }

// The data folder, built on first use and kept for the whole process.
struct Market {
  QTemporaryDir dir;
  marketdata::Context ctx;
  std::vector<QByteArray> paths;
  QSet<QString> stockList;  // database file names of the list, upper case
  bool ok = false;

  Market() {
    mdlGlobal::InitGlobals();
    ctx.messageTitle = mdlGlobal::gstrSoftwareTitle;
    ctx.workingFolder = dir.path();
    const QDate oldest = OldestDay();
    const QString csv = dir.path() + QStringLiteral("/history.csv");
    for (int i = 0; i < kDatabases; ++i) {
      const QString name = LocalName(i);
      const QByteArray history = samplequotes::SampleQuoteServer::HistoryCsv(name, oldest, kNewestDay);
      QFile f(csv);
      if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(history) != history.size()) return;
      f.close();
      const QString path = marketdata::StockDatabasePath(name, ctx);
      if (!marketdata::CreateStockDatabase(path, ctx) || !marketdata::ImportCsvToDatabase(csv, name, name, ctx)) return;
      paths.push_back(path.toUtf8());
      stockList.insert(name.toUpper() + QStringLiteral(".MDB"));
    }
    QFile::remove(csv);
    ok = true;
  }
};

Market& TheMarket() {
  static Market market;
  return market;
}

// Rules in memory: each stored rule followed by "," and its signal count.
QStringList InMemory(const QStringList& stored) {
  QStringList rules;
  for (const QString& rule : stored)
    rules << rule + QLatin1Char(',') + QString::number(mdlGlobal::CountRuleSignals(rule));
  return rules;
}

const QStringList kPlainRules = InMemory({
    "R+,Level 1,Enabled",
    "KR+,Level 3,Enabled",
    "BE+,Level 3,Enabled",
    "MS,Level 4,Enabled",
    "PL,Level 2,Enabled",
    "3OU,Level 4,Enabled",
    "COH,+Any 1,Level 2,Enabled",
    "3H+,+Any 1,Level 2,Enabled",
    "+Any 2,Level 1,Enabled",
    "HL+,TWB,Level 5,Enabled",
});

const QStringList kSmaRules = InMemory({
    "R+,SMA(10)>SMA(25),Level 2,Enabled",
    "KR+,SMA(10)>SMA(50),Level 3,Enabled",
    "BE+,SMA(25)>SMA(50),Level 3,Enabled",
    "MS,SMA(50)<SMA(120),Level 4,Enabled",
    "PL,SMA(10)<SMA(60),Level 2,Enabled",
    "3OU,SMA(60)>SMA(180),Level 4,Enabled",
    "COH,+Any 1,SMA(10)>=SMA(25),Level 2,Enabled",
    "3H+,+Any 1,SMA(120)<SMA(180),Level 2,Enabled",
    "+Any 2,Level 1,Enabled",
    "SMA(10)>SMA(180),Level 1,Enabled",
});

struct BenchHost : analysis::FinderHost {
  const QSet<QString>* stockList = nullptr;
  int hits = 0, rated = 0;
  bool isInStockList(const QString& fileName) override { return stockList->contains(fileName.trimmed().toUpper()); }
  void clearHits() override { hits = rated = 0; }
  void addHit(const analysis::FinderHit& hit, const QString& line) override {
    benchmark::DoNotOptimize(line.size());
    ++hits;
    if (hit.levelText != u"0" && hit.levelText != u"-") ++rated;
  }
  void setStatus(const QString& text) override { benchmark::DoNotOptimize(text.size()); }
  void yieldOnce() override {}
  bool pauseRequested() override { return false; }
  void waitWhilePaused() override {}
  bool stopRequested() override { return false; }
  void stopHonoured() override {}
  QString indexStatusLine() override { return QStringLiteral("Index"); }
};

void BareLoop(benchmark::State& state) {
  Market& m = TheMarket();
  if (!m.ok) return state.SkipWithError("could not build the databases");
  const QByteArray limit = "2008-03-14 23:59:59";
  for (auto _ : state) {
    for (const QByteArray& path : m.paths) {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return state.SkipWithError("open failed");
      sqlite3_stmt* count = nullptr;
      sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Yahoo", -1, &count, nullptr);
      if (sqlite3_step(count) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(count, 0));
      sqlite3_finalize(count);
      sqlite3_stmt* bars = nullptr;
      sqlite3_prepare_v2(db, "SELECT * FROM Yahoo WHERE [Date] <= ? ORDER BY [Date] DESC LIMIT 3", -1, &bars, nullptr);
      sqlite3_bind_text(bars, 1, limit.constData(), int(limit.size()), SQLITE_STATIC);
      int rows = 0;
      while (sqlite3_step(bars) == SQLITE_ROW) {
        ++rows;
        benchmark::DoNotOptimize(sqlite3_column_text(bars, 1));
        for (int c = 2; c <= 5; ++c) benchmark::DoNotOptimize(sqlite3_column_double(bars, c));
        benchmark::DoNotOptimize(sqlite3_column_int64(bars, 6));
      }
      sqlite3_finalize(bars);
      sqlite3_close(db);
      if (rows != 3) return state.SkipWithError("fewer than three rows");
    }
  }
  state.counters["per_db"] = benchmark::Counter(double(state.iterations()) * double(m.paths.size()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BareLoop)->Unit(benchmark::kMillisecond);

void FinderRun(benchmark::State& state) {
  Market& m = TheMarket();
  if (!m.ok) return state.SkipWithError("could not build the databases");
  const bool withSma = state.range(0) != 0;
  analysis::FinderRunSettings settings;
  settings.dataFolder = m.dir.path();
  settings.option = analysis::FinderOption::Positive;
  settings.lastDate = kNewestDay;
  settings.minVolumeText = QStringLiteral("0");
  settings.saveToFile = true;
  settings.smaNeeded = withSma;
  settings.strengthRules = withSma ? kSmaRules : kPlainRules;
  settings.weakRules = QStringList{QString()};
  BenchHost host;
  host.stockList = &m.stockList;
  for (auto _ : state) {
    const analysis::FinderRunResult result = analysis::RunFinder(settings, host, m.ctx);
    if (!result.ok) return state.SkipWithError(result.error.toUtf8().constData());
  }
  state.counters["per_db"] = benchmark::Counter(double(state.iterations()) * double(m.paths.size()),
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hits"] = double(host.hits) / double(m.paths.size());
  state.counters["rated"] = double(host.rated) / double(m.paths.size());
}
BENCHMARK(FinderRun)->ArgName("sma_rules")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
