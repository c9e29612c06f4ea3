/*
 * Builds the chart window's chart in a fixed order: three panels first, then 27 series added one
 * by one, and finally a few series switched off or tuned. Each series' number is the order in
 * which addSeries is called, and the enum in chartdesign.h names those numbers. Inserting,
 * removing or reordering a call therefore shifts every later number and breaks kIndex, kVolumeMa
 * and the other constants.
 */
#include "chartdesign.h"

#include <tuple>

#include "analysis/chart/chartcontrol.h"

namespace chartdesign {

using chart::Axis;
using chart::HorizontalAxis;
using chart::MarkShape;
using chart::PenStyle;
using chart::SeriesDesign;
using chart::SeriesKind;

namespace {

// Sets only the fields that every series needs. All other fields keep SeriesDesign's defaults.
// Callers that need more change the returned copy before passing it to addSeries.
SeriesDesign Design(SeriesKind kind, const char* title, Axis axis, HorizontalAxis horizontal, quint32 colour,
                    PenStyle pen = PenStyle::Solid) {
  SeriesDesign d;
  d.kind = kind;
  d.title = QString::fromLatin1(title);
  d.axis = axis;
  d.horizontal = horizontal;
  d.colour = colour;
  d.pen = pen;
  return d;
}

}  // namespace

void BuildChart(chart::ChartControl& chart) {
  chart.setPanel(Axis::Left, {0, 58, QStringLiteral("#,##0.00"), true, 0xC0C0C0});
  chart.setPanel(Axis::Custom1, {60, 80, QStringLiteral("#,##0.##"), true, 0xE0E0E0});
  chart.setPanel(Axis::Custom0, {82, 100, QStringLiteral("#,##0"), true, 0xE0E0E0});
  chart.setAxisTitle(Axis::Custom0, QStringLiteral("Volume (K)"));

  // Short names for the price axis (Left), the volume axis (Custom0, titled "Volume (K)" above)
  // and the indicator axis (Custom1).
  constexpr auto L = Axis::Left, V = Axis::Custom0, I = Axis::Custom1;
  constexpr auto B = HorizontalAxis::Bottom, T = HorizontalAxis::Top;
  constexpr auto Fast = SeriesKind::FastLine;
  constexpr auto Dots = PenStyle::SmallDots;

  SeriesDesign candle = Design(SeriesKind::Candle, "Candle", L, B, 0x0000FF);
  candle.upColour = 0x00CC00;
  candle.outlineColour = 0x757575;
  chart.addSeries(candle);                                                         // 0
  chart.addSeries(Design(Fast, "SMA 60", L, B, 0xFF0000));                         // 1
  chart.addSeries(Design(Fast, "SMA 10", L, B, 0x0000FF));                         // 2
  chart.addSeries(Design(Fast, "SMA 25", L, B, 0xC000C0));                         // 3
  chart.addSeries(Design(SeriesKind::Line, "Close Price", L, B, 0x8080FF, Dots));  // 4
  SeriesDesign volume = Design(SeriesKind::Area, "Volume", V, T, 0xFFE1E1);
  volume.outlineColour = 0xFFC1C1;
  chart.addSeries(volume);  // 5
  // These eight label series take the numbers 6 to 13 in this order, matching kFirstLabelSeries to
  // kLastLabelSeries. A ninth title would push every later series up by one.
  const char* labelTitles[] = {"BE+, BE-", "R, KR",   "HLC, LHC", "COL, COH",
                               "3L-, 3H+", "DCC, PL", "ES, MS",   "3OU, 3OD"};
  for (const char* title : labelTitles) {  // 6 to 13
    SeriesDesign labels = Design(SeriesKind::Labels, title, L, T, 0x353535);
    labels.labelPointSize = 7;
    labels.labelColour = 0x353535;
    labels.labelBold = true;
    chart.addSeries(labels);
  }
  chart.addSeries(Design(Fast, "Volume MA", V, T, 0x808080, Dots));  // 14
  SeriesDesign index = Design(SeriesKind::Line, "SET", I, B, 0x404080, Dots);
  index.mark = MarkShape::Square;
  index.markSize = 2;
  chart.addSeries(index);                                                 // 15
  chart.addSeries(Design(Fast, "RSI Close", I, B, 0x404080, Dots));       // 16
  chart.addSeries(Design(Fast, "MACD", I, B, 0x404080));                  // 17
  chart.addSeries(Design(Fast, "Zero", I, B, 0x0000FF, Dots));            // 18
  chart.addSeries(Design(Fast, "Upper", I, B, 0x0000FF, Dots));           // 19
  chart.addSeries(Design(Fast, "Lower", I, B, 0x0000FF, Dots));           // 20
  chart.addSeries(Design(Fast, "RSI Open/Close", I, B, 0xFF00FF, Dots));  // 21
  chart.addSeries(Design(Fast, "SMA 50", L, B, 0x404000));                // 22
  chart.addSeries(Design(Fast, "SMA 120", L, B, 0x00D200));               // 23
  chart.addSeries(Design(Fast, "SMA 180", L, B, 0xABAB58));               // 24
  // The strength marks use a downward triangle with the label above, and the weak marks an upward
  // triangle with the label below.
  for (const auto& [title, shape, placement] :
       {std::tuple{"Marker Strength", MarkShape::TriangleDown, chart::LabelPlacement::Above},
        std::tuple{"Marker Weak", MarkShape::TriangleUp, chart::LabelPlacement::Below}}) {  // 25, 26
    SeriesDesign marks = Design(SeriesKind::Marks, title, L, T, 0x000000);
    marks.mark = shape;
    marks.markSize = 5;
    marks.labelColour = 0x454545;
    marks.labelBold = true;
    marks.labelItalic = true;
    marks.labelPlacement = placement;
    chart.addSeries(marks);
  }

  // Switches off series 15 to 21 (the index, both RSIs, MACD, Zero, Upper and Lower), so the
  // indicator panel starts empty.
  for (int n = kIndex; n <= kRsiOpenClose; ++n) chart.Series(n).setActive(false);
  chart.Series(kVolumeMa).setFunctionPeriod(kVolumeAveragePeriod);
}

}  // namespace chartdesign
