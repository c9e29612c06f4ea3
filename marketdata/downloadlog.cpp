/*
 * Writes the download run's log, Yahoo.log in the data folder, and creates the run's temporary
 * folder. Static builders give each line's text; open() truncates the file and writes the start
 * and folder lines, recordDownloaded and recordFailure raise a count in DownloadCounters and
 * append a line, and finish() appends the elapsed time and totals, then closes the file.
 * DownloadCounters::start resets the counts that finish later reads. Every line ends in CR LF and
 * is flushed as it is written.
 */
#include "downloadlog.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/format.h"

namespace marketdata {

namespace {

// The blanks between a symbol's ")" and its record count fill the symbol to 15 characters.
constexpr int kSymbolColumn = 15;

// A separator is added only when the folder lacks a trailing one; an empty folder leaves the name
// relative to the current directory.
QString JoinFolder(const QString& folder, const QString& name) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder + name;
  return folder + QLatin1Char('/') + name;
}

}  // namespace

QString DownloadLogFileName() { return QStringLiteral("Yahoo.log"); }

QString RunFolderName(const QDateTime& start) {
  return QLatin1Char('$') + platform::FormatDate(start, QStringLiteral("yyyymmddhhmmss")) + QLatin1Char('$');
}

bool CreateRunFolder(const QString& dataFolder, const QString& folderName, QString* error) {
  const QString path = JoinFolder(dataFolder, folderName);
  QString failure;
  // An existing folder of that name is refused, not reused; isSymLink catches a dangling link,
  // which exists() reports as missing.
  if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
    failure = QStringLiteral("Cannot create the temporary folder \"%1\": it exists already.").arg(path);
  else if (!QDir().mkdir(path))
    failure = QStringLiteral("Cannot create the temporary folder \"%1\".").arg(path);
  if (failure.isEmpty()) return true;
  // error may be null when the caller does not want the text.
  if (error) *error = failure;
  return false;
}

// The remaining count starts at the number of ticked entries; the downloaded and error counts
// start at zero for recordDownloaded and recordFailure to raise.
void DownloadCounters::start(const QDateTime& startTime, long ticked) {
  mdtDownloadStart = startTime;
  mlngDownloadedCount = 0;
  mlngDownloadErrors = 0;
  mlngRemainingCount = ticked;
}

// Without grouping, 1234 of 5000 gives "Remaining 1234/5000"; with it, each number takes the
// "#,##0" form.
QString RemainingCountText(long remaining, long listCount, bool groupThousands) {
  if (!groupThousands)
    return QStringLiteral("Remaining ") + QString::number(remaining) + QLatin1Char('/') + QString::number(listCount);
  const QString pattern = QStringLiteral("#,##0");
  return QStringLiteral("Remaining ") + platform::Format(double(remaining), pattern) + QLatin1Char('/') +
         platform::Format(double(listCount), pattern);
}

// ------------------------------------------------------------------ lines

QString DownloadLog::StartLine(const QDateTime& start) {
  return QStringLiteral("Start Import @ ") +
         platform::FormatDate(start, QStringLiteral("dddd, dd/mmm/yyyy hh:mm:ss AM/PM"));
}

QString DownloadLog::FolderLine(const QString& folderName) { return QStringLiteral("Temp folder is ") + folderName; }

QString DownloadLog::SuccessLine(const QString& localName, const QString& symbol, long recordCount) {
  // Pads so that counts line up after symbols of up to 15 characters: "ABC" gets 15 - 3 = 12
  // blanks after ")", and a longer symbol gets none.
  const int blanks = std::max(0, kSymbolColumn - int(symbol.size()));
  return localName + QStringLiteral("\t(") + symbol + QLatin1Char(')') + QString(blanks, QLatin1Char(' ')) +
         QString::number(recordCount) + QStringLiteral(" record(s).");
}

// Unlike SuccessLine, no padding and no record count follow the symbol.
QString DownloadLog::FailureLine(const QString& localName, const QString& symbol, DownloadFailure failure) {
  QString tail;
  switch (failure) {
    case DownloadFailure::Fetch:
      tail = QStringLiteral(") <===Unknown Yahoo Download Error.");
      break;
    case DownloadFailure::Data:
      tail = QStringLiteral(") <===Data Download Error");
      break;
    case DownloadFailure::Database:
      tail = QStringLiteral(") <===Unable create local database.");
      break;
    case DownloadFailure::Import:
      tail = QStringLiteral(") <===Unable import CSV data to database format.");
      break;
  }
  return localName + QStringLiteral("\t(") + symbol + tail;
}

QString DownloadLog::ElapsedLine(const QDateTime& start, const QDateTime& end) {
  // The run time as a time of day: a run of more than a day shows the hours beyond whole days.
  const QDateTime elapsed = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addSecs(start.secsTo(end));
  // For example, 90061 seconds (one day, one hour, one minute and one second) land on the
  // following day at 01:01:01, and the line reads 01:01:01.
  return QStringLiteral("Elapsed time: ") + platform::FormatDate(elapsed, QStringLiteral("HH:MM:SS"));
}

QString DownloadLog::TotalsLine(long downloaded, long errors) {
  return QStringLiteral("Total downloaded: ") + QString::number(downloaded) + QStringLiteral(", Error found: ") +
         QString::number(errors) + QStringLiteral(" record(s)");
}

// ------------------------------------------------------------------ the file

DownloadLog::DownloadLog() = default;
DownloadLog::~DownloadLog() { close(); }

// Any open log is closed first, and the truncation means a new run replaces the previous run's
// log; m_file is kept only after a successful open, so isOpen stays false on failure.
bool DownloadLog::open(const QString& dataFolder, const QDateTime& start, const QString& runFolderName) {
  close();
  m_error.clear();
  m_path = JoinFolder(dataFolder, DownloadLogFileName());
  auto file = std::make_unique<QFile>(m_path);
  // Unbuffered: each line goes to the system in one write of its own.
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    m_error = QStringLiteral("Cannot create the download log \"%1\": %2").arg(m_path, file->errorString());
    return false;
  }
  m_file = std::move(file);
  // False when either header line cannot be written, though the file stays open.
  return writeLine(StartLine(start)) && writeLine(FolderLine(runFolderName));
}

bool DownloadLog::isOpen() const { return m_file != nullptr; }

bool DownloadLog::writeLine(const QString& line) {
  if (!m_file) return false;
  // Lines end in CR LF on every platform.
  const QByteArray bytes = line.toUtf8() + QByteArrayLiteral("\r\n");
  // A short write and a failed flush both count as failure, with the path in the error text.
  if (m_file->write(bytes) != bytes.size() || !m_file->flush()) {
    m_error = QStringLiteral("Cannot write the download log \"%1\": %2").arg(m_path, m_file->errorString());
    return false;
  }
  return true;
}

bool DownloadLog::recordDownloaded(DownloadCounters& counters, const QString& line) {
  // The count rises even when the line cannot be written, so the totals count entries, not written
  // lines.
  ++counters.mlngDownloadedCount;
  return writeLine(line);
}

bool DownloadLog::recordFailure(DownloadCounters& counters, const QString& line) {
  ++counters.mlngDownloadErrors;
  return writeLine(line);
}

// The log is closed whether or not the closing lines were written; a second call finds no file and
// returns false.
bool DownloadLog::finish(const DownloadCounters& counters, const QDateTime& now) {
  if (!m_file) return false;
  const bool written = writeLine(ElapsedLine(counters.mdtDownloadStart, now)) &&
                       writeLine(TotalsLine(counters.mlngDownloadedCount, counters.mlngDownloadErrors));
  close();
  return written;
}

void DownloadLog::close() {
  if (!m_file) return;
  m_file->close();
  m_file.reset();
}

}  // namespace marketdata
