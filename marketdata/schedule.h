#pragma once
// The download schedule without widgets: when the main window's timer starts the scheduled
// download, and the texts the timer shows (clocks, elapsed time of a run).
//
// An armed schedule starts once in its minute of the day (hour and minute; the date plays no
// role, so it starts every day at that time). A start that cannot happen at the minute (other
// work goes on, nothing is ticked) is tried again at every tick of that minute; when the minute
// has passed without a start the schedule is moved on as after a run.
#include <QDateTime>
#include <QString>

namespace marketdata {

// The clock of the five tabs: "DD-MMM-YYYY HH:MM:SS AM/PM" and a blank.
QString ClockText(const QDateTime& now);
// "Elapsed Time: " and now - start as "HH:MM:SS", then ", Error: " and the count ("#,##0")
// when there are errors.
QString ElapsedTimeText(const QDateTime& start, const QDateTime& now, long errors);

// The interval of the "Every" list: the whole number of its first word ("15 Min." gives 15).
int EveryMinutes(const QString& everyText);
// Where the schedule goes after a run (or a missed minute) that ended at `now`: `now` plus the
// interval, or unchanged with an interval of 0 (the same time on the next day).
QDateTime NextScheduleTime(const QDateTime& scheduleTime, const QDateTime& now, int intervalMinutes);
// True when both times fall on the same minute of the day.
bool SameMinuteOfDay(const QDateTime& a, const QDateTime& b);

class DownloadSchedule {
 public:
  enum class Action {
    None,   // nothing to do at this tick
    Start,  // start the scheduled download now (then call started(), or deferred() if it
            // cannot happen after all)
    ReArm,  // the minute passed without a start: move the schedule on (NextScheduleTime)
  };

  // One tick of an armed schedule. `canStart`: no other work goes on and an entry is ticked.
  Action tick(const QDateTime& now, const QDateTime& scheduleTime, bool canStart);
  // The scheduled download started in `now`'s minute; that minute does not start it again.
  void started(const QDateTime& now);
  // The scheduled download could not start in `now`'s minute; later ticks of it try again.
  void deferred(const QDateTime& now);
  // The schedule was armed or disarmed: a put-off minute no longer moves it on. (The minute of
  // the last start is kept, so re-arming after a run does not start it again in that minute.)
  void forgetDeferral();

 private:
  QDateTime m_lastStart;  // the minute of the last start (seconds cut off)
  QDateTime m_deferred;   // the minute in which a start was put off, until it is re-armed
};

}  // namespace marketdata
