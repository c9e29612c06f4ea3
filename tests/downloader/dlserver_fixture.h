#pragma once
// Surroundings of the download server's tests: the sample quote service on a free port with a
// fixed trading day, a fixed clock, and an event sink that records what an object reports and
// can keep it waiting inside an event, as a client's handler does.
#include <QDate>
#include <QDir>
#include <QStringList>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/stocklistfile.h"
#include "downloader/server/serverdownloader.h"
#include "platform/clock.h"
#include "samplequoteserver.h"

namespace dltest {

// The service trades on Friday 14 March 2008; its histories end on the 13th. The clock stands
// late that evening, so that the real-time row of 4:00pm exchange time is not in the future.
inline const QDate kTradingDay(2008, 3, 14);
inline const QDateTime kNow(QDate(2008, 3, 14), QTime(23, 0));
// The first day that the day range of kNow asks for.
inline const QDate kRangeStart(2006, 9, 21);

// The rows a download stores for a symbol of the sample service: the history's rows (its line
// feeds, less the header's) and today's row.
inline long RecordCount(const QString& symbol) {
  return long(samplequotes::SampleQuoteServer::HistoryCsv(symbol, kRangeStart, kTradingDay.addDays(-1)).count('\n'));
}

// The expected Status 1 text.
inline QString DownloadedText(const QString& localName, const QString& symbol, long count) {
  return localName + QStringLiteral("\t(") + symbol + QLatin1Char(')') + QString(15 - symbol.size(), QLatin1Char(' ')) +
         QString::number(count) + QStringLiteral(" record(s).");
}

inline QString Item(const QString& symbol, const QString& localName) {
  return StockListItem::text(symbol, localName, QStringLiteral("Sample ") + localName);
}

// Records the events of one object as text: "<code>|<text>|<parameter>" for Status,
// "Error|<text>" and "Box|<title>|<style>|<prompt>".
class RecordingSink : public dlserver::EventSink {
 public:
  void Status(long code, const QString& text, long parameter) override {
    record(QStringLiteral("%1|%2|%3").arg(code).arg(text).arg(parameter));
  }
  void Error(const QString& text) override { record(QStringLiteral("Error|") + text); }
  int MsgBox(const QString& prompt, int style, const QString& title) override {
    record(QStringLiteral("Box|%1|%2|%3").arg(title).arg(style).arg(prompt));
    return 1;
  }

  // The object waits inside the first event for which `hold` is true until resume().
  void holdAt(std::function<bool(const QString&)> hold) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hold = std::move(hold);
  }
  void resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held = false;
    m_hold = nullptr;
    m_changed.notify_all();
  }
  bool isHeld() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held;
  }

  QStringList events() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  // Waits until the condition holds for the events so far; false after `ms`.
  bool waitFor(const std::function<bool(const QStringList&)>& condition, int ms = 30000) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return condition(m_events); });
  }
  // Waits for the end of a run: Status 9 or an Error.
  bool waitForEnd(int ms = 30000) {
    return waitFor(
        [](const QStringList& e) {
          return !e.isEmpty() && (e.last() == QLatin1String("9||0") || e.last().startsWith(QLatin1String("Error|")));
        },
        ms);
  }
  bool waitForHeld(int ms = 30000) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_held; });
  }

 private:
  void record(const QString& event) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_events.append(event);
    if (m_hold && m_hold(event)) {
      m_hold = nullptr;
      m_held = true;
    }
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return !m_held; });
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  QStringList m_events;
  std::function<bool(const QString&)> m_hold;
  bool m_held = false;
};

}  // namespace dltest
