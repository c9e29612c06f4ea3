#pragma once
// The price database of one security: the file "<local name>.MDB" in the data folder, with the
// tables Yahoo (ID, Date, Open, High, Low, Close, Volume, Adj_Close; ID 1 is the newest row)
// and Parameters (ID, YahooName). A download never updates a database in place: it builds a new
// one beside the old one and puts it in the old one's place only when it holds prices
// (RebuildStockDatabase), so the old file stays whole until the new one is.
//
// Every procedure opens and closes its own connection and reports failures through the
// context's message box (title: the context's message title) and its result.
#include <QString>
#include <functional>

#include "marketdata/context.h"

namespace marketdata {

// The text shown when a local name is refused (platform::IsSafeLocalName).
QString UnsafeLocalNameText(const QString& localName);
// The database path of a local name: data folder (the context's working folder), "/", the
// local name, ".MDB". Empty when platform::IsSafeLocalName() refuses the name.
QString StockDatabasePath(const QString& localName, const Context& ctx);
// The name under which a database is built before it replaces the one at databasePath.
QString RebuildFilePath(const QString& databasePath);

// Deletes a database file and its journal files. True when none of them is left.
bool DeleteDatabaseFiles(const QString& databasePath, QString* error = nullptr);

// Replaces the file at databasePath by a new database with its tables and indexes and no rows.
// The new file is built beside the old one and renamed over it, so that a crash leaves either
// file whole. An old file that another connection holds (another program, or a reader of this
// one) is refused with the engine's message and left as it is. True when all of that succeeded.
bool CreateStockDatabase(const QString& databasePath, const Context& ctx);
// Creates the tables Yahoo and Parameters, then checks their primary index.
bool CreateStockTables(const QString& databasePath, const Context& ctx);
// True when both tables have their primary index on ID. The integer primary key of each table
// is that index (there is no separate index to add).
bool CreateStockIndexes(const QString& databasePath, const Context& ctx);

// Imports a history file (rows newest first) into the database of the local name in the data
// folder, then writes the Parameters row with the symbol. Lines that do not have exactly seven
// fields or whose first field is not a date are skipped. A value that does not convert to its
// column stops the import with a message; the rows inserted before it stay. True when every
// accepted row and the Parameters row were inserted.
// The main program gets the progress texts ". . .conversing", ". . .writing Yahoo name" and
// finally "" (clear); the download server (ctx.downloaderId set) gets none.
bool ImportCsvToDatabase(const QString& historyFile, const QString& localName, const QString& symbol,
                         const Context& ctx);
// The same import into the database file at databasePath.
bool ImportCsvToDatabaseFile(const QString& historyFile, const QString& databasePath, const QString& symbol,
                             const Context& ctx);

// The number of lines of the history file that the import accepts as price rows (seven fields,
// the first a date), read as the import reads it: the rows that a database built from the file
// gets. An error page, binary junk or a header alone holds none; 0 too when the file cannot be
// read.
long HistoryPriceRows(const QString& historyFile);

// The rebuild of one security's database from its downloaded history, the step every download
// path takes after the real-time row has been added.
enum class RebuildStage {
  None,      // nothing failed: the database holds every row of the history
  History,   // the history holds no price row; nothing was touched (the download step's failure)
  Creation,  // the new database could not be created, or the old file is held elsewhere
  Import,    // a value of the history did not fit its column (the import's message was shown)
};

struct RebuildResult {
  RebuildStage failed = RebuildStage::None;
  // True when the database file now is the new one: after a full import, and, where there was
  // no database yet, after an import that failed part-way but kept at least one price row (the
  // rows before the failing one).
  bool replaced = false;
  bool ok() const { return failed == RebuildStage::None; }
};

// Called between the stages, so that each caller reports them its own way (the main program's
// log line, the download server's Status events).
struct RebuildSteps {
  // The history holds this many price rows (more than 0); the database is built next.
  std::function<void(long priceRows)> beforeCreation;
  std::function<void()> beforeImport;    // the new database exists; the rows are imported next
};

// Checks the history (RebuildStage::History when it holds no price row), creates the new
// database beside the old one under RebuildFilePath() (a file left there by an earlier run is
// removed first), imports the history into it, and renames it over the old file when the import
// succeeded, or when it kept at least one price row and there was no database yet. Before
// renaming, the old file must be free: a file held elsewhere fails as the creation fails and
// stays as it is. In every other case the old file stays byte for byte and the new one is
// removed. The messages are those of the creation and import procedures.
RebuildResult RebuildStockDatabase(const QString& historyFile, const QString& localName, const QString& symbol,
                                   const Context& ctx, const RebuildSteps& steps = {});

}  // namespace marketdata
