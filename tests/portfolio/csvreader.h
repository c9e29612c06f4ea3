#pragma once
// A strict reader of CSV text (records ended by CR LF, fields separated by commas, a field in
// double quotes may hold commas, line ends and doubled quotes), for reading exported files back.
// A quote inside an unquoted field, text after a closing quote or a record without its CR LF
// is an error, so a file a spreadsheet would misread does not pass.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace testsupport {

inline std::optional<QList<QStringList>> ReadCsv(const QString& text) {
  QList<QStringList> records;
  QStringList record;
  QString field;
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    if (text.at(i) == QLatin1Char('"')) {
      ++i;
      for (;;) {
        if (i >= n) return std::nullopt;  // unterminated quoted field
        if (text.at(i) == QLatin1Char('"')) {
          if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
            field += QLatin1Char('"');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text.at(i++);
      }
    } else {
      while (i < n && text.at(i) != QLatin1Char(',') && text.at(i) != QLatin1Char('\r')) {
        if (text.at(i) == QLatin1Char('"') || text.at(i) == QLatin1Char('\n')) return std::nullopt;
        field += text.at(i++);
      }
    }
    if (i >= n) return std::nullopt;  // a record without its line end
    if (text.at(i) == QLatin1Char(',')) {
      record << field;
      field.clear();
      ++i;
    } else if (text.mid(i, 2) == QLatin1String("\r\n")) {
      record << field;
      field.clear();
      records << record;
      record.clear();
      i += 2;
    } else {
      return std::nullopt;  // text after a closing quote, or a lone CR
    }
  }
  return records;
}

}  // namespace testsupport
