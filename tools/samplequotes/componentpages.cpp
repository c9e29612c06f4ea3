/*
 * Builds the sample quote service's index component pages and answers requests for them.
 * MemberCount and SyntheticMembers hash the index symbol into a member count and a member list.
 * Page slices any member list into a 50-row HTML page. Each row's price, change and volume are
 * hashed from the member's symbol alone. An instance keeps what tests set (member lists, unknown
 * indexes, a fault and its page, the slow-reply time) under one mutex. serve copies that state
 * under the lock, then waits, writes a fault or builds the page after releasing it.
 */
#include "componentpages.h"

#include <httplib.h>

#include <algorithm>

namespace samplequotes {

namespace {

// The length includes the caret, so "^ABCDEFGHIJKL", 13 characters, gets Not Found.
constexpr int kMaxIndexSymbolLength = 12;

// 64-bit FNV-1a over the bytes; the quint8 cast keeps UTF-8 bytes above 0x7F from sign-extending
// into the high bits.
quint64 Fnv1a(const QByteArray& bytes) {
  quint64 h = 1469598103934665603ULL;
  for (const char c : bytes) {
    h ^= quint8(c);
    h *= 1099511628211ULL;
  }
  return h;
}

quint64 Mix(quint64 x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

QByteArray Escaped(const QString& text) { return text.toUtf8().replace("&", "&amp;"); }

// "1,234,500"
QByteArray Grouped(quint64 n) {
  QByteArray digits = QByteArray::number(n);
  // Commas go in from the right, so earlier positions stay valid: "1234500" takes one at 4, then
  // one at 1, giving "1,234,500"; three digits or fewer take none.
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, ',');
  return digits;
}

QByteArray MemberRow(const ComponentMember& member) {
  // Every figure comes from the symbol alone, so a member shows the same price, change and volume
  // on any page and in any list.
  const quint64 h = Mix(Fnv1a(member.symbol.toUtf8()));
  // Price in cents, 100 to 30099, that is 1.00 to 300.99; 105 cents prints "1.05" because the
  // cents are padded to two digits.
  const quint64 cents = 100 + h % 30000;
  // -200 to +200 cents; -5 prints "-0.05" and 0 prints "+0.00".
  const qint64 change = qint64(Mix(h) % 401) - 200;
  const QByteArray last =
      QByteArray::number(cents / 100) + '.' + QByteArray::number(cents % 100).rightJustified(2, '0');
  const QByteArray moved = QByteArray(change < 0 ? "-" : "+") + QByteArray::number(qAbs(change) / 100) + '.' +
                           QByteArray::number(qAbs(change) % 100).rightJustified(2, '0');
  const QByteArray name = member.small ? "<small>" + Escaped(member.name) + "</small>" : Escaped(member.name);
  const QByteArray symbol = Escaped(member.symbol);
  return "    <tr><td class=\"cell\"><b><a href=\"/q?s=" + symbol + "\">" + symbol +
         "</a></b></td><td class=\"cell\">" + name + "</td><td class=\"cell\"><b>" + last +
         "</b></td><td class=\"cell\">" + moved + "</td><td class=\"cell\">" + Grouped(Mix(h ^ 7) % 20000000) +
         "</td></tr>\r\n";
}

// 14, 14 and 6 words give 1176 names, so names may repeat within an index; only the symbols are
// kept distinct.
const char* const kFirstWords[] = {"Atlas",  "Harbor",   "Summit", "Crescent", "Pioneer", "Granite", "Meridian",
                                   "Silver", "Northern", "Golden", "Pacific",  "United",  "Royal",   "Eastern"};
const char* const kSecondWords[] = {"Energy", "Holdings",  "Bank",      "Foods",  "Steel",   "Telecom", "Properties",
                                    "Motors", "Chemicals", "Insurance", "Retail", "Airways", "Pharma",  "Textiles"};
const char* const kEndings[] = {"Inc", "Corp", "Ltd", "PLC", "Group", "Co"};

}  // namespace

// 10 plus 0..190 gives 10 to 200; the symbol is hashed as given, so "^hsi" and "^HSI" may get
// different counts.
int ComponentPages::MemberCount(const QString& indexSymbol) { return 10 + int(Mix(Fnv1a(indexSymbol.toUtf8())) % 191); }

QList<ComponentMember> ComponentPages::SyntheticMembers(const QString& indexSymbol) {
  const quint64 seed = Mix(Fnv1a(indexSymbol.toUtf8()));
  const int count = MemberCount(indexSymbol);
  const char prefix = char('A' + seed % 26);
  QList<ComponentMember> members;
  members.reserve(count);
  for (int i = 0; i < count; ++i) {
    // The prefix and three letters counting in base 26: distinct within the index.
    QString symbol{QLatin1Char(prefix)};
    // Each digit is inserted just after the prefix, so the lowest digit ends last: i = 27 gives
    // prefix + "ABB"; 26^3 = 17576 combinations stay distinct far past 200 members.
    for (int n = i, digit = 0; digit < 3; ++digit, n /= 26) symbol.insert(1, QLatin1Char(char('A' + n % 26)));
    const quint64 h = Mix(seed ^ quint64(i + 1));
    const QString name = QLatin1String(kFirstWords[h % std::size(kFirstWords)]) + QLatin1Char(' ') +
                         QLatin1String(kSecondWords[(h >> 8) % std::size(kSecondWords)]) + QLatin1Char(' ') +
                         QLatin1String(kEndings[(h >> 16) % std::size(kEndings)]);
    members << ComponentMember{symbol, name, true};
  }
  return members;
}

QByteArray ComponentPages::Page(const QString& indexSymbol, const QList<ComponentMember>& members, int page) {
  const QByteArray index = Escaped(indexSymbol);
  // qsizetype keeps page * 50 from overflowing int. With 120 members, page 2 has first 100 and
  // last 120 and shows "Showing 101 - 120 of 120"; page 3 has first 150 past last, so it shows no
  // rows.
  const qsizetype first = qsizetype(page) * kMembersPerPage;
  const qsizetype last = std::min(members.size(), first + kMembersPerPage);
  QByteArray html;
  html += "<html>\r\n<head>\r\n  <title>Components of " + index + "</title>\r\n</head>\r\n<body>\r\n";
  html += "  <h1>" + index + " components</h1>\r\n";
  if (first < last)
    html += "  <p>Showing " + QByteArray::number(first + 1) + " - " + QByteArray::number(last) + " of " +
            QByteArray::number(members.size()) + "</p>\r\n";
  else
    html += "  <p>No more components</p>\r\n";
  html += "  <table class=\"components\" width=\"100%\">\r\n";
  html +=
      "    <tr><td class=\"head\">Symbol</td><td class=\"head\">Name</td><td class=\"head\">Last Trade</td>"
      "<td class=\"head\">Change</td><td class=\"head\">Volume</td></tr>\r\n";
  for (qsizetype i = first; i < last; ++i) html += MemberRow(members[i]);
  html += "  </table>\r\n";
  // The Next link appears only while members remain after this page; page 2 of 120 members gets
  // none.
  if (last < members.size()) {
    QByteArray ticker = indexSymbol.toUtf8();
    if (ticker.startsWith('^')) ticker = "%5E" + ticker.mid(1);
    // The '&' inside the attribute is written "&amp;", and the caret is sent as %5E, as in the
    // requests.
    html += "  <p><a href=\"/q/cp?s=" + ticker + "&amp;c=" + QByteArray::number(page + 1) + "\">Next</a></p>\r\n";
  }
  html += "</body>\r\n</html>\r\n";
  return html;
}

QByteArray ComponentPages::NotFoundPage() {
  return "<html><head><title>Not Found</title></head>\n"
         "<body><h1>Not Found</h1><p>The requested URL was not found on this server.</p></body></html>\n";
}

void ComponentPages::setMembers(const QString& indexSymbol, const QList<ComponentMember>& members) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Keyed by the symbol exactly as given, with case and spaces kept; a second call for the same
  // symbol replaces the list.
  m_members.insert(indexSymbol, members);
}

void ComponentPages::addUnknownIndex(const QString& indexSymbol) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Stored in upper case, and serve compares the upper-cased request symbol, so this match ignores
  // case.
  m_unknown.insert(indexSymbol.toUpper());
}

void ComponentPages::setFault(ComponentFault fault, int page) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_fault = fault;
  m_faultPage = page;
}

void ComponentPages::setSlowReplyMs(int ms) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_slowReplyMs = ms;
}

void ComponentPages::reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_members.clear();
  m_unknown.clear();
  m_fault = ComponentFault::None;
  m_faultPage = -1;
  m_slowReplyMs = 30000;
}

void ComponentPages::serve(const httplib::Request& req, httplib::Response& res, const std::function<bool(int)>& wait) {
  const QString index = QString::fromStdString(req.get_param_value("s")).trimmed();
  bool pageOk = false;
  int page = req.has_param("c") ? QString::fromStdString(req.get_param_value("c")).toInt(&pageOk) : 0;
  // A missing, non-numeric or negative c gives page 0: "c=abc" and "c=-3" both serve the first
  // page.
  if (!pageOk || page < 0) page = 0;

  ComponentFault fault = ComponentFault::None;
  int slowMs = 0;
  bool unknown = false;
  QList<ComponentMember> members;
  bool listSet = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The fault is matched against the page asked, before IgnorePaging resets that page to 0.
    if (m_faultPage < 0 || m_faultPage == page) fault = m_fault;
    slowMs = m_slowReplyMs;
    unknown = !index.startsWith(QLatin1Char('^')) || index.size() > kMaxIndexSymbolLength ||
              index.toUpper() == QLatin1String("^UNKNOWN") || m_unknown.contains(index.toUpper());
    const auto set = m_members.constFind(index);
    listSet = set != m_members.constEnd();
    if (listSet) members = *set;
  }
  // wait returns false only when the server is stopping, and the reply is then left empty;
  // otherwise the slow page is served normally below.
  if (fault == ComponentFault::SlowReply && !wait(slowMs)) return;
  // Faults are checked before the unknown test, so an empty reply is given even for an unknown
  // index.
  if (fault == ComponentFault::EmptyReply) {
    res.set_content("", "text/html");
    return;
  }
  if (unknown || fault == ComponentFault::NotFoundPage) {
    res.status = 404;
    const QByteArray body = NotFoundPage();
    res.set_content(body.constData(), size_t(body.size()), "text/html");
    return;
  }
  if (fault == ComponentFault::IgnorePaging) page = 0;
  if (!listSet) members = SyntheticMembers(index);
  const QByteArray body = Page(index, members, page);
  if (fault == ComponentFault::DropConnection) {
    // The headers announce the whole body; the connection closes before its first byte.
    res.set_content_provider(size_t(body.size()), "text/html",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  res.set_content(body.constData(), size_t(body.size()), "text/html");
}

}  // namespace samplequotes
