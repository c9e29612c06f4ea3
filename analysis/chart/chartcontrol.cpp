/*
 * Provides a chart widget built on QCustomPlot with three stacked panels. Each series keeps its
 * points in a SeriesState owned by Impl, and ChartSeries is a light handle (chart plus index) that
 * reads and changes one state. Every change marks the state dirty and calls schedule(), which
 * queues one replot. QCustomPlot's beforeReplot then runs prepare(), which recomputes stale
 * function series from their sources, copies points into the plottables, rebuilds the bottom
 * labels and sets the axis ranges from the page, scroll and zoom state. Mouse presses are
 * hit-tested against the points to emit OnClickSeries, and a right-button drag scrolls the view.
 */
#include "chartcontrol.h"

#include <qcustomplot.h>

#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <ranges>
#include <vector>

#include "analysis/chart/gifwriter.h"
#include "analysis/indicators.h"
#include "platform/format.h"
#include "platform/ole.h"

namespace chart {

namespace {

constexpr double kMacdSignalPeriod = 9;

QColor Ole(quint32 colour) { return platform::OleColor(colour); }

// Qt measures dash patterns in pen widths, so SmallDots alternates one-width dashes and one-width
// gaps. Solid keeps the pen's default style.
QPen MakePen(quint32 colour, PenStyle style, double width = 1) {
  QPen pen(Ole(colour), width);
  switch (style) {
    case PenStyle::Solid:
      break;
    case PenStyle::Dot:
      pen.setStyle(Qt::DotLine);
      break;
    case PenStyle::SmallDots:
      pen.setDashPattern({1, 1});
      break;
  }
  return pen;
}

// Axis labels written with a number pattern ("#,##0.00").
class NumberTicker : public QCPAxisTicker {
 public:
  explicit NumberTicker(QString pattern) : m_pattern(std::move(pattern)) {}

 protected:
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    if (std::fabs(tick) < 1e-9) tick = 0;  // a tick computed as 1e-15 is 0, not "-0.00"
    return platform::Format(tick, m_pattern);
  }

 private:
  QString m_pattern;
};

// The bottom axis: a tick on whole x values, every `step`-th one, labelled with the points'
// text labels (a carriage return starts the second line).
class TextTicker : public QCPAxisTicker {
 public:
  // Both callbacks are set in buildLayout and read the Impl's labels and spacing. While step is
  // unset, every whole x gets a tick.
  std::function<QString(long)> label;
  std::function<int()> step;

 protected:
  // A step of at least 1 keeps ticks on whole x values, even when the spacing callback returns
  // zero or less.
  double getTickStep(const QCPRange&) override { return step ? std::max(1, step()) : 1; }
  int getSubTickCount(double) override { return 0; }
  QString getTickLabel(double tick, const QLocale&, QChar, int) override {
    if (!label) return QString();
    // The tick is rounded to the nearest whole x, so a tick computed as 4.9999999 shows the label
    // of x 5.
    QString text = label(std::lround(tick));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The state of one series

struct SeriesState {
  SeriesDesign design;
  QString name;
  bool active = true;

  // These are parallel vectors: index i of each belongs to point i, and every adding path pushes
  // to all of them. For a candle, y holds the close.
  std::vector<double> x, y, open, high, low;
  std::vector<QString> labels;
  // kOwnColour in a slot means "use design.colour"; colourOf resolves it.
  std::vector<quint32> colours;

  Function function = Function::None;
  QString source;
  // This is rounded to the nearest integer when the function is computed, so 9.5 gives 10.
  double period = 10;
  RsiStyle rsiStyle = RsiStyle::Closes;
  bool stale = false;  // a computed series whose source or settings changed

  // MACD companions, sharing the x values of their bars.
  std::vector<double> signalX, signalY, histX, histY;
  bool signalActive = false;
  bool histActive = false;
  PenStyle signalPen = PenStyle::Solid;
  quint32 signalColour = 0xFF00FF;

  bool plotDirty = true;  // the plottable's copy of the points is out of date
  QCPAbstractPlottable* plottable = nullptr;
  QCPGraph* signalGraph = nullptr;
  QCPGraph* histGraph = nullptr;

  quint32 colourOf(size_t i) const { return colours[i] == kOwnColour ? design.colour : colours[i]; }
  // Clears the MACD companions too and marks the plottable for copying. Marking the series
  // computed from this one is left to touched(), which callers run afterwards.
  void clearPoints() {
    x.clear();
    y.clear();
    open.clear();
    high.clear();
    low.clear();
    labels.clear();
    colours.clear();
    signalX.clear();
    signalY.clear();
    histX.clear();
    histY.clear();
    plotDirty = true;
  }
};

namespace {

// The series states of a vector of owners, by reference.
template <typename Owners>
auto States(Owners& owners) {
  // Yields references to the owned states, so range-for loops can change them in place.
  return owners | std::views::transform([](const std::unique_ptr<SeriesState>& p) -> SeriesState& { return *p; });
}

// Labels and marks: each point's label as text at the point (Labels), or a coloured mark with
// its label above or below it (Marks). Reads its points straight from the series state.
class TextPoints : public QCPAbstractPlottable {
 public:
  // The state lives behind a unique_ptr in Impl::series, so this pointer stays valid when that
  // vector grows.
  TextPoints(QCPAxis* keyAxis, QCPAxis* valueAxis, const SeriesState* state)
      : QCPAbstractPlottable(keyAxis, valueAxis), m_state(state) {}

  // QCustomPlot never selects this plottable; clicks on it are resolved by Impl::hitTest.
  double selectTest(const QPointF&, bool, QVariant*) const override { return -1; }

  QCPRange getKeyRange(bool& found, QCP::SignDomain) const override { return range(m_state->x, found); }
  QCPRange getValueRange(bool& found, QCP::SignDomain, const QCPRange&) const override {
    return range(m_state->y, found);
  }

  QFont labelFont() const {
    QFont font = QApplication::font();
    font.setPointSizeF(m_state->design.labelPointSize);
    font.setBold(m_state->design.labelBold);
    font.setItalic(m_state->design.labelItalic);
    return font;
  }

  // The rectangle of point i's label in pixels.
  QRectF labelRect(size_t i, const QFontMetricsF& metrics) const {
    const QPointF at = coordsToPixels(m_state->x[i], m_state->y[i]);
    const QSizeF size = metrics.size(0, m_state->labels[i]);
    const SeriesDesign& d = m_state->design;
    if (d.kind == SeriesKind::Labels)
      return QRectF(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
    const double gap = d.markSize / 2.0 + 1;
    const double top = d.labelPlacement == LabelPlacement::Above ? at.y() - gap - size.height() : at.y() + gap;
    return QRectF(at.x() - size.width() / 2, top, size.width(), size.height());
  }

  // Pixel y grows downward, so TriangleDown has its base h pixels above the point and its tip h
  // pixels below it. Example: markSize 8 gives h 4 and a triangle 8 pixels wide and 8 high.
  QPolygonF markPolygon(size_t i) const {
    const QPointF at = coordsToPixels(m_state->x[i], m_state->y[i]);
    const double h = m_state->design.markSize / 2.0;
    switch (m_state->design.mark) {
      case MarkShape::TriangleDown:
        return QPolygonF(
            {QPointF(at.x() - h, at.y() - h), QPointF(at.x() + h, at.y() - h), QPointF(at.x(), at.y() + h)});
      case MarkShape::TriangleUp:
        return QPolygonF(
            {QPointF(at.x() - h, at.y() + h), QPointF(at.x() + h, at.y() + h), QPointF(at.x(), at.y() - h)});
      case MarkShape::Square:
        return QPolygonF(QRectF(at.x() - h, at.y() - h, 2 * h, 2 * h));
      case MarkShape::None:
        break;
    }
    return {};
  }

 protected:
  void draw(QCPPainter* painter) override {
    const SeriesState& s = *m_state;
    if (s.x.empty()) return;
    const QCPRange keys = keyAxis()->range();
    const QFont font = labelFont();
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    const bool marks = s.design.kind == SeriesKind::Marks && s.design.mark != MarkShape::None;
    for (size_t i = 0; i < s.x.size(); ++i) {
      // A point up to one x unit outside the visible range is still drawn, so a label or mark that
      // straddles the edge is not cut off early.
      if (s.x[i] < keys.lower - 1 || s.x[i] > keys.upper + 1) continue;
      if (marks) {
        painter->setAntialiasing(true);
        painter->setPen(QPen(Ole(0x757575), 1));
        painter->setBrush(Ole(s.colourOf(i)));
        painter->drawPolygon(markPolygon(i));
      }
      // A mark is drawn even when its label is empty; only the text is skipped.
      if (s.labels[i].isEmpty()) continue;
      painter->setAntialiasing(false);
      painter->setPen(Ole(s.design.labelColour));
      painter->setBrush(Qt::NoBrush);
      painter->drawText(labelRect(i, metrics), Qt::AlignCenter | Qt::TextDontClip, s.labels[i]);
    }
  }
  void drawLegendIcon(QCPPainter*, const QRectF&) const override {}

 private:
  // Reports found=false for an empty series, so QCustomPlot leaves it out of range calculations.
  static QCPRange range(const std::vector<double>& values, bool& found) {
    found = !values.empty();
    if (!found) return QCPRange();
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    return QCPRange(*lo, *hi);
  }
  const SeriesState* m_state;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// The chart

struct ChartControl::Impl {
  QCustomPlot* plot = nullptr;
  QCPTextElement* header = nullptr;
  QString headerText;
  // Its rows alternate between empty gap elements and the three axis rects, ordered by start
  // percent.
  QCPLayoutGrid* panels = nullptr;

  struct AxisState {
    PanelDesign panel;
    QCPAxisRect* rect = nullptr;
    QString title;
    bool automatic = true;
    double minimum = 0, maximum = 0;
  };
  // These are indexed by int(Axis). Each one keeps its axis rect for the chart's lifetime, and
  // applyPanelDesigns only moves the rects between rows.
  AxisState axes[3];

  std::vector<std::unique_ptr<SeriesState>> series;
  bool preparing = false;   // inside prepare(): changes made there need no further drawing
  bool pendingDraw = true;  // a change waits for the next drawing

  QSharedPointer<TextTicker> dateTicker;
  std::vector<QString> bottomLabels;  // index x - bottomLabelBase
  long bottomLabelBase = 0;
  bool bottomLabelsDirty = true;

  // View
  int pointsPerPage = 0;
  int page = 1;
  // Measured in x units and added to the page range. While zoomed it is left alone, and scrolling
  // moves zoomRange instead.
  double scrollOffset = 0;
  bool zoomed = false;
  QCPRange zoomRange;      // the x range while zoomed
  QCPRange zoomLeftRange;  // the left axis's range while zoomed
  bool zoomAnimated = false;
  int zoomSteps = 8;

  // Printing and export
  int marginLeft = 0, marginTop = 0, marginRight = 0, marginBottom = 0;
  int printDetail = 0;
  GifWriteOptions gif;

  // Mouse
  bool dragging = false;
  QPoint dragLast;

  static int axisIndex(Axis a) { return int(a); }
  AxisState& axis(Axis a) { return axes[axisIndex(a)]; }
  const AxisState& axis(Axis a) const { return axes[axisIndex(a)]; }

  // ---- layout

  void buildLayout() {
    plot->plotLayout()->clear();
    header = new QCPTextElement(plot, QString());
    QFont font(QStringLiteral("Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    header->setFont(font);
    header->setTextColor(Ole(0x0080FF));
    header->setTextFlags(Qt::AlignRight | Qt::AlignVCenter | Qt::TextIncludeTrailingSpaces);
    plot->plotLayout()->addElement(0, 0, header);
    panels = new QCPLayoutGrid;
    plot->plotLayout()->addElement(1, 0, panels);
    plot->plotLayout()->setRowStretchFactor(0, 0.001);
    plot->plotLayout()->setRowSpacing(0);

    // Panel extents are percentages of the panel grid's height. By default axes[0] sits at the
    // top, axes[2] in the middle and axes[1] at the bottom.
    axes[0].panel = PanelDesign{0, 58, QStringLiteral("#,##0.00"), true, 0xC0C0C0};
    axes[2].panel = PanelDesign{60, 80, QStringLiteral("#,##0.##"), true, 0xE0E0E0};
    axes[1].panel = PanelDesign{82, 100, QStringLiteral("#,##0"), true, 0xE0E0E0};

    auto* group = new QCPMarginGroup(plot);
    dateTicker = QSharedPointer<TextTicker>::create();
    dateTicker->label = [this](long x) { return bottomLabel(x); };
    dateTicker->step = [this] { return labelStep(); };
    for (AxisState& a : axes) {
      a.rect = new QCPAxisRect(plot, true);
      a.rect->setMarginGroup(QCP::msLeft | QCP::msRight, group);
      a.rect->axis(QCPAxis::atTop)->setVisible(false);
      a.rect->axis(QCPAxis::atRight)->setVisible(false);
      QCPAxis* bottom = a.rect->axis(QCPAxis::atBottom);
      bottom->setTicker(dateTicker);
      bottom->setTickLabels(false);
      bottom->setSubTicks(false);
      a.rect->axis(QCPAxis::atLeft)->setSubTicks(false);
      for (QCPLayerable* l : {static_cast<QCPLayerable*>(bottom->grid()),
                              static_cast<QCPLayerable*>(a.rect->axis(QCPAxis::atLeft)->grid())})
        l->setAntialiased(false);
    }
    applyPanelDesigns();
  }

  // takeAt leaves empty cells, so the indices stay valid during the loop. Axis rects are kept to
  // be re-added, gap elements are deleted, and simplify() then removes the empty rows. With the
  // defaults the stretches come out as 58, gap 2, 20, gap 2, 18, and no filler row because the
  // last panel ends at 100, so row heights match the percentages.
  void applyPanelDesigns() {
    // Panels from the top down, with empty rows for the gaps between them.
    for (int i = 0; i < panels->elementCount(); ++i) {
      QCPLayoutElement* e = panels->elementAt(i);
      if (!e) continue;
      panels->takeAt(i);
      if (!qobject_cast<QCPAxisRect*>(e)) delete e;  // an empty gap row
    }
    panels->simplify();
    std::vector<int> order{0, 1, 2};
    std::sort(order.begin(), order.end(),
              [this](int a, int b) { return axes[a].panel.startPercent < axes[b].panel.startPercent; });
    QList<double> stretch;
    double at = 0;
    int row = 0;
    QCPAxisRect* lowest = nullptr;
    for (int i : order) {
      AxisState& a = axes[i];
      const double gap = a.panel.startPercent - at;
      // Overlapping or touching panels get no gap row, because the gap is then zero or negative.
      if (gap > 0.01) {
        panels->addElement(row++, 0, new QCPLayoutElement(plot));
        stretch << gap;
      }
      panels->addElement(row++, 0, a.rect);
      // The floor of 1 keeps a panel with zero or negative extent in the layout with a small
      // height.
      stretch << std::max(1.0, a.panel.endPercent - a.panel.startPercent);
      at = a.panel.endPercent;
      lowest = a.rect;
      QCPAxis* left = a.rect->axis(QCPAxis::atLeft);
      left->setTicker(QSharedPointer<NumberTicker>::create(a.panel.labelFormat));
      const QPen grid(Ole(a.panel.gridColour), 0, Qt::DotLine);
      left->grid()->setPen(grid);
      a.rect->axis(QCPAxis::atBottom)->grid()->setPen(grid);
      left->setLabel(a.panel.titleVisible ? a.title : QString());
    }
    if (at < 99.99) {
      panels->addElement(row++, 0, new QCPLayoutElement(plot));
      stretch << 100 - at;
    }
    panels->setRowSpacing(0);
    panels->setRowStretchFactors(stretch);
    // The lowest panel is the one added last, the one with the greatest start percent.
    for (AxisState& a : axes) a.rect->axis(QCPAxis::atBottom)->setTickLabels(a.rect == lowest);
  }

  // ---- series

  QCPAxis* keyAxisOf(const SeriesDesign& d) const {
    return axis(d.axis).rect->axis(d.horizontal == HorizontalAxis::Top ? QCPAxis::atTop : QCPAxis::atBottom);
  }
  QCPAxis* valueAxisOf(const SeriesDesign& d) const { return axis(d.axis).rect->axis(QCPAxis::atLeft); }

  // A candle series becomes a two-coloured QCPFinancial: rising bars use upColour and falling bars
  // use colour. Lines and areas become QCPGraph; only a Line with a Square mark draws scatter
  // squares, and an Area's outline takes outlineColour while its fill takes colour. Adaptive
  // sampling is off so every point is drawn.
  void createPlottable(SeriesState& s) {
    const SeriesDesign& d = s.design;
    QCPAxis* k = keyAxisOf(d);
    QCPAxis* v = valueAxisOf(d);
    switch (d.kind) {
      case SeriesKind::Candle: {
        auto* f = new QCPFinancial(k, v);
        f->setChartStyle(QCPFinancial::csCandlestick);
        f->setTwoColored(true);
        f->setBrushPositive(Ole(d.upColour));
        f->setBrushNegative(Ole(d.colour));
        f->setPenPositive(QPen(Ole(d.outlineColour)));
        f->setPenNegative(QPen(Ole(d.outlineColour)));
        f->setWidth(0.6);
        s.plottable = f;
        break;
      }
      case SeriesKind::FastLine:
      case SeriesKind::Line:
      case SeriesKind::Area: {
        auto* g = new QCPGraph(k, v);
        g->setPen(MakePen(d.kind == SeriesKind::Area ? d.outlineColour : d.colour, d.pen));
        if (d.kind == SeriesKind::Line && d.mark == MarkShape::Square)
          g->setScatterStyle(
              QCPScatterStyle(QCPScatterStyle::ssSquare, QPen(Ole(d.colour)), QBrush(Ole(d.colour)), d.markSize));
        if (d.kind == SeriesKind::Area) g->setBrush(Ole(d.colour));
        g->setAdaptiveSampling(false);
        s.plottable = g;
        break;
      }
      case SeriesKind::Labels:
      case SeriesKind::Marks:
        s.plottable = new TextPoints(k, v, &s);
        break;
    }
    s.plottable->setAntialiased(d.kind != SeriesKind::Candle);
  }

  // The guard makes this run once per series; the graphs remain if the function later changes. The
  // histogram uses impulse lines drawn from the zero value. It is created before the signal line
  // so the signal is drawn over it.
  void createMacdCompanions(SeriesState& s) {
    if (s.signalGraph) return;
    QCPAxis* k = keyAxisOf(s.design);
    QCPAxis* v = valueAxisOf(s.design);
    s.histGraph = new QCPGraph(k, v);
    s.histGraph->setLineStyle(QCPGraph::lsImpulse);
    s.histGraph->setPen(QPen(Ole(0xA0A0A0), 2));
    s.signalGraph = new QCPGraph(k, v);
    s.signalGraph->setPen(MakePen(s.signalColour, s.signalPen));
    s.signalGraph->setVisible(s.signalActive);
    s.histGraph->setVisible(s.histActive);
  }

  // Names come from addSeries as "Series<index>", and the first match is returned.
  SeriesState* findByName(const QString& name) {
    for (SeriesState& s : States(series))
      if (s.name == name) return &s;
    return nullptr;
  }

  // A change of series n's points: the series computed from it are out of date.
  void touched(SeriesState& s) {
    s.plotDirty = true;
    for (SeriesState& other : States(series))
      if (other.function != Function::None && other.source == s.name) other.stale = true;
    if (s.design.horizontal == HorizontalAxis::Bottom && s.function == Function::None) bottomLabelsDirty = true;
    schedule();
  }

  // A queued replot merges many changes into one drawing. Inside prepare() no replot is requested,
  // since prepare() runs from beforeReplot.
  void schedule() {
    if (preparing) return;
    pendingDraw = true;
    plot->replot(QCustomPlot::rpQueuedReplot);
  }

  // Lays the chart out now when a change has not been drawn yet (pixel positions need it).
  void ensureLaidOut() {
    // An immediate replot runs prepare() and lays the chart out, so coordToPixel reflects the
    // current points and ranges.
    if (pendingDraw) plot->replot(QCustomPlot::rpImmediateRefresh);
  }

  // Recomputes a computed series from its source when it is out of date.
  void ensureComputed(SeriesState& s) {
    if (!s.stale || s.function == Function::None) return;
    s.stale = false;
    const SeriesState* src = findByName(s.source);
    s.clearPoints();
    if (!src || src == &s) return;
    const bool candles = src->design.kind == SeriesKind::Candle;
    const std::vector<double>& closes = src->y;
    const std::vector<double>& opens = candles ? src->open : src->y;
    const int period = int(std::lround(s.period));
    // Each defined value becomes a point at the x of its source point.
    auto keep = [](const std::vector<double>& xs, const std::vector<double>& values, std::vector<double>& outX,
                   std::vector<double>& outY) {
      for (size_t i = 0; i < values.size(); ++i) {
        // NaN values are left out, so a computed series can have fewer points than its source.
        // Each kept value takes the x of its source point.
        if (std::isnan(values[i])) continue;
        outX.push_back(xs[i]);
        outY.push_back(values[i]);
      }
    };
    std::vector<double> values;
    switch (s.function) {
      case Function::MovingAverage:
        values = analysis::SimpleMovingAverage(closes, period);
        break;
      case Function::Rsi:
        values = s.rsiStyle == RsiStyle::Closes ? analysis::RsiOfCloses(closes, period)
                                                : analysis::RsiOfOpensAndCloses(opens, closes, period);
        break;
      case Function::Macd: {
        const analysis::MacdLines m = analysis::Macd(closes);
        values = m.macd;
        keep(src->x, m.signal, s.signalX, s.signalY);
        keep(src->x, m.histogram, s.histX, s.histY);
        break;
      }
      case Function::None:
        break;
    }
    keep(src->x, values, s.x, s.y);
    // Label and colour vectors are resized to match x, which keeps the parallel-vector rule for
    // the accessors and TextPoints.
    s.labels.assign(s.x.size(), QString());
    s.colours.assign(s.x.size(), kOwnColour);
    // Marks series computed from this one stale, so a function of a function is recomputed too.
    touched(s);
  }

  void ensureAllComputed() {
    for (SeriesState& s : States(series)) ensureComputed(s);
  }

  static QVector<double> toVector(const std::vector<double>& v) { return QVector<double>(v.begin(), v.end()); }

  // Only dirty series are copied, and the plottables get copies of the vectors. For candles, y is
  // passed as the close. TextPoints is skipped, since it reads the state directly.
  void syncPlottables() {
    for (SeriesState& s : States(series)) {
      if (!s.plotDirty) continue;
      s.plotDirty = false;
      if (auto* f = qobject_cast<QCPFinancial*>(s.plottable)) {
        f->setData(toVector(s.x), toVector(s.open), toVector(s.high), toVector(s.low), toVector(s.y));
      } else if (auto* g = qobject_cast<QCPGraph*>(s.plottable)) {
        g->setData(toVector(s.x), toVector(s.y));
      }
      if (s.signalGraph) {
        s.signalGraph->setData(toVector(s.signalX), toVector(s.signalY));
        s.histGraph->setData(toVector(s.histX), toVector(s.histY));
      }
    }
  }

  // ---- the bottom axis's labels: for each whole x, the label of the lowest-numbered series
  // on the bottom axis that has one there.

  void rebuildBottomLabels() {
    if (!bottomLabelsDirty) return;
    bottomLabelsDirty = false;
    bottomLabels.clear();
    long lo = std::numeric_limits<long>::max(), hi = std::numeric_limits<long>::min();
    for (const SeriesState& s : States(series)) {
      if (s.design.horizontal != HorizontalAxis::Bottom || s.function != Function::None) continue;
      for (size_t i = 0; i < s.x.size(); ++i) {
        if (s.labels[i].isEmpty()) continue;
        lo = std::min(lo, std::lround(s.x[i]));
        hi = std::max(hi, std::lround(s.x[i]));
      }
    }
    if (lo > hi || hi - lo > 100000) return;
    bottomLabelBase = lo;
    bottomLabels.assign(size_t(hi - lo + 1), QString());
    for (const SeriesState& s : States(series)) {
      if (s.design.horizontal != HorizontalAxis::Bottom || s.function != Function::None) continue;
      for (size_t i = 0; i < s.x.size(); ++i) {
        if (s.labels[i].isEmpty()) continue;
        QString& slot = bottomLabels[size_t(std::lround(s.x[i]) - lo)];
        if (slot.isEmpty()) slot = s.labels[i];
      }
    }
  }

  QString bottomLabel(long x) const {
    const long i = x - bottomLabelBase;
    if (i < 0 || i >= long(bottomLabels.size())) return QString();
    return bottomLabels[size_t(i)];
  }

  // Every how many whole x values a bottom label fits without overlapping its neighbour.
  int labelStep() const {
    QCPAxis* bottom = lowestRect()->axis(QCPAxis::atBottom);
    double width = lowestRect()->width();
    if (width <= 0) width = plot->viewport().width() - 80;
    const double span = bottom->range().size();
    if (width <= 0 || span <= 0) return 1;
    const double perPoint = width / span;
    const QFontMetricsF metrics(bottom->tickLabelFont());
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("/00")) + 6;
    return std::max(1, int(std::ceil(labelWidth / perPoint)));
  }

  // Picks the panel with the greatest start percent; on a tie the earlier axis is kept.
  QCPAxisRect* lowestRect() const {
    const AxisState* lowest = &axes[0];
    for (const AxisState& a : axes)
      if (a.panel.startPercent > lowest->panel.startPercent) lowest = &a;
    return lowest->rect;
  }

  // ---- view

  // The series with the most points (the lowest number on a tie) sets the pages.
  const SeriesState* pagingSeries() const {
    const SeriesState* best = nullptr;
    for (const SeriesState& s : States(series))
      if (!s.x.empty() && (!best || s.x.size() > best->x.size())) best = &s;
    return best;
  }

  // Rounds up. Example: 250 points at 100 per page gives 3 pages. With no points or no paging
  // there is one page.
  int pageCount() const {
    const SeriesState* s = pagingSeries();
    if (!s || pointsPerPage <= 0) return 1;
    return int((s->x.size() + size_t(pointsPerPage) - 1) / size_t(pointsPerPage));
  }

  // Adds half a unit at each end so the first and last candles fit. Paging assumes consecutive
  // points are one x unit apart. Example: lowest x 1, page 2 and 100 points per page give 100.5 to
  // 200.5, shifted by scrollOffset. With no series, 0.5 to max(1, pointsPerPage)+0.5 is shown.
  QCPRange pageRange() const {
    const SeriesState* s = pagingSeries();
    if (!s) return QCPRange(0.5, std::max(1, pointsPerPage) + 0.5);
    const auto [lo, hi] = std::minmax_element(s->x.begin(), s->x.end());
    if (pointsPerPage <= 0) return QCPRange(*lo - 0.5 + scrollOffset, *hi + 0.5 + scrollOffset);
    const double lower = *lo - 0.5 + double(page - 1) * pointsPerPage + scrollOffset;
    return QCPRange(lower, lower + pointsPerPage);
  }

  QCPRange xRange() const { return zoomed ? zoomRange : pageRange(); }

  void applyXRange(const QCPRange& r) {
    for (AxisState& a : axes) {
      a.rect->axis(QCPAxis::atBottom)->setRange(r);
      a.rect->axis(QCPAxis::atTop)->setRange(r);
    }
  }

  // Zoom affects only the left axis; the custom panels keep their automatic or fixed ranges.
  QCPRange leftRange() const {
    if (zoomed) return zoomLeftRange;
    return autoOrFixed(Axis::Left);
  }

  // The range of an axis: its fixed range, or the values its active series show in the x range.
  QCPRange autoOrFixed(Axis which) const {
    const AxisState& a = axis(which);
    if (!a.automatic) return QCPRange(a.minimum, a.maximum);
    const QCPRange keys = xRange();
    double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
    bool area = false;
    auto take = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
      for (size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] < keys.lower || xs[i] > keys.upper) continue;
        lo = std::min(lo, ys[i]);
        hi = std::max(hi, ys[i]);
      }
    };
    for (const SeriesState& s : States(series)) {
      if (s.design.axis != which) continue;
      if (s.active) {
        if (s.design.kind == SeriesKind::Candle) {
          take(s.x, s.low);
          take(s.x, s.high);
        } else {
          take(s.x, s.y);
        }
        area = area || s.design.kind == SeriesKind::Area;
      }
      if (s.signalActive) take(s.signalX, s.signalY);
      if (s.histActive) {
        take(s.histX, s.histY);
        area = true;
      }
    }
    if (lo > hi) return QCPRange(0, 1);
    if (area) {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
    }
    double pad = (hi - lo) * 0.05;
    if (pad <= 0) pad = std::max(1.0, std::fabs(hi) * 0.05);
    // When an area's lowest value is zero the range starts exactly at zero, with no padding below
    // the fill.
    return QCPRange(area && lo == 0 ? 0 : lo - pad, hi + pad);
  }

  // Everything drawing needs: computed series, the plottables' points, the axes' ranges.
  void prepare() {
    preparing = true;
    pendingDraw = false;
    ensureAllComputed();
    syncPlottables();
    rebuildBottomLabels();
    applyXRange(xRange());
    axes[0].rect->axis(QCPAxis::atLeft)->setRange(leftRange());
    axes[1].rect->axis(QCPAxis::atLeft)->setRange(autoOrFixed(Axis::Custom0));
    axes[2].rect->axis(QCPAxis::atLeft)->setRange(autoOrFixed(Axis::Custom1));
    for (SeriesState& s : States(series)) {
      s.plottable->setVisible(s.active);
      if (s.signalGraph) {
        s.signalGraph->setVisible(s.signalActive);
        s.histGraph->setVisible(s.histActive);
      }
    }
    preparing = false;
  }

  void setZoom(const QCPRange& xr, const QCPRange& yr) {
    zoomRange = xr;
    zoomLeftRange = yr;
    zoomed = true;
  }

  // ---- mouse

  // The series and point under a pixel position: the highest-numbered active series first.
  bool hitTest(const QPointF& pos, int& seriesIndex, int& pointIndex) const {
    constexpr double kNear = 5;
    for (int n = int(series.size()) - 1; n >= 0; --n) {
      const SeriesState& s = *series[size_t(n)];
      if (!s.active || !s.plottable) continue;
      if (!axis(s.design.axis).rect->rect().contains(pos.toPoint())) continue;
      QCPAxis* k = s.plottable->keyAxis();
      QCPAxis* v = s.plottable->valueAxis();
      for (size_t i = 0; i < s.x.size(); ++i) {
        const double px = k->coordToPixel(s.x[i]);
        if (std::fabs(px - pos.x()) > 40) continue;
        bool hit = false;
        switch (s.design.kind) {
          case SeriesKind::Candle: {
            const double half = std::max(3.0, std::fabs(k->coordToPixel(s.x[i] + 0.3) - px));
            const double top = std::min(v->coordToPixel(s.high[i]), v->coordToPixel(s.low[i])) - 2;
            const double bottom = std::max(v->coordToPixel(s.high[i]), v->coordToPixel(s.low[i])) + 2;
            hit = std::fabs(px - pos.x()) <= half && pos.y() >= top && pos.y() <= bottom;
            break;
          }
          case SeriesKind::Labels:
          case SeriesKind::Marks: {
            const auto* t = static_cast<const TextPoints*>(s.plottable);
            const QRectF label = t->labelRect(i, QFontMetricsF(t->labelFont()));
            hit = label.adjusted(-1, -1, 1, 1).contains(pos) ||
                  (s.design.kind == SeriesKind::Marks &&
                   t->markPolygon(i).boundingRect().adjusted(-2, -2, 2, 2).contains(pos));
            break;
          }
          default: {
            const double py = v->coordToPixel(s.y[i]);
            hit = std::hypot(px - pos.x(), py - pos.y()) <= kNear;
            break;
          }
        }
        if (hit) {
          seriesIndex = n;
          pointIndex = int(i);
          return true;
        }
      }
    }
    return false;
  }

  // Dragging right shows smaller x. Example: 600 pixels over a span of 100 gives 6 pixels per
  // unit, so a 30-pixel drag moves the view by −5 units.
  void scrollBy(double pixels) {
    QCPAxis* bottom = lowestRect()->axis(QCPAxis::atBottom);
    const double perUnit = bottom->axisRect()->width() / std::max(1e-9, bottom->range().size());
    if (perUnit <= 0) return;
    const double delta = -pixels / perUnit;
    if (zoomed)
      zoomRange = QCPRange(zoomRange.lower + delta, zoomRange.upper + delta);
    else
      scrollOffset += delta;
    schedule();
  }
};

// ---------------------------------------------------------------------------------------

ChartControl::ChartControl(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>()) {
  d->plot = new QCustomPlot(this);
  d->plot->setObjectName(QStringLiteral("plot"));
  // QCustomPlot's own dragging and zooming stay off; the widget handles the mouse itself.
  d->plot->setInteractions(QCP::Interactions());
  d->plot->setNoAntialiasingOnDrag(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(d->plot);
  d->buildLayout();
  // Every replot, queued or immediate, first brings the state into the plot.
  connect(d->plot, &QCustomPlot::beforeReplot, this, [this] { d->prepare(); });
  // The chart takes the mouse itself: clicks on points and dragging to scroll.
  d->plot->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ChartControl::~ChartControl() = default;

void ChartControl::setPanel(Axis axis, const PanelDesign& panel) {
  d->axis(axis).panel = panel;
  d->applyPanelDesigns();
  d->schedule();
}

// The name "Series<index>" matches the returned index and is the name other series use as their
// data source.
int ChartControl::addSeries(const SeriesDesign& design) {
  auto s = std::make_unique<SeriesState>();
  s->design = design;
  s->name = QStringLiteral("Series%1").arg(d->series.size());
  d->createPlottable(*s);
  d->series.push_back(std::move(s));
  d->schedule();
  return int(d->series.size()) - 1;
}

int ChartControl::SeriesCount() const { return int(d->series.size()); }
// The handle holds only the chart and the index; state() uses vector::at, so an out-of-range index
// throws std::out_of_range.
ChartSeries ChartControl::Series(int n) { return ChartSeries(this, n); }

// Computed series are cleared too, and they are marked stale through their sources, so they refill
// at the next prepare().
void ChartControl::RemoveAllSeriesPoints() {
  for (SeriesState& s : States(d->series)) {
    s.clearPoints();
    d->touched(s);
  }
}

void ChartControl::setAxisTitle(Axis axis, const QString& title) {
  d->axis(axis).title = title;
  if (d->axis(axis).panel.titleVisible) d->axis(axis).rect->axis(QCPAxis::atLeft)->setLabel(title);
  d->schedule();
}
QString ChartControl::AxisTitle(Axis axis) const { return d->axis(axis).title; }

// The range is used as given, with no check that the minimum lies below the maximum.
void ChartControl::setAxisMinMax(Axis axis, double minimum, double maximum) {
  auto& a = d->axis(axis);
  a.automatic = false;
  a.minimum = minimum;
  a.maximum = maximum;
  d->schedule();
}
void ChartControl::setAxisAutomatic(Axis axis) {
  d->axis(axis).automatic = true;
  d->schedule();
}
bool ChartControl::AxisAutomatic(Axis axis) const { return d->axis(axis).automatic; }

// Reports the range prepare() would apply, computed now, not the axis's current range. For the
// left axis a zoom is included.
double ChartControl::AxisMinimum(Axis axis) const {
  if (axis == Axis::Left) return d->leftRange().lower;
  return d->autoOrFixed(axis).lower;
}
double ChartControl::AxisMaximum(Axis axis) const {
  if (axis == Axis::Left) return d->leftRange().upper;
  return d->autoOrFixed(axis).upper;
}
double ChartControl::HorizontalMinimum() const { return d->xRange().lower; }
double ChartControl::HorizontalMaximum() const { return d->xRange().upper; }

void ChartControl::setHeaderText(const QString& text) {
  d->headerText = text;
  d->header->setText(text);
  d->schedule();
}
QString ChartControl::HeaderText() const { return d->headerText; }

// Negative values turn paging off like zero does. The current page is re-clamped, since the page
// count may have shrunk.
void ChartControl::setMaxPointsPerPage(int points) {
  d->pointsPerPage = std::max(0, points);
  d->page = std::clamp(d->page, 1, d->pageCount());
  d->schedule();
}
int ChartControl::MaxPointsPerPage() const { return d->pointsPerPage; }

// Leaving the page resets both the scroll offset and any zoom. NextPage on the last page stays
// there because of the clamp.
void ChartControl::setPage(int page) {
  d->page = std::clamp(page, 1, d->pageCount());
  d->scrollOffset = 0;
  d->zoomed = false;
  d->schedule();
}
int ChartControl::Page() const { return d->page; }
int ChartControl::PageCount() const { return d->pageCount(); }
void ChartControl::NextPage() { setPage(d->page + 1); }

void ChartControl::setScrollOffset(double offset) {
  d->scrollOffset = offset;
  d->schedule();
}
double ChartControl::ScrollOffset() const { return d->scrollOffset; }

// The span is scaled by 100/percent around the current centre. Example: 0.5 to 100.5 at 200
// percent gives 25.5 to 75.5. Zooms compound, since each starts from the ranges now shown. When
// animated and visible, the steps interpolate linearly; all but the last are drawn at once, and
// the last is left to the queued replot.
void ChartControl::ZoomPercent(double percent) {
  if (percent <= 0) return;
  const QCPRange fromX = d->xRange();
  const QCPRange fromY = d->leftRange();
  auto scaled = [percent](const QCPRange& r) {
    const double half = r.size() / 2 * 100.0 / percent;
    return QCPRange(r.center() - half, r.center() + half);
  };
  const QCPRange toX = scaled(fromX);
  const QCPRange toY = scaled(fromY);
  const int steps = d->zoomAnimated && isVisible() ? std::max(1, d->zoomSteps) : 1;
  for (int i = 1; i <= steps; ++i) {
    const double t = double(i) / steps;
    auto mix = [t](const QCPRange& a, const QCPRange& b) {
      return QCPRange(a.lower + (b.lower - a.lower) * t, a.upper + (b.upper - a.upper) * t);
    };
    d->setZoom(mix(fromX, toX), mix(fromY, toY));
    if (i < steps) d->plot->replot(QCustomPlot::rpImmediateRefresh);
  }
  d->schedule();
}

// Returns to the paged view, which includes the scroll offset.
void ChartControl::UndoZoom() {
  d->zoomed = false;
  d->schedule();
}
bool ChartControl::Zoomed() const { return d->zoomed; }
void ChartControl::setZoomAnimated(bool on) { d->zoomAnimated = on; }
bool ChartControl::ZoomAnimated() const { return d->zoomAnimated; }
void ChartControl::setZoomAnimatedSteps(int steps) { d->zoomSteps = std::max(1, steps); }
int ChartControl::ZoomAnimatedSteps() const { return d->zoomSteps; }

// Each margin is a percentage of the page, so at least 10 percent of the page remains in each
// direction.
void ChartControl::setPrinterMargins(int left, int top, int right, int bottom) {
  d->marginLeft = std::clamp(left, 0, 45);
  d->marginTop = std::clamp(top, 0, 45);
  d->marginRight = std::clamp(right, 0, 45);
  d->marginBottom = std::clamp(bottom, 0, 45);
}
void ChartControl::setPrinterDetail(int detail) { d->printDetail = std::clamp(detail, 0, 100); }

bool ChartControl::Print(QString* error) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    if (error) *error = QStringLiteral("There is no printer.");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  return PrintTo(&printer, error);
}

// Example: with detail 0 the layout is done at 96 dpi. A 600-dpi device then gives a scale of
// 6.25, and a 4800-pixel-wide area is laid out 768 pixels wide. Detail 100 doubles the layout
// size, which makes text and lines smaller on the page.
bool ChartControl::PrintTo(QPagedPaintDevice* device, QString* error) {
  QCPPainter painter;
  if (!device || !painter.begin(device)) {
    if (error) *error = QStringLiteral("The printer could not be started.");
    return false;
  }
  const double w = device->width();
  const double h = device->height();
  const QRectF area(w * d->marginLeft / 100.0, h * d->marginTop / 100.0,
                    w * (100 - d->marginLeft - d->marginRight) / 100.0,
                    h * (100 - d->marginTop - d->marginBottom) / 100.0);
  // Lay the chart out at screen resolution times (1 + detail / 100), then scale it onto the page.
  const double layoutDpi = 96.0 * (1.0 + d->printDetail / 100.0);
  const double scale = device->logicalDpiX() / layoutDpi;
  const int layoutW = std::max(1, int(area.width() / scale));
  const int layoutH = std::max(1, int(area.height() / scale));
  d->prepare();
  painter.translate(area.topLeft());
  painter.scale(scale, scale);
  // setMode adds one flag per call, so both modes end up on.
  painter.setMode(QCPPainter::pmVectorized);
  painter.setMode(QCPPainter::pmNoCaching);
  d->plot->toPainter(&painter, layoutW, layoutH);
  painter.end();
  return true;
}

// The arguments are integers: any non-zero value turns the first two options on, and only a colour
// reduction of 2 selects own colours.
void ChartControl::setGifOptions(int interlaced, int transparent, int colourReduction) {
  d->gif.interlaced = interlaced != 0;
  d->gif.transparentBackground = transparent != 0;
  d->gif.ownColours = colourReduction == 2;
}

bool ChartControl::SaveToGif(const QString& fileName, QString* error) {
  return WriteGif(ToImage(), fileName, d->gif, error);
}

// An empty size means the widget's current size, rendered at a scale of 1.
QImage ChartControl::ToImage(const QSize& size) {
  const QSize s = size.isEmpty() ? this->size() : size;
  d->prepare();
  return d->plot->toPixmap(s.width(), s.height(), 1.0).toImage();
}

void ChartControl::CancelMouse() { d->dragging = false; }

namespace {

// Returns 0 for other buttons, which makes mousePressEvent skip the click signal.
int ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return 1;
    case Qt::RightButton:
      return 2;
    case Qt::MiddleButton:
      return 4;
    default:
      return 0;
  }
}

// Returns a bit set: Shift 1, Control 2, Alt 4.
int ShiftCode(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

}  // namespace

// A right press both starts a drag and can report a click. The layout is brought up to date before
// the hit test. The position is mapped into the plot for the test, while the emitted coordinates
// are the widget's own.
void ChartControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    d->dragging = true;
    d->dragLast = event->position().toPoint();
  }
  const int button = ButtonCode(event->button());
  d->ensureLaidOut();
  int seriesIndex = -1, pointIndex = -1;
  const QPointF at = d->plot->mapFrom(this, event->position());
  if (button != 0 && d->hitTest(at, seriesIndex, pointIndex)) {
    const QPoint pos = event->position().toPoint();
    emit OnClickSeries(seriesIndex, pointIndex, button, ShiftCode(event->modifiers()), pos.x(), pos.y());
  }
  event->accept();
}

// Only horizontal motion counts. OnScroll is emitted for each move that changes x while the right
// button is held.
void ChartControl::mouseMoveEvent(QMouseEvent* event) {
  if (!d->dragging || !(event->buttons() & Qt::RightButton)) return QWidget::mouseMoveEvent(event);
  const QPoint at = event->position().toPoint();
  const int dx = at.x() - d->dragLast.x();
  d->dragLast = at;
  if (dx != 0) {
    d->scrollBy(dx);
    emit OnScroll();
  }
  event->accept();
}

void ChartControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) d->dragging = false;
  event->accept();
}

// ---------------------------------------------------------------------------------------
// ChartSeries

namespace {
// An index outside the vector gives a value-initialized T (0 or an empty string).
template <typename T>
T At(const std::vector<T>& v, int i) {
  return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : T();
}
}  // namespace

SeriesState& ChartSeries::state() const { return *m_chart->d->series.at(size_t(m_n)); }
// Recomputes before any read, so counts and values reflect the current source even before a
// replot.
SeriesState& ChartSeries::computed() const {
  m_chart->d->ensureComputed(state());
  return state();
}

bool ChartSeries::Active() const { return state().active; }
void ChartSeries::setActive(bool active) {
  state().active = active;
  m_chart->d->schedule();
}
void ChartSeries::Clear() {
  SeriesState& s = state();
  s.clearPoints();
  m_chart->d->touched(s);
}

// Open, high and low get copies of y so the candle vectors stay parallel. The colour may be
// kOwnColour to follow the series colour.
int ChartSeries::Add(double x, double y, const QString& label, quint32 colour) {
  SeriesState& s = state();
  s.x.push_back(x);
  s.y.push_back(y);
  s.open.push_back(y);
  s.high.push_back(y);
  s.low.push_back(y);
  s.labels.push_back(label);
  s.colours.push_back(colour);
  m_chart->d->touched(s);
  return int(s.x.size()) - 1;
}

// The close goes into y, the label is empty, and the colour follows the series.
int ChartSeries::AddCandle(double x, double open, double high, double low, double close) {
  SeriesState& s = state();
  s.x.push_back(x);
  s.y.push_back(close);
  s.open.push_back(open);
  s.high.push_back(high);
  s.low.push_back(low);
  s.labels.emplace_back();
  s.colours.push_back(kOwnColour);
  m_chart->d->touched(s);
  return int(s.x.size()) - 1;
}

int ChartSeries::Count() const { return int(computed().x.size()); }
QString ChartSeries::Name() const { return state().name; }
QString ChartSeries::Title() const { return state().design.title; }
// Forces computation and layout, then maps the point's pixel position from the plot into the chart
// widget. An index out of range gives 0.
int ChartSeries::CalcXPos(int i) const {
  const SeriesState& s = computed();
  if (i < 0 || size_t(i) >= s.x.size()) return 0;
  m_chart->d->ensureLaidOut();
  const QPointF at = s.plottable->coordsToPixels(s.x[size_t(i)], s.y[size_t(i)]);
  return m_chart->d->plot->mapTo(m_chart, at.toPoint()).x();
}
int ChartSeries::CalcYPos(int i) const {
  const SeriesState& s = computed();
  if (i < 0 || size_t(i) >= s.x.size()) return 0;
  m_chart->d->ensureLaidOut();
  const QPointF at = s.plottable->coordsToPixels(s.x[size_t(i)], s.y[size_t(i)]);
  return m_chart->d->plot->mapTo(m_chart, at.toPoint()).y();
}
double ChartSeries::XValue(int i) const { return At(computed().x, i); }
double ChartSeries::YValue(int i) const { return At(computed().y, i); }
double ChartSeries::OpenValue(int i) const { return At(computed().open, i); }
double ChartSeries::HighValue(int i) const { return At(computed().high, i); }
double ChartSeries::LowValue(int i) const { return At(computed().low, i); }
QString ChartSeries::PointLabel(int i) const { return At(computed().labels, i); }
quint32 ChartSeries::PointColor(int i) const {
  const SeriesState& s = computed();
  return i >= 0 && size_t(i) < s.colours.size() ? s.colourOf(size_t(i)) : 0;
}

void ChartSeries::setDataSource(const QString& sourceName) {
  state().source = sourceName;
  state().stale = true;
  m_chart->d->schedule();
}
QString ChartSeries::DataSource() const { return state().source; }
// A computed series is excluded from bottom labels, so switching functions can change them. MACD
// companions are created on the first switch to Macd; after switching away they are kept but
// emptied at the next computation.
void ChartSeries::setFunction(Function function) {
  SeriesState& s = state();
  s.function = function;
  s.stale = true;
  if (function == Function::Macd) m_chart->d->createMacdCompanions(s);
  m_chart->d->bottomLabelsDirty = true;
  m_chart->d->schedule();
}
Function ChartSeries::function() const { return state().function; }
void ChartSeries::setFunctionPeriod(double period) {
  state().period = period;
  state().stale = true;
  m_chart->d->schedule();
}
double ChartSeries::FunctionPeriod() const { return state().period; }
void ChartSeries::setRsiStyle(RsiStyle style) {
  state().rsiStyle = style;
  state().stale = true;
  m_chart->d->schedule();
}
RsiStyle ChartSeries::rsiStyle() const { return state().rsiStyle; }
// Recomputes at once, even when nothing has changed, without waiting for a replot.
void ChartSeries::CheckDataSource() {
  state().stale = true;
  m_chart->d->ensureComputed(state());
}

bool ChartSeries::MacdSignalActive() const { return state().signalActive; }
void ChartSeries::setMacdSignalActive(bool active) {
  state().signalActive = active;
  m_chart->d->schedule();
}
bool ChartSeries::MacdHistogramActive() const { return state().histActive; }
void ChartSeries::setMacdHistogramActive(bool active) {
  state().histActive = active;
  m_chart->d->schedule();
}
// The pen applies now if the signal graph exists; otherwise createMacdCompanions uses it when the
// graph is made.
void ChartSeries::setMacdSignalPen(PenStyle style, quint32 colour) {
  SeriesState& s = state();
  s.signalPen = style;
  s.signalColour = colour;
  if (s.signalGraph) s.signalGraph->setPen(MakePen(colour, style));
  m_chart->d->schedule();
}
quint32 ChartSeries::MacdSignalColor() const { return state().signalColour; }
int ChartSeries::MacdSignalCount() const { return int(computed().signalX.size()); }
double ChartSeries::MacdSignalX(int i) const { return At(computed().signalX, i); }
double ChartSeries::MacdSignalY(int i) const { return At(computed().signalY, i); }
int ChartSeries::MacdHistogramCount() const { return int(computed().histX.size()); }
double ChartSeries::MacdHistogramX(int i) const { return At(computed().histX, i); }
double ChartSeries::MacdHistogramY(int i) const { return At(computed().histY, i); }

// TextPoints reads the design at drawing time, so a replot is enough to show the new size.
void ChartSeries::setMarksFontSize(double pointSize) {
  state().design.labelPointSize = pointSize;
  m_chart->d->schedule();
}
void ChartSeries::setMarksFontColor(quint32 colour) {
  state().design.labelColour = colour;
  m_chart->d->schedule();
}
double ChartSeries::MarksFontSize() const { return state().design.labelPointSize; }
quint32 ChartSeries::MarksFontColor() const { return state().design.labelColour; }

}  // namespace chart
