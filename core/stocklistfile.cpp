/*
 * Reads, checks and writes stock list files and builds the texts shown for them. StockListReader
 * reads the file in chunks, splits it into lines at LF, CR LF or a lone CR, decodes each line and
 * passes it to StockListFile::parseLine, which sorts the line into a kind and fills an entry.
 * StockListFile::read runs a reader to the end and collects the entries and any error that stopped
 * it. Writing goes the other way: toBytes turns the entries into TAB-separated CR LF lines, and
 * write hands those bytes, plus any unread tail, to platform::ReplaceFile. StockListItem builds
 * and splits the padded, colon-separated text used for list items.
 */
#include "core/stocklistfile.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

#include "core/globals.h"
#include "platform/format.h"
#include "platform/localname.h"
#include "platform/savefile.h"
#include "platform/texttools.h"

using platform::StripBlanks;

namespace {

// Bytes fetched per read; a line may span several chunks, and readRawLine joins the pieces.
constexpr qsizetype kChunkSize = 64 * 1024;

// Puts the 1-based line number in front of the reason, giving the error text that the reader
// stores.
QString lineError(int line, const QString& why) {
  return QStringLiteral("Line %1 of the stock list file: %2").arg(line).arg(why);
}

}  // namespace

// ---- StockListItem -------------------------------------------------------------------------

QString StockListItem::text(const QString& symbol, const QString& localName, const QString& description) {
  // One allocation: a list load builds this text for every entry.
  const qsizetype symbolWidth = std::max<qsizetype>(symbol.size(), kSymbolWidth);
  // Fields longer than their width widen the text instead of being cut, so parse still recovers
  // them whole. For example, symbol "IBM" takes 12 columns, while a 14-character symbol takes 14.
  const qsizetype localWidth = std::max<qsizetype>(localName.size(), kLocalNameWidth);
  // The text is prefilled with blanks, so the columns that the copies below leave untouched become
  // the padding.
  QString out(symbolWidth + 1 + localWidth + 1 + description.size(), QLatin1Char(' '));
  QChar* p = out.data();
  std::copy(symbol.cbegin(), symbol.cend(), p);
  // The pointer jumps the whole padded width, not just the copied length, so both colons land in
  // fixed columns.
  p += symbolWidth;
  *p++ = QLatin1Char(':');
  std::copy(localName.cbegin(), localName.cend(), p);
  p += localWidth;
  *p++ = QLatin1Char(':');
  std::copy(description.cbegin(), description.cend(), p);
  return out;
}

QString StockListItem::text(const StockListEntry& entry) {
  return text(entry.symbol, entry.localName, entry.description);
}

// Splits only at the first two colons. For example, "AAPL        :APPLE     :Apple: Inc" gives
// "AAPL", "APPLE" and "Apple: Inc".
StockListEntry StockListItem::parse(const QString& text) {
  StockListEntry entry;
  const qsizetype first = text.indexOf(QLatin1Char(':'));
  if (first < 0) {
    entry.symbol = StripBlanks(text);
    return entry;
  }
  entry.symbol = StripBlanks(text.left(first));
  // With only one colon, everything after it is the local name and the description stays empty.
  const qsizetype second = text.indexOf(QLatin1Char(':'), first + 1);
  if (second < 0) {
    entry.localName = StripBlanks(text.mid(first + 1));
    return entry;
  }
  entry.localName = StripBlanks(text.mid(first + 1, second - first - 1));
  entry.description = StripBlanks(text.mid(second + 1));
  return entry;
}

// ---- texts ---------------------------------------------------------------------------------

namespace {

// Appends a count written "#,##0": the digits grouped by threes with the locale's separator.
// The count label is refreshed after every line of a list load, so this stays a short loop.
void appendCount(QString& out, int n, const QString& separator) {
  // A negative count is left to platform::Format; the loop below only handles zero and up.
  if (n < 0) {
    out += platform::Format(n, QStringLiteral("#,##0"));
    return;
  }
  // 16 places are more than the 10 digits any int can have. The do-while writes "0" for zero.
  char digits[16];
  int len = 0;
  do {
    digits[len++] = char('0' + n % 10);
    n /= 10;
  } while (n > 0);
  // Digits were gathered lowest first and are written back in reverse. For 1200, digits holds
  // "0021"; at i=3 it writes "1" then the separator, so the result is "1,200".
  for (int i = len - 1; i >= 0; --i) {
    out += QLatin1Char(digits[i]);
    if (i > 0 && i % 3 == 0) out += separator;
  }
}

}  // namespace

// The separator is read from the default QLocale on each call, so the label follows the locale in
// use at that moment.
QString stocklisttext::countLabel(int ticked, int total) {
  const QString separator = QLocale().groupSeparator();
  QString out;
  out.reserve(40);
  out += QLatin1String("Total selected ");
  appendCount(out, ticked, separator);
  out += QLatin1Char('/');
  appendCount(out, total, separator);
  return out;
}

// The caption always starts with a blank before the title; the list kind is added only when the
// file was found.
QString stocklisttext::windowCaption(bool fileFound, bool isFavoritesList) {
  const QString base = QLatin1Char(' ') + mdlGlobal::gstrSoftwareTitle;
  if (!fileFound) return base;
  return base + (isFavoritesList ? QStringLiteral(" [Favorites Stock List]") : QStringLiteral(" [Main Stock List]"));
}

// ---- StockListFile -------------------------------------------------------------------------

StockListLine StockListFile::parseLine(const QString& rawLine, StockListEntry* entry, QString* errorText) {
  // Only blanks are stripped, so a line that starts with a TAB keeps an empty symbol field.
  const QString line = StripBlanks(rawLine);
  if (line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('<'))) return StockListLine::Comment;

  // Only the first four fields matter: find the three TABs that end the first three.
  const qsizetype tab1 = line.indexOf(QLatin1Char('\t'));
  // Fewer than three TABs means fewer than four fields; an empty line ends up here too.
  if (tab1 < 0) return StockListLine::Ignored;
  const qsizetype tab2 = line.indexOf(QLatin1Char('\t'), tab1 + 1);
  if (tab2 < 0) return StockListLine::Ignored;
  const qsizetype tab3 = line.indexOf(QLatin1Char('\t'), tab2 + 1);
  if (tab3 < 0) return StockListLine::Ignored;
  qsizetype tab4 = line.indexOf(QLatin1Char('\t'), tab3 + 1);
  // Without a fourth TAB, the description runs to the end of the line; any fields after it are
  // dropped.
  if (tab4 < 0) tab4 = line.size();
  auto field = [&](qsizetype from, qsizetype to) { return StripBlanks(line.mid(from, to - from)); };

  StockListEntry e;
  e.symbol = field(0, tab1);
  e.localName = field(tab1 + 1, tab2);
  // Only "Y" or "y" ticks the entry; "N", an empty field or any other text leaves it unticked.
  e.ticked = field(tab2 + 1, tab3).compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
  e.description = field(tab3 + 1, tab4);

  // The checks run in order and only the first failure is reported: symbol length, then local name
  // length, then the safety of the local name.
  QString why;
  if (e.symbol.size() > kMaxSymbolLength) {
    why = QStringLiteral("the symbol is longer than %1 characters.").arg(kMaxSymbolLength);
  } else if (e.localName.size() > kMaxLocalNameLength) {
    why = QStringLiteral("the local name is longer than %1 characters.").arg(kMaxLocalNameLength);
  } else if (!platform::IsSafeLocalName(e.localName)) {
    why = QStringLiteral("the local name may not contain \"/\", \"\\\", \"..\" or a NUL character.");
  }
  if (!why.isEmpty()) {
    if (errorText) *errorText = why;
    return StockListLine::Error;
  }
  // *entry is written only for an Entry line; on every other kind the caller's entry keeps its
  // earlier contents.
  if (entry) *entry = std::move(e);
  return StockListLine::Entry;
}

StockListReadResult StockListFile::read(const QString& path) {
  StockListReadResult result;
  // A missing file is not an error: fileFound stays false and errorText stays empty, so ok() is
  // false but hasError() is too.
  if (path.isEmpty() || !QFileInfo::exists(path)) return result;
  result.fileFound = true;

  StockListReader reader(path);
  if (!reader.open()) {
    result.errorText = reader.errorText();
    return result;
  }
  StockListLine kind;
  StockListEntry entry;
  // Comment and Ignored lines are counted by the reader but add nothing to entries.
  while (reader.next(&kind, &entry)) {
    if (kind == StockListLine::Entry) result.entries.append(entry);
  }
  result.linesRead = reader.errorLine() > 0 ? reader.errorLine() - 1 : reader.lineNumber();
  result.errorText = reader.errorText();
  result.errorLine = reader.errorLine();
  return result;
}

// Every line, the last one included, ends in CR LF; an empty list gives empty bytes.
QByteArray StockListFile::toBytes(const QList<StockListEntry>& entries) {
  QString text;
  for (const StockListEntry& e : entries) {
    text += StripBlanks(e.symbol) + QLatin1Char('\t') + StripBlanks(e.localName) + QLatin1Char('\t') +
            (e.ticked ? QLatin1Char('Y') : QLatin1Char('N')) + QLatin1Char('\t') + StripBlanks(e.description) +
            QStringLiteral("\r\n");
  }
  return text.toUtf8();
}

bool StockListFile::write(const QString& path, const QList<StockListEntry>& entries, QString* errorText,
                          const QByteArray& unreadTail) {
  // Wraps each reason in a message that names the path; always returns false, so a failure is one
  // return away.
  auto fail = [&](const QString& why) {
    if (errorText) *errorText = QStringLiteral("The stock list file \"%1\" could not be written: %2").arg(path, why);
    return false;
  };
  if (path.isEmpty()) return fail(QStringLiteral("no file name."));
  // unreadTail is appended verbatim after the new lines, so bytes the reader never reached are
  // kept.
  const QString why = platform::ReplaceFile(path, toBytes(entries) + unreadTail);
  // An empty reason from ReplaceFile means success; anything else goes through fail.
  return why.isEmpty() || fail(why);
}

QByteArray StockListFile::linesFrom(const QByteArray& bytes, int line) {
  qsizetype pos = 0;
  for (int current = 1; current < line; ++current) {
    while (pos < bytes.size() && bytes[pos] != '\n' && bytes[pos] != '\r') ++pos;
    if (pos >= bytes.size()) return QByteArray();
    // A CR followed by LF is one line end, so both bytes are skipped; a lone CR or LF is skipped
    // alone.
    if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    ++pos;
  }
  return bytes.mid(pos);
}

// ---- StockListReader -----------------------------------------------------------------------

StockListReader::StockListReader(const QString& path) : m_path(path) {}
// Defaulted in the .cpp, where QFile is complete, so m_file's unique_ptr can destroy it.
StockListReader::~StockListReader() = default;

bool StockListReader::open() {
  // The QFile is created before the checks and dropped on each failure, so next() sees a null
  // m_file and returns false.
  m_file = std::make_unique<QFile>(m_path);
  const QFileInfo info(m_path);
  // A path that exists but is not a regular file, such as a folder, is refused before the open is
  // tried.
  if (info.exists() && !info.isFile()) {
    m_errorText = QStringLiteral("The stock list file \"%1\" could not be read: it is not a regular file.").arg(m_path);
    m_file.reset();
    return false;
  }
  if (!m_file->open(QIODevice::ReadOnly)) {
    m_errorText = QStringLiteral("The stock list file \"%1\" could not be read: %2").arg(m_path, m_file->errorString());
    m_file.reset();
    return false;
  }
  return true;
}

// One line of raw bytes without its line end (LF, CR LF or CR). False at the end of the file
// or on a read error (m_errorText set).
bool StockListReader::readRawLine(QByteArray* line) {
  // The buffer and its position persist across calls; each call continues from where the last line
  // ended.
  line->clear();
  for (;;) {
    if (m_pos >= m_buffer.size()) {
      // After end of file, a final line with no line end is still returned once; an empty
      // remainder ends the reading.
      if (m_eof) return !line->isEmpty();
      m_buffer = m_file->read(kChunkSize);
      m_pos = 0;
      // An empty read is either a read error or the end of the file; QFile's error state tells
      // them apart.
      if (m_buffer.isEmpty()) {
        if (m_file->error() != QFileDevice::NoError) {
          m_errorText = lineError(m_lineNumber + 1,
                                  QStringLiteral("the file could not be read (%1).").arg(m_file->errorString()));
          m_errorLine = m_lineNumber + 1;
          return false;
        }
        m_eof = true;
        return !line->isEmpty();
      }
      // The previous chunk ended in a CR. If this chunk starts with LF, that byte belongs to the
      // same CR LF line end and is skipped.
      if (m_pendingCr) {
        m_pendingCr = false;
        if (m_buffer.at(0) == '\n') m_pos = 1;
        continue;
      }
    }
    const char* data = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    qsizetype i = m_pos;
    while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
    line->append(data + m_pos, i - m_pos);
    // No line end in the rest of this chunk, so the piece is kept and the next chunk is fetched to
    // continue the line.
    if (i == size) {
      m_pos = size;
      continue;
    }
    m_pos = i + 1;
    if (data[i] == '\r') {
      if (m_pos < size) {
        if (data[m_pos] == '\n') ++m_pos;
      } else {
        // A CR at the very end of the chunk: whether an LF follows is only known from the next
        // chunk.
        m_pendingCr = true;
      }
    }
    return true;
  }
}

bool StockListReader::next(StockListLine* kind, StockListEntry* entry) {
  // Once an error is stored, or the file never opened, every later call returns false right away.
  if (!m_file || hasError()) return false;
  QByteArray raw;
  if (!readRawLine(&raw)) {
    // A final line without a line end is returned above; here the file is done (or failed).
    return false;
  }
  ++m_lineNumber;
  // Only the first line can carry the byte order mark; elsewhere those bytes stay part of the
  // line.
  if (m_lineNumber == 1 && raw.startsWith("\xEF\xBB\xBF")) raw.remove(0, 3);  // UTF-8 byte order mark
  QString why;
  const StockListLine k = StockListFile::parseLine(platform::DecodeUtf8OrLatin1(raw), entry, &why);
  // On an error, *kind is still set to Error but the call returns false and the line is counted in
  // m_lineNumber and m_errorLine.
  if (k == StockListLine::Error) {
    m_errorText = lineError(m_lineNumber, why);
    m_errorLine = m_lineNumber;
    if (kind) *kind = k;
    return false;
  }
  if (kind) *kind = k;
  return true;
}

// ---- mdlGlobal -----------------------------------------------------------------------------

QString mdlGlobal::GetFolderPath(const QString& path) {
  // Only "/" is looked for. For example, "data/list.txt" gives "data/", and "list.txt" gives "".
  const qsizetype last = path.lastIndexOf(QLatin1Char('/'));
  return last < 0 ? QString() : path.left(last + 1);
}
