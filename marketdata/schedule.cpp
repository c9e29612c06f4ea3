/*
 * Helpers for the main timer with no widgets: the clock and elapsed-time texts, the interval read
 * from the Every list, the next schedule time, and the minute match that DownloadSchedule::tick
 * uses. The only state is m_deferred, the date and minute in which a start was put off. tick sets
 * it through deferred() and clears it when it returns ReArm; started() and forgetDeferral() clear
 * it from outside.
 */
#include "marketdata/schedule.h"

#include "platform/format.h"

namespace marketdata {

namespace {

// The time cut down to its minute, date included.
QDateTime MinuteOf(const QDateTime& t) { return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute())); }

}  // namespace

QString ClockText(const QDateTime& now) {
  return platform::FormatDate(now, QStringLiteral("DD-MMM-YYYY HH:MM:SS AM/PM")) + QLatin1Char(' ');
}

QString ElapsedTimeText(const QDateTime& start, const QDateTime& now, long errors) {
  // A negative span counts as zero, and hours wrap at 24: 90061 seconds gives 25 h, 1 min, 1 s and
  // shows 01:01:01.
  const qint64 seconds = qMax<qint64>(0, start.secsTo(now));
  const QString elapsed = QStringLiteral("%1:%2:%3")
                              .arg((seconds / 3600) % 24, 2, 10, QLatin1Char('0'))
                              .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
                              .arg(seconds % 60, 2, 10, QLatin1Char('0'));
  QString text = QStringLiteral("Elapsed Time: ") + elapsed;
  if (errors > 0) text += QStringLiteral(", Error: ") + platform::Format(double(errors), QStringLiteral("#,##0"));
  return text;
}

int EveryMinutes(const QString& everyText) {
  return int(platform::Val(everyText.trimmed().section(QLatin1Char(' '), 0, 0)));
}

QDateTime NextScheduleTime(const QDateTime& scheduleTime, const QDateTime& now, int intervalMinutes) {
  // With "0 Min." the armed time stays as it is, so it matches again at the same minute of the
  // next day.
  return intervalMinutes > 0 ? now.addSecs(qint64(intervalMinutes) * 60) : scheduleTime;
}

bool SameMinuteOfDay(const QDateTime& a, const QDateTime& b) {
  return a.time().hour() == b.time().hour() && a.time().minute() == b.time().minute();
}

DownloadSchedule::Action DownloadSchedule::tick(const QDateTime& now, const QDateTime& scheduleTime, bool busy,
                                                bool anyTicked) {
  const QDateTime minute = MinuteOf(now);
  if (SameMinuteOfDay(now, scheduleTime)) {
    if (busy) return Action::None;  // waits for the next match; the time stays
    if (!anyTicked) {
      deferred(now);
      return Action::None;
    }
    return Action::Start;
  }
  // m_deferred keeps its date. A start put off at 09:00 today is ended by the first tick of 09:01,
  // which returns ReArm once and clears it.
  if (m_deferred.isValid() && m_deferred != minute) {
    m_deferred = QDateTime();
    return Action::ReArm;
  }
  return Action::None;
}

void DownloadSchedule::started() { m_deferred = QDateTime(); }

void DownloadSchedule::deferred(const QDateTime& now) { m_deferred = MinuteOf(now); }

void DownloadSchedule::forgetDeferral() { m_deferred = QDateTime(); }

}  // namespace marketdata
