#pragma once
// A main window after start-up for the stock list's commands: the menu items marked as at
// start-up, and the windows that the lists open (chart, builder, stock editor) stood in for.
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <functional>

#include "common/mainwindowfixture.h"
#include "core/mdlGlobal_main.h"
#include "core/stocklistfile.h"

namespace testsupport {

class StandInWindow : public frmMain {
 public:
  int charts = 0;
  int builders = 0;
  QStringList editorCaptions;           // one per opening
  QList<StockListEntry> editorEntries;  // what each opening was given
  std::function<void()> onBuilder;      // runs while the builder is "open"
  std::function<void()> onEditor;

  void ShowCandleChart() override { ++charts; }
  void ShowDownloadMainList() override {
    ++builders;
    if (onBuilder) onBuilder();
  }
  void ShowAddEditStock(const QString& Caption, const StockListEntry& Entry) override {
    editorCaptions << Caption;
    editorEntries << Entry;
    if (onEditor) onEditor();
  }
};

struct ListFixture : MainWindowFixture {
  StandInWindow* sw = nullptr;

  ListFixture() {
    auto window = std::make_unique<StandInWindow>();
    sw = window.get();
    w = std::move(window);
    mdlGlobal::MarkMenuItems(*w);
    mdlGlobal::gIsStarting = false;
  }

  // Loads a list file from the data folder as a switch does (ticks set by the load are no
  // user's), with its index check; forgets the boxes shown so far. Returns its path.
  QString load(const QByteArray& bytes, const QString& name = QStringLiteral("main.txt")) {
    w->mIsLoadingList = true;
    const QString path = loadList(bytes, name);
    w->lblYahooDataFolder->setToolTip(path);
    w->CheckIndexEntry();
    w->mIsLoadingList = false;
    boxes.clear();
    return path;
  }

  QStringList items() const {
    QStringList out;
    for (int i = 0; i < w->lstYahooSecuritiesList->count(); ++i) out << w->lstYahooSecuritiesList->item(i)->text();
    return out;
  }
};

}  // namespace testsupport
