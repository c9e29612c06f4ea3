#pragma once
// The portfolio written as a CSV file: a header of nine columns, one row per readable line in
// list order, and the export's date and time as the last line; lines end with CR LF.
//
// Each row is taken from its line after every comma was removed from it (so numbers carry no
// thousands separators): name, side, date, the full cost and amount from the hidden record
// (the visible columns for a line of the old form), the last price and its date split at "("
// ("N/A" in both when the line has no last price), and the gain as shown. Fields are written
// as they are; one holding a double quote is quoted, its quotes doubled, so that the file
// reads back the same.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace portfolio {

inline const QString kExportHeader =
    QStringLiteral("Stock Name,B/S,Date,Cost++,Unit'00,Amount,Price, As of Date,Gain(Loss)");
// The file dialog's filter, the overwrite question (OK/Cancel, exclamation, Cancel default)
// and the notice at the end (information).
inline const QString kExportFilter = QStringLiteral("CSV file (*.csv)|*.csv");
inline const QString kExportOverwriteText = QStringLiteral("File is existing, would you like to overwrite it?.  ");
inline const QString kExportDoneText = QStringLiteral("Portfolio list has been exported to text file. ");
// The message for a line that does not split into ten parts; `index` counts from 0.
QString UnreadableExportLineText(int index);

// The nine fields of a line's row; nothing when the line, without its commas, does not split
// into ten parts.
std::optional<QStringList> ExportFields(const QString& lineText);
// A field as the file holds it.
QString CsvField(const QString& field);
// "Export Date: " and `now` as "dd-mmm-yyyy hh:mm:ss AM/PM".
QString ExportDateLine(const QDateTime& now);

struct PortfolioCsv {
  QByteArray bytes;       // the whole file
  QList<int> unreadable;  // indexes of the lines left out
};
PortfolioCsv BuildPortfolioCsv(const QStringList& lines, const QDateTime& now);

// Writes the bytes to `path`, replacing the file only once all of them are written. The error's
// text, or "" on success.
QString WritePortfolioCsv(const QString& path, const QByteArray& bytes);

}  // namespace portfolio
