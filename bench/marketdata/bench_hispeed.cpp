// The main window's hi-speed download against its normal download, side by side, over a list of
// 200 ticked securities from the local sample quote service, which waits 20 ms before every
// reply (two requests per security: the history and the real-time quote).
// - NormalRun: one security after the other. Waiting: 200 x 2 x 20 ms = 8.0 s.
// - HiSpeedRun: ten KwDownloader objects of 20 securities each, started half a second after
//   they are made. Waiting: 0.5 s + 20 x 2 x 20 ms = 1.3 s. Target: within 1.5 times the floor.
// The floor is the waiting plus the disk's flushes that no run can skip: every security's price
// database is rebuilt crash-safe (a new file beside the old one, its journal in memory, one
// commit flushed to the disk, renamed over the old one). Next to every run, with nothing else
// going on, the same number of such rebuilds of a database of 540 rows are timed in as many
// threads as the run has downloaders (one for the normal run), on the same disk; the best of
// three such timings counts.
// Counters: run_s (the run), wait_s, sync_s, floor_s (wait_s + sync_s), ratio (run over floor),
// averaged over the iterations. Each iteration loads the list in a fresh data folder at least
// one second after the last run, so that no two runs share a temporary folder name. The first
// hi-speed iteration starts the download server.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "core/frmMain.h"
#include "core/globals.h"
#include "downloader/client/downloader.h"
#include "platform/msgbox.h"
#include "downloadbench.h"

namespace {

using bench::kRequestsPerSecurity;
using bench::kSecurities;
constexpr int kLatencyMs = 20;
constexpr int kDownloaders = 10;
constexpr double kStartDelaySeconds = 0.5;

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Seconds that `threads` threads take for `each` crash-safe rebuilds apiece in a folder of the
// temporary disk; negative when a rebuild fails.
double SyncSeconds(int threads, int each) {
  QTemporaryDir dir;
  std::atomic<bool> failed{!dir.isValid()};
  QElapsedTimer timer;
  timer.start();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("SEC%1.MDB").arg(t)));
      const QByteArray fresh = path + ".new";
      for (int i = 0; i < each && !failed; ++i) {
        std::remove(fresh.constData());
        sqlite3* db = nullptr;
        const bool built =
            sqlite3_open_v2(fresh.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
            Execute(db, "PRAGMA journal_mode = MEMORY") && Execute(db, "BEGIN") &&
            Execute(db, "CREATE TABLE Yahoo (Day TEXT PRIMARY KEY, Open REAL, High REAL, Low REAL, Close REAL, "
                        "Volume INTEGER, AdjClose REAL)") &&
            Execute(db,
                    "INSERT INTO Yahoo WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 540) "
                    "SELECT printf('%08d', i), i + 0.5, i + 1.5, i - 0.5, i + 0.25, i * 1000, i + 0.25 FROM n") &&
            Execute(db, "COMMIT");
        sqlite3_close(db);
        if (!built || std::rename(fresh.constData(), path.constData()) != 0) failed = true;
      }
    });
  for (std::thread& worker : workers) worker.join();
  return failed ? -1.0 : double(timer.nsecsElapsed()) / 1e9;
}

void Run(benchmark::State& state, bool hiSpeed) {
  bench::ServeQuotes(kLatencyMs);
  platform::MsgBoxScript boxes;  // answers any box with its default button

  static QElapsedTimer sinceLastRun;
  double runSeconds = 0;
  double syncSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    auto w = bench::DownloadWindow(dir);
    if (!w) {
      state.SkipWithError("cannot write the list");
      break;
    }
    w->chkHiSpeedMode->setChecked(hiSpeed);
    if (sinceLastRun.isValid() && sinceLastRun.elapsed() < 1100) QThread::msleep(1100 - sinceLastRun.elapsed());
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    w->cmdImportYahoo_Click();  // a normal run returns at its end, a hi-speed run at its start
    // The hi-speed run's events come through the event queue until its last downloader ends it.
    while (w->mIsHiSpeedRunning && timer.elapsed() < 120000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    runSeconds += double(timer.nsecsElapsed()) / 1e9;

    state.PauseTiming();
    sinceLastRun.start();
    if (w->mDownloadCounters.mlngDownloadedCount != kSecurities) state.SkipWithError("not every security downloaded");
    w.reset();
    const int threads = hiSpeed ? kDownloaders : 1;
    // The best of three: other work on the disk only ever slows the flushes down.
    double sync = SyncSeconds(threads, kSecurities / threads);
    for (int k = 0; k < 2 && sync >= 0; ++k) {
      const double again = SyncSeconds(threads, kSecurities / threads);
      sync = again < 0 ? again : std::min(sync, again);
    }
    if (sync < 0) state.SkipWithError("cannot rebuild a database in the temporary folder");
    syncSeconds += sync;
    state.ResumeTiming();
  }
  const double wait =
      hiSpeed ? kStartDelaySeconds + double(kSecurities / kDownloaders) * kRequestsPerSecurity * kLatencyMs / 1000.0
              : double(kSecurities) * kRequestsPerSecurity * kLatencyMs / 1000.0;
  const double run = runSeconds / double(state.iterations());
  const double sync = syncSeconds / double(state.iterations());
  state.counters["run_s"] = run;
  state.counters["wait_s"] = wait;
  state.counters["sync_s"] = sync;
  state.counters["floor_s"] = wait + sync;
  state.counters["ratio"] = run / (wait + sync);
}

void NormalRun(benchmark::State& state) { Run(state, false); }
void HiSpeedRun(benchmark::State& state) { Run(state, true); }
BENCHMARK(NormalRun)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(HiSpeedRun)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("VANTREL_KWDOWNLOADER")) qputenv("VANTREL_KWDOWNLOADER", KWDOWNLOADER_PROGRAM);
  QApplication app(argc, argv);
  mdlGlobal::InitGlobals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  KwDownloader::EndServer();
  bench::QuoteServer().stop();
  return 0;
}
