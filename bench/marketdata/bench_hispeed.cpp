// The main window's hi-speed download against its normal download, side by side, over a list of
// 200 ticked securities from the local sample quote service, which waits 20 ms before every
// reply (two requests per security: the history and the real-time quote).
// - NormalRun: one security after the other. Floor: 200 x 2 x 20 ms = 8.0 s of waiting.
// - HiSpeedRun: ten KwDownloader objects of 20 securities each, started half a second after
//   they are made. Floor: 0.5 s + 20 x 2 x 20 ms = 1.3 s. Target: within 1.5 times the floor.
// Counters: run_s (the run), floor_s, ratio (run over floor). Each iteration loads the list in a
// fresh data folder at least one second after the last run, so that no two runs share a
// temporary folder name. The first hi-speed iteration starts the download server.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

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

void Run(benchmark::State& state, bool hiSpeed) {
  bench::ServeQuotes(kLatencyMs);
  platform::MsgBoxScript boxes;  // answers any box with its default button

  static QElapsedTimer sinceLastRun;
  double runSeconds = 0;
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
    state.ResumeTiming();
  }
  const double floor =
      hiSpeed ? kStartDelaySeconds + double(kSecurities / kDownloaders) * kRequestsPerSecurity * kLatencyMs / 1000.0
              : double(kSecurities) * kRequestsPerSecurity * kLatencyMs / 1000.0;
  const double run = runSeconds / double(state.iterations());
  state.counters["run_s"] = run;
  state.counters["floor_s"] = floor;
  state.counters["ratio"] = run / floor;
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
