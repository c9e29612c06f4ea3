/*
 * Routes every message box and input box through one replaceable handler each, kept with the
 * application title behind a single mutex. MsgBox and InputBox build a request, copy the current
 * handler under the lock and call it after the lock is released. A handler may therefore show
 * boxes or install handlers itself without deadlocking on the non-recursive mutex. MsgBoxScript
 * swaps its own recording handlers in and puts the previous ones back when destroyed, so nested
 * scripts must be destroyed in reverse order of creation.
 */
#include "msgbox.h"

#include <QCoreApplication>
#include <QMutex>
#include <cstdio>

namespace platform {

namespace {
// Function-local statics are built on first use, so a box shown during static initialisation of
// another file still finds its mutex and handlers.
QMutex& handlerMutex() {
  static QMutex m;
  return m;
}
MsgBoxHandler& msgHandler() {
  static MsgBoxHandler h;
  return h;
}
InputBoxHandler& inputHandler() {
  static InputBoxHandler h;
  return h;
}
QString& appTitle() {
  static QString t;
  return t;
}
QString titleOr(const QString& title) {
  if (!title.isEmpty()) return title;
  QMutexLocker lock(&handlerMutex());
  // Falls back from the caller's title to the one set by SetApplicationTitle, then to the Qt
  // application name.
  if (!appTitle().isEmpty()) return appTitle();
  return QCoreApplication::applicationName();
}
}  // namespace

void SetApplicationTitle(const QString& title) {
  QMutexLocker lock(&handlerMutex());
  appTitle() = title;
}

// Only the low four bits choose the buttons; 0 and the unused values 6 to 15 all give a single OK.
QList<int> MsgBoxRequest::buttonResults() const {
  switch (buttons()) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

// Example: vbYesNoCancel | vbQuestion | vbDefaultButton2 is 291; buttons() gives 3, so {vbYes,
// vbNo, vbCancel}; defaultButton() gives 2, index 1, so vbNo.
int MsgBoxRequest::defaultResult() const {
  const QList<int> results = buttonResults();
  const int index = defaultButton() - 1;
  // A default button past the last one, such as vbDefaultButton3 with vbYesNo, falls back to the
  // first button's answer.
  return index < results.size() ? results.at(index) : results.first();
}

int MsgBox(const QString& prompt, int style, const QString& title) {
  MsgBoxRequest request{prompt, style, titleOr(title)};
  MsgBoxHandler handler;
  {
    QMutexLocker lock(&handlerMutex());
    handler = msgHandler();
  }
  if (handler) return handler(request);
  std::fprintf(stderr, "[%s] %s\n", qPrintable(request.title), qPrintable(request.prompt));
  return request.defaultResult();
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  InputBoxRequest request{prompt, titleOr(title), defaultText};
  InputBoxHandler handler;
  {
    QMutexLocker lock(&handlerMutex());
    handler = inputHandler();
  }
  if (handler) return handler(request);
  return QString();
}

MsgBoxHandler SetMsgBoxHandler(MsgBoxHandler handler) {
  QMutexLocker lock(&handlerMutex());
  std::swap(msgHandler(), handler);
  return handler;
}

InputBoxHandler SetInputBoxHandler(InputBoxHandler handler) {
  QMutexLocker lock(&handlerMutex());
  std::swap(inputHandler(), handler);
  return handler;
}

// Both lambdas capture this, which is why copying is deleted; the previous handlers are kept to be
// put back in the destructor.
MsgBoxScript::MsgBoxScript() {
  m_prevMsg = SetMsgBoxHandler([this](const MsgBoxRequest& request) {
    m_shown.append(request);
    if (onShow) onShow(request);
    // Answers are used in the order queued, one per box; once the queue is empty each box gets its
    // default answer.
    if (!m_answers.isEmpty()) return m_answers.takeFirst();
    return request.defaultResult();
  });
  m_prevInput = SetInputBoxHandler([this](const InputBoxRequest& request) {
    m_inputsShown.append(request);
    if (!m_inputAnswers.isEmpty()) return m_inputAnswers.takeFirst();
    return QString();
  });
}

MsgBoxScript::~MsgBoxScript() {
  SetMsgBoxHandler(m_prevMsg);
  SetInputBoxHandler(m_prevInput);
}

}  // namespace platform
