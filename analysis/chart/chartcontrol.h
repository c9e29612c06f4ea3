#pragma once
// ChartControl: the chart component of the chart window. It knows nothing of securities: it
// holds numbered series of points (candles, lines, areas, text labels, marks), three vertical
// axes stacked in panels (the price panel's left axis, custom axis 0 and custom axis 1) under
// one header line, a bottom axis that shows the points' text labels, paging by a number of
// points per page, zoom with undo, printing and GIF export. Three kinds of series compute their
// points from another series: a moving average, the relative strength index and the MACD
// (see analysis/indicators.h for the formulas).
//
// Every operation takes effect at once; a series keeps its points in the order they were
// added, so a point's index is its position in that order. Drawing happens on the next paint.
//
// Colours are OLE colours (&HBBGGRR); kOwnColour stands for the series' own colour.
#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

class QPagedPaintDevice;

namespace chart {

inline constexpr quint32 kOwnColour = 0x20000000;

enum class SeriesKind {
  Candle,    // one candle per point: open, high, low, close (its y value is the close)
  FastLine,  // a plain line through the points
  Line,      // a line with a mark on every point
  Area,      // a line filled down to 0
  Labels,    // no line: each point's label drawn as text at the point
  Marks,     // a mark (see MarkShape) per point in the point's own colour, its label beside it
};
enum class PenStyle { Solid, Dot, SmallDots };
enum class MarkShape { None, Square, TriangleDown, TriangleUp };
// Where a Marks series writes its labels: above its marks or below them.
enum class LabelPlacement { Above, Below };
// The vertical axes: the price panel's left axis and the custom axes 0 and 1, each in the
// panel the design gives it.
enum class Axis { Left, Custom0, Custom1 };
enum class HorizontalAxis { Bottom, Top };  // the top axis is hidden and shows the same range
enum class Function { None, MovingAverage, Rsi, Macd };
enum class RsiStyle { OpenClose = 0, Closes = 1 };

// The design of one series, fixed when the chart is built.
struct SeriesDesign {
  SeriesKind kind = SeriesKind::FastLine;
  QString title;
  Axis axis = Axis::Left;
  HorizontalAxis horizontal = HorizontalAxis::Bottom;
  quint32 colour = 0x000000;         // the series' own colour (candles: the falling body)
  quint32 upColour = 0x00CC00;       // candles: body of a candle closing above its open
  quint32 outlineColour = 0x757575;  // candles: outline; Area: the edge line
  PenStyle pen = PenStyle::Solid;
  MarkShape mark = MarkShape::None;
  int markSize = 5;  // pixels
  // Labels of a Labels or Marks series.
  double labelPointSize = 7;
  quint32 labelColour = 0x353535;
  bool labelBold = true;
  bool labelItalic = false;
  LabelPlacement labelPlacement = LabelPlacement::Above;
};

// Design of a panel: the part of the plot's height its axis takes, in percent from the top.
struct PanelDesign {
  double startPercent = 0;
  double endPercent = 100;
  QString labelFormat = QStringLiteral("#,##0.##");  // number pattern of the axis labels
  bool titleVisible = true;
  quint32 gridColour = 0xC0C0C0;
};

class ChartControl;
struct SeriesState;

// A handle on series n of a chart; cheap to copy, valid while the chart lives.
class ChartSeries {
 public:
  bool Active() const;
  void setActive(bool active);
  void Clear();
  // Adds a point; returns its index. colour kOwnColour draws it in the series' colour.
  int Add(double x, double y, const QString& label = QString(), quint32 colour = kOwnColour);
  int AddCandle(double x, double open, double high, double low, double close);
  int Count() const;
  QString Name() const;
  QString Title() const;

  // Where point `index` is drawn, in pixels of the chart (once it has been laid out).
  int CalcXPos(int index) const;
  int CalcYPos(int index) const;

  double XValue(int index) const;
  double YValue(int index) const;  // candles: the close
  double OpenValue(int index) const;
  double HighValue(int index) const;
  double LowValue(int index) const;
  QString PointLabel(int index) const;
  quint32 PointColor(int index) const;  // as drawn: kOwnColour resolves to the series' colour

  // Computed series: the name of the source series, the function, its period (moving
  // average and RSI; rounded to whole points; below 1 draws nothing) and the RSI's style.
  // A change recomputes the points at once; so does CheckDataSource().
  void setDataSource(const QString& sourceName);
  QString DataSource() const;
  void setFunction(Function function);
  Function function() const;
  void setFunctionPeriod(double period);
  double FunctionPeriod() const;
  void setRsiStyle(RsiStyle style);
  RsiStyle rsiStyle() const;
  void CheckDataSource();

  // The MACD's companion lines: the signal line (EMA of the MACD) and the second line
  // (MACD minus signal, drawn as bars from 0).
  bool MacdSignalActive() const;
  void setMacdSignalActive(bool active);
  bool MacdHistogramActive() const;
  void setMacdHistogramActive(bool active);
  void setMacdSignalPen(PenStyle style, quint32 colour);
  quint32 MacdSignalColor() const;
  int MacdSignalCount() const;
  double MacdSignalX(int index) const;
  double MacdSignalY(int index) const;
  int MacdHistogramCount() const;
  double MacdHistogramX(int index) const;
  double MacdHistogramY(int index) const;

  // Labels of a Labels or Marks series.
  void setMarksFontSize(double pointSize);
  void setMarksFontColor(quint32 colour);
  double MarksFontSize() const;
  quint32 MarksFontColor() const;

 private:
  friend class ChartControl;
  ChartSeries(ChartControl* chart, int n) : m_chart(chart), m_n(n) {}
  SeriesState& state() const;
  SeriesState& computed() const;  // a computed series brought up to date first
  ChartControl* m_chart;
  int m_n;
};

class ChartControl : public QWidget {
  Q_OBJECT

 public:
  explicit ChartControl(QWidget* parent = nullptr);
  ~ChartControl() override;

  // ---- design (once, when the window is built)
  void setPanel(Axis axis, const PanelDesign& panel);
  // Adds a series; its number is the number of series before it, its name "Series<n>".
  int addSeries(const SeriesDesign& design);

  // ---- series
  int SeriesCount() const;
  ChartSeries Series(int n);  // n from 0 to SeriesCount() - 1
  void RemoveAllSeriesPoints();

  // ---- axes
  void setAxisTitle(Axis axis, const QString& title);
  QString AxisTitle(Axis axis) const;
  // A fixed range turns automatic scaling off; setAxisAutomatic turns it on again.
  void setAxisMinMax(Axis axis, double minimum, double maximum);
  void setAxisAutomatic(Axis axis);
  bool AxisAutomatic(Axis axis) const;
  double AxisMinimum(Axis axis) const;
  double AxisMaximum(Axis axis) const;
  // The part of the x values shown now.
  double HorizontalMinimum() const;
  double HorizontalMaximum() const;

  // ---- header (one line, right-justified)
  void setHeaderText(const QString& text);
  QString HeaderText() const;

  // ---- paging: pages hold pointsPerPage consecutive x values from the smallest one; 0
  // shows all points. Page 0 (or below) shows the first page.
  void setMaxPointsPerPage(int points);
  int MaxPointsPerPage() const;
  void setPage(int page);
  int Page() const;  // 1-based
  int PageCount() const;
  void NextPage();

  // ---- the horizontal scroll offset of the view from its page, in x units (dragging with the
  // right mouse button scrolls and raises OnScroll).
  void setScrollOffset(double offset);
  double ScrollOffset() const;

  // ---- zoom: a percentage above 100 zooms in, below 100 out, about the centre of the view
  // (the x range and the left axis); UndoZoom returns to the view before the first zoom.
  void ZoomPercent(double percent);
  void UndoZoom();
  bool Zoomed() const;
  void setZoomAnimated(bool on);  // zoom in a few drawn steps instead of one
  bool ZoomAnimated() const;
  void setZoomAnimatedSteps(int steps);
  int ZoomAnimatedSteps() const;

  // ---- printing: margins in percent of the page; the detail (1 to 100) sets how finely the
  // chart is laid out on the page (100: twice the screen's detail).
  void setPrinterMargins(int left, int top, int right, int bottom);
  void setPrinterDetail(int detail);
  // Prints on the default printer; false (with the reason) when there is none or it fails.
  bool Print(QString* error = nullptr);
  // Prints on a page device (a printer or a PDF writer).
  bool PrintTo(QPagedPaintDevice* device, QString* error = nullptr);

  // ---- GIF export: interlaced (0/1), transparent background (0/1), colour reduction
  // (2: the image's own colours, reduced by median cut only when there are more than 256;
  // any other value: a fixed web palette of 216 colours and 16 greys).
  void setGifOptions(int interlaced, int transparent, int colourReduction);
  bool SaveToGif(const QString& fileName, QString* error = nullptr);

  // The chart drawn at the given size (the widget's own size when empty).
  QImage ToImage(const QSize& size = QSize());

  // Ends a mouse action in progress (a drag started by the click).
  void CancelMouse();

 signals:
  // A mouse press on a point of an active series. button: 1 left, 2 right, 4 middle; shift: 1
  // Shift, 2 Ctrl, 4 Alt; x, y in pixels of the chart.
  void OnClickSeries(int series, int valueIndex, int button, int shift, int x, int y);
  // The user scrolled the chart by dragging.
  void OnScroll();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class ChartSeries;
  struct Impl;
  std::unique_ptr<Impl> d;
};

}  // namespace chart
