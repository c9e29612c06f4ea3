#pragma once
// The chart window: the candlestick chart of one security (named in cboSelectSecurities) with
// its six moving averages, close line, volume, the indicator panel (index line, RSI or MACD)
// and the labels of the patterns found on each day; around it the securities offered by the
// main window's tab, previous and next, the series boxes, zoom, printing, GIF export, the
// values of a clicked bar and the window's saved options. Controls are public members whose
// objectName is their name. Several windows may be open at once, each with its own state.
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>

#include "analysis/ui/chartsecurities.h"

class KwButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class UpDown;

namespace chart {
class ChartControl;
}
namespace marketdata {
struct Context;
namespace db {
class Connection;
}
}  // namespace marketdata

class frmChartAnalysis : public QWidget {
  Q_OBJECT

 public:
  explicit frmChartAnalysis(QWidget* parent = nullptr);
  ~frmChartAnalysis() override;

  // ---------------------------------------------------------------- Chart
  chart::ChartControl* teeChart = nullptr;
  QLabel* lblChartErrorMessage = nullptr;   // why the last drawing failed
  QLabel* lblChartErrorMessage1 = nullptr;  // "Warning!"

  // ---------------------------------------------------------------- Security and series boxes
  QLabel* lblStockName = nullptr;            // "Stock Name"
  QComboBox* cboSelectSecurities = nullptr;  // sorted, editable: the local names offered
  KwButton* cmdRefresh = nullptr;            // "Refresh"
  KwButton* cmdLastSecurities = nullptr;     // "Previous"
  KwButton* cmdNextSecurities = nullptr;     // "Next "
  KwButton* cmdZoomIn = nullptr;             // "Zoom In"
  KwButton* cmdZoomOut = nullptr;            // "Zoom Out"
  KwButton* cmdReset = nullptr;              // "Reset"
  KwButton* cmdPrint = nullptr;              // "Print Chart"
  KwButton* cmdImgExport = nullptr;          // "Chart Export"
  KwButton* cmdClose = nullptr;              // "Close"
  QPushButton* cmdForCancel = nullptr;       // "For Cancel": the Esc key closes the window
  QLabel* lblSMA = nullptr;                  // "SMA"
  QCheckBox* chkSMA10 = nullptr;
  QCheckBox* chkSMA25 = nullptr;
  QCheckBox* chkSMA50 = nullptr;
  QCheckBox* chkSMA60 = nullptr;
  QCheckBox* chkSMA120 = nullptr;
  QCheckBox* chkSMA180 = nullptr;
  QCheckBox* chkClosePrice = nullptr;
  QCheckBox* chkTicker = nullptr;  // pattern labels
  QCheckBox* chkMarker = nullptr;  // strength and weak levels

  // ---------------------------------------------------------------- Indicator panel
  QCheckBox* chkSET = nullptr;           // "Index"
  QCheckBox* chkRSI = nullptr;           // "RSI (Close)"
  QCheckBox* chkMACD = nullptr;          // "MACD"
  QLabel* lblRSIDay = nullptr;           // the RSI period in days
  QLabel* lblRSICalculateDay = nullptr;  // "Day(s)"
  UpDown* udRSI = nullptr;
  QLabel* lblEMA9Line = nullptr;  // names the panel's magenta line

  // The folder of the current stock list, where the price databases are; the main window sets
  // it when it opens the chart.
  QString mstrDataFolder;
  // What the window offers, read of the main window when it opens; set before Form_Load.
  ChartWindowSource mSource;

  bool mIsLoading = false;           // the window loads: the boxes' Click handlers do nothing
  QString mstrCurrentIndicator;      // "MACD", "RSI" or gstrIndexName: the indicator box clicked last
  bool mIsIndicatorClicked = false;  // an indicator box has been clicked since the window opened

  // Days asked for by the last drawing: 60, 120 or 180.
  long mlngShownDays = 60;
  // The drawn bars by x - 1, oldest first; zeros after a reset.
  static constexpr int kPointSlots = 361;
  std::array<double, kPointSlots> mdblPointOpen{};
  std::array<double, kPointSlots> mdblPointHigh{};
  std::array<double, kPointSlots> mdblPointLow{};
  std::array<double, kPointSlots> mdblPointClose{};
  std::array<QDateTime, kPointSlots> mdtPointDate{};
  std::array<long, kPointSlots> mlngPointVolume{};

  // Draws the security named in cboSelectSecurities: its newest 60, 120 or 180 bars. A failure
  // hides the chart and shows its reason in lblChartErrorMessage; no message box of its own.
  void PlotChart();
  // Switches the indicator panel to the index line (gstrIndexName), "RSI" or "MACD".
  void ShowIndicatorPanel(const QString& name);

  // Loading: restores the options, fills the combo box from mSource and draws.
  void Form_Load();
  // Restores the saved options (a missing or unreadable one keeps its default) and the caption.
  void InitialChartMenu();
  // Fills the combo box with the securities of mSource, then draws.
  void LoadSecuritiesCombo();
  // Writes the fourteen options; one message when a write failed.
  void SaveChartSettings();

 public slots:
  // Applies the RSI period shown in lblRSIDay to both RSI lines.
  void udRSI_Change();

  // Draws the security named in the combo box (hourglass pointer meanwhile).
  void cmdRefresh_Click();
  void cmdLastSecurities_Click();  // the entry before, the last one from the first
  void cmdNextSecurities_Click();  // the entry after, the first one from the last
  void cmdZoomIn_Click();
  void cmdZoomOut_Click();
  void cmdReset_Click();
  void cmdPrint_Click();
  void cmdImgExport_Click();
  void cmdClose_Click();
  void cmdForCancel_Click();

  // The series boxes show or hide their series; the indicator boxes switch the panel.
  void chkSeries_Click(QCheckBox* box);
  void chkSET_Click();
  void chkRSI_Click();
  void chkMACD_Click();
  // The current indicator's box ticks itself again: RSI and MACD when the mouse button is
  // released over them, Index when the mouse moves over it.
  void chkRSI_MouseUp();
  void chkMACD_MouseUp();
  void chkSET_MouseMove();

  // A click on a point: the left button shows the values of the bar the point stands on.
  void teeChart_OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y);
  void teeChart_OnScroll();
  void lblChartErrorMessage1_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildWindow();
  void buildControls();
  // The combo box's text: the matching entry becomes the selected one, else none is selected.
  void setSecurityText(const QString& name);
  // The selected entry: the current one while the text still names it, else the entry the
  // text names, else -1.
  int selectedSecurity() const;
  void indicatorClick(QCheckBox* box, const QString& name);
  // A bar's date as the chart shows it: "dd-mmm-yyyy", with " @HH:MM AM/PM" when it has a time.
  static QString AsOfText(const QDateTime& date);
  void ResetChart(const QString& title, bool isStock);
  void DrawIndicatorLevels(long upper, long lower);
  // The drawing itself; false with the reason when it stops.
  bool drawChart(marketdata::db::Connection& connection, QString& error);
  marketdata::Context context() const;
};
