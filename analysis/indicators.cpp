/*
 * Computes moving averages, Wilder's RSI and MACD as vectors as long as the input, holding NaN
 * where no value is defined yet. Both RSI entry points only build a series of changes and pass it
 * to WilderRsi with the index of the first real change. Macd calls ExponentialMovingAverage twice
 * for its line and once more, over the defined part of that line, for the signal.
 */
#include "indicators.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace analysis {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double RsiOf(double avgGain, double avgLoss) {
  // With no average loss the ratio would divide by zero, so the index is fixed: 100 for gains
  // only, 50 for a flat stretch. Example: avgGain 2, avgLoss 1 gives 100 - 100 / 3 = 66.67.
  if (avgLoss == 0) return avgGain == 0 ? 50.0 : 100.0;
  return 100.0 - 100.0 / (1.0 + avgGain / avgLoss);
}

// Wilder's RSI over a series of changes, the first value at index first + period - 1 of the
// result (changes[first] is the first change that counts).
std::vector<double> WilderRsi(const std::vector<double>& changes, size_t first, int period) {
  std::vector<double> out(changes.size(), kNaN);
  // Too few changes to seed both averages leaves every value NaN; first 1 with period 14 needs at
  // least 15 entries.
  if (period < 1 || changes.size() < first + size_t(period)) return out;
  double gain = 0, loss = 0;
  for (size_t i = first; i < first + size_t(period); ++i) {
    if (changes[i] > 0) gain += changes[i];
    if (changes[i] < 0) loss -= changes[i];
  }
  gain /= period;
  loss /= period;
  // The seed position: index 14 for RsiOfCloses with period 14 (first 1), index 13 for
  // RsiOfOpensAndCloses (first 0).
  size_t i = first + size_t(period) - 1;
  out[i] = RsiOf(gain, loss);
  for (++i; i < changes.size(); ++i) {
    const double d = changes[i];
    gain = (gain * (period - 1) + (d > 0 ? d : 0.0)) / period;
    loss = (loss * (period - 1) + (d < 0 ? -d : 0.0)) / period;
    out[i] = RsiOf(gain, loss);
  }
  return out;
}

}  // namespace

std::vector<double> SimpleMovingAverage(std::span<const double> values, int period) {
  std::vector<double> out(values.size(), kNaN);
  if (period < 1) return out;
  // Each window is summed afresh: a running sum would carry its rounding along the series.
  for (size_t i = size_t(period) - 1; i < values.size(); ++i) {
    double sum = 0;
    for (size_t k = i + 1 - size_t(period); k <= i; ++k) sum += values[k];
    out[i] = sum / period;
  }
  return out;
}

std::vector<double> ExponentialMovingAverage(std::span<const double> values, int period) {
  std::vector<double> out(values.size(), kNaN);
  if (period < 1 || values.size() < size_t(period)) return out;
  double ema = 0;
  for (size_t k = 0; k < size_t(period); ++k) ema += values[k];
  ema /= period;
  const double weight = 2.0 / (period + 1);
  size_t i = size_t(period) - 1;
  out[i] = ema;
  for (++i; i < values.size(); ++i) {
    // Example with period 3 (weight 0.5): values 2, 4, 6, 8 give the seed 4 at index 2, then 4 +
    // 0.5 * (8 - 4) = 6 at index 3.
    ema += weight * (values[i] - ema);
    out[i] = ema;
  }
  return out;
}

std::vector<double> RsiOfCloses(std::span<const double> closes, int period) {
  std::vector<double> changes(closes.size(), 0.0);
  // changes[0] stays 0 because the first close has nothing before it; WilderRsi starts at index 1
  // so it never counts.
  for (size_t i = 1; i < closes.size(); ++i) changes[i] = closes[i] - closes[i - 1];
  if (closes.empty()) return {};
  return WilderRsi(changes, 1, period);
}

std::vector<double> RsiOfOpensAndCloses(std::span<const double> opens, std::span<const double> closes, int period) {
  // Spans of unequal length are cut to the shorter one, which sets the result's length.
  const size_t n = std::min(opens.size(), closes.size());
  std::vector<double> changes(n);
  for (size_t i = 0; i < n; ++i) changes[i] = closes[i] - opens[i];
  return WilderRsi(changes, 0, period);
}

MacdLines Macd(std::span<const double> closes, int fast, int slow, int signal) {
  MacdLines out;
  const size_t n = closes.size();
  out.macd.assign(n, kNaN);
  out.signal.assign(n, kNaN);
  out.histogram.assign(n, kNaN);
  if (fast < 1 || slow < 1 || signal < 1) return out;
  const std::vector<double> emaFast = ExponentialMovingAverage(closes, fast);
  const std::vector<double> emaSlow = ExponentialMovingAverage(closes, slow);
  size_t first = n;  // first bar where both averages exist
  for (size_t i = 0; i < n; ++i) {
    if (std::isnan(emaFast[i]) || std::isnan(emaSlow[i])) continue;
    out.macd[i] = emaFast[i] - emaSlow[i];
    if (first == n) first = i;
  }
  if (first == n) return out;
  // The signal EMA runs only over the defined MACD values, so it is seeded signal - 1 bars after
  // first: with 12, 26 and 9, first is 25 and the first signal and histogram value lands at 33.
  const std::vector<double> sig = ExponentialMovingAverage(std::span<const double>(out.macd).subspan(first), signal);
  for (size_t k = 0; k < sig.size(); ++k) {
    if (std::isnan(sig[k])) continue;
    out.signal[first + k] = sig[k];
    out.histogram[first + k] = out.macd[first + k] - sig[k];
  }
  return out;
}

}  // namespace analysis
