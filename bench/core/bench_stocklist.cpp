// Loading a 5,000-entry stock list: reading the file and filling the list box through the
// stock list helpers, on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/stocklistfile.h"
#include "core/stocklistview.h"

namespace {

QString writeList(const QTemporaryDir& dir, int entries) {
  QList<StockListEntry> list;
  list.append({"^HSI", "HSI", true, "Hang Seng Index"});
  for (int i = 1; i < entries; ++i) {
    const QString code = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    list.append({code + ".HK", "HK" + code, i % 3 == 0, "Company number " + code + ": ordinary shares"});
  }
  const QString path = dir.path() + "/list.txt";
  QString error;
  if (!StockListFile::write(path, list, &error)) qFatal("%s", qPrintable(error));
  return path;
}

void BM_LoadStockList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = writeList(dir, int(state.range(0)));
  QListWidget widget;
  stocklistview::prepare(&widget);
  for (auto _ : state) {
    const StockListReadResult result = StockListFile::read(path);
    stocklistview::fill(&widget, result.entries);
    benchmark::DoNotOptimize(widget.count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadStockList)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadStockListFile(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = writeList(dir, int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StockListFile::read(path).entries.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadStockListFile)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
