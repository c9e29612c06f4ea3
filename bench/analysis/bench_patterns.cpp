// Speed of the pattern tests and the marker-rule rating over one million synthetic three-bar
// windows, the work the finder does per database. Each iteration handles one window, so the
// reported time is the time per window.
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/candlestick.h"
#include "analysis/markerrules.h"

using namespace mdlGlobal;

namespace {

// Each benchmark below runs exactly this many iterations, so each window is visited once.
constexpr int kWindows = 1'000'000;

struct Bar {
  double o, h, l, c;
};

struct Window {
  Bar b[3];  // 0 newest
  // Six moving-average values handed to the rating; each is set to 0.0 with probability 0.05.
  std::array<double, 6> sma;
};

// Prices on a 0.05 tick so that equal highs, lows, opens and closes occur as in real data.
double tick(double v) { return std::round(v * 20.0) / 20.0; }

// Built once on the first call with a fixed seed, so every run sees the same million windows. The
// close price carries from one bar to the next and across windows.
const std::vector<Window>& windows() {
  static const std::vector<Window> data = [] {
    std::mt19937_64 rng(20240611);
    std::normal_distribution<double> move(0.0, 0.6);
    std::exponential_distribution<double> wick(2.5);
    std::uniform_real_distribution<double> smaNoise(-2.0, 2.0);
    std::bernoulli_distribution missing(0.05);
    std::vector<Window> out(kWindows);
    double close = 50.0;
    for (Window& w : out) {
      // The oldest bar (index 2) is built first, so each open sits near the previous bar's close.
      for (int d = 2; d >= 0; --d) {
        Bar& bar = w.b[d];
        bar.o = tick(close + move(rng) * 0.5);
        bar.c = tick(bar.o + move(rng));
        // A close at or below 1 is raised to 1. The low is kept at 0.05 or more, and the high and
        // low wrap the body.
        if (bar.c <= 1) bar.c = 1;
        bar.h = tick(std::max(bar.o, bar.c) + wick(rng));
        bar.l = tick(std::max(0.05, std::min(bar.o, bar.c) - wick(rng)));
        close = bar.c;
      }
      // After a window, a close that drifted outside 5..200 restarts the walk at 50.
      if (close > 200 || close < 5) close = 50.0;
      for (double& s : w.sma) s = missing(rng) ? 0.0 : tick(close + smaNoise(rng));
    }
    return out;
  }();
  return data;
}

// For example, the rule "BE+,Level 3,Enabled" becomes that text plus "," and whatever
// CountRuleSignals gives for it.
QStringList inMemory(const QStringList& stored) {
  QStringList rules;
  for (const QString& rule : stored) rules.append(rule + QLatin1Char(',') + QString::number(CountRuleSignals(rule)));
  return rules;
}

// Ten rules in stored form, one of them disabled, mixing pattern codes, +Any counts and SMA
// comparisons; they are converted once on the first call.
const QStringList& strengthRules() {
  static const QStringList rules = inMemory({
      "BE+,Level 3,Enabled",
      "BE+,+Any 1,Level 4,Enabled",
      "+Any 2,Level 2,Enabled",
      "PL,MS,SMA(10)>SMA(25),Level 5,Enabled",
      "KR+,3H+,Level 3,Enabled",
      "SMA(10)>SMA(25),SMA(25)>SMA(50),Level 1,Enabled",
      "COH,+Any 1,Level 2,Enabled",
      "R+,Level 1,Disabled",
      "HL+,OEC,Level 2,Enabled",
      "TWB,BE+,+Any 2,SMA(50)<=SMA(120),Level 4,Enabled",
  });
  return rules;
}

// The finder's sequence of tests, collecting the codes of one direction (or both) into the
// code list in test order.
QString collectCodes(const Window& w, bool bullish, bool bearish) {
  const Bar& b0 = w.b[0];
  const Bar& b1 = w.b[1];
  const Bar& b2 = w.b[2];
  QString list;
  const auto add = [&](const QString& code, bool wanted) {
    if (wanted && !code.isEmpty()) {
      list += code;
      list += QLatin1Char('.');
    }
  };

  const QString oec = FindOpenEqualClose(b0.o, b0.c, b1.c);
  add(oec, bullish);
  // Close on high or low, and the two-bar close signal built from it, are tested only when no
  // open-equals-close code was found.
  if (oec.isEmpty()) {
    bool coh0, col0, coh1, col1;
    const QString r0 = FindCloseOnHighLow(b0.h, b0.l, b0.c, coh0, col0);
    const QString r1 = FindCloseOnHighLow(b1.h, b1.l, b1.c, coh1, col1);
    // Each code is kept only when its direction is wanted: the named bullish code counts as
    // bullish, and any other non-empty result counts as bearish.
    add(r0, r0 == u"COH" ? bullish : bearish);
    const QString signal = analysis::composeCloseSignal(r1, r0);
    add(signal, signal == u"LHC" ? bullish : bearish);
  }
  const QString tw = FindTweezers(b0.o, b0.c, b1.o, b1.c, b0.l, b0.h, b1.l, b1.h);
  add(tw, tw == u"TWB" ? bullish : bearish);
  const QString be = FindEngulfing(b1.o, b1.c, b1.l, b1.h, b0.o, b0.c, b0.l, b0.h);
  add(be, be == u"BE+" ? bullish : bearish);
  const QString bk = FindKicking(b1.o, b1.c, b1.l, b1.h, b0.o, b0.c, b0.l, b0.h);
  add(bk, bk == u"BK+" ? bullish : bearish);
  const QString rev = FindReversal(b0.l, b1.l, b0.c, b1.c, b0.h, b1.h);
  // Some codes carry a trailing space ("R+ ", "PL ", "MS "), and they are compared and listed with
  // it.
  add(rev, (rev == u"KR+" || rev == u"R+ ") ? bullish : bearish);
  const QString hl = FindHarami(b1.c, b1.o, b0.o, b0.c);
  add(hl, hl == u"HL+" ? bullish : bearish);
  const QString pl = FindPiercingDarkCloud(b1.o, b1.c, b0.o, b0.c, b1.l, b1.h);
  add(pl, pl == u"PL " ? bullish : bearish);
  const QString three = FindThreeCloses(b0.c, b1.c, b2.c);
  add(three, three == u"3H+" ? bullish : bearish);
  const QString star = FindStar(b2.c, b2.o, b1.l, b2.l, b1.h, b2.h, b0.o, b0.c, b0.h, b0.l);
  add(star, star == u"MS " ? bullish : bearish);
  // Two crows is only ever added as bearish.
  add(FindTwoCrows(b1.c, b2.c, b1.o, b2.o, b0.o, b0.c), bearish);
  // Three outside takes the engulfing result of the older pair (bars 2 and 1) and the last two
  // closes.
  const QString outside = analysis::composeThreeOutside(
      FindEngulfing(b2.o, b2.c, b2.l, b2.h, b1.o, b1.c, b1.l, b1.h), b0.c, b1.c);
  add(outside, outside == u"3OU" ? bullish : bearish);
  // Drops the final dot, so codes TWB and BE+ give "TWB.BE+".
  if (!list.isEmpty()) list.chop(1);
  return list;
}

void BM_AllTests(benchmark::State& state) {
  const std::vector<Window>& data = windows();
  size_t i = 0;
  for (auto _ : state) {
    QString codes = collectCodes(data[i], true, true);
    benchmark::DoNotOptimize(codes);
    // Wraps around so the index stays within the data.
    if (++i == data.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AllTestsAndRating(benchmark::State& state) {
  const std::vector<Window>& data = windows();
  const QStringList& strength = strengthRules();
  const QStringList weak{QString()};
  const QString mode = QStringLiteral("STRENGTH");
  size_t i = 0;
  int64_t rated = 0;
  for (auto _ : state) {
    const QString codes = collectCodes(data[i], true, false);
    int32_t level = 0;
    // Only bullish codes are collected, and a window with none stays at level 0 without calling
    // the rating.
    if (!codes.isEmpty()) EvaluateMarkerLevel(strength, weak, codes, level, mode, data[i].sma);
    rated += level;
    benchmark::DoNotOptimize(level);
    if (++i == data.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
  // Average level per window over the whole run.
  state.counters["mean_level"] = double(rated) / double(state.iterations());
}

// The rating alone, on a fixed code list that reaches every rule.
void BM_RatingTenRules(benchmark::State& state) {
  const std::vector<Window>& data = windows();
  const QStringList& strength = strengthRules();
  const QStringList weak{QString()};
  const QString mode = QStringLiteral("STRENGTH");
  const QString codes = QStringLiteral("COH.BE+.R+ .PL ");
  size_t i = 0;
  for (auto _ : state) {
    int32_t level = 0;
    EvaluateMarkerLevel(strength, weak, codes, level, mode, data[i].sma);
    benchmark::DoNotOptimize(level);
    if (++i == data.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_AllTests)->Iterations(kWindows);
BENCHMARK(BM_AllTestsAndRating)->Iterations(kWindows);
BENCHMARK(BM_RatingTenRules)->Iterations(kWindows);

BENCHMARK_MAIN();
