#pragma once
// The trading days of the benchmarks' synthetic histories.
#include <QDate>

namespace bench {

// The first of `count` weekdays that end on the weekday `newest`: the sample quote service's
// history from it to `newest` holds `count` rows.
inline QDate FirstOfWeekdays(const QDate& newest, int count) {
  QDate d = newest;
  for (int n = 1; n < count;) {
    d = d.addDays(-1);
    if (d.dayOfWeek() <= 5) ++n;
  }
  return d;
}

}  // namespace bench
