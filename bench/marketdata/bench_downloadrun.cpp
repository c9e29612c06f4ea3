// The main window's normal download run over a list of 200 ticked securities against the local
// sample quote service, which waits a fixed latency before every reply (two requests per
// security: the history and the real-time quote).
// - NormalRun/latency_ms:20: the run; the counter "waiting_s" is the service's latency alone
//   (200 x 2 x 20 ms = 8 s) and "ratio" the run's time over it. Target: ratio within 1.3.
// - NormalRun/latency_ms:0: the same run without latency, the run's own cost.
// Each iteration runs in a fresh data folder (one second apart at least, so that two runs never
// share a temporary folder name).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/msgbox.h"
#include "downloadbench.h"

namespace {

using bench::kRequestsPerSecurity;
using bench::kSecurities;

void NormalRun(benchmark::State& state) {
  const int latencyMs = int(state.range(0));
  bench::ServeQuotes(latencyMs);
  platform::MsgBoxScript boxes;  // answers any box with its default button

  QElapsedTimer sinceLastRun;
  double runSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dir;
    auto w = bench::DownloadWindow(dir);
    if (!w) {
      state.SkipWithError("cannot write the list");
      break;
    }
    if (sinceLastRun.isValid() && sinceLastRun.elapsed() < 1100) QThread::msleep(1100 - sinceLastRun.elapsed());
    state.ResumeTiming();

    QElapsedTimer timer;
    timer.start();
    w->cmdImportYahoo_Click();
    runSeconds += double(timer.nsecsElapsed()) / 1e9;

    state.PauseTiming();
    sinceLastRun.start();
    if (w->mDownloadCounters.mlngDownloadedCount != kSecurities) state.SkipWithError("not every security downloaded");
    w.reset();
    state.ResumeTiming();
  }
  const double waiting = double(kSecurities) * kRequestsPerSecurity * latencyMs / 1000.0;
  const double run = runSeconds / double(state.iterations());
  state.counters["run_s"] = run;
  state.counters["waiting_s"] = waiting;
  if (waiting > 0) state.counters["ratio"] = run / waiting;
}
BENCHMARK(NormalRun)->ArgName("latency_ms")->Arg(20)->Arg(0)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mdlGlobal::InitGlobals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::QuoteServer().stop();
  return 0;
}
