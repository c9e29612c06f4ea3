#pragma once
// The sample quote service's index component pages, "/q/cp?s=<index>" with "&c=<page>" from the
// second page (page 1) on: an HTML table of 50 members a page after a header row that ends in
// "Volume</td></tr>", one member a line, CR LF line ends, lines indented. A page past the end
// holds the header row and no member; an unknown index gets the "Not Found" page.
//
// Each index has synthetic members whose number is derived from its symbol (MemberCount);
// tests set member lists of their own (odd symbols, "&", names without <small>, UTF-8 names,
// the same member on two pages) and faults on one page or on every page.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <mutex>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace samplequotes {

struct ComponentMember {
  QString symbol;     // as the service knows it; "&" is written "&amp;" on the page
  QString name;       // likewise
  bool small = true;  // the name stands between <small> and </small>; false: a bare cell

  bool operator==(const ComponentMember&) const = default;
};

enum class ComponentFault {
  None,
  EmptyReply,      // 200 with an empty body
  NotFoundPage,    // 404 with the "Not Found" page
  DropConnection,  // the status line and headers, then the connection closes before the body
  SlowReply,       // waits slowReplyMs() before replying normally
  IgnorePaging,    // every page number gets the first page
};

class ComponentPages {
 public:
  static constexpr int kMembersPerPage = 50;

  // The number of synthetic members of an index: 10 to 200, fixed for each symbol.
  static int MemberCount(const QString& indexSymbol);
  // The synthetic members of an index: distinct symbols of capital letters, plain names.
  static QList<ComponentMember> SyntheticMembers(const QString& indexSymbol);
  // Page `page` (0 = the first) of an index with these members.
  static QByteArray Page(const QString& indexSymbol, const QList<ComponentMember>& members, int page);
  static QByteArray NotFoundPage();

  // An index answered with these members instead of its synthetic ones.
  void setMembers(const QString& indexSymbol, const QList<ComponentMember>& members);
  // An index (besides "^UNKNOWN", symbols without "^" and over-long ones) that gets "Not Found".
  void addUnknownIndex(const QString& indexSymbol);
  // A fault on one page (page >= 0) or on every page (page < 0); None clears it.
  void setFault(ComponentFault fault, int page = -1);
  void setSlowReplyMs(int ms);  // default 30000
  // Back to synthetic members only, no fault, no unknown index of its own, default slowness.
  void reset();

  // Answers one request; `wait` sleeps the given milliseconds and returns false when the
  // server is stopping instead.
  void serve(const httplib::Request& req, httplib::Response& res, const std::function<bool(int)>& wait);

 private:
  mutable std::mutex m_mutex;
  QHash<QString, QList<ComponentMember>> m_members;
  QSet<QString> m_unknown;
  ComponentFault m_fault = ComponentFault::None;
  int m_faultPage = -1;
  int m_slowReplyMs = 30000;
};

}  // namespace samplequotes
