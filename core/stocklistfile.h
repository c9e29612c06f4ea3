#pragma once
// Stock list files: one security per line, four TAB-separated fields (symbol, local name,
// tick flag "Y"/"N", description). Widget-free; the main window and the download server use it.
//
// Reading rules, per line: blanks (spaces) at both line ends are removed, TABs stay; a line that
// then starts with ";" or "<" is a comment; a line with fewer than four TAB-separated fields is
// ignored (empty lines included), fields after the fourth are ignored; each field is stripped of
// blanks at its ends; the tick flag "Y" in either case ticks the entry, anything else does not.
// The first entry read is the index entry. LF, CR LF and a lone CR all end a line. A symbol
// longer than 12 characters, a local name longer than 10, or a local name that would leave the
// data folder ("/", "\", ".." or a NUL character: platform::IsSafeLocalName) stops the reading
// at that line with an error naming the line.
// Files are UTF-8; a line that is not valid UTF-8 is read as Latin-1 so that nothing is garbled.
//
// Writing: one line per entry, fields stripped of blanks, "Y" or "N", CR LF after every line,
// UTF-8, through a temporary file that replaces the old one only when complete.
#include <QFile>
#include <QList>
#include <QString>
#include <memory>

// One entry of a stock list.
struct StockListEntry {
  QString symbol;       // quote-service symbol; the index symbols begin with "^"
  QString localName;    // base name of the security's price database in the data folder
  bool ticked = false;  // marked for download
  QString description;  // free text

  bool operator==(const StockListEntry&) const = default;
};

// The text of one entry in the stock list box and in a downloader's share of the list:
// symbol padded to 12, ":", local name padded to 10, ":", description.
class StockListItem {
 public:
  static constexpr int kSymbolWidth = 12;
  static constexpr int kLocalNameWidth = 10;

  static QString text(const QString& symbol, const QString& localName, const QString& description);
  static QString text(const StockListEntry& entry);
  // Splits at the colons and strips blanks from each part: the symbol, the local name and the
  // text after the second colon (the description, which may hold colons). `ticked` is false.
  // A text without colons is all symbol.
  static StockListEntry parse(const QString& text);
};

// Texts shown around stock lists, exactly as the program shows them.
namespace stocklisttext {
inline const QString kFileNotFound = QStringLiteral("Yahoo stock list file is not found!.");
inline const QString kInvalidFile = QStringLiteral("Invalid stock list text file!.   ");
inline const QString kPlaceholder = QStringLiteral("*Right click here to get fresh main stock list from Yahoo*");
inline const QString kFavoritesFileName = QStringLiteral("FavoritesList.sav");

// "Total selected 3/1,200".
QString countLabel(int ticked, int total);
// The base of the main window caption: " Vantrel [Main Stock List]", " Vantrel [Favorites Stock
// List]", or " Vantrel" when the list file was not found (title from mdlGlobal::gstrSoftwareTitle).
QString windowCaption(bool fileFound, bool isFavoritesList);
}  // namespace stocklisttext

// The tick rule: the schedule, hi-speed, interval, host and schedule-time controls are enabled
// while at least one entry is ticked; hi-speed needs at least 10 ticked entries.
namespace tickrule {
inline bool downloadControlsEnabled(int ticked) { return ticked > 0; }
inline bool hiSpeedEnabled(int ticked) { return ticked >= 10; }
}  // namespace tickrule

// What one line of a stock list file is.
enum class StockListLine {
  Entry,    // a line with four or more fields: an entry
  Comment,  // starts with ";" or "<" after blanks are stripped
  Ignored,  // fewer than four fields (empty lines included)
  Error,    // an over-long field or a refused local name: reading stops here
};

// Reads a stock list file line by line, for callers that act on each line as it is read
// (the main window refreshes its count label after every line that is not a comment and
// computes the index status as soon as the index entry is read).
//
//   StockListReader reader(path);
//   if (!reader.open()) -> reader.errorText()
//   StockListEntry e;
//   while (reader.next(&kind, &e)) { ... }   // false at the end or on an error
//   if (reader.hasError()) -> reader.errorText(), reader.errorLine()
class StockListReader {
 public:
  explicit StockListReader(const QString& path);
  ~StockListReader();
  StockListReader(const StockListReader&) = delete;
  StockListReader& operator=(const StockListReader&) = delete;

  // False when the file cannot be opened (errorText() tells why; errorLine() is 0).
  bool open();
  // Reads the next line. Returns true with *kind and, for an entry, *entry set; returns false at
  // the end of the file or when the line stops the reading (hasError() then tells which).
  bool next(StockListLine* kind, StockListEntry* entry);

  bool hasError() const { return !m_errorText.isEmpty(); }
  QString errorText() const { return m_errorText; }
  int errorLine() const { return m_errorLine; }    // 1-based line of the file; 0 when not at a line
  int lineNumber() const { return m_lineNumber; }  // line last read, 1-based

 private:
  bool readRawLine(QByteArray* line);

  QString m_path;
  std::unique_ptr<QFile> m_file;
  QByteArray m_buffer;
  qsizetype m_pos = 0;
  bool m_eof = false;
  bool m_pendingCr = false;  // last chunk ended in CR: skip an LF that starts the next
  int m_lineNumber = 0;
  QString m_errorText;
  int m_errorLine = 0;
};

// Everything a whole-file read yields.
struct StockListReadResult {
  bool fileFound = false;         // a file exists at the path
  QList<StockListEntry> entries;  // in file order; on an error, the entries before that line
  int linesRead = 0;              // lines read before the end or the error (comments included)
  QString errorText;              // description of the error that stopped the reading; "" if none
  int errorLine = 0;              // 1-based line the error names; 0 when the file could not be opened

  bool ok() const { return fileFound && errorText.isEmpty(); }
  bool hasError() const { return !errorText.isEmpty(); }
  // The index entry's local name (the first entry), "" when there is none.
  QString indexName() const { return entries.isEmpty() ? QString() : entries.first().localName; }
};

class StockListFile {
 public:
  static constexpr int kMaxSymbolLength = 12;
  static constexpr int kMaxLocalNameLength = 10;

  // Applies the reading rules to one line (already without its line end). For Error, *errorText
  // says why (without a line number).
  static StockListLine parseLine(const QString& line, StockListEntry* entry, QString* errorText);

  // Reads a whole file. A missing path (or "") gives fileFound == false and no error text.
  static StockListReadResult read(const QString& path);

  // The text a list of entries is saved as (CR LF line ends).
  static QByteArray toBytes(const QList<StockListEntry>& entries);
  // Rewrites the file at `path` with the entries; the old file stays untouched unless the new one
  // was written completely. On failure returns false and sets *errorText (when given).
  static bool write(const QString& path, const QList<StockListEntry>& entries, QString* errorText = nullptr,
                    const QByteArray& unreadTail = QByteArray());
  // The bytes of a file from the start of its 1-based line `line` to the end, with lines ended
  // by LF, CR LF or a lone CR; empty when the file has fewer lines.
  static QByteArray linesFrom(const QByteArray& bytes, int line);
};

namespace mdlGlobal {
// The folder of a path with its trailing "/": every part before the last "/", each followed by
// "/". "" when the path has no "/"; a path ending in "/" yields itself.
QString GetFolderPath(const QString& path);
}  // namespace mdlGlobal
