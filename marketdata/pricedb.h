#pragma once
// The price database of one security: the file "<local name>.MDB" in the data folder, with the
// tables Yahoo (ID, Date, Open, High, Low, Close, Volume, Adj_Close; ID 1 is the newest row)
// and Parameters (ID, YahooName). A download never updates a database in place: it deletes
// the file, creates it again and imports the whole history into it.
//
// Every procedure opens and closes its own connection and reports failures through the
// context's message box (title: the context's message title) and its result.
#include <QString>

#include "marketdata/context.h"

namespace marketdata {

// The text shown when a local name is refused (platform::IsSafeLocalName).
QString UnsafeLocalNameText(const QString& localName);
// The database path of a local name: data folder (the context's working folder), "/", the
// local name, ".MDB". Empty when platform::IsSafeLocalName() refuses the name.
QString StockDatabasePath(const QString& localName, const Context& ctx);

// Deletes a database file and its journal files. True when none of them is left.
bool DeleteDatabaseFiles(const QString& databasePath, QString* error = nullptr);

// Deletes an older file (refused, and kept, while another connection holds a lock on it),
// creates the file and its tables and indexes. True when all of that succeeded.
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

}  // namespace marketdata
