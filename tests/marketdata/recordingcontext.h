#pragma once
// A market-data context that records what long work told it (progress texts, yields, stop
// questions) in the order it came, and answers stop requests as the test says. Tests may add
// their own entries (a caller's steps between the stages, say) to the same log with note().
#include <QStringList>
#include <utility>

#include "marketdata/context.h"

namespace testsupport {

class RecordingContext {
 public:
  explicit RecordingContext(marketdata::Context base = {}) : m_ctx(std::move(base)) {
    m_ctx.onProgress = [this](const QString& text) {
      m_progress << text;
      m_log << QStringLiteral("progress: ") + text;
    };
    m_ctx.onYield = [this] {
      ++m_yields;
      m_log << QStringLiteral("yield");
    };
    m_ctx.onStopRequested = [this] {
      m_log << QStringLiteral("stop?");
      return m_stop;
    };
  }
  RecordingContext(const RecordingContext&) = delete;
  RecordingContext& operator=(const RecordingContext&) = delete;

  // The context to hand to the procedures; its fields may be set, its callbacks record here.
  marketdata::Context& ctx() { return m_ctx; }
  operator const marketdata::Context&() const { return m_ctx; }

  const QStringList& progress() const { return m_progress; }  // progress texts, in order
  int yields() const { return m_yields; }
  // Everything in order: "progress: <text>", "yield", "stop?" and the notes.
  const QStringList& log() const { return m_log; }
  void note(const QString& entry) { m_log << entry; }

  void requestStop(bool stop = true) { m_stop = stop; }
  void clear() {
    m_progress.clear();
    m_log.clear();
    m_yields = 0;
  }

 private:
  marketdata::Context m_ctx;
  QStringList m_progress;
  QStringList m_log;
  int m_yields = 0;
  bool m_stop = false;
};

}  // namespace testsupport
