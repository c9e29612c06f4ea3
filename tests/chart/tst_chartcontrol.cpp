// The chart component on its own: points, computed series, paging, zoom, axes, clicks and
// dragging, GIF export and printing.
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "analysis/chart/chartcontrol.h"
#include "analysis/chart/gifwriter.h"
#include "analysis/indicators.h"
#include "common/testenv.h"

using namespace chart;

namespace {

// Tests ChartControl on its own, without the analysis window. Build adds seven series in the order
// the enum numbers them, so each constant is that series' index. AddBars then fills the candle,
// line and area series with a sine wave, so that moving averages, RSI and MACD rise and fall. Each
// slot covers one behaviour: point storage, computed series, paging, zoom, axes, mouse clicks and
// dragging, GIF export and printing. The computed-series test compares against the functions in
// analysis/indicators.h run on the same closes.
enum : int { kCandles, kLine, kLabels, kMarks, kArea, kComputed, kComputed2 };

// Sets only the four fields the tests vary; every other field keeps the value a
// default-constructed SeriesDesign gives it.
SeriesDesign Make(SeriesKind kind, Axis axis, HorizontalAxis horizontal, quint32 colour) {
  SeriesDesign d;
  d.kind = kind;
  d.axis = axis;
  d.horizontal = horizontal;
  d.colour = colour;
  return d;
}

// The order of the addSeries calls must match the enum, because Series(n) is looked up by the
// order of addition. Labels, marks and the area use the top horizontal axis, the area has Custom0
// to itself, and both computed lines share Custom1.
void Build(ChartControl& c) {
  c.addSeries(Make(SeriesKind::Candle, Axis::Left, HorizontalAxis::Bottom, 0x0000FF));
  c.addSeries(Make(SeriesKind::FastLine, Axis::Left, HorizontalAxis::Bottom, 0xFF0000));
  c.addSeries(Make(SeriesKind::Labels, Axis::Left, HorizontalAxis::Top, 0x353535));
  SeriesDesign marks = Make(SeriesKind::Marks, Axis::Left, HorizontalAxis::Top, 0x000000);
  marks.mark = MarkShape::TriangleDown;
  c.addSeries(marks);
  c.addSeries(Make(SeriesKind::Area, Axis::Custom0, HorizontalAxis::Top, 0xFFE1E1));
  c.addSeries(Make(SeriesKind::FastLine, Axis::Custom1, HorizontalAxis::Bottom, 0x404080));
  c.addSeries(Make(SeriesKind::FastLine, Axis::Custom1, HorizontalAxis::Bottom, 0xFF00FF));
}

// Bars 1..count: a wave so that RSI and MACD move both ways.
void AddBars(ChartControl& c, int count) {
  // x starts at 1, so the point at index i sits at x = i + 1, and a 60-point page spans x 1..60.
  for (int x = 1; x <= count; ++x) {
    // For x = 1 the close is 50 + 8·sin(0.2) + 0.1, about 51.69. The 0.1·x term slowly raises the
    // wave.
    const double close = 50 + 8 * std::sin(x / 5.0) + 0.1 * x;
    // (x % 3) - 1 cycles through 0, +1 and -1, so the open equals the close, sits 0.7 above it or
    // sits 0.7 below it, giving flat, falling and rising candles.
    const double open = close + ((x % 3) - 1) * 0.7;
    c.Series(kCandles).AddCandle(x, open, std::max(open, close) + 0.5, std::min(open, close) - 0.5, close);
    c.Series(kLine).Add(x, close, QStringLiteral("%1\r/06").arg(x));
    // The area's y runs 101..100+count, so 60 bars reach 160. axesAndHeader checks this.
    c.Series(kArea).Add(x, 100 + x);
  }
}

// Reads the y values in index order. These are what a computed series holds after it drops
// undefined values.
std::vector<double> Ys(ChartSeries s) {
  std::vector<double> ys;
  for (int i = 0; i < s.Count(); ++i) ys.push_back(s.YValue(i));
  return ys;
}

// Indicator functions mark warm-up bars with NaN. A computed series stores only the defined
// values, so expected vectors are filtered the same way before comparing.
std::vector<double> Defined(const std::vector<double>& values) {
  std::vector<double> out;
  for (double v : values)
    if (!std::isnan(v)) out.push_back(v);
  return out;
}

}  // namespace

class TestChartControl : public QObject {
  Q_OBJECT

 private slots:
  void pointsKeepTheirOrderLabelsAndColours() {
    ChartControl c;
    Build(c);
    QCOMPARE(c.SeriesCount(), 7);
    QCOMPARE(c.Series(kMarks).Name(), QStringLiteral("Series3"));
    // AddCandle returns the new point's index in insertion order, not in x order. The candle at x
    // = 2 is index 0, and the later one at x = 1 is index 1.
    QCOMPARE(c.Series(kCandles).AddCandle(2, 10, 12, 9, 11), 0);
    QCOMPARE(c.Series(kCandles).AddCandle(1, 11, 11.5, 8, 9), 1);
    QCOMPARE(c.Series(kCandles).XValue(1), 1.0);
    QCOMPARE(c.Series(kCandles).OpenValue(1), 11.0);
    QCOMPARE(c.Series(kCandles).HighValue(1), 11.5);
    QCOMPARE(c.Series(kCandles).LowValue(1), 8.0);
    QCOMPARE(c.Series(kCandles).YValue(1), 9.0);
    QCOMPARE(c.Series(kMarks).Add(3, 20, QStringLiteral("4"), 0x00C000), 0);
    QCOMPARE(c.Series(kMarks).Add(4, 21, QStringLiteral("1")), 1);
    QCOMPARE(c.Series(kMarks).PointLabel(0), QStringLiteral("4"));
    QCOMPARE(c.Series(kMarks).PointColor(0), quint32(0x00C000));
    // A point added without a colour reports the series' own colour from Build.
    QCOMPARE(c.Series(kMarks).PointColor(1), quint32(0x000000));  // its own colour
    // Clear empties only this series. The candles keep their two points until
    // RemoveAllSeriesPoints empties every series.
    c.Series(kMarks).Clear();
    QCOMPARE(c.Series(kMarks).Count(), 0);
    QCOMPARE(c.Series(kCandles).Count(), 2);
    c.RemoveAllSeriesPoints();
    QCOMPARE(c.Series(kCandles).Count(), 0);
  }

  // Each row gives the source series, the function, an RSI style (which only RSI rows use) and a
  // period. The MACD row passes 0 for both of the last two.
  void computedSeries_data() {
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("period");
    QTest::newRow("moving average of an area") << int(kArea) << int(Function::MovingAverage) << 0 << 20;
    QTest::newRow("RSI of candle closes") << int(kCandles) << int(Function::Rsi) << int(RsiStyle::Closes) << 14;
    QTest::newRow("RSI of opens and closes") << int(kCandles) << int(Function::Rsi) << int(RsiStyle::OpenClose) << 9;
    QTest::newRow("MACD of candle closes") << int(kCandles) << int(Function::Macd) << 0 << 0;
  }
  void computedSeries() {
    QFETCH(int, source);
    QFETCH(int, function);
    QFETCH(int, style);
    QFETCH(int, period);
    ChartControl c;
    Build(c);
    ChartSeries s = c.Series(kComputed);
    s.setDataSource(c.Series(source).Name());
    s.setFunction(Function(function));
    s.setRsiStyle(RsiStyle(style));
    s.setFunctionPeriod(period);
    // The source and function are set first and the bars arrive afterwards, so this checks that
    // the computed series follows points as they are added.
    AddBars(c, 60);  // points added after the wiring count

    std::vector<double> opens, closes;
    for (int i = 0; i < c.Series(source).Count(); ++i) {
      opens.push_back(c.Series(source).OpenValue(i));
      closes.push_back(c.Series(source).YValue(i));
    }
    // Rebuilds the reference from the same opens and closes that the source series holds. A period
    // is passed in so that the recompute after setFunctionPeriod can be checked.
    auto expected = [&](int p) {
      switch (Function(function)) {
        case Function::MovingAverage:
          return analysis::SimpleMovingAverage(closes, p);
        case Function::Rsi:
          return RsiStyle(style) == RsiStyle::Closes ? analysis::RsiOfCloses(closes, p)
                                                     : analysis::RsiOfOpensAndCloses(opens, closes, p);
        default:
          return analysis::Macd(closes).macd;
      }
    };
    const std::vector<double> want = expected(period);
    // first is the index of the first defined reference value. The computed series' point 0 must
    // sit at that bar's x, not at x = 1.
    const size_t first =
        size_t(std::find_if(want.begin(), want.end(), [](double v) { return !std::isnan(v); }) - want.begin());
    QCOMPARE(Ys(s), Defined(want));
    QCOMPARE(s.XValue(0), c.Series(source).XValue(int(first)));  // each value at its bar's x

    if (Function(function) == Function::Macd) {
      const analysis::MacdLines m = analysis::Macd(closes);
      QCOMPARE(s.MacdSignalCount(), int(Defined(m.signal).size()));
      // Bars start at x = 1, so the first MACD signal value belongs to the bar at index 33.
      QCOMPARE(s.MacdSignalX(0), 34.0);
      QCOMPARE(s.MacdSignalY(0), Defined(m.signal).front());
      QCOMPARE(s.MacdHistogramCount(), int(Defined(m.histogram).size()));
      // Compares one point in the middle of the histogram, index 5, against the sixth defined
      // reference value.
      QCOMPARE(s.MacdHistogramY(5), Defined(m.histogram)[5]);
    } else {
      // A new period recomputes at once.
      s.setFunctionPeriod(period + 5);
      QCOMPARE(Ys(s), Defined(expected(period + 5)));
    }
    // The source emptied: nothing left to compute.
    c.Series(source).Clear();
    // The computed series is emptied along with its source, not left with stale values.
    QCOMPARE(s.Count(), 0);
  }

  // With 60 points per page, page n starts at x = 60·(n-1) + 1. For example, the second page of
  // 120 points shows x from 61. The axis extends half a bar past each end.
  void paging_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("nextPages");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<double>("first");  // first x shown
    // Only one page exists, so the two NextPage calls stay on page 1.
    QTest::newRow("60 points, one page") << 60 << 2 << 1 << 1 << 1.0;
    QTest::newRow("120 points, next page") << 120 << 1 << 2 << 2 << 61.0;
    QTest::newRow("180 points, two next pages") << 180 << 2 << 3 << 3 << 121.0;
    // Fewer points than a page still count as one page.
    QTest::newRow("19 points") << 19 << 0 << 1 << 1 << 1.0;
  }
  void paging() {
    QFETCH(int, points);
    QFETCH(int, nextPages);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(double, first);
    ChartControl c;
    Build(c);
    c.setMaxPointsPerPage(60);
    // setPage(0) reads back as page 1 (checked at the end of the test), so page numbers start at
    // 1.
    c.setPage(0);
    AddBars(c, points);
    // This line spans x 0..points but has only two points, so PageCount still comes from the bars.
    c.Series(kComputed).Add(0, 0);  // a two-point line does not set the pages
    c.Series(kComputed).Add(points, 0);
    QCOMPARE(c.Page(), 1);
    for (int i = 0; i < nextPages; ++i) c.NextPage();
    QCOMPARE(c.Page(), page);
    QCOMPARE(c.PageCount(), pages);
    QCOMPARE(c.HorizontalMinimum(), first - 0.5);
    QCOMPARE(c.HorizontalMaximum(), first + 59.5);
    c.setPage(0);
    QCOMPARE(c.Page(), 1);
  }

  // A 60-point page shows 0.5..60.5, which is 60 wide and centred on 30.5. ZoomPercent(105)
  // divides the width by 1.05 about that centre, giving about 57.14. The fixed left axis 40..70
  // becomes about 28.57 wide. A later ZoomPercent(95) compounds with the first and divides by
  // 0.95, bringing the width back to about 60.
  void zoomAndUndo() {
    ChartControl c;
    Build(c);
    AddBars(c, 60);
    c.setMaxPointsPerPage(60);
    c.setAxisMinMax(Axis::Left, 40, 70);
    c.ZoomPercent(105);
    QVERIFY(c.Zoomed());
    QCOMPARE(c.HorizontalMaximum() - c.HorizontalMinimum(), 60 / 1.05);
    QCOMPARE((c.HorizontalMaximum() + c.HorizontalMinimum()) / 2, 30.5);
    QCOMPARE(c.AxisMaximum(Axis::Left) - c.AxisMinimum(Axis::Left), 30 / 1.05);
    c.ZoomPercent(95);
    QCOMPARE(c.HorizontalMaximum() - c.HorizontalMinimum(), 60 / 1.05 / 0.95);
    // UndoZoom restores the range from before the first zoom, including the manual left-axis
    // limits, and not the last intermediate step.
    c.UndoZoom();
    QVERIFY(!c.Zoomed());
    QCOMPARE(c.HorizontalMinimum(), 0.5);
    QCOMPARE(c.AxisMinimum(Axis::Left), 40.0);
    QCOMPARE(c.AxisMaximum(Axis::Left), 70.0);
  }

  void axesAndHeader() {
    ChartControl c;
    Build(c);
    c.setAxisTitle(Axis::Custom1, QStringLiteral("RSI"));
    QCOMPARE(c.AxisTitle(Axis::Custom1), QStringLiteral("RSI"));
    // Setting explicit limits switches the axis out of automatic mode.
    c.setAxisMinMax(Axis::Left, 8.5, 12.25);
    QVERIFY(!c.AxisAutomatic(Axis::Left));
    QCOMPARE(c.AxisMinimum(Axis::Left), 8.5);
    QCOMPARE(c.AxisMaximum(Axis::Left), 12.25);
    // The trailing spaces are kept verbatim.
    c.setHeaderText(QStringLiteral("ABC Last 60 Days") + QString(60, QLatin1Char(' ')));
    QCOMPARE(c.HeaderText(), QStringLiteral("ABC Last 60 Days") + QString(60, QLatin1Char(' ')));
    // An automatic axis fits the active series in view; an area includes 0.
    AddBars(c, 60);
    // Custom0 carries only the area (y 101..160). The minimum is 0, not 101, because an area is
    // drawn down to zero.
    QCOMPARE(c.AxisMinimum(Axis::Custom0), 0.0);
    QVERIFY(c.AxisMaximum(Axis::Custom0) > 160);
  }

  void clicksOnPointsAndDragging() {
    ChartControl c;
    Build(c);
    // The widget needs a real size on screen so that CalcXPos and CalcYPos give pixel positions
    // the mouse clicks can hit.
    c.resize(900, 600);
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    c.setMaxPointsPerPage(60);
    c.setAxisMinMax(Axis::Left, 30, 70);
    AddBars(c, 60);
    c.Series(kLabels).Add(20, 35, QStringLiteral("BE+"));
    c.Series(kLine).setActive(false);  // it runs through the closes, above the candles
    QSignalSpy clicks(&c, &ChartControl::OnClickSeries);
    QSignalSpy scrolls(&c, &ChartControl::OnScroll);

    // buttonCode and shiftCode are the values OnClickSeries reports: 1 for the left button, 2 for
    // the right, and shift 1 when Shift is held.
    struct Case {
      int series, index;
      Qt::MouseButton button;
      Qt::KeyboardModifiers modifiers;
      int buttonCode, shiftCode;
    };
    for (const Case& k : {Case{kCandles, 9, Qt::LeftButton, Qt::NoModifier, 1, 0},
                          Case{kLabels, 0, Qt::LeftButton, Qt::ShiftModifier, 1, 1},
                          Case{kArea, 30, Qt::RightButton, Qt::NoModifier, 2, 0}}) {
      // Clicks exactly on the point's computed pixel. The signal's last two arguments must report
      // the same position.
      const QPoint at(c.Series(k.series).CalcXPos(k.index), c.Series(k.series).CalcYPos(k.index));
      QTest::mouseClick(&c, k.button, k.modifiers, at);
      QCOMPARE(clicks.size(), 1);
      const QList<QVariant> args = clicks.takeFirst();
      QCOMPARE(args.at(0).toInt(), k.series);
      QCOMPARE(args.at(1).toInt(), k.index);
      QCOMPARE(args.at(2).toInt(), k.buttonCode);
      QCOMPARE(args.at(3).toInt(), k.shiftCode);
      QCOMPARE(QPoint(args.at(4).toInt(), args.at(5).toInt()), at);
    }
    // The corner, away from any point, emits nothing.
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(clicks.size(), 0);
    // An inactive series no longer takes clicks, even at its own point's position.
    c.Series(kLabels).setActive(false);
    QTest::mouseClick(&c, Qt::LeftButton, Qt::NoModifier,
                      QPoint(c.Series(kLabels).CalcXPos(0), c.Series(kLabels).CalcYPos(0)));
    QCOMPARE(clicks.size(), 0);

    // Dragging with the right button scrolls and says so; CancelMouse ends the drag.
    const double before = c.HorizontalMinimum();
    const QPoint from(450, 300);
    QTest::mousePress(&c, Qt::RightButton, Qt::NoModifier, from);
    // The move is sent by hand with the right button reported as held, so the control sees a drag
    // rather than a plain mouse move.
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(100, 0)), c.mapToGlobal(QPointF(from - QPoint(100, 0))),
                     Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&c, &move);
    QCOMPARE(scrolls.size(), 1);
    // A 100-pixel drag to the left moves the view more than 5 x units to the right. ScrollOffset
    // must equal exactly that shift.
    QVERIFY(c.HorizontalMinimum() > before + 5);
    QCOMPARE(c.ScrollOffset(), c.HorizontalMinimum() - before);
    c.CancelMouse();
    QMouseEvent again(QEvent::MouseMove, QPointF(from), c.mapToGlobal(QPointF(from)), Qt::NoButton, Qt::RightButton,
                      Qt::NoModifier);
    // Moving back to the start after CancelMouse emits no second OnScroll, so the drag has ended.
    QApplication::sendEvent(&c, &again);
    QCOMPARE(scrolls.size(), 1);
    c.setScrollOffset(0);
    QCOMPARE(c.HorizontalMinimum(), before);
  }

  void gifExport() {
    QTemporaryDir dir;
    ChartControl c;
    Build(c);
    c.resize(640, 400);
    AddBars(c, 60);
    // Each tuple is (interlaced, transparent, colour reduction). The file name encodes the three
    // numbers, so each combination writes its own file.
    for (const auto& [interlaced, transparent, reduction] :
         {std::tuple{0, 0, 2}, std::tuple{1, 1, 2}, std::tuple{0, 0, 0}}) {
      c.setGifOptions(interlaced, transparent, reduction);
      const QString file =
          dir.filePath(QStringLiteral("chart%1%2%3.gif").arg(interlaced).arg(transparent).arg(reduction));
      QString error;
      QVERIFY2(c.SaveToGif(file, &error), qPrintable(error));
      const QImage image(file);
      QCOMPARE(image.size(), QSize(640, 400));
      // Only the transparent export reads back with an alpha channel.
      QCOMPARE(image.hasAlphaChannel(), transparent == 1);
    }
    QString error;
    // A save into a folder that does not exist fails and reports a non-empty error.
    QVERIFY(!c.SaveToGif(dir.filePath(QStringLiteral("missing/folder/chart.gif")), &error));
    QVERIFY(!error.isEmpty());

    // A small image that cannot be written out (a full disk, here a file-size limit) fails, and
    // the file saved before stays as it was.
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::white);
    const QString kept = dir.filePath(QStringLiteral("kept.gif"));
    QVERIFY(WriteGif(small, kept, GifWriteOptions{}));
    const QByteArray before = testsupport::ReadFile(kept);
    small.fill(Qt::black);
    {
      // A 16-byte file-size limit makes the write fail with EFBIG. The old kept.gif must be
      // unchanged, and no extra kept.gif* file may remain.
      testsupport::FileSizeLimit limit(16);
      error.clear();
      QVERIFY(!WriteGif(small, kept, GifWriteOptions{}, &error));
      QCOMPARE(error, qt_error_string(EFBIG));
    }
    QCOMPARE(testsupport::ReadFile(kept), before);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("kept.gif*")}), QStringList{QStringLiteral("kept.gif")});

    // An export killed while it wrote leaves its temporary file; the next export to that file
    // clears it away, and a user's copy beside it stays.
    QVERIFY(testsupport::KilledWhileSaving([&] { WriteGif(small, kept, GifWriteOptions{}); }));
    QCOMPARE(testsupport::SaveTemporaries(kept).size(), 1);
    QVERIFY(QFile::copy(kept, dir.filePath(QStringLiteral("kept.gif.before"))));
    QVERIFY(WriteGif(small, kept, GifWriteOptions{}));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("kept.gif*")}),
             (QStringList{QStringLiteral("kept.gif"), QStringLiteral("kept.gif.before")}));
  }

  // The image has three colours: white, a green diagonal and a red row. With so few colours, the
  // GIF must read back pixel for pixel, whether interlaced or not.
  void gifKeepsFewColoursExactly() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < 30; ++y) image.setPixel(y, y, qRgb(0, 204, 0));
    for (int x = 0; x < 40; ++x) image.setPixel(x, 20, qRgb(255, 0, 0));
    for (bool interlaced : {false, true}) {
      GifWriteOptions options;
      options.interlaced = interlaced;
      const QByteArray bytes = EncodeGif(image, options);
      QVERIFY(bytes.startsWith("GIF89a"));
      QImage back;
      QVERIFY(back.loadFromData(bytes, "GIF"));
      QCOMPARE(back.convertToFormat(QImage::Format_RGB32), image);
    }
  }

  void printsOnAPage() {
    QTemporaryDir dir;
    ChartControl c;
    Build(c);
    AddBars(c, 60);
    // Sets margins of 5 on each side and a detail level of 100 before printing to a PDF writer.
    c.setPrinterMargins(5, 5, 5, 5);
    c.setPrinterDetail(100);
    const QString file = dir.filePath(QStringLiteral("chart.pdf"));
    {
      QPdfWriter pdf(file);
      QString error;
      QVERIFY2(c.PrintTo(&pdf, &error), qPrintable(error));
    }
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");
    // More than 5000 bytes is taken as evidence that the chart was drawn, not just an empty page.
    QVERIFY(f.size() > 5000);
  }
};

QTEST_MAIN(TestChartControl)
#include "tst_chartcontrol.moc"
