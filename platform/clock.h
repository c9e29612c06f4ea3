#pragma once
// The program's clock. Everything that asks for "now" or "today" goes through it so
// that tests can set the time.
#include <QDateTime>
#include <functional>

namespace platform {

QDateTime Now();  // local date and time
QDate Today();

// Test seam: while alive, Now() returns the given time (advanced by advance()).
class FixedClock {
 public:
  explicit FixedClock(const QDateTime& now);
  ~FixedClock();
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  void set(const QDateTime& now);
  void advance(qint64 msecs);

 private:
  std::function<QDateTime()> m_prev;
  QDateTime m_now;
};

using ClockSource = std::function<QDateTime()>;
ClockSource SetClockSource(ClockSource source);  // returns the previous source; empty = system clock

}  // namespace platform
