/*
 * Small text helpers: folder paths, space trimming, control detection, byte decoding and line
 * splitting.
 */
#include "texttools.h"

#include <QStringDecoder>

namespace platform {

QString WithSlash(const QString& folder) {
  return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// Trims spaces only, not tabs, and returns the input itself when there is nothing to trim.
QString StripBlanks(const QString& text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && text.at(begin) == QLatin1Char(' ')) ++begin;
  while (end > begin && text.at(end - 1) == QLatin1Char(' ')) --end;
  return (begin == 0 && end == text.size()) ? text : text.mid(begin, end - begin);
}

bool HasControlCharacter(const QString& text) {
  for (const QChar c : text)
    if (c.category() == QChar::Other_Control) return true;
  return false;
}

// A single invalid UTF-8 sequence anywhere makes the whole input decode as Latin-1 instead.
QString DecodeUtf8OrLatin1(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (utf8.hasError()) text = QString::fromLatin1(bytes);
  return text;
}

// CR, LF and CRLF each end a line: "a\r\n\nb" gives "a", "" and "b". A final line break adds no
// empty line, and empty input gives no lines.
QList<QByteArray> SplitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  const char* data = bytes.constData();
  const qsizetype size = bytes.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i < size; ++i) {
    if (data[i] != '\n' && data[i] != '\r') continue;
    lines.append(bytes.mid(start, i - start));
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < size) lines.append(bytes.mid(start));
  return lines;
}

}  // namespace platform
