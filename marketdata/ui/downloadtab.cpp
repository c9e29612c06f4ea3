#include "marketdata/ui/downloadtab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/stocklistpane.h"
#include "core/uikit.h"
#include "platform/format.h"

using uikit::named;

namespace {

// One clock per tab, beside the tab bar: the label of the tab shown is the one in view.
void BuildTabClocks(frmMain& w) {
  QTabWidget* tabs = w.ssTabMainMenu;
  auto* clocks = named(new QStackedWidget(tabs), QStringLiteral("stkDateTime"));
  for (int i = 0; i < int(w.lblDateTime.size()); ++i) {
    w.lblDateTime[i] = named(new QLabel(clocks), QStringLiteral("lblDateTime_%1").arg(i));
    w.lblDateTime[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    clocks->addWidget(w.lblDateTime[i]);
  }
  tabs->setCornerWidget(clocks, Qt::TopRightCorner);
  QObject::connect(tabs, &QTabWidget::currentChanged, clocks, [clocks](int index) {
    if (index >= 0 && index < clocks->count()) clocks->setCurrentIndex(index);
  });
}

}  // namespace

QString ClockText(const QDateTime& now) {
  return platform::FormatDate(now, QStringLiteral("DD-MMM-YYYY HH:MM:SS AM/PM")) + QLatin1Char(' ');
}

QWidget* BuildDownloadTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabYahooDL"));
  BuildTabClocks(w);
  const StockListPane pane = BuildStockListPane(w, page);

  w.lblDownloadTime = named(new QLabel(page), QStringLiteral("lblDownloadTime"));
  w.lblDownloadTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  w.lblStatus = named(new QLabel(page), QStringLiteral("lblStatus"));
  w.lblStatus1 = named(new QLabel(page), QStringLiteral("lblStatus1"));
  for (QLabel* l : {w.lblStatus, w.lblStatus1}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  pane.countRow->addWidget(w.lblDownloadTime);
  pane.column->addWidget(w.lblStatus);
  pane.column->addWidget(w.lblStatus1);

  // The download panel.
  QWidget* panelWidget = w.fraDownloadPanel = named(new QWidget(page), QStringLiteral("fraDownloadPanel"));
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
  w.dtpSchedule = named(new QDateTimeEdit(schedule), QStringLiteral("dtpSchedule"));
  w.dtpSchedule->setDisplayFormat(QStringLiteral("hh:mm AP"));
  w.chkEnableSchedule =
      named(new QCheckBox(QStringLiteral("Enabled"), schedule), QStringLiteral("chkEnableSchedule"));
  w.cboEveryMinute = named(new QComboBox(schedule), QStringLiteral("cboEveryMinute"));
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

  QObject::connect(w.cmdImportYahoo, &KwButton::Click, &w, &frmMain::cmdImportYahoo_Click);

  auto* row = new QHBoxLayout(page);
  row->addLayout(pane.column, 1);
  row->addWidget(panelWidget);
  return page;
}
