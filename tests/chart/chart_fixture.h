#pragma once
// Price databases for chart tests, the screenshot and the benchmark: synthetic daily bars
// written as a history file and imported by the market-data library.
#include <QDate>
#include <QStringList>
#include <cmath>
#include <random>
#include <vector>

#include "marketdata/tst_pricedb_fixture.h"

namespace chartfixture {

struct Bar {
  QDate date;
  double open, high, low, close;
  long volume;
};

inline QString Line(const Bar& b) {
  auto n = [](double v) { return QString::number(v, 'f', 2); };
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%5")
      .arg(b.date.toString(QStringLiteral("yyyy-MM-dd")), n(b.open), n(b.high), n(b.low), n(b.close))
      .arg(b.volume);
}

// History lines, newest first, of bars given oldest first.
inline QStringList Lines(const std::vector<Bar>& oldestFirst) {
  QStringList rows;
  for (auto it = oldestFirst.rbegin(); it != oldestFirst.rend(); ++it) rows << Line(*it);
  return rows;
}

// `count` trading days (Monday to Friday) ending on `newest`, oldest first: a random walk from
// `start` with wicks, a few bars opening at their close, volumes between 0.2 and 3 million.
inline std::vector<Bar> RandomWalk(int count, const QDate& newest, unsigned seed, double start = 50) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> move(0.0, 0.018), gap(0.0, 0.006), wick(0.0, 0.008);
  std::uniform_int_distribution<long> volume(200000, 3000000);
  std::uniform_int_distribution<int> percent(0, 99);
  auto cents = [](double v) { return std::round(v * 100) / 100; };
  std::vector<QDate> days;
  for (QDate d = newest; int(days.size()) < count; d = d.addDays(-1))
    if (d.dayOfWeek() <= 5) days.insert(days.begin(), d);
  std::vector<Bar> bars;
  double prev = start;
  for (const QDate& d : days) {
    Bar b;
    b.date = d;
    b.open = cents(prev * (1 + gap(rng)));
    b.close = percent(rng) < 4 ? b.open : cents(prev * (1 + move(rng)));
    b.high = cents(std::max(b.open, b.close) * (1 + std::fabs(wick(rng))));
    b.low = cents(std::min(b.open, b.close) * (1 - std::fabs(wick(rng))));
    b.volume = volume(rng);
    bars.push_back(b);
    prev = b.close;
  }
  return bars;
}

inline bool MakeDatabase(const marketdata::Context& ctx, const QString& name, const std::vector<Bar>& oldestFirst) {
  return fixture::MakeDatabase(ctx, name, fixture::History(Lines(oldestFirst)));
}

}  // namespace chartfixture
