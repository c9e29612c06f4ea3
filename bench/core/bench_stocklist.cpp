// The main window's own stock list load, on a shown window: LoadStockList of a 5,000- and a
// 50,000-entry list (read, fill, count label after every line, index line, tick rule), beside
// reading the same file alone; and one entry added at its sorted place in the shown list. The
// per-line count label is measured on its own, as the load must refresh it after every line.
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another (xcb under Xvfb).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>

#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"

namespace {

QTemporaryDir& tempDir() {
  static QTemporaryDir dir;
  return dir;
}

QString writeList(int entries) {
  QList<StockListEntry> list;
  list.append({"^HSI", "HSI", true, "Hang Seng Index"});
  for (int i = 1; i < entries; ++i) {
    const QString code = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    list.append({code + ".HK", "HK" + code, i % 3 == 0, "Company number " + code + ": ordinary shares"});
  }
  const QString path = tempDir().path() + QStringLiteral("/list%1.txt").arg(entries);
  QString error;
  if (!StockListFile::write(path, list, &error)) qFatal("%s", qPrintable(error));
  return path;
}

// A shown main window, as the user has it.
std::unique_ptr<frmMain> shownWindow() {
  auto w = std::make_unique<frmMain>();
  w->ssTabMainMenu->setCurrentIndex(1);
  w->show();
  QCoreApplication::processEvents();
  return w;
}

// Loads the list into the window and lets the window lay out and paint what it shows.
void loadIntoWindow(frmMain& w, const QString& path) {
  w.lblYahooDataFolder->setText(path);
  w.LoadStockList(path);
  QCoreApplication::processEvents();
}

void BM_ReadStockListFile(benchmark::State& state) {
  const QString path = writeList(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(StockListFile::read(path).entries.size());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadStockListFile)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_WindowLoadStockList(benchmark::State& state) {
  const QString path = writeList(int(state.range(0)));
  auto w = shownWindow();
  for (auto _ : state) {
    loadIntoWindow(*w, path);
    benchmark::DoNotOptimize(w->lstYahooSecuritiesList->count());
  }
  if (w->lstYahooSecuritiesList->count() != state.range(0)) state.SkipWithError("the list did not load");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowLoadStockList)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_WindowAddSorted(benchmark::State& state) {
  const QString path = writeList(int(state.range(0)));
  auto w = shownWindow();
  loadIntoWindow(*w, path);
  QListWidget* list = w->lstYahooSecuritiesList;
  const StockListEntry entry{"12345X.HK", "NEW", true, "A new entry"};
  for (auto _ : state) {
    QListWidgetItem* item = stocklistview::addEntrySorted(list, entry);
    list->setCurrentItem(item);
    w->RefreshListCount();
    QCoreApplication::processEvents();
    state.PauseTiming();
    delete list->takeItem(list->row(item));
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowAddSorted)->Arg(5000)->Arg(50000)->Unit(benchmark::kMicrosecond);

// The count label's refresh alone, once per line as the load does it.
void BM_CountLabelPerLine(benchmark::State& state) {
  auto w = shownWindow();
  const int lines = int(state.range(0));
  for (auto _ : state) {
    for (int i = 1; i <= lines; ++i) w->lblYahooListCount->setText(stocklisttext::countLabel(i / 3, i));
    QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CountLabelPerLine)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings of the benchmark's own; the user's are not touched.
  qputenv("VANTREL_REGISTRY_FILE", (tempDir().path() + QStringLiteral("/settings.json")).toUtf8());
  QApplication app(argc, argv);
  mdlGlobal::InitGlobals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
