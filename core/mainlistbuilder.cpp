/*
 * Turns the component pages of a market index into the lines of a main stock list. A caller
 * creates MainListBuild from an index row, fetches each page at ComponentPageAddress, decodes it
 * with PageText and hands the text to addPage. addPage reads the page with
 * ExtractComponentsFromHtml, appends lines not met before (tracked in m_seen) and keeps one note
 * per left-out member (tracked in m_seenNotes). Once the state leaves NeedPage it stays there:
 * finish runs the list through RemoveDuplicateLines, fail clears the lines, and listBytes gives
 * bytes only after Finished.
 */
#include "core/mainlistbuilder.h"

#include "core/stocklistfile.h"
#include "platform/localname.h"
#include "platform/texttools.h"

namespace mainlistbuilder {

using platform::HasControlCharacter;
using platform::StripBlanks;

namespace {

// The same separator joins m_lines for RemoveDuplicateLines and splits the result back in finish.
const QString kCrLf = QStringLiteral("\r\n");
// Members are searched only after this header end, so links earlier on the page are never read as
// members.
const QLatin1String kHeaderEnd("Volume</td></tr>");
// The body starts at the first cell after the header; a page without one yields nothing.
const QLatin1String kFirstCell("<td ");
// "<a href=" + a double quote + "/q?s=": 14 characters before each member's symbol.
const QLatin1String kMemberMarker("<a href=\"/q?s=");
// A member's name lies between these two tags, and only counts when both come before the next
// member's link.
const QLatin1String kNameStart("<small>");
const QLatin1String kNameEnd("</small>");

// One row of the fixed index table: a ticker that starts with "^", and its description.
struct IndexRow {
  const char* ticker;
  const char* description;
};

// clang-format off
constexpr IndexRow kWorldIndices[] = {
    {"^CCSI", "Africa/Middle East Egypt CMA"},
    {"^TA100", "Africa/Middle East Israel TA-100"},
    {"^MERV", "Americas Argentina MerVal"},
    {"^BVSP", "Americas Brazil Bovespa"},
    {"^GSPTSE", "Americas Canada S&P TSX Composite"},
    {"^MXX", "Americas Mexico IPC"},
    {"^GSPC", "Americas United States 500 Index"},
    {"^AORD", "Asia/Pacific Australia All Ordinaries"},
    {"^SSEC", "Asia/Pacific China Shanghai Composite"},
    {"^HSI", "Asia/Pacific Hong Kong Hang Seng"},
    {"^BSESN", "Asia/Pacific India BSE 30"},
    {"^JKSE", "Asia/Pacific Indonesia Jakarta Composite"},
    {"^N225", "Asia/Pacific Japan Nikkei 225"},
    {"^KLSE", "Asia/Pacific Malaysia KLSE Composite"},
    {"^NZ50", "Asia/Pacific New Zealand NZSE 50"},
    {"^STI", "Asia/Pacific Singapore Straits Times"},
    {"^KS11", "Asia/Pacific South Korea Seoul Composite"},
    {"^TWII", "Asia/Pacific Taiwan Taiwan Weighted"},
    {"^SETI", "Asia/Pacific Thailand SET"},
    {"^ATX", "Europe Austria ATX"},
    {"^BFX", "Europe Belgium BEL-20"},
    {"^PX50", "Europe Czech Republic PX50"},
    {"^KFX", "Europe Denmark KFX"},
    {"^FCHI", "Europe France CAC 40"},
    {"^GDAXI", "Europe Germany DAX"},
    {"^MIBTEL", "Europe Italy MIBTel"},
    {"^AEX", "Europe Netherlands AEX General"},
    {"^OSEAX", "Europe Norway OSE All Share"},
    {"^MTMS", "Europe Russia MTMS"},
    {"^SMSI", "Europe Spain Madrid General"},
    {"^SXAXPI", "Europe Sweden Stockholm General"},
    {"^SSMI", "Europe Switzerland Swiss Market"},
    {"^XU100", "Europe Turkey ISE National-100"},
    {"^FTSE", "Europe United Kingdom FTSE 100"},
    {"^DJC", "US Commodities DJ Commodity Index"},
    {"^DJS2", "US Commodities DJ Spot Commodity Index"},
    {"^XAU", "US Commodities Gold and Silver Sector"},
    {"^DJU", "US Dow Jones Averages Utilities"},
    {"^DJT", "US Dow Jones Averages Transportation"},
    {"^DJI", "US Dow Jones Averages Industrial"},
    {"^DJA", "US Dow Jones Averages Composite"},
    {"^IXBK", "US Nasdaq Bank"},
    {"^NBI", "US Nasdaq Biotechnology"},
    {"^IXIC", "US Nasdaq Composite"},
    {"^IXK", "US Nasdaq Computer"},
    {"^IXFN", "US Nasdaq Other Finance"},
    {"^IXF", "US Nasdaq Financial 100"},
    {"^IXID", "US Nasdaq Industrial"},
    {"^IXIS", "US Nasdaq Insurance"},
    {"^NDX", "US Nasdaq 100"},
    {"^IXQ", "US Nasdaq National Market Composite"},
    {"^IXUT", "US Nasdaq Telecommunications"},
    {"^IXTR", "US Nasdaq Transportation"},
    {"^TV.O", "US Nasdaq Volume in 000's"},
    {"^NYA", "US New York Stock Exchange Composite"},
    {"^NIN", "US New York Stock Exchange International 100"},
    {"^NTM", "US New York Stock Exchange TMT"},
    {"^NUS", "US New York Stock Exchange U.S. 100"},
    {"^TV.N", "US New York Stock Exchange Volume in 000's"},
    {"^NWL", "US New York Stock Exchange World Leaders"},
    {"^XAX", "US Other U.S. Indices AMEX Composite"},
    {"^IIX", "US Other U.S. Indices Internet Index"},
    {"^NWX", "US Other U.S. Indices Networking"},
    {"^XMI", "US Other U.S. Indices Major Market"},
    {"^PSE", "US Other U.S. Indices Technology"},
    {"^SOXX", "US Other U.S. Indices Semiconductor"},
    {"^RUI", "US Other U.S. Indices Russell 1000"},
    {"^RUT", "US Other U.S. Indices Russell 2000"},
    {"^RUA", "US Other U.S. Indices Russell 3000"},
    {"^DOT", "US Other U.S. Indices Internet Sector"},
    {"^DWC", "US Other U.S. Indices Wilshire 5000"},
    {"^OEX", "US Standard and Poor's 100 Index"},
    {"^SPSUPX", "US Standard and Poor's Composite 1500"},
    {"^MID", "US Standard and Poor's Midcap 400"},
    {"^GSPC", "US Standard and Poor's 500 Index"},
    {"^SML", "US Standard and Poor's Smallcap 600"},
    {"^TNX", "US Treasury Securities (yield x10) 10-Year Note"},
    {"^IRX", "US Treasury Securities (yield x10) 13-Week Bill"},
    {"^TYX", "US Treasury Securities (yield x10) 30-Year Bond"},
    {"^FVX", "US Treasury Securities (yield x10) 5-Year Note"},
};
// clang-format on
static_assert(std::size(kWorldIndices) == 80);

// A name as one field of one line: TABs and line breaks become blanks.
QString SingleLine(QString name) {
  // Other_Control covers TAB, CR and LF, so "A\tB" becomes "A B" and cannot add a field to the
  // list line.
  for (QChar& c : name)
    if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
  return name;
}

}  // namespace

// Rows follow table order. "^GSPC" occurs twice with two descriptions, so rows differ while
// tickers do not.
QStringList GetWorldIndices() {
  QStringList rows;
  rows.reserve(qsizetype(std::size(kWorldIndices)));
  for (const IndexRow& row : kWorldIndices)
    rows << QLatin1String(row.ticker) + QLatin1Char('\t') + QLatin1String(row.description);
  return rows;
}

// mid(1) drops the first character whatever it is; a row without a TAB is taken whole.
QString TickerOfRow(const QString& row) {
  const qsizetype tab = row.indexOf(QLatin1Char('\t'));
  return StripBlanks(tab < 0 ? row : row.left(tab)).mid(1);
}

QString RowTooltip(const QString& row) {
  return QLatin1Char(' ') + QString(row).replace(QLatin1Char('\t'), QLatin1String("   ")) + QLatin1Char(' ');
}

QString RowForQuestion(const QString& row) { return QString(row).replace(QLatin1Char('\t'), QLatin1Char(' ')); }

QString ComponentPageAddress(const QString& quoteHost, const QString& ticker, int page) {
  QString address = quoteHost + QStringLiteral("/q/cp?s=%5E") + ticker;
  if (page > 0) address += QStringLiteral("&c=") + QString::number(page);
  return address;
}

QString PageText(const QByteArray& reply) {
  const QString text = platform::DecodeUtf8OrLatin1(reply);

  QString page;
  page.reserve(text.size());
  qsizetype start = 0;
  while (start < text.size()) {
    // Lines end at CR only, so a lone LF stays inside a line; with no further CR the rest of the
    // text is the last line.
    qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
    if (cr < 0) cr = text.size();
    // Lines are joined with nothing between them, so a tag split over lines is rejoined: "<small>"
    // CR LF " Acme</small>" becomes "<small>Acme</small>".
    page += StripBlanks(text.mid(start, cr - start));
    start = cr + 1;
    // An LF right after the CR is skipped, so CR LF counts as one break.
    if (start < text.size() && text.at(start) == QLatin1Char('\n')) ++start;
  }
  return page;
}

QString IndexLine(const QString& row) {
  const qsizetype tab = row.indexOf(QLatin1Char('\t'));
  const QString symbol = StripBlanks(tab < 0 ? row : row.left(tab));
  // Without a TAB the description is empty and the line ends in "\tY\t".
  const QString description = tab < 0 ? QString() : row.mid(tab + 1);
  return symbol + QLatin1Char('\t') + symbol + QStringLiteral("\tY\t") + description;
}

QString MemberProblem(const QString& symbol, const QString& localName) {
  // The tests run in this order and the first that matches is the one reported; a symbol both too
  // long and holding ":" reports only its length.
  if (symbol.isEmpty() || localName.isEmpty()) return QStringLiteral("empty symbol or local name");
  if (symbol.size() > StockListFile::kMaxSymbolLength)
    return QStringLiteral("symbol longer than %1 characters").arg(StockListFile::kMaxSymbolLength);
  if (localName.size() > StockListFile::kMaxLocalNameLength)
    return QStringLiteral("local name longer than %1 characters").arg(StockListFile::kMaxLocalNameLength);
  if (!platform::IsSafeLocalName(localName)) return QStringLiteral("local name holds \"/\", \"\\\" or \"..\"");
  if (symbol.contains(QLatin1Char(':')) || localName.contains(QLatin1Char(':'))) return QStringLiteral("holds \":\"");
  if (HasControlCharacter(symbol) || HasControlCharacter(localName))
    return QStringLiteral("holds a TAB or a control character");
  return QString();
}

Extraction ExtractComponentsFromHtml(const QString& page) {
  Extraction out;
  const qsizetype header = page.indexOf(kHeaderEnd);
  // No header or no first cell: an empty Extraction with found 0, which addPage treats as a page
  // without members.
  if (header < 0) return out;
  const qsizetype first = page.indexOf(kFirstCell, header);
  if (first < 0) return out;
  const QString body = page.mid(first);

  qsizetype from = 0;
  for (;;) {
    const qsizetype marker = body.indexOf(kMemberMarker, from);
    if (marker < 0) break;
    const qsizetype symbolStart = marker + kMemberMarker.size();
    const qsizetype quote = body.indexOf(QLatin1Char('"'), symbolStart);
    // A link without a closing quote ends the scan; members after it are not read.
    if (quote < 0) break;
    // The symbol is the raw text between the marker and the next double quote, before any
    // rewriting.
    const QString pageSymbol = body.mid(symbolStart, quote - symbolStart);

    // The name belongs to this member only when it comes before the next member's link;
    // otherwise this row has none and the next row keeps its own.
    const qsizetype nextMarker = body.indexOf(kMemberMarker, quote);
    const qsizetype rowEnd = nextMarker < 0 ? body.size() : nextMarker;
    const qsizetype nameStart = body.indexOf(kNameStart, quote);
    const qsizetype nameEnd = nameStart < 0 ? -1 : body.indexOf(kNameEnd, nameStart + kNameStart.size());
    // A member without its own name is noted but not counted in found, so it does not help make a
    // full page.
    if (nameStart < 0 || nameEnd < 0 || nameEnd >= rowEnd) {
      out.dropped << pageSymbol + QStringLiteral(": no name");
      if (nextMarker < 0) break;
      from = nextMarker;
      continue;
    }
    // The next search starts after this member's name.
    from = nameEnd + kNameEnd.size();

    QString symbol = pageSymbol;
    // "M&amp;M" becomes "MNM", and the "-" removal turns "BRK-B" into "BRKB".
    symbol.replace(QLatin1String("&amp;"), QLatin1String("N"));
    symbol.remove(QLatin1Char('-'));
    QString listSymbol = symbol;
    QString localName = symbol;
    const qsizetype dot = symbol.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
      localName = symbol.left(dot);
      if (symbol.count(QLatin1Char('.')) == 1) {
        // With one dot the part before it is cut to four characters: "ABCDEF.BK" is listed as
        // "ABCD.BK" with local name "ABCDEF".
        listSymbol = localName.left(4) + symbol.mid(dot);
        if (listSymbol == QLatin1String("CP71.BK")) listSymbol = QStringLiteral("CP7.BK");
      }
    }
    QString name = body.mid(nameStart + kNameStart.size(), nameEnd - nameStart - kNameStart.size());
    name.replace(QLatin1String("&amp;"), QLatin1String("&"));

    // found grows before the member is checked, so refused members still count toward a full page
    // of 50.
    ++out.found;
    const QString problem = MemberProblem(listSymbol, localName);
    if (!problem.isEmpty()) {
      out.dropped << pageSymbol + QStringLiteral(": ") + problem;
      // from was already moved past this member's name, so the scan goes on with the next member.
      continue;
    }
    // The line holds symbol, local name, "Y" and name, TAB-separated.
    out.lines << listSymbol + QLatin1Char('\t') + localName + QStringLiteral("\tY\t") + SingleLine(name);
  }
  return out;
}

QString RemoveDuplicateLines(const QString& text) {
  // A line that appears anywhere in the lines kept so far is dropped: a member listed again
  // with a shorter name (its line a prefix of the first one) goes in once.
  QString kept;
  for (const QString& line : text.split(kCrLf)) {
    if (line.isEmpty() || kept.contains(line)) continue;
    kept += line + kCrLf;
  }
  // Drops the CR LF after the last kept line; with no kept line the text stays empty.
  kept.chop(kCrLf.size());
  return kept;
}

// The ticker is read once from the row and serves every page address of this build.
MainListBuild::MainListBuild(const QString& indexRow) : m_row(indexRow), m_ticker(TickerOfRow(indexRow)) {}

MainListBuild::State MainListBuild::addPage(const QString& pageText) {
  // After Finished or Failed, further pages change nothing and the final state comes back.
  if (m_state != State::NeedPage) return m_state;
  const Extraction page = ExtractComponentsFromHtml(pageText);
  // Members left out count as members of the page: a full page of them is no repeat of an
  // earlier page, and a repeated page adds no second note.
  int added = 0;
  // New notes count as added, so a page whose members were all refused still counts as new the
  // first time.
  for (const QString& note : page.dropped) {
    if (m_seenNotes.contains(note)) continue;
    m_seenNotes.insert(note);
    m_notes << note;
    ++added;
  }
  if (page.found == 0) {
    // One full page (50 members) followed by an empty page finishes; an empty first page fails.
    if (m_found >= kMembersPerPage) return finish();
    return fail(Failure::NothingFound);
  }
  m_found += page.found;

  // The index line goes in once, before the first members, and into m_seen, so a member line equal
  // to it is skipped.
  if (m_lines.isEmpty()) {
    const QString index = IndexLine(m_row);
    m_lines << index;
    m_seen.insert(index);
  }
  for (const QString& line : page.lines) {
    if (m_seen.contains(line)) continue;
    m_seen.insert(line);
    m_lines << line;
    ++added;
  }
  // A page of members met already: the service repeats itself, the list is complete.
  if (added == 0) return finish();
  if (page.found < kMembersPerPage) return finish();
  // Pages 0 to 199 can be read: a full page at m_page 199 fails with TooManyPages instead of
  // asking for page 200.
  if (m_page + 1 >= kMaxPages) return fail(Failure::TooManyPages);
  ++m_page;
  return m_state;
}

MainListBuild::State MainListBuild::fetchFailed() {
  if (m_state != State::NeedPage) return m_state;
  return fail(Failure::FetchFailed);
}

MainListBuild::State MainListBuild::finish() {
  // Duplicates are removed before counting, so a list left with only its index line fails with
  // NothingFound.
  if (!m_lines.isEmpty()) m_lines = RemoveDuplicateLines(m_lines.join(kCrLf)).split(kCrLf);
  if (memberCount() == 0) return fail(Failure::NothingFound);
  m_state = State::Finished;
  return m_state;
}

MainListBuild::State MainListBuild::fail(Failure failure) {
  m_failure = failure;
  // Notes and the found count are kept; only the lines and their seen set are cleared.
  m_lines.clear();
  m_seen.clear();
  m_state = State::Failed;
  return m_state;
}

QByteArray MainListBuild::listBytes() const {
  if (m_state != State::Finished) return QByteArray();
  QByteArray out;
  // Every line ends in CR LF, the last one too, unlike the text RemoveDuplicateLines returns.
  for (const QString& line : m_lines) out += line.toUtf8() + "\r\n";
  return out;
}

}  // namespace mainlistbuilder
