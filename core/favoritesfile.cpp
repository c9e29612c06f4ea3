/*
 * Reads and writes the favorites file in the data folder. ReadFavoritesSymbols collects the first
 * field of each well-formed line and stops at the first malformed one. AppendFavorite adds one
 * ticked entry, first ending an unterminated last line. CreateFavorites writes a whole new file in
 * which every entry is ticked, and it reports a failure through errorText.
 */
#include "core/favoritesfile.h"

#include <QFile>
#include <QStringList>

#include "platform/savefile.h"
#include "platform/texttools.h"

namespace favorites {

QString FavoritesPath(const QString& dataFolder) {
  // An empty folder gives an empty path, which the reader and the writers below treat as "no
  // file".
  return dataFolder.isEmpty() ? QString() : dataFolder + stocklisttext::kFavoritesFileName;
}

FavoritesSymbols ReadFavoritesSymbols(const QString& path) {
  FavoritesSymbols result;
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return result;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return result;
  // readable is set only once the whole file has been read without an error; a file that cannot be
  // opened or read leaves it false with no symbols.
  result.readable = true;
  // Every line that is not empty after its blanks are stripped must be an entry of exactly four
  // TAB-separated fields; the first other line ends the reading, and the symbols before it stay.
  for (const QByteArray& raw : platform::SplitLines(bytes)) {
    const QString line = platform::StripBlanks(platform::DecodeUtf8OrLatin1(raw));
    if (line.isEmpty()) continue;
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != 4) {
      result.errorText = QStringLiteral("a line without exactly four TAB-separated fields.");
      break;
    }
    // For "ABC\t1\t2\t3" the symbol is "ABC", with its case kept.
    result.symbols.insert(fields.first());
  }
  return result;
}

bool AppendFavorite(const QString& path, const StockListEntry& entry, QString* errorText) {
  auto fail = [&](const QString& why) {
    if (errorText) *errorText = QStringLiteral("The favorites file \"%1\" could not be written: %2").arg(path, why);
    return false;
  };
  if (path.isEmpty()) return fail(QStringLiteral("no file name."));

  QByteArray line;
  {
    QFile existing(path);
    // An empty or missing file needs no line end, so line stays empty and the entry becomes the
    // first line.
    if (existing.open(QIODevice::ReadOnly) && existing.size() > 0 && existing.seek(existing.size() - 1)) {
      char last = 0;
      // A last byte of "x" gets "\r\n" put in front of the new line; a last byte of "\n" or "\r"
      // gets nothing.
      if (existing.getChar(&last) && last != '\n' && last != '\r') line = "\r\n";
    }
  }
  StockListEntry ticked = entry;
  ticked.ticked = true;
  line += StockListFile::toBytes({ticked});

  const QString why = platform::AppendToFile(path, line);
  // An empty reason means the append succeeded; otherwise fail stores the message and the result
  // is false.
  return why.isEmpty() || fail(why);
}

bool CreateFavorites(const QString& path, QList<StockListEntry> entries, QString* errorText) {
  // The entries are a copy, so ticking them here leaves the caller's list unchanged.
  for (StockListEntry& entry : entries) entry.ticked = true;
  QString why;
  if (StockListFile::write(path, entries, &why)) return true;
  if (errorText) *errorText = why;
  return false;
}

}  // namespace favorites
