#pragma once
// Yielding to the event queue, and ending the program.
#include <functional>

namespace platform {

// Lets the event queue run once (pending events, timers, paints).
void DoEvents();

// Ends the program at once with the given exit code. Callers return right after the call:
// in tests an installed handler records the request instead of ending the process.
void EndProgram(int exitCode = 0);
using EndProgramHandler = std::function<void(int)>;
EndProgramHandler SetEndProgramHandler(EndProgramHandler handler);  // returns the previous one

// Test seam: records EndProgram calls while alive.
class EndProgramRecorder {
 public:
  EndProgramRecorder();
  ~EndProgramRecorder();
  EndProgramRecorder(const EndProgramRecorder&) = delete;
  EndProgramRecorder& operator=(const EndProgramRecorder&) = delete;
  int calls() const { return m_calls; }
  int lastExitCode() const { return m_code; }

 private:
  EndProgramHandler m_prev;
  int m_calls = 0;
  int m_code = -1;
};

}  // namespace platform
