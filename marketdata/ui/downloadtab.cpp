/*
 * Builds the main window's download tab and stores each widget in its frmMain field, where the
 * window's handlers reach it. The page holds the stock list pane with the download-time and status
 * labels, plus a fixed-width panel with the start, browse and temp-folder buttons and the host and
 * schedule groups. The tab-corner clocks with their schedule markers and the 500 ms main timer are
 * made here too. The timer starts on the window's Show, and the controls are connected to
 * frmMain's handlers.
 */
#include "marketdata/ui/downloadtab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/stocklistpane.h"
#include "core/uikit.h"
#include "marketdata/ui/scheduletimeedit.h"

using uikit::named;

namespace {

// The schedule marker: a small round lamp.
class ScheduleMarker : public QWidget {
 public:
  explicit ScheduleMarker(QWidget* parent) : QWidget(parent) { setFixedSize(12, 12); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
    p.setBrush(QColor(0xe0, 0x30, 0x30));
    // The 1.5-pixel inset keeps the 1-pixel antialiased pen inside the 12-pixel widget: the circle
    // runs from 1.5 to 10.5, 9 pixels across.
    p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
  }
};

// Starts the main timer when the window is first shown.
class StartTimerOnShow : public QObject {
 public:
  StartTimerOnShow(QTimer* timer, QObject* parent) : QObject(parent), m_timer(timer) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Only an idle timer is started, so a later Show (the window restored) does not restart a
    // running countdown. Returning false lets the Show reach the window.
    if (event->type() == QEvent::Show && !m_timer->isActive()) m_timer->start();
    return false;
  }

 private:
  QTimer* m_timer;
};

// One clock per tab, beside the tab bar, with the schedule marker before it: the pair of the
// tab shown is the one in view.
void BuildTabClocks(frmMain& w) {
  QTabWidget* tabs = w.ssTabMainMenu;
  auto* clocks = named(new QStackedWidget(tabs), QStringLiteral("stkDateTime"));
  // There is one marker-and-clock pair per entry of lblDateTime. Page i of the stack belongs to
  // tab i, and shpTimer uses the same indices.
  for (int i = 0; i < int(w.lblDateTime.size()); ++i) {
    auto* pair = new QWidget(clocks);
    auto* row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(6);
    w.shpTimer[i] = named(new ScheduleMarker(pair), QStringLiteral("shpTimer_%1").arg(i));
    w.lblDateTime[i] = named(new QLabel(pair), QStringLiteral("lblDateTime_%1").arg(i));
    w.lblDateTime[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The marker keeps its place while it blinks.
    QSizePolicy keepPlace = w.shpTimer[i]->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    w.shpTimer[i]->setSizePolicy(keepPlace);
    row->addWidget(w.shpTimer[i]);
    row->addWidget(w.lblDateTime[i]);
    clocks->addWidget(pair);
  }
  tabs->setCornerWidget(clocks, Qt::TopRightCorner);
  // currentChanged gives -1 when no tab is left, and a tab beyond the last clock keeps the pair
  // shown before.
  QObject::connect(tabs, &QTabWidget::currentChanged, clocks, [clocks](int index) {
    if (index >= 0 && index < clocks->count()) clocks->setCurrentIndex(index);
  });
}

}  // namespace

QWidget* BuildDownloadTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabYahooDL"));
  BuildTabClocks(w);
  // The pane's countRow and column layouts take the labels below, and column becomes the page's
  // left side.
  const StockListPane pane = BuildStockListPane(w, page);

  w.lblDownloadTime = named(new QLabel(page), QStringLiteral("lblDownloadTime"));
  w.lblDownloadTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.lblStatus = named(new QLabel(page), QStringLiteral("lblStatus"));
  w.lblStatus1 = named(new QLabel(page), QStringLiteral("lblStatus1"));
  // An Ignored width lets a long status text be cut instead of widening the page.
  for (QLabel* l : {w.lblStatus, w.lblStatus1}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  pane.countRow->addWidget(w.lblDownloadTime);
  pane.column->addWidget(w.lblStatus);
  pane.column->addWidget(w.lblStatus1);

  // The download panel.
  QWidget* panelWidget = w.fraDownloadPanel = named(new QWidget(page), QStringLiteral("fraDownloadPanel"));
  // The fixed width holds the 200-pixel buttons, centered below; the stock list column takes the
  // rest through its stretch of 1.
  panelWidget->setFixedWidth(236);
  auto* panel = new QVBoxLayout(panelWidget);
  panel->setContentsMargins(0, 0, 0, 0);

  w.cmdImportYahoo = uikit::button(panelWidget, "cmdImportYahoo", QStringLiteral("Start Download"), 200);
  w.cmdBrowseYahooData = uikit::button(panelWidget, "cmdBrowseYahooData", QStringLiteral("Browse"), 200);
  w.cmdDeleteTempFolder = uikit::button(panelWidget, "cmdDeleteTempFolder", QStringLiteral("Delete Temp Folder"), 200);

  auto* host = uikit::group(QStringLiteral("History host"), panelWidget);
  auto* hostCol = new QVBoxLayout(host);
  w.cboHostList = named(new QComboBox(host), QStringLiteral("cboHostList"));
  hostCol->addWidget(w.cboHostList);
  w.chkHiSpeedMode = named(new QCheckBox(QStringLiteral("Hi-Speed Mode"), host), QStringLiteral("chkHiSpeedMode"));
  hostCol->addWidget(w.chkHiSpeedMode);

  auto* schedule = uikit::group(QStringLiteral("Schedule"), panelWidget);
  auto* scheduleGrid = new QGridLayout(schedule);
  auto* scheduleTime = named(new ScheduleTimeEdit(schedule), QStringLiteral("dtpSchedule"));
  w.dtpSchedule = scheduleTime;
  // Time only: the schedule matches the hour and minute of the day, and the date plays no role.
  w.dtpSchedule->setDisplayFormat(QStringLiteral("hh:mm AP"));
  w.chkEnableSchedule = named(new QCheckBox(QStringLiteral("Enabled"), schedule), QStringLiteral("chkEnableSchedule"));
  w.cboEveryMinute = named(new QComboBox(schedule), QStringLiteral("cboEveryMinute"));
  // Each item's first word is the interval that EveryMinutes reads. "0 Min." keeps the same time
  // for the next day.
  for (const char* m : {"0", "1", "5", "10", "15", "20", "25", "30", "40", "50", "60"})
    w.cboEveryMinute->addItem(QString::fromLatin1(m) + QStringLiteral(" Min."));
  scheduleGrid->addWidget(uikit::caption(QStringLiteral("Schedule at"), schedule), 0, 0);
  scheduleGrid->addWidget(w.dtpSchedule, 0, 1);
  scheduleGrid->addWidget(uikit::caption(QStringLiteral("Every"), schedule), 1, 0);
  scheduleGrid->addWidget(w.cboEveryMinute, 1, 1);
  scheduleGrid->addWidget(w.chkEnableSchedule, 2, 1);

  panel->addWidget(w.cmdImportYahoo, 0, Qt::AlignHCenter);
  panel->addWidget(w.cmdBrowseYahooData, 0, Qt::AlignHCenter);
  panel->addSpacing(4);
  panel->addWidget(host);
  panel->addWidget(schedule);
  panel->addWidget(w.cmdDeleteTempFolder, 0, Qt::AlignHCenter);
  panel->addStretch(1);

  w.tmrMyTimer = named(new QTimer(&w), QStringLiteral("tmrMyTimer"));
  // The timer ticks twice a second and is a child of the window, so it lives as long as the
  // window.
  w.tmrMyTimer->setInterval(500);
  // The filter is a child of the timer and is deleted with it.
  w.installEventFilter(new StartTimerOnShow(w.tmrMyTimer, w.tmrMyTimer));
  QObject::connect(w.tmrMyTimer, &QTimer::timeout, &w, &frmMain::tmrMyTimer_Timer);

  // The index refresh stands beside the index status line, below the tabs.
  w.cmdRefreshIndex = uikit::button(&w, "cmdRefreshIndex", QStringLiteral("Refresh Index"), 110);

  QObject::connect(w.cmdImportYahoo, &KwButton::Click, &w, &frmMain::cmdImportYahoo_Click);
  QObject::connect(w.cmdDeleteTempFolder, &KwButton::Click, &w, &frmMain::cmdDeleteTempFolder_Click);
  QObject::connect(w.cmdRefreshIndex, &KwButton::Click, &w, &frmMain::cmdRefreshIndex_Click);
  // stateChanged fires whenever the state changes, also when code sets it, so the handler runs for
  // those changes too.
  QObject::connect(w.chkEnableSchedule, &QCheckBox::stateChanged, &w, [&w](int) { w.chkEnableSchedule_Click(); });
  QObject::connect(scheduleTime, &ScheduleTimeEdit::userChanged, &w, &frmMain::dtpSchedule_Change);
  QObject::connect(scheduleTime, &ScheduleTimeEdit::userClicked, &w, &frmMain::dtpSchedule_Click);
  // currentIndexChanged also fires when code changes the index, including when the first item is
  // added to an empty list. The handler can therefore run while the host list is being filled.
  QObject::connect(w.cboHostList, &QComboBox::currentIndexChanged, &w, [&w](int) { w.cboHostList_Click(); });

  auto* row = new QHBoxLayout(page);
  row->addLayout(pane.column, 1);
  row->addWidget(panelWidget);
  return page;
}
