#pragma once
// The favorites list file FavoritesList.sav in the data folder: a stock list file that the
// program creates with the main list's index entry as its first line and appends entries to,
// each ticked. Widget-free.
#include <QList>
#include <QSet>
#include <QString>

#include "core/stocklistfile.h"

namespace favorites {

// FavoritesList.sav in a data folder given with its trailing "/"; "" when the folder is "".
QString FavoritesPath(const QString& dataFolder);

// The symbols of a favorites file, read by the stock list file's reading rules (comments and
// short lines skipped, any line end), compared later in their exact case.
struct FavoritesSymbols {
  bool readable = false;  // the file could be opened (symbols holds what was read)
  QString errorText;      // a line stopped the reading (over-long field, refused local name)
  QSet<QString> symbols;

  bool malformed() const { return !errorText.isEmpty(); }
};
FavoritesSymbols ReadFavoritesSymbols(const QString& path);

// Appends one entry, ticked, as a stock list line with CR LF. A file whose last line has no
// line end gets one first, so that the new line does not run on from it. False with
// *errorText when the file cannot be written.
bool AppendFavorite(const QString& path, const StockListEntry& entry, QString* errorText);

// Writes a new favorites file with the entries, each ticked; the file appears only when it was
// written whole. False with *errorText on failure.
bool CreateFavorites(const QString& path, QList<StockListEntry> entries, QString* errorText);

}  // namespace favorites
