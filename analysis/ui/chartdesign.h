#pragma once
// The chart window's chart as it is built: three panels and the 27 numbered series with their
// kinds, axes and colours.
namespace chart {
class ChartControl;
}

namespace chartdesign {

// Series numbers.
enum : int {
  kCandle = 0,
  kSma60 = 1,
  kSma10 = 2,
  kSma25 = 3,
  kClosePrice = 4,
  kVolume = 5,
  kFirstLabelSeries = 6,
  kLastLabelSeries = 13,
  kVolumeMa = 14,
  kIndex = 15,
  kRsiClose = 16,
  kMacd = 17,
  kZero = 18,
  kUpper = 19,
  kLower = 20,
  kRsiOpenClose = 21,
  kSma50 = 22,
  kSma120 = 23,
  kSma180 = 24,
  kMarkerStrength = 25,
  kMarkerWeak = 26,
  kSeriesCount = 27,
};

// The period of the volume's moving average (series 14).
inline constexpr int kVolumeAveragePeriod = 20;

// Adds the panels and the 27 series to an empty chart.
void BuildChart(chart::ChartControl& chart);

}  // namespace chartdesign
