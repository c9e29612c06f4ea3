#pragma once
// Every message box and input box of the programs goes through these functions.
// The program installs a handler that shows a real dialog (widgets) or forwards the
// request (download server); tests install a MsgBoxScript that records and answers.
#include <QList>
#include <QString>
#include <functional>

namespace platform {

enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MsgBoxRequest {
  QString prompt;
  int style = vbOKOnly;
  QString title;

  int buttons() const { return style & 0x0F; }        // vbOKOnly .. vbRetryCancel
  int icon() const { return style & 0xF0; }           // 0, vbCritical, vbQuestion, vbExclamation, vbInformation
  int defaultButton() const { return ((style & 0xF00) >> 8) + 1; }  // 1, 2 or 3
  // The answers of the buttons in order, e.g. {vbYes, vbNo, vbCancel}.
  QList<int> buttonResults() const;
  // The answer of the default button.
  int defaultResult() const;
};

struct InputBoxRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

using MsgBoxHandler = std::function<int(const MsgBoxRequest&)>;
// Returns the entered text; a null QString means Cancel (shown as "" to callers that test for "").
using InputBoxHandler = std::function<QString(const InputBoxRequest&)>;

// The title of boxes shown without one (the application title).
void SetApplicationTitle(const QString& title);

// Shows a message box; returns one of MsgBoxResult. An empty title takes the application title.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// Install a handler; returns the previous one. With no handler installed a box is written to
// stderr and answered with its default button (an input box with Cancel).
MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler);
InputBoxHandler SetInputBoxHandler(InputBoxHandler handler);

// Test seam: records every box and answers from a queue (the default button or Cancel
// once the queue is empty). Restores the previous handlers when destroyed.
class MsgBoxScript {
 public:
  MsgBoxScript();
  ~MsgBoxScript();
  MsgBoxScript(const MsgBoxScript&) = delete;
  MsgBoxScript& operator=(const MsgBoxScript&) = delete;

  void answer(int result) { m_answers.append(result); }
  void answerInput(const QString& text) { m_inputAnswers.append(text); }
  const QList<MsgBoxRequest>& shown() const { return m_shown; }
  const QList<InputBoxRequest>& inputsShown() const { return m_inputsShown; }
  void clear() { m_shown.clear(); m_inputsShown.clear(); }
  // Called while a box is up (e.g. to check window state at that moment).
  std::function<void(const MsgBoxRequest&)> onShow;

 private:
  QList<int> m_answers;
  QList<QString> m_inputAnswers;
  QList<MsgBoxRequest> m_shown;
  QList<InputBoxRequest> m_inputsShown;
  MsgBoxHandler m_prevMsg;
  InputBoxHandler m_prevInput;
};

}  // namespace platform
