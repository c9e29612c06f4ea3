/*
 * Turns the portfolio list's lines into a CSV file held in memory, then writes it to disk.
 * BuildPortfolioCsv sends each line through ExportFields and then CsvField. A line that fails to
 * parse does not stop the export: its index is collected so the caller can report it with
 * UnreadableExportLineText. WritePortfolioCsv first clears any temporary file left by an earlier
 * cut-short write, then replaces the target, returning an error text or an empty string.
 */
#include "portfolio/export.h"

#include "platform/savefile.h"
#include "portfolio/numbers.h"
#include "portfolio/portfolioline.h"

namespace portfolio {

QString UnreadableExportLineText(int index) {
  return QStringLiteral("Error, can not read Portfolio line #") + QString::number(index) + QStringLiteral("!.  ");
}

std::optional<QStringList> ExportFields(const QString& lineText) {
  QString plain = lineText;
  plain.remove(QLatin1Char(','));
  const std::optional<PortfolioLine> line = PortfolioLine::parse(plain.trimmed());
  if (!line) return std::nullopt;
  const std::optional<HiddenRecord> hidden = line->hiddenRecord();
  // Example: "12.50(05-Mar-24)" gives price "12.50" and date "05-Mar-24". A last price with no "("
  // keeps its whole text as the price, and the date stays "N/A".
  const qsizetype open = line->lastPrice.indexOf(QLatin1Char('('));
  QString price = line->lastPrice;
  QString asOf = QStringLiteral("N/A");
  if (open >= 0) {
    price = line->lastPrice.left(open);
    asOf = line->lastPrice.mid(open + 1);
    // The ")" is dropped only when it is there, so a date text that lacks it loses no character.
    if (asOf.endsWith(QLatin1Char(')'))) asOf.chop(1);
  }
  return QStringList{line->symbol, line->side,
                     line->date,   hidden ? hidden->cost : line->cost,
                     line->units,  hidden ? hidden->amount : line->amount,
                     price,        asOf,
                     line->gain};
}

QString CsvField(const QString& field) {
  static const QString kSpecial = QStringLiteral("\",\r\n");
  bool special = false;
  // Every character is checked, so a CR, LF, comma or quote anywhere in the field makes it quoted.
  for (const QChar c : field) special = special || kSpecial.contains(c);
  if (!special) return field;
  QString quoted = field;
  // Example: a"b becomes "a""b".
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString ExportDateLine(const QDateTime& now) {
  return QStringLiteral("Export Date: ") + FormatDateText(now, QStringLiteral("dd-mmm-yyyy hh:mm:ss AM/PM"));
}

PortfolioCsv BuildPortfolioCsv(const QStringList& lines, const QDateTime& now) {
  PortfolioCsv csv;
  const QByteArray lineEnd("\r\n");
  csv.bytes = kExportHeader.toUtf8() + lineEnd;
  // The index is the line's 0-based position in the list, so it matches what
  // UnreadableExportLineText prints.
  for (int i = 0; i < lines.size(); ++i) {
    const std::optional<QStringList> fields = ExportFields(lines.at(i));
    if (!fields) {
      csv.unreadable.append(i);
      continue;
    }
    QStringList row;
    for (const QString& field : *fields) row.append(CsvField(field));
    csv.bytes += row.join(QLatin1Char(',')).toUtf8() + lineEnd;
  }
  // The header and this date line are always written, so a list with no readable line still gives
  // a two-line file.
  csv.bytes += ExportDateLine(now).toUtf8() + lineEnd;
  return csv;
}

QString WritePortfolioCsv(const QString& path, const QByteArray& bytes) {
  auto failed = [&](const QString& why) {
    return QStringLiteral("The export file \"%1\" could not be written: %2").arg(path, why);
  };
  // An export cut short earlier may have left its temporary file beside this one.
  platform::RemoveReplaceLeftovers(path);
  // An empty text from ReplaceFile means success, and only a non-empty one is wrapped with the
  // path.
  const QString why = platform::ReplaceFile(path, bytes);
  return why.isEmpty() ? QString() : failed(why);
}

}  // namespace portfolio
