#pragma once
// The download log and the counters of one download run, shared by the normal run (one security
// after the other in the main window) and the hi-speed run (the download servers' reports).
//
// The log is the text file "Yahoo.log" in the data folder, created anew by every run and written
// line by line with CR LF line ends:
//
//   Start Import @ Friday, 14/Mar/2008 04:30:05 PM
//   Temp folder is $20080314163005$
//   ALPHA<TAB>(ALPHA.BK)       372 record(s).            one success line per security
//   GHOST<TAB>(GHOST.BK) <===Data Download Error          one failure line per failed step
//   Elapsed time: 00:01:12
//   Total downloaded: 30, Error found: 2 record(s)
//
// Every line is handed to the system as soon as it is written, so that a crash of the program
// loses at most the line being written and the file can be read while the run goes on.
#include <QDateTime>
#include <QFile>
#include <QString>
#include <memory>

namespace marketdata {

// The file name of the download log in the data folder.
QString DownloadLogFileName();

// The name of a run's temporary folder: "$", the start time written "yyyymmddhhmmss", "$".
QString RunFolderName(const QDateTime& start);
// Creates the run's temporary folder in the data folder. A folder or file of that name that is
// already there (two runs started within the same second) is a failure, with its text in *error.
bool CreateRunFolder(const QString& dataFolder, const QString& folderName, QString* error);

// The steps of one security that can fail, each with its own failure line.
enum class DownloadFailure {
  Fetch,     // ") <===Unknown Yahoo Download Error."
  Data,      // ") <===Data Download Error"
  Database,  // ") <===Unable create local database."
  Import,    // ") <===Unable import CSV data to database format."
};

// What a run has counted so far. The normal and the hi-speed run keep the same figures; the main
// window's timer reads the start time for the elapsed time it shows.
struct DownloadCounters {
  QDateTime mdtDownloadStart;    // start time of the run
  long mlngDownloadedCount = 0;  // securities whose history was fetched and accepted
  long mlngDownloadErrors = 0;   // failures of any step (one security can add one of each)
  long mlngRemainingCount = 0;   // ticked entries not yet finished

  // A new run: the start time, both totals 0, every ticked entry remaining.
  void start(const QDateTime& start, long ticked);
  // One entry finished, whatever its outcome.
  void entryFinished() { --mlngRemainingCount; }
};

// "Remaining 12/30". The normal run writes both numbers plainly; the hi-speed run groups
// thousands ("Remaining 1,200/1,500").
QString RemainingCountText(long remaining, long listCount, bool groupThousands);

class DownloadLog {
 public:
  // The lines of the log, without their line end.
  static QString StartLine(const QDateTime& start);
  static QString FolderLine(const QString& folderName);
  // Local name, TAB, "(", symbol, ")", 15 minus the symbol's length blanks, the record count,
  // " record(s).". The download server reports the same text for a downloaded security.
  static QString SuccessLine(const QString& localName, const QString& symbol, long recordCount);
  static QString FailureLine(const QString& localName, const QString& symbol, DownloadFailure failure);
  // The run time from start to end written "HH:MM:SS".
  static QString ElapsedLine(const QDateTime& start, const QDateTime& end);
  static QString TotalsLine(long downloaded, long errors);

  DownloadLog();
  ~DownloadLog();
  DownloadLog(const DownloadLog&) = delete;
  DownloadLog& operator=(const DownloadLog&) = delete;

  // Creates "Yahoo.log" in the data folder (an older log is emptied) and writes the start and
  // folder lines. False when the file cannot be created or written (errorString() says why).
  bool open(const QString& dataFolder, const QDateTime& start, const QString& runFolderName);
  bool isOpen() const;
  QString path() const { return m_path; }
  QString errorString() const { return m_error; }

  // Writes one line and its CR LF. False when the log is not open or the write fails.
  bool writeLine(const QString& line);
  // A security's history was accepted: counts it and writes its line (the normal run's success
  // line, or the text a download server reported).
  bool recordDownloaded(DownloadCounters& counters, const QString& line);
  // A step failed: counts it and writes its line.
  bool recordFailure(DownloadCounters& counters, const QString& line);
  // The end of a run: the elapsed and totals lines, then the log is closed. A log that is not
  // open is left alone (false).
  bool finish(const DownloadCounters& counters, const QDateTime& now);
  // Closes the log without further lines (a run ended by an error). Harmless when not open.
  void close();

 private:
  std::unique_ptr<QFile> m_file;
  QString m_path;
  QString m_error;
};

}  // namespace marketdata
