#include "events.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
EndProgramHandler& endHandler() {
  static EndProgramHandler h;
  return h;
}
}  // namespace

void DoEvents() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void EndProgram(int exitCode) {
  if (endHandler()) {
    endHandler()(exitCode);
    return;
  }
  // Ends at once, as the program's "End" does: no further handler runs. Settings are written
  // value by value, so nothing is pending; a lock left behind is stale and is taken over.
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

EndProgramHandler SetEndProgramHandler(EndProgramHandler handler) {
  std::swap(endHandler(), handler);
  return handler;
}

EndProgramRecorder::EndProgramRecorder() {
  m_prev = SetEndProgramHandler([this](int code) {
    ++m_calls;
    m_code = code;
  });
}

EndProgramRecorder::~EndProgramRecorder() { SetEndProgramHandler(m_prev); }

}  // namespace platform
