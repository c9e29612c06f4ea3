/*
 * Keeps one process-wide clock source behind a mutex. Now() copies it under the lock and calls it
 * outside the lock. FixedClock installs a source that reads its own time, and puts the previous
 * source back when it is destroyed.
 */
#include "clock.h"

#include <QMutex>

namespace platform {

namespace {
QMutex& clockMutex() {
  static QMutex m;
  return m;
}
ClockSource& source() {
  static ClockSource s;
  return s;
}
}  // namespace

QDateTime Now() {
  ClockSource s;
  {
    QMutexLocker lock(&clockMutex());
    s = source();
  }
  // An empty source means the system clock.
  return s ? s() : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

ClockSource SetClockSource(ClockSource s) {
  QMutexLocker lock(&clockMutex());
  std::swap(source(), s);
  return s;
}

FixedClock::FixedClock(const QDateTime& now) : m_now(now) {
  // The lambda captures this, so the clock must stay alive while it is installed.
  m_prev = SetClockSource([this] { return m_now; });
}

FixedClock::~FixedClock() { SetClockSource(m_prev); }

void FixedClock::set(const QDateTime& now) { m_now = now; }
void FixedClock::advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }

}  // namespace platform
