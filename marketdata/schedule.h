#pragma once
// The download schedule without widgets: when the main window's timer starts the scheduled
// download, and the texts the timer shows (clocks, elapsed time of a run).
//
// An armed schedule starts at every tick of its minute of the day (hour and minute; the date
// plays no role, so it starts every day at that time) that finds nothing else running: a run
// that ends within the minute while the time was left unchanged ("0 Min.") is started again.
// A minute in which a download or other work goes on starts nothing and leaves the time as it
// is, so the schedule waits for the same minute of the next day. A minute in which no entry is
// ticked is tried again at each of its ticks; when it has passed without a start the schedule
// is moved on as after a run.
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

  // One tick of an armed schedule. `busy`: a download or other work goes on; `anyTicked`: an
  // entry of the list is ticked.
  Action tick(const QDateTime& now, const QDateTime& scheduleTime, bool busy, bool anyTicked);
  // The scheduled download started: a minute put off before no longer moves the schedule on.
  void started();
  // The scheduled download found no entry ticked in `now`'s minute; later ticks of it try again,
  // and once the minute has passed the schedule is moved on.
  void deferred(const QDateTime& now);
  // The schedule was armed or disarmed: a put-off minute no longer moves it on.
  void forgetDeferral();

 private:
  QDateTime m_deferred;  // the minute in which a start was put off, until it is re-armed
};

}  // namespace marketdata
