/*
 * Builds and drives the chart window for one security. The constructor lays out three rows: the
 * security selector with the command buttons, the series and indicator boxes, and the chart with
 * two error labels in the same cell. PlotChart asks drawChart to open the security's price
 * database read-only and pick 60, 120 or 180 days from its record count. drawChart then resets the
 * chart through ResetChart, scales the price axis, and adds each bar's candle, averages, close,
 * index, volume and pattern labels. It finishes by recomputing the function series, choosing one
 * indicator panel, drawing the level lines and paging to the newest bars. The per-bar arrays and
 * mlngShownDays are the state that later handlers read.
 */
#include "frmChartAnalysis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <vector>

#include "analysis/chart/chartcontrol.h"
#include "analysis/chartlabels.h"
#include "analysis/ui/chartdesign.h"
#include "analysis/ui/updown.h"
#include "button/kwbutton.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "marketdata/chartdata.h"
#include "marketdata/context.h"
#include "marketdata/db.h"
#include "marketdata/pricedb.h"
#include "marketdata/queries.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/localname.h"
#include "platform/ole.h"

using chart::Axis;
using namespace chartdesign;
namespace db = marketdata::db;

namespace {

// Number text as the program reads it (CDbl): false when the text is not a number.
bool ReadNumber(const QString& text, double& value) {
  if (!platform::IsNumeric(text)) return false;
  bool ok = false;
  value = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
  return ok;
}

// Dates may arrive either as a QDateTime or as text; text is converted through db::FromDateText.
QDateTime DateOf(const QVariant& value) {
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  return db::FromDateText(value.toString());
}

// An indicator box: tells the window when a mouse button was released over it (after the box
// has taken the click) and when the mouse moves over it.
class IndicatorBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;
  // Both hooks run after the base handler, so the box's checked state has already changed by the
  // time the window is told.
  std::function<void()> onMouseUp;
  std::function<void()> onMouseMove;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    QCheckBox::mouseReleaseEvent(event);
    if (onMouseUp) onMouseUp();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QCheckBox::mouseMoveEvent(event);
    if (onMouseMove) onMouseMove();
  }
};

// Box defaults to QCheckBox; IndicatorBox is used for the three indicator boxes so that their
// mouse hooks exist. The colour goes to WindowText, the caption's colour.
template <typename Box = QCheckBox>
Box* MakeBox(QWidget* parent, const char* name, const QString& caption, quint32 colour, bool ticked) {
  auto* box = new Box(caption, parent);
  box->setObjectName(QLatin1String(name));
  QPalette palette = box->palette();
  palette.setColor(QPalette::WindowText, platform::OleColor(colour));
  box->setPalette(palette);
  box->setChecked(ticked);
  return box;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  return label;
}

KwButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int widthPx) {
  auto* button = new KwButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setCaption(caption);
  // Every button has the same height; only the width differs.
  button->setFixedSize(widthPx, 27);
  return button;
}

// One moving average of the drawing: its days, the record count it needs, its series and box.
struct SmaLine {
  long days;
  // Always twice the days: an average is drawn only when the database has that many records, so
  // SMA 60 needs 120.
  long recordsNeeded;
  int series;
  // A member pointer, so the shared table reaches each window's own box through this->*box.
  QCheckBox* frmChartAnalysis::*box;
};
// Ordered by days: drawChart takes the last entry as the longest period when it sizes the load of
// closes.
constexpr SmaLine kSmaLines[] = {
    {10, 20, kSma10, &frmChartAnalysis::chkSMA10},     {25, 50, kSma25, &frmChartAnalysis::chkSMA25},
    {50, 100, kSma50, &frmChartAnalysis::chkSMA50},    {60, 120, kSma60, &frmChartAnalysis::chkSMA60},
    {120, 240, kSma120, &frmChartAnalysis::chkSMA120}, {180, 360, kSma180, &frmChartAnalysis::chkSMA180},
};

}  // namespace

frmChartAnalysis::frmChartAnalysis(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmChartAnalysis"));
  setWindowTitle(QStringLiteral(" ") + mdlGlobal::gstrSoftwareTitle + QStringLiteral(" Chart Analysis"));
  buildWindow();
  // The designed size, or wider when the rows of controls need it (they do not change later).
  resize(QSize(1000, 720).expandedTo(minimumSizeHint()));
}

frmChartAnalysis::~frmChartAnalysis() = default;

QString frmChartAnalysis::AsOfText(const QDateTime& date) {
  // A time of midnight counts as no time at all, and only the date is shown.
  if (platform::FormatDate(date, QStringLiteral("HH:MM")) == QLatin1String("00:00"))
    return platform::FormatDate(date, QStringLiteral("dd-mmm-yyyy"));
  return platform::FormatDate(date, QStringLiteral("dd-mmm-yyyy @HH:MM AM/PM"));
}

void frmChartAnalysis::buildWindow() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 6, 6, 6);
  outer->setSpacing(4);

  auto* top = new QHBoxLayout;
  lblStockName = MakeLabel(this, "lblStockName", QStringLiteral("Stock Name"));
  cboSelectSecurities = new QComboBox(this);
  cboSelectSecurities->setObjectName(QStringLiteral("cboSelectSecurities"));
  cboSelectSecurities->setEditable(true);
  // Typed text is never added as a new entry.
  cboSelectSecurities->setInsertPolicy(QComboBox::NoInsert);
  cboSelectSecurities->setMinimumWidth(140);
  cmdRefresh = MakeButton(this, "cmdRefresh", QStringLiteral("Refresh"), 76);
  cmdLastSecurities = MakeButton(this, "cmdLastSecurities", QStringLiteral("Previous"), 76);
  cmdNextSecurities = MakeButton(this, "cmdNextSecurities", QStringLiteral("Next "), 76);
  cmdZoomIn = MakeButton(this, "cmdZoomIn", QStringLiteral("Zoom In"), 76);
  cmdZoomOut = MakeButton(this, "cmdZoomOut", QStringLiteral("Zoom Out"), 76);
  cmdReset = MakeButton(this, "cmdReset", QStringLiteral("Reset"), 64);
  cmdPrint = MakeButton(this, "cmdPrint", QStringLiteral("Print Chart"), 92);
  cmdImgExport = MakeButton(this, "cmdImgExport", QStringLiteral("Chart Export"), 92);
  cmdClose = MakeButton(this, "cmdClose", QStringLiteral("Close"), 72);
  // The Esc key's button; the window's "Close" is the one shown.
  cmdForCancel = new QPushButton(QStringLiteral("For Cancel"), this);
  cmdForCancel->setObjectName(QStringLiteral("cmdForCancel"));
  cmdForCancel->hide();
  top->addWidget(lblStockName);
  top->addWidget(cboSelectSecurities);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdRefresh, cmdLastSecurities, cmdNextSecurities})
    top->addWidget(w);
  top->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdZoomIn, cmdZoomOut, cmdReset}) top->addWidget(w);
  top->addSpacing(12);
  for (QWidget* w : std::initializer_list<QWidget*>{cmdPrint, cmdImgExport, cmdClose}) top->addWidget(w);
  outer->addLayout(top);

  auto* boxes = new QHBoxLayout;
  lblSMA = MakeLabel(this, "lblSMA", QStringLiteral("SMA"));
  chkSMA10 = MakeBox(this, "chkSMA10", QStringLiteral("(10)"), 0x0000FF, true);
  chkSMA25 = MakeBox(this, "chkSMA25", QStringLiteral("(25)"), 0xC000C0, true);
  chkSMA50 = MakeBox(this, "chkSMA50", QStringLiteral("(50)"), 0x404000, true);
  chkSMA60 = MakeBox(this, "chkSMA60", QStringLiteral("(60)"), 0xFF0000, true);
  chkSMA120 = MakeBox(this, "chkSMA120", QStringLiteral("(120)"), 0x00C000, true);
  chkSMA180 = MakeBox(this, "chkSMA180", QStringLiteral("(180)"), 0xC0C000, true);
  chkClosePrice = MakeBox(this, "chkClosePrice", QStringLiteral("Close"), 0x8080FF, true);
  chkTicker = MakeBox(this, "chkTicker", QStringLiteral("Signal"), 0x404040, true);
  chkMarker = MakeBox(this, "chkMarker", QStringLiteral("Marker"), 0xC0C0C0, true);
  // Kept as IndicatorBox pointers until the hooks are set, then stored in the QCheckBox members.
  auto* set = MakeBox<IndicatorBox>(this, "chkSET", QStringLiteral("Index"), 0x004080, true);
  auto* rsi = MakeBox<IndicatorBox>(this, "chkRSI", QStringLiteral("RSI (Close)"), 0x004080, false);
  auto* macd = MakeBox<IndicatorBox>(this, "chkMACD", QStringLiteral("MACD"), 0x004080, false);
  // Without mouse tracking, mouseMoveEvent would arrive only while a button is held.
  set->setMouseTracking(true);
  set->onMouseMove = [this] { chkSET_MouseMove(); };
  rsi->onMouseUp = [this] { chkRSI_MouseUp(); };
  macd->onMouseUp = [this] { chkMACD_MouseUp(); };
  chkSET = set;
  chkRSI = rsi;
  chkMACD = macd;
  lblRSIDay = MakeLabel(this, "lblRSIDay", QStringLiteral("14"));
  lblRSIDay->setMinimumWidth(22);
  lblRSIDay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  udRSI = new UpDown(this);
  udRSI->setObjectName(QStringLiteral("udRSI"));
  // lblRSIDay holds the period as text; udRSI_Change and drawChart both read it back from there.
  udRSI->setBuddy(lblRSIDay);
  lblRSICalculateDay = MakeLabel(this, "lblRSICalculateDay", QStringLiteral("Day(s)"));
  lblEMA9Line = MakeLabel(this, "lblEMA9Line", QString());
  QPalette magenta = lblEMA9Line->palette();
  magenta.setColor(QPalette::WindowText, platform::OleColor(0xFF00FF));
  lblEMA9Line->setPalette(magenta);
  // The legend has a place of its own at the end of the row, wide enough for its longer caption
  // and kept while it is hidden: showing or switching the indicator panel never widens the
  // window or moves the boxes. The boxes stand close so that the row stays narrow.
  lblEMA9Line->setMinimumWidth(lblEMA9Line->fontMetrics().horizontalAdvance(QStringLiteral("RSI (Open/Close)")));
  QSizePolicy legendPolicy = lblEMA9Line->sizePolicy();
  legendPolicy.setRetainSizeWhenHidden(true);
  lblEMA9Line->setSizePolicy(legendPolicy);
  lblEMA9Line->hide();
  boxes->setSpacing(4);
  for (QWidget* w : std::initializer_list<QWidget*>{lblSMA, chkSMA10, chkSMA25, chkSMA50, chkSMA60, chkSMA120,
                                                    chkSMA180, chkClosePrice, chkTicker, chkMarker})
    boxes->addWidget(w);
  boxes->addSpacing(12);
  for (QWidget* w : std::initializer_list<QWidget*>{chkSET, chkRSI, chkMACD, lblRSIDay, udRSI, lblRSICalculateDay})
    boxes->addWidget(w);
  boxes->addSpacing(12);
  // The stretch gives the legend whatever width is left at the end of the row.
  boxes->addWidget(lblEMA9Line, 1);
  outer->addLayout(boxes);
  connect(udRSI, &UpDown::Change, this, &frmChartAnalysis::udRSI_Change);
  // The period controls belong to the RSI: enabled while it is shown.
  for (QWidget* w : std::initializer_list<QWidget*>{lblRSIDay, lblRSICalculateDay, udRSI}) w->setEnabled(false);

  auto* area = new QGridLayout;
  area->setContentsMargins(0, 0, 0, 0);
  teeChart = new chart::ChartControl(this);
  teeChart->setObjectName(QStringLiteral("teeChart"));
  BuildChart(*teeChart);
  lblChartErrorMessage = MakeLabel(this, "lblChartErrorMessage", QString());
  lblChartErrorMessage->setAlignment(Qt::AlignCenter);
  lblChartErrorMessage->setWordWrap(true);
  QFont bold = lblChartErrorMessage->font();
  bold.setBold(true);
  lblChartErrorMessage->setFont(bold);
  QPalette red = lblChartErrorMessage->palette();
  red.setColor(QPalette::WindowText, platform::OleColor(0x0000C0));
  lblChartErrorMessage->setPalette(red);
  lblChartErrorMessage->hide();
  lblChartErrorMessage1 = MakeLabel(this, "lblChartErrorMessage1", QStringLiteral("Warning!"));
  lblChartErrorMessage1->setPalette(red);
  lblChartErrorMessage1->hide();
  // All three widgets share one grid cell: PlotChart hides the chart on failure, so the centred
  // message takes its place, and the warning sits at the top.
  area->addWidget(teeChart, 0, 0);
  area->addWidget(lblChartErrorMessage, 0, 0);  // fills the hidden chart's place, text centred
  area->addWidget(lblChartErrorMessage1, 0, 0, Qt::AlignTop | Qt::AlignHCenter);
  outer->addLayout(area, 1);
  // Called last, once every control it may refer to exists.
  buildControls();
}

// Built anew on each call, so a changed mstrDataFolder applies to the next drawing.
marketdata::Context frmChartAnalysis::context() const { return mdlGlobal::DefaultContext(mstrDataFolder); }

// ---------------------------------------------------------------------------------------
// Drawing

void frmChartAnalysis::PlotChart() {
  // On failure the connection is closed here; on success drawChart closes it itself.
  db::Connection connection;
  QString error;
  // On success the error labels are already hidden, since ResetChart cleared them.
  if (drawChart(connection, error)) return;
  connection.close();
  lblChartErrorMessage->setText(error);
  lblChartErrorMessage->setVisible(true);
  teeChart->setVisible(false);
}

bool frmChartAnalysis::drawChart(db::Connection& connection, QString& error) {
  const QString name = cboSelectSecurities->currentText();
  if (name.isEmpty()) {
    error = QStringLiteral("There is no stock name to plot chart!. ");
    return false;
  }
  const marketdata::Context ctx = context();
  // The database is only read: a name that would leave the data folder is refused, and a
  // missing file is an error, never a new empty database.
  if (!platform::IsSafeLocalName(name)) {
    error = marketdata::UnsafeLocalNameText(name);
    return false;
  }
  if (!connection.open(marketdata::StockDatabasePath(name, ctx), db::Connection::Mode::ReadOnly)) {
    error = connection.lastError();
    return false;
  }
  {
    // SQLite reads a file only at its first statement: a file that is not a database fails
    // here, as it would fail to open.
    db::Recordset probe;
    if (!probe.open(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"), connection)) {
      error = probe.lastError();
      return false;
    }
  }
  // A leading '^' marks an index: the price axis is titled "Index" and the volume comes from the
  // index data.
  const bool isIndex = name.startsWith(QLatin1Char('^'));

  const long recordCount = marketdata::GetRecordCount(connection, ctx);
  // For example, 300 records give 120 days, 359 give 120, 360 give 180 and 239 give 60. The RSI
  // spinner's maximum follows, so the period never exceeds the shown bars.
  const long days = recordCount >= 360 ? 180 : recordCount >= 240 ? 120 : 60;
  mlngShownDays = days;
  udRSI->setMax(int(days));

  const QString heading = name + QStringLiteral(" Last ") + QString::number(days) + QStringLiteral(" Days As of ");
  db::Recordset rs;
  if (!rs.open(QStringLiteral("SELECT MIN([Low]) AS MinOfPrice, MAX([High]) AS MaxOfPrice, MAX([Date]) AS MaxOfDate "
                              "From Yahoo Where [ID] Between 1 And ?;"),
               connection, {qlonglong(days)})) {
    error = rs.lastError();
    return false;
  }
  const QVariant minPrice = rs.field(QStringLiteral("MinOfPrice"));
  // An aggregate over no rows gives NULL. ResetChart still runs, so no earlier drawing's points or
  // arrays survive.
  if (!minPrice.isValid()) {
    ResetChart(heading + platform::FormatDate(platform::Today(), QStringLiteral("dd-mmm-yyyy")), !isIndex);
    error = QStringLiteral(" Data is not found ") + name + QStringLiteral("!. ");
    return false;
  }
  const double minimum = minPrice.toDouble();
  const double maximum = rs.field(QStringLiteral("MaxOfPrice")).toDouble();
  ResetChart(heading + AsOfText(DateOf(rs.field(QStringLiteral("MaxOfDate")))), !isIndex);
  // This is a 7% margin on each side: a minimum of 100 and a maximum of 200 give an axis from 93
  // to 214.
  teeChart->setAxisMinMax(Axis::Left, minimum - 0.07 * minimum, maximum + 0.07 * maximum);
  rs.close();

  // IDs 1 to days are read from the highest ID down, so x = 1 is the bar with the highest ID.
  if (!rs.open(QStringLiteral("SELECT * From Yahoo Where [ID] Between 1 And ? ORDER BY [ID] DESC;"), connection,
               {qlonglong(days)})) {
    error = rs.lastError();
    return false;
  }

  double rsiDays = 0;
  // The period is read before any point is added; text that is not a number stops the drawing with
  // "Type mismatch".
  if (!ReadNumber(lblRSIDay->text(), rsiDays)) {
    error = QStringLiteral("Type mismatch");
    return false;
  }
  const QString candles = teeChart->Series(kCandle).Name();
  // The function series take their data from other series; they are set up here and recomputed by
  // CheckDataSource after the loop.
  teeChart->Series(kVolumeMa).setDataSource(teeChart->Series(kVolume).Name());
  teeChart->Series(kVolumeMa).setFunction(chart::Function::MovingAverage);
  teeChart->Series(kRsiClose).setDataSource(candles);
  teeChart->Series(kRsiClose).setFunction(chart::Function::Rsi);
  teeChart->Series(kRsiClose).setFunctionPeriod(rsiDays);
  teeChart->Series(kRsiClose).setRsiStyle(chart::RsiStyle::Closes);
  teeChart->Series(kRsiOpenClose).setDataSource(candles);
  teeChart->Series(kRsiOpenClose).setFunction(chart::Function::Rsi);
  teeChart->Series(kRsiOpenClose).setFunctionPeriod(rsiDays);
  teeChart->Series(kRsiOpenClose).setRsiStyle(chart::RsiStyle::OpenClose);
  teeChart->Series(kMacd).setDataSource(candles);
  teeChart->Series(kMacd).setFunction(chart::Function::Macd);
  teeChart->Series(kMacd).setMacdSignalPen(chart::PenStyle::SmallDots, 0xFF00FF);

  // The closes behind the averages and the index's days are read once for the whole drawing;
  // an average they cannot answer is asked of the database as before.
  marketdata::CloseAverages averages;
  // The load is sized so that the longest average of the last bar fits: 180 days need 180 + 180 −
  // 1 = 359 closes. If the load fails, each average is queried from the database instead.
  const bool averagesLoaded = averages.load(connection, days + kSmaLines[std::size(kSmaLines) - 1].days - 1);
  marketdata::IndexCloses indexCloses;
  indexCloses.load(mdlGlobal::gstrIndexName, ctx);

  analysis::ChartPatternLabeler labeler(mdlGlobal::gstrStrengthMarker, mdlGlobal::gstrWeakMarker);
  std::vector<analysis::ChartLabelPoint> labels;
  analysis::ChartBarInput bar;
  bar.isIndex = isIndex;
  // Filled by closeOnDate with the index's volume for the bar's date.
  long indexVolume = 0;
  long x = 1;
  for (; !rs.eof(); rs.moveNext(), ++x) {
    const QVariant idValue = rs.field(QStringLiteral("ID"));
    const QVariant dateValue = rs.field(QStringLiteral("Date"));
    const QVariant low = rs.field(QStringLiteral("Low"));
    const QVariant high = rs.field(QStringLiteral("High"));
    const QVariant open = rs.field(QStringLiteral("Open"));
    const QVariant close = rs.field(QStringLiteral("Close"));
    const QVariant volume = rs.field(QStringLiteral("Volume"));
    // Any NULL field stops the drawing; the points already added stay, but PlotChart hides the
    // chart.
    if (!idValue.isValid() || !dateValue.isValid() || !low.isValid() || !high.isValid() || !open.isValid() ||
        !close.isValid() || !volume.isValid()) {
      error = QStringLiteral("Invalid use of Null");
      return false;
    }
    const long id = long(idValue.toLongLong());
    const QDateTime date = DateOf(dateValue);
    // The axis label is the day and the month, separated by a carriage return.
    const QString dateLabel = platform::FormatDate(date, QStringLiteral("d")) + QLatin1Char('\r') +
                              platform::FormatDate(date, QStringLiteral("/mm"));
    bar.bar0 = {open.toDouble(), high.toDouble(), low.toDouble(), close.toDouble(), long(volume.toLongLong())};
    const analysis::ChartBar& b = bar.bar0;

    // Since x never exceeds days (at most 180), the slot stays inside the 361-entry arrays.
    const size_t slot = size_t(x - 1);
    mdblPointOpen[slot] = b.open;
    mdblPointClose[slot] = b.close;
    mdblPointLow[slot] = b.low;
    mdblPointHigh[slot] = b.high;
    mlngPointVolume[slot] = b.volume;
    mdtPointDate[slot] = date;

    // One label step is a thirtieth of the price axis: an axis of 93 to 214 gives a step of about
    // 4.03.
    bar.labelStep = (teeChart->AxisMaximum(Axis::Left) - teeChart->AxisMinimum(Axis::Left)) / 30;
    bar.upper = b.high + bar.labelStep;
    // When the low equals the open or the close, the label sits 1.5 steps below the low instead of
    // 1.
    bar.lower = (b.low == b.open || b.low == b.close) ? b.low - 1.5 * bar.labelStep : b.low - bar.labelStep;
    if (id % 2 == 0) {
      // Neighbouring bars' labels stand at different heights.
      bar.upper += 2 * bar.labelStep;
      bar.lower -= 2 * bar.labelStep;
    }

    teeChart->Series(kCandle).AddCandle(double(x), b.open, b.high, b.low, b.close);

    // Cleared for each bar, so a skipped average reaches the labeler as 0.
    bar.sma.fill(0);
    for (size_t i = 0; i < std::size(kSmaLines); ++i) {
      const SmaLine& line = kSmaLines[i];
      if (recordCount < line.recordsNeeded) continue;
      // The average covers this bar's ID and the days − 1 IDs above it, the same rows the database
      // query would use.
      const std::optional<double> known = averagesLoaded ? averages.average(id, id + line.days - 1) : std::nullopt;
      const double average = known ? *known : marketdata::GetAverageClose(id, id + line.days - 1, connection, ctx);
      bar.sma[i] = average;
      // ResetChart disabled every average box; a box is enabled again only when its average is
      // drawn.
      teeChart->Series(line.series).Add(double(x), average, dateLabel);
      (this->*line.box)->setEnabled(true);
    }

    teeChart->Series(kClosePrice).Add(double(x), b.close, dateLabel);

    const double indexClose = indexCloses.closeOnDate(date, indexVolume);
    // An index close of 0 means no index value for that date, so no index point is added for the
    // bar.
    if (indexClose != 0) teeChart->Series(kIndex).Add(double(x), indexClose, dateLabel);

    // Volume is plotted in thousands, and the index's own volume is used when an index is drawn.
    teeChart->Series(kVolume).Add(double(x), (isIndex ? double(indexVolume) : double(b.volume)) / 1000, dateLabel);

    labels.clear();
    // The labeler sees this bar together with the two before it; the bars are shifted along only
    // after labelling.
    labeler.labelBar(bar, labels);
    for (const analysis::ChartLabelPoint& p : labels)
      teeChart->Series(p.series).Add(double(x), p.y, p.label, p.colour.value_or(chart::kOwnColour));

    bar.bar2 = bar.bar1;
    bar.bar1 = bar.bar0;
    ++bar.barCounter;
  }

  // Recomputed only now, once all the source points exist.
  for (int n : {kVolumeMa, kRsiClose, kRsiOpenClose, kMacd}) teeChart->Series(n).CheckDataSource();
  // Each call unticks the other two boxes, so the first ticked box in the order MACD, RSI, Index
  // wins and only one panel shows.
  if (chkMACD->isChecked()) ShowIndicatorPanel(QStringLiteral("MACD"));
  if (chkRSI->isChecked()) ShowIndicatorPanel(QStringLiteral("RSI"));
  if (chkSET->isChecked()) ShowIndicatorPanel(mdlGlobal::gstrIndexName);
  // Draws RSI levels of 70 and 30 and the zero line for MACD; whether they show was decided by
  // ShowIndicatorPanel.
  DrawIndicatorLevels(70, 30);
  rs.close();
  connection.close();

  // Show the page with the newest 60 bars.
  if (days > 119) teeChart->NextPage();
  // With 60 points per page, page 0 holds x = 1 to 60; 120 days take one step and 180 days take
  // two, reaching the newest 60 bars.
  if (days == 180) teeChart->NextPage();
  return true;
}

void frmChartAnalysis::ResetChart(const QString& title, bool isStock) {
  mdblPointOpen.fill(0);
  mdblPointHigh.fill(0);
  mdblPointLow.fill(0);
  mdblPointClose.fill(0);
  mdtPointDate.fill(QDateTime());
  mlngPointVolume.fill(0);

  // The chart stays hidden while its series are cleared and reconfigured, and is shown again at
  // the end.
  teeChart->setVisible(false);
  teeChart->RemoveAllSeriesPoints();
  for (int n = kFirstLabelSeries; n <= kLastLabelSeries; ++n) {
    chart::ChartSeries s = teeChart->Series(n);
    // Every label series follows chkTicker.
    s.setActive(chkTicker->isChecked());
    s.setMarksFontSize(7);
    s.setMarksFontColor(0x353535);
  }
  // Both marker series follow chkMarker; kRsiOpenClose is absent here and is switched only by
  // ShowIndicatorPanel.
  const std::pair<int, QCheckBox*> shown[] = {
      {kSma60, chkSMA60},           {kSma10, chkSMA10},   {kSma25, chkSMA25},           {kSma50, chkSMA50},
      {kSma120, chkSMA120},         {kSma180, chkSMA180}, {kMarkerStrength, chkMarker}, {kMarkerWeak, chkMarker},
      {kClosePrice, chkClosePrice}, {kIndex, chkSET},     {kRsiClose, chkRSI},          {kMacd, chkMACD},
  };
  for (const auto& [series, box] : shown) teeChart->Series(series).setActive(box->isChecked());

  // The blanks keep the right-justified title away from the chart's right edge.
  teeChart->setHeaderText(title + QString(60, QLatin1Char(' ')));
  teeChart->setAxisTitle(Axis::Left, isStock ? QStringLiteral("Price") : QStringLiteral("Index"));
  teeChart->setAxisTitle(Axis::Custom0, QStringLiteral("Volume (K)"));

  teeChart->setScrollOffset(0);
  teeChart->UndoZoom();
  teeChart->setMaxPointsPerPage(60);
  // Paging starts again at page 0; drawChart moves forward after the points are added.
  teeChart->setPage(0);
  teeChart->setZoomAnimated(true);
  teeChart->setZoomAnimatedSteps(8);

  lblEMA9Line->setVisible(false);
  lblChartErrorMessage->setVisible(false);
  lblChartErrorMessage->setText(QString());
  lblChartErrorMessage1->setVisible(false);
  lblChartErrorMessage1->setText(QString());
  // All average boxes are disabled until drawChart draws their lines.
  for (const SmaLine& line : kSmaLines) (this->*line.box)->setEnabled(false);
  teeChart->setVisible(true);
}

// ---------------------------------------------------------------------------------------
// Indicator panel

void frmChartAnalysis::ShowIndicatorPanel(const QString& name) {
  if (name == mdlGlobal::gstrIndexName) {
    chkMACD->setChecked(false);
    chkRSI->setChecked(false);
    teeChart->setAxisTitle(Axis::Custom1, mdlGlobal::gstrIndexName);
  } else if (name == QLatin1String("RSI")) {
    chkMACD->setChecked(false);
    chkSET->setChecked(false);
    teeChart->setAxisTitle(Axis::Custom1, QStringLiteral("RSI"));
  } else if (name == QLatin1String("MACD")) {
    chkSET->setChecked(false);
    chkRSI->setChecked(false);
    teeChart->setAxisTitle(Axis::Custom1, QStringLiteral("MACD"));
  }

  // The states are read after unticking, so an unknown name leaves the boxes as they are and lets
  // them decide.
  const bool index = chkSET->isChecked();
  const bool rsi = chkRSI->isChecked();
  const bool macd = chkMACD->isChecked();
  teeChart->Series(kIndex).setActive(index);
  // The RSI line, both levels and the open/close RSI line appear together.
  for (int n : {kRsiClose, kUpper, kLower, kRsiOpenClose}) teeChart->Series(n).setActive(rsi);
  teeChart->Series(kMacd).setMacdHistogramActive(macd);
  teeChart->Series(kMacd).setMacdSignalActive(macd);
  teeChart->Series(kMacd).setActive(macd);
  teeChart->Series(kZero).setActive(macd);

  if (macd || rsi) {
    // Names the magenta line: the MACD signal line set in drawChart, or the open/close RSI line.
    lblEMA9Line->setText(macd ? QStringLiteral("EMA (9)") : QStringLiteral("RSI (Open/Close)"));
    lblEMA9Line->setVisible(true);
  } else {
    lblEMA9Line->setVisible(false);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{lblRSIDay, lblRSICalculateDay, udRSI}) w->setEnabled(rsi);
}

void frmChartAnalysis::DrawIndicatorLevels(long upper, long lower) {
  // Each line is two points, from x = 0 to the last shown day; they are added once per drawing,
  // after ResetChart has cleared the series.
  const double end = double(mlngShownDays);
  teeChart->Series(kZero).Add(0, 0, QString());
  teeChart->Series(kZero).Add(end, 0, QString());
  teeChart->Series(kUpper).Add(0, double(upper), QString());
  teeChart->Series(kUpper).Add(end, double(upper), QString());
  teeChart->Series(kLower).Add(0, double(lower), QString());
  teeChart->Series(kLower).Add(end, double(lower), QString());
}

void frmChartAnalysis::udRSI_Change() {
  double days = 0;
  // Text that is not a number leaves both periods unchanged.
  if (!ReadNumber(lblRSIDay->text(), days)) return;
  teeChart->Series(kRsiClose).setFunctionPeriod(days);
  teeChart->Series(kRsiOpenClose).setFunctionPeriod(days);
}
