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

// The symbols of a favorites file: the first field of each line, compared later in its exact
// case. Lines end at LF, CR LF or a lone CR; blanks at both ends of a line are removed and
// empty lines skipped; any other line must have exactly four TAB-separated fields, else the
// reading stops there with errorText set.
struct FavoritesSymbols {
  bool readable = false;  // the file could be opened (symbols holds what was read)
  QString errorText;      // a line stopped the reading: not exactly four fields
  QSet<QString> symbols;

  bool malformed() const { return !errorText.isEmpty(); }
};
FavoritesSymbols ReadFavoritesSymbols(const QString& path);

// Appends one entry, ticked, as a stock list line with CR LF. A file whose last line has no
// line end gets one first, so that the new line does not run on from it. False with
// *errorText when the file cannot be written; the file is then as it was before.
bool AppendFavorite(const QString& path, const StockListEntry& entry, QString* errorText);

// Writes a new favorites file with the entries, each ticked; the file appears only when it was
// written whole. False with *errorText on failure.
bool CreateFavorites(const QString& path, QList<StockListEntry> entries, QString* errorText);

}  // namespace favorites
