#pragma once
// Building a main stock list from the members of a market index: the table of 80 world indices,
// the address of an index's component pages, the members read from one page, the removal of
// duplicate lines and the rules that decide when the paging ends. Widget-free: the builder
// window fetches the pages and hands their bytes here; tests hand page texts directly.
//
//   MainListBuild build(row);
//   while (build.state() == MainListBuild::State::NeedPage) {
//     fetch ComponentPageAddress(host, build.ticker(), build.page()) ...
//     ok ? build.addPage(PageText(bytes)) : build.fetchFailed();
//   }
//   Finished -> build.listBytes(), build.notes();  Failed -> build.failure()
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mainlistbuilder {

// A component page lists at most this many members; a full page asks for the next one.
inline constexpr int kMembersPerPage = 50;
// More pages than this are taken for a service that never ends its list.
inline constexpr int kMaxPages = 200;

// The 80 indices, each "^" + ticker, a TAB, and "region country-or-market index-name".
QStringList GetWorldIndices();

// The ticker of an index row: the text before its TAB, blanks removed, without its first
// character (the "^"). "^GSPC\t..." gives "GSPC".
QString TickerOfRow(const QString& row);
// The row as the list's tooltip shows it: " " + row with its TAB as three blanks + " ".
QString RowTooltip(const QString& row);
// The row in the confirmation question: its TAB as one blank.
QString RowForQuestion(const QString& row);

// The address of one component page on the quote host ("http://host"): "/q/cp?s=%5E" + ticker,
// and from the second page (page 1) on "&c=" + page.
QString ComponentPageAddress(const QString& quoteHost, const QString& ticker, int page);

// The text the members are read from: the reply split into lines that end at a CR or a CR LF
// (a lone LF stays in the text), each line without the blanks at its ends, joined without
// separators. UTF-8, or Latin-1 when the bytes are not valid UTF-8.
QString PageText(const QByteArray& reply);

// The first line of a built list: the index row's "^"-ticker as symbol and local name, "Y",
// and the row's description.
QString IndexLine(const QString& row);

// Why a member cannot become a list entry ("" when it can): its local name is a file name in
// the data folder and its fields are a line of a stock list file, so a symbol or local name
// that is empty, too long for the list (12 and 10 characters), holds ":" or a control character
// (a TAB included), or a local name holding "/", "\" or "..", is refused.
QString MemberProblem(const QString& symbol, const QString& localName);

// The members found on one page.
struct Extraction {
  QStringList lines;    // "symbol TAB local name TAB Y TAB name", in page order
  int found = 0;        // members with a symbol and a name, refused ones included
  QStringList dropped;  // one note per member left out, saying which and why
  bool ok() const { return !lines.isEmpty(); }
};

// Reads the members of a component page text (PageText). The members follow the header row
// that ends in "Volume</td></tr>"; each is a link "<a href=\"/q?s=SYMBOL\"" with its name
// between the next "<small>" and "</small>" of its own row. In a symbol "&amp;" becomes "N" and
// "-" is removed; a symbol with one dot is listed as the first four characters before the dot,
// the dot and the rest (SCCC5.BK as SCCC.BK, CP71.BK as CP7.BK), with the part before the dot as
// local name; without a dot, or with more than one, the symbol is its own local name (with more
// than one dot, the part before the first). In a name "&amp;" becomes "&", and TABs and line
// breaks become blanks.
Extraction ExtractComponentsFromHtml(const QString& page);

// The lines of a CR LF text in order, each kept only when it does not occur anywhere in the
// lines kept before it (a substring test, not a whole-line comparison; empty lines dropped),
// joined by CR LF without a final one.
QString RemoveDuplicateLines(const QString& text);

// One build of a main list, page after page.
class MainListBuild {
 public:
  enum class State { NeedPage, Finished, Failed };
  enum class Failure {
    None,
    FetchFailed,   // a page could not be fetched, or the reply was empty
    NothingFound,  // no member could be read
    TooManyPages,  // the list went on beyond kMaxPages pages
  };

  explicit MainListBuild(const QString& indexRow);

  State state() const { return m_state; }
  Failure failure() const { return m_failure; }
  // The ticker of the index and the page to fetch next (0 = the first page).
  QString ticker() const { return m_ticker; }
  int page() const { return m_page; }

  // The next page's text (PageText of the reply). A page without members, whatever else it
  // holds, ends the list when 50 or more members were found before and fails the build
  // otherwise. A page with fewer than 50 members, or one whose members (those left out
  // included) were all met before, ends the list; a full page asks for the next. The finished
  // list goes through RemoveDuplicateLines.
  State addPage(const QString& pageText);
  // The next page could not be fetched: the build fails, nothing is kept.
  State fetchFailed();

  // Members found so far (as counted for the paging) and member lines kept (duplicates and
  // refused members not counted).
  int found() const { return m_found; }
  int memberCount() const { return int(m_lines.size()) - (m_lines.isEmpty() ? 0 : 1); }
  // The finished list as saved: the index line, then the members, CR LF after every line, UTF-8.
  QByteArray listBytes() const;
  // A note per member left out (see MemberProblem), in page order.
  QStringList notes() const { return m_notes; }

 private:
  State finish();
  State fail(Failure failure);

  QString m_row;
  QString m_ticker;
  int m_page = 0;
  int m_found = 0;
  State m_state = State::NeedPage;
  Failure m_failure = Failure::None;
  QStringList m_lines;
  QSet<QString> m_seen;
  QStringList m_notes;
  QSet<QString> m_seenNotes;
};

}  // namespace mainlistbuilder
