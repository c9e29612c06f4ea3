#pragma once
// Indicators a trader reads beside the candles, computed from plain series of prices or
// volumes. Every result holds one value per input bar, in the order of the input; a bar before
// the first defined value holds NaN (not defined), so callers draw from the first number on.
#include <span>
#include <vector>

namespace analysis {

// Simple moving average: the mean of the `period` values ending at each bar. Defined from
// index period - 1.
std::vector<double> SimpleMovingAverage(std::span<const double> values, int period);

// Exponential moving average with the weight 2 / (period + 1), seeded at index period - 1 by
// the simple average of the first `period` values: EMA(i) = EMA(i-1) + w * (value(i) - EMA(i-1)).
std::vector<double> ExponentialMovingAverage(std::span<const double> values, int period);

// Relative strength index of closes with Wilder's smoothing. The changes are
// d(i) = close(i) - close(i-1); the first value, at index `period`, takes the simple averages
// of the gains and of the losses of d(1) .. d(period); every later bar smooths them as
// avg = (avg * (period - 1) + today's gain or loss) / period.
// RSI = 100 - 100 / (1 + avgGain / avgLoss): 100 when there is no loss, 50 when there is
// neither gain nor loss.
std::vector<double> RsiOfCloses(std::span<const double> closes, int period);

// The same index from each bar's close against its own open, d(i) = close(i) - open(i), so
// the first value stands at index period - 1 (the first `period` bars seed the averages).
std::vector<double> RsiOfOpensAndCloses(std::span<const double> opens, std::span<const double> closes, int period);

struct MacdLines {
  std::vector<double> macd;       // EMA(fast) - EMA(slow) of the closes, from index slow - 1
  std::vector<double> signal;     // EMA(signal) of the MACD line, from index slow + signal - 2
  std::vector<double> histogram;  // MACD - signal, where both are defined
};
// Moving average convergence/divergence with the usual 12, 26 and 9 bars.
MacdLines Macd(std::span<const double> closes, int fast = 12, int slow = 26, int signal = 9);

}  // namespace analysis
