#include "core/favoritesfile.h"

#include <QFile>

namespace favorites {

QString FavoritesPath(const QString& dataFolder) {
  return dataFolder.isEmpty() ? QString() : dataFolder + stocklisttext::kFavoritesFileName;
}

FavoritesSymbols ReadFavoritesSymbols(const QString& path) {
  FavoritesSymbols result;
  const StockListReadResult read = StockListFile::read(path);
  // A file that cannot be opened at all is no answer; a line that stops the reading is one.
  if (!read.fileFound || (read.hasError() && read.errorLine == 0)) return result;
  result.readable = true;
  result.errorText = read.errorText;
  for (const StockListEntry& entry : read.entries) result.symbols.insert(entry.symbol);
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
    if (existing.open(QIODevice::ReadOnly) && existing.size() > 0 && existing.seek(existing.size() - 1)) {
      char last = 0;
      if (existing.getChar(&last) && last != '\n' && last != '\r') line = "\r\n";
    }
  }
  StockListEntry ticked = entry;
  ticked.ticked = true;
  line += StockListFile::toBytes({ticked});

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return fail(file.errorString());
  if (file.write(line) != line.size() || !file.flush()) return fail(file.errorString());
  return true;
}

bool CreateFavorites(const QString& path, QList<StockListEntry> entries, QString* errorText) {
  for (StockListEntry& entry : entries) entry.ticked = true;
  QString why;
  if (StockListFile::write(path, entries, &why)) return true;
  if (errorText) *errorText = why;
  return false;
}

}  // namespace favorites
