#pragma once
// The pattern finder without its window: the three newest bars of each price database on or
// before a chosen day, the pattern tests and the finder's own composed codes, the rating with
// the marker rules, the list line and the CSV line of a hit, the listing of the data folder's
// databases, and the run over all of them. The main window's handler asks the questions, locks
// its controls and shows what the run reports through a FinderHost.
//
// Failures travel as results. An error that belongs to one database file (not a database,
// malformed, locked or busy, a missing table or column, unreadable, a value that does not fit
// its field) is reported for that file and the run goes on with the next name; any other error
// ends the run with its description.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

#include "marketdata/context.h"

class QDirIterator;

namespace analysis {

// Direction of a run, as the option buttons "Positive", "Negative", "Both" choose it.
enum class FinderOption { Positive = 0, Negative = 1, Both = 2 };

// "Pattern Positive.csv", "Pattern Negative.csv" or "All Pattern.csv".
QString FinderCsvFileName(FinderOption option);
// "STRENGTH", "WEAK", or "" for Both (nothing is rated).
QString FinderRuleMode(FinderOption option);

// One daily bar as the finder reads it. Volume is a 32-bit Long.
struct FinderBar {
  double low = 0, high = 0, open = 0, close = 0;
  qint32 volume = 0;
  QDateTime date;
};
// Index 0 is the newest bar examined, 1 the one before it, 2 the one before that.
using FinderBars = std::array<FinderBar, 3>;

// The minimum volume in shares: the text with every "," removed, as a whole number (halves to
// the even number) times 1000. False with the description "Type mismatch" when the text is no
// number, "Overflow" when it or its product does not fit a Long.
bool ParseMinVolume(const QString& text, qint32& minVolume, QString& error);

// The code list of the three bars: the tests in the finder's order, each gated by the volumes
// it needs (a bar counts when its volume is at least minVolume and above 0), codes of the
// option's direction only, each as the test returns it, joined by ".". "" when none is found.
QString FinderCodes(const FinderBars& bars, FinderOption option, qint32 minVolume);

// Bar 0's volume: "999", "12.3K", "2.5M".
QString FinderVolumeText(qint64 volume);
// Bar 0's date: "dd-mmm-yy" and nine blanks at midnight, else "dd-mmm-yy HH:MM AM/PM".
QString FinderDateText(const QDateTime& date);
// Whether hits are rated: not for Both, nor when the mode's rule list has an empty first
// element (no rules); the level text is then "-", otherwise the level in decimal.
bool FinderRatesLevel(FinderOption option, const QStringList& strengthRules, const QStringList& weakRules);
// True when a hit is left out of the list and the file: its level text is "0" and "Hide Zero
// Level" is ticked. A hit showing "-" is kept.
bool FinderHidesHit(const QString& levelText, bool hideZeroLevel);

// One hit of a run.
struct FinderHit {
  QString localName;
  QString symbol;
  QDateTime date;
  qint32 volume = 0;
  QString codes;
  QString levelText;
};

// The list line: name padded to 12, ":", date text, volume text right-aligned in 10,
// "   Level(", level, ")   ", codes, 100 blanks, symbol.
QString FinderResultLine(const FinderHit& hit);
// The CSV line (without line end): name, date text, volume, codes, their readable names, level.
QString FinderCsvLine(const FinderHit& hit);
inline const QString kFinderCsvHeader = QStringLiteral("Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level");

// "Done at DD-MMM-YY HH:MM AM/PM with interest patterns N".
QString FinderDoneText(const QDateTime& now, int hitCount);
// "<name> is pattern finding. . ."
QString FinderProgressText(const QString& localName);
// Appended to the status while a run waits for Resume.
inline const QString kFinderSuspendingText =
    QStringLiteral(" . . . [pattern finder is suspending, click Resume button to continue.] . . .");

// The message shown for a database the run skips: the description, a line break and where
// to look (folder ends with "/").
QString FinderDatabaseErrorText(const QString& description, const QString& folder, const QString& fileName);

// Whether an SQLite failure (primary result code and message) belongs to one database file.
bool IsDatabaseFileError(int sqliteCode, const QString& message);

// The "*.MDB" files of a folder (any letter case), read one name at a time in the folder's own
// order; never held as a whole.
class DatabaseListing {
 public:
  using Predicate = std::function<bool(const QString& fileName)>;

  // belongs: whether a file name (with its extension) belongs to the current stock list.
  DatabaseListing(const QString& folder, Predicate belongs);
  ~DatabaseListing();
  DatabaseListing(const DatabaseListing&) = delete;
  DatabaseListing& operator=(const DatabaseListing&) = delete;

  // True when the folder holds at least one such file.
  static bool HasDatabases(const QString& folder);

  // The next file name; false when the listing is exhausted. belongs tells whether the file
  // belongs to the list (asked only for names that are returned).
  bool next(QString& fileName, bool& belongs);
  // Lists the folder anew and advances until it returns fileName again (or is exhausted), so
  // that the next name is the one after it.
  void rebuildAfter(const QString& fileName);

 private:
  void restart();
  QString m_folder;
  Predicate m_belongs;
  std::unique_ptr<QDirIterator> m_it;
};

// What a run needs besides the databases: the options read from the finder panel at the start.
struct FinderRunSettings {
  QString dataFolder;
  FinderOption option = FinderOption::Positive;
  QDate lastDate;         // bars dated up to 23:59:59 of this day
  QString minVolumeText;  // thousands of shares, as typed
  bool saveToFile = false;
  bool appendMode = false;  // "Append" ticked and enabled
  bool hideZeroLevel = false;
  bool smaNeeded = false;  // a stored rule list compares moving averages
  QStringList strengthRules;
  QStringList weakRules;
};

// The window side of a run. Every call comes from the run on the caller's thread.
class FinderHost {
 public:
  virtual ~FinderHost() = default;
  // IsInStockList(fileName, ".MDB", False).
  virtual bool isInStockList(const QString& fileName) = 0;
  virtual void clearHits() = 0;
  virtual void addHit(const FinderHit& hit, const QString& line) = 0;
  virtual void setStatus(const QString& text) = 0;
  // Lets the event queue run once; other handlers may set the pause or stop request meanwhile.
  virtual void yieldOnce() = 0;
  virtual bool pauseRequested() = 0;
  // Shows the paused state and returns once Resume was asked for.
  virtual void waitWhilePaused() = 0;
  virtual bool stopRequested() = 0;
  // The stop request was honoured: clear it (the run then finishes).
  virtual void stopHonoured() = 0;
  // The index status line, written into the CSV file when the run finishes.
  virtual QString indexStatusLine() = 0;
};

struct FinderRunResult {
  bool ok = false;
  QString error;       // the description when the run failed
  QString statusText;  // "Done at ..." when it finished
  int hitCount = 0;    // hits listed
};

// Runs the finder over the databases of the data folder. The caller has checked that the
// folder holds databases and locked its controls; it shows the result afterwards. A failed run
// leaves the CSV file as it was before the run.
FinderRunResult RunFinder(const FinderRunSettings& settings, FinderHost& host, const marketdata::Context& ctx);

}  // namespace analysis
