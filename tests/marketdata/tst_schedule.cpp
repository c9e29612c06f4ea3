// The download schedule's decisions tick by tick, and the timer's texts.
#include <QtTest>

#include "marketdata/schedule.h"

using Action = marketdata::DownloadSchedule::Action;

class TstSchedule : public QObject {
  Q_OBJECT

 private slots:
  void ticks_data() {
    // Each step: "[+1 ]hh:mm:ss free|busy|unticked" (+1: the next day; busy: a download or other
    // work goes on; unticked: no entry ticked) and the action it gives.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("actions");
    // In the first row, a free tick before 09:30 gives none, and 09:30:00 starts. After started(),
    // a busy tick gives none. A free tick at 09:30:30 starts again because the minute still holds.
    // At 09:31:00 nothing starts, and the next day's 09:30:10 starts.
    QTest::newRow("a run that ended within its minute starts again")
        << QStringList{"09:29:59 free", "09:30:00 free", "09:30:00.5 busy", "09:30:30 free", "09:31:00 free",
                       "+1 09:30:10 free"}
        << QStringList{"none", "start", "none", "start", "none", "start"};
    QTest::newRow("busy at the start of the minute, free within it")
        << QStringList{"09:30:00 busy", "09:30:30 busy", "09:30:31 free"} << QStringList{"none", "none", "start"};
    // The whole minute was busy, so the free ticks later that day give none; only the next day's
    // 09:30 starts.
    QTest::newRow("a busy minute waits for the next day's")
        << QStringList{"09:30:00 busy", "09:30:59 busy", "09:31:00 free", "09:45:00 free", "+1 09:30:00 free"}
        << QStringList{"none", "none", "none", "none", "start"};
    // Nothing was ticked through 09:30, so the first free tick after the minute gives rearm and
    // the ticks after it give none.
    QTest::newRow("a minute with nothing ticked is re-armed once")
        << QStringList{"09:30:00 unticked", "09:30:59 unticked", "09:31:00 free", "09:31:00.5 free",
                       "09:32:00 free"}
        << QStringList{"none", "none", "rearm", "none", "none"};
  }
  void ticks() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, actions);
    // Stays dated 14 March even for the "+1" steps, and those steps still expect a start.
    const QDateTime schedule(QDate(2008, 3, 14), QTime(9, 30));
    marketdata::DownloadSchedule s;
    QStringList got;
    for (const QString& step : steps) {
      // Splits a step such as "+1 09:30:10 free" into an optional "+1", the time and the state.
      QStringList parts = step.split(QLatin1Char(' '));
      const int days = parts.first() == QLatin1String("+1") ? 1 : 0;
      if (days) parts.removeFirst();
      // ISODateWithMs reads "09:30:00.5" as 500 ms past the second; QVERIFY stops the row on a
      // malformed time.
      const QDateTime now(QDate(2008, 3, 14).addDays(days), QTime::fromString(parts[0], Qt::ISODateWithMs));
      QVERIFY(now.isValid());
      // "free" passes busy false and ticked true, "busy" passes true and true, and "unticked"
      // passes false and false.
      const Action a =
          s.tick(now, schedule, parts[1] == QLatin1String("busy"), parts[1] != QLatin1String("unticked"));
      // Each Start is reported back with started(), as the window does, before the next step's
      // tick.
      if (a == Action::Start) s.started();
      got << (a == Action::Start ? "start" : a == Action::ReArm ? "rearm" : "none");
    }
    QCOMPARE(got, actions);
  }

  void nextTime_data() {
    QTest::addColumn<QString>("every");
    QTest::addColumn<QTime>("next");
    // From the run's end, not from 09:30: 09:41 plus 15 minutes gives 09:56.
    QTest::newRow("15 Min.: from the run's end") << "15 Min." << QTime(9, 56);
    QTest::newRow("0 Min.: unchanged") << "0 Min." << QTime(9, 30);
  }
  void nextTime() {
    QFETCH(QString, every);
    QFETCH(QTime, next);
    const QDateTime schedule(QDate(2008, 3, 14), QTime(9, 30));
    const QDateTime runEnd(QDate(2008, 3, 14), QTime(9, 41));
    QCOMPARE(marketdata::NextScheduleTime(schedule, runEnd, marketdata::EveryMinutes(every)).time(), next);
  }

  void elapsedText_data() {
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("text");
    QTest::newRow("with errors") << 192 << 2 << "Elapsed Time: 00:03:12, Error: 2";
    // 25 h + 1 s = 90001 s reads 01:00:01, so the hours wrap at a day. With no errors, the ",
    // Error" part is left off.
    QTest::newRow("no error") << 3600 * 25 + 1 << 0 << "Elapsed Time: 01:00:01";
    // 1234 errors are written with a thousands separator as 1,234.
    QTest::newRow("thousands of errors") << 0 << 1234 << "Elapsed Time: 00:00:00, Error: 1,234";
  }
  void elapsedText() {
    QFETCH(int, seconds);
    QFETCH(int, errors);
    QFETCH(QString, text);
    const QDateTime start(QDate(2008, 3, 14), QTime(9, 0));
    // The end is the start plus `seconds`, so only the difference decides the text.
    QCOMPARE(marketdata::ElapsedTimeText(start, start.addSecs(seconds), errors), text);
  }

  void clockText() {
    // The clock uses 12-hour time with AM/PM and ends in a space.
    QCOMPARE(marketdata::ClockText(QDateTime(QDate(2008, 3, 14), QTime(16, 30, 5))),
             QStringLiteral("14-Mar-2008 04:30:05 PM "));
  }
};

QTEST_GUILESS_MAIN(TstSchedule)
#include "tst_schedule.moc"
