#pragma once
// Portfolio.sav: one portfolio line per line, in list order, each ended by CR LF, UTF-8.
// Reading accepts LF, CR LF and a lone CR and keeps every line as it is, readable or not. A
// line that is not valid UTF-8 is shown as Latin-1 and written back byte for byte. A list
// with no lines is saved by deleting the file. The file is replaced only by a complete one.
//
// A load that fails (the file cannot be opened, or a read error part-way) marks the file:
// saving over it (or deleting it) is then refused, because the list does not hold all its
// lines, until a later load reads it whole.
#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

namespace portfolio {

inline const QString kPortfolioFileName = QStringLiteral("Portfolio.sav");

// The list's tooltips.
inline const QString kEmptyListTooltip = QStringLiteral(
    " To add new one, right click on preferred stock at main or favorites then select 'Add . . . to PortFolio . . . ");
inline const QString kListTooltip =
    QStringLiteral(" Right click mouse to see candlestick chart or get more options of Portfolio ");
// The list's messages.
QString DeleteConfirmText(const QString& currentStock);   // OK/Cancel, critical, Cancel default
QString UnreadableLineText(const QString& currentStock);  // exclamation, OK

// The path of the portfolio file in a data folder (with or without its trailing "/").
QString PortfolioFilePath(const QString& dataFolder);

struct PortfolioLoadResult {
  bool fileFound = false;  // the file exists (the export and refresh buttons are enabled)
  QStringList lines;       // the lines to append to the list, in file order
  QString errorText;       // why the load failed ("" when read whole); lines holds those before

  bool ok() const { return errorText.isEmpty(); }
};

struct PortfolioSaveResult {
  QString errorText;     // "" on success
  bool refused = false;  // the file did not load whole, so it was left as it is

  bool ok() const { return errorText.isEmpty(); }
};

// Splits bytes into lines at LF, CR LF or a lone CR; a last line without a line end counts.
QList<QByteArray> SplitFileLines(const QByteArray& bytes);

// The portfolio file of the current data folder, with what the last load learnt about it.
class PortfolioFile {
 public:
  // Reads the file at `path` (a missing file is no error and gives no lines).
  PortfolioLoadResult load(const QString& path);
  // The same, reading `device` (already open) in place of the file: tests use it to make a
  // read fail part-way. `path` names the file that the result belongs to.
  PortfolioLoadResult load(const QString& path, QIODevice& device);

  // Writes the list's lines to `path`, or deletes the file when there are none. Refused (with
  // a message) while `path` is the file whose last load failed.
  PortfolioSaveResult save(const QString& path, const QStringList& lines);

  // True while saving over `path` is refused.
  bool isSaveRefused(const QString& path) const { return !m_failedPath.isEmpty() && m_failedPath == path; }

  // The bytes saving would write.
  QByteArray toBytes(const QStringList& lines) const;

 private:
  void forget();

  QString m_failedPath;                          // the file whose last load failed
  QHash<QString, QList<QByteArray>> m_rawForms;  // line text -> bytes of lines that were not UTF-8
};

}  // namespace portfolio
