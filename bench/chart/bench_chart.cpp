// Drawing a 180-day chart: PlotChart on a 540-row price database with the index database
// present, then one full repaint of the chart into a 1200 x 800 image. Target: under 50 ms for
// both together. The two halves are measured on their own beside the whole.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>

#include "core/globals.h"
#include "analysis/chart/chartcontrol.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "chart/chart_fixture.h"

namespace {

// Built once in main after the QApplication, since it owns a widget. Its constructor creates the
// test environment, the chart window, the databases and the global rules.
struct Setup {
  testsupport::TestEnv env;
  frmChartAnalysis window;

  Setup() {
    const marketdata::Context ctx = fixture::MainContext(env);
    // The index name matches the second database built below, so the index database is present for
    // the chart.
    mdlGlobal::gstrIndexName = QStringLiteral("^SETI");
    // Rules in their in-memory form, each ending in a signal count.
    mdlGlobal::gstrStrengthMarker = {QStringLiteral("BE+,Level 3,Enabled,1"),
                                     QStringLiteral("+Any 1,Level 2,Enabled,0"),
                                     QStringLiteral("SMA(10)>SMA(25),Level 1,Enabled,0")};
    mdlGlobal::gstrWeakMarker = {QStringLiteral("BE-,Level 4,Enabled,1"), QStringLiteral("+Any 1,Level 2,Enabled,0"),
                                 QStringLiteral("SMA(10)<SMA(25),Level 1,Enabled,0")};
    const QDate newest(2024, 6, 28);
    // Both databases hold 540 random-walk rows ending on the same day; a failed build stops the
    // process.
    if (!chartfixture::MakeDatabase(ctx, QStringLiteral("PTT"), chartfixture::RandomWalk(540, newest, 7, 34)) ||
        !chartfixture::MakeDatabase(ctx, QStringLiteral("^SETI"), chartfixture::RandomWalk(540, newest, 11, 1400)))
      qFatal("The benchmark's databases could not be built.");
    window.mstrDataFolder = env.dataFolder();
    // Chooses the security the chart plots through the combo box's edit text.
    window.cboSelectSecurities->setEditText(QStringLiteral("PTT"));
    window.resize(1200, 800);
  }
};

// Benchmark functions take no arguments, so they reach the setup through this pointer, which main
// sets before any run.
Setup* g_setup = nullptr;

void BM_PlotChartAndRepaint(benchmark::State& state) {
  for (auto _ : state) {
    g_setup->window.PlotChart();
    const QImage image = g_setup->window.teeChart->ToImage(QSize(1200, 800));
    benchmark::DoNotOptimize(image.constBits());
  }
  // Checked after timing: the plotted series must hold 180 candles.
  if (g_setup->window.teeChart->Series(0).Count() != 180) state.SkipWithError("not 180 candles");
}
BENCHMARK(BM_PlotChartAndRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlotChartOnly(benchmark::State& state) {
  for (auto _ : state) g_setup->window.PlotChart();
}
BENCHMARK(BM_PlotChartOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RepaintOnly(benchmark::State& state) {
  // Plotted once outside the loop so that only painting is timed.
  g_setup->window.PlotChart();
  for (auto _ : state) {
    const QImage image = g_setup->window.teeChart->ToImage(QSize(1200, 800));
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RepaintOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  // Defaults to the offscreen platform so no display is needed; a QT_QPA_PLATFORM that is already
  // set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Setup setup;
  g_setup = &setup;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
