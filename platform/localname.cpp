/*
 * Rejects any name holding a slash, a backslash, two dots in a row anywhere (so "a..b" too), or
 * NUL.
 */
#include "localname.h"

namespace platform {

bool IsSafeLocalName(const QString& localName) {
  return !localName.contains(QLatin1Char('/')) && !localName.contains(QLatin1Char('\\')) &&
         !localName.contains(QStringLiteral("..")) && !localName.contains(QChar(0));
}

}  // namespace platform
