/*
 * Shows messages through the context's callback, else a platform box titled messageTitle.
 */
#include "context.h"

#include "platform/msgbox.h"

namespace marketdata {

int Context::showMessage(const QString& prompt, int style) const {
  if (msgBox) return msgBox(prompt, style);
  return platform::MsgBox(prompt, style, messageTitle);
}

}  // namespace marketdata
