#pragma once
// Deleting the price database of a stock list entry that was removed from its list. A database
// belongs to a local name, and the main list and the favorites list share the data folder: a
// database that another entry still names (in the same list or in the other list) is kept, and
// nothing outside the data folder is ever deleted. Widget-free.
#include <QList>
#include <QSet>
#include <QString>

#include "core/stocklistfile.h"

namespace databasecleanup {

// Local names as compared here: without regard to case, as the finder matches database files.
QString NameKey(const QString& localName);
// The keys of the entries' local names.
QSet<QString> NamesOf(const QList<StockListEntry>& entries);
// The keys of a stock list file's local names (those read before any error); none when the
// path is "" or no file is there.
QSet<QString> NamesOfFile(const QString& path);

enum class Fate {
  Deleted,   // the file was there and is gone
  NotFound,  // there was no file
  InUse,     // another entry still names it: kept
  Failed,    // it could not be deleted (errorText says why), or its name would leave the folder
};

struct Outcome {
  QString fileName;  // local name + ".MDB"
  Fate fate = Fate::NotFound;
  QString errorText;
};

// Deletes `dataFolder` (with its trailing "/") + localName + ".MDB" unless namesInUse holds the
// local name's key.
Outcome DeleteDatabase(const QString& dataFolder, const QString& localName, const QSet<QString>& namesInUse);

}  // namespace databasecleanup
