#pragma once
// The chart window: the candlestick chart of one security (named in cboSelectSecurities) with
// its six moving averages, close line, volume, the indicator panel (index line, RSI or MACD)
// and the labels of the patterns found on each day. Controls are public members whose
// objectName is their name.
#include <QDateTime>
#include <QString>
#include <QWidget>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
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
  QLabel* lblStockName = nullptr;  // "Stock Name"
  QComboBox* cboSelectSecurities = nullptr;
  QLabel* lblSMA = nullptr;  // "SMA"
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

 public slots:
  // Applies the RSI period shown in lblRSIDay to both RSI lines.
  void udRSI_Change();

 private:
  void buildWindow();
  void ResetChart(const QString& title, bool isStock);
  void DrawIndicatorLevels(long upper, long lower);
  // The drawing itself; false with the reason when it stops.
  bool drawChart(marketdata::db::Connection& connection, QString& error);
  marketdata::Context context() const;
};
