// The sample quote service's index component pages: layout, paging, member counts, "Not Found",
// member lists set by a test, and faults on one page or on every page. Also the service's
// listening socket, which must take a burst of connections.
#include <QtTest>

#include "common/testenv.h"
#include "marketdata/fetch.h"
#include "platform/msgbox.h"
#include "samplequoteserver.h"

using samplequotes::ComponentFault;
using samplequotes::ComponentMember;
using samplequotes::ComponentPages;

// Lets ComponentFault be a QTest data column in faults_data and be read back with QFETCH.
Q_DECLARE_METATYPE(samplequotes::ComponentFault)

namespace {

// Only member rows hold this link: the Next link points at "/q/cp?s=" and the Not Found page has
// no link, so counting lines that contain it counts members.
const QByteArray kMarker("<a href=\"/q?s=");

// The member rows of a page: the lines holding a member link.
QList<QByteArray> Rows(const QByteArray& page) {
  QList<QByteArray> rows;
  for (const QByteArray& line : page.split('\n'))
    if (line.contains(kMarker)) rows << line;
  return rows;
}

}  // namespace

class TstComponentPages : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Proxy variables are cleared so that no proxy taken from the environment stands between the
    // fetches and the local server.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    QVERIFY(m_server.start() > 0);
  }
  // Runs before each test function and each data row, so members, unknown indexes and faults set
  // by one never reach the next.
  void init() { m_server.components().reset(); }

  // Ten downloaders connect at the same moment, twice per security: the queue of connections
  // not yet accepted takes far more than that, so that none is dropped and retried a second
  // later. The socket tool reports a listening socket's queue length as its send queue.
  void listenQueueTakesABurst() {
    QProcess ss;
    // -l lists listening sockets, -t only TCP, -n numeric ports, -H drops the header line, and the
    // filter keeps only the server's port.
    ss.start(QStringLiteral("ss"), {QStringLiteral("-ltnH"), QStringLiteral("sport = :%1").arg(m_server.port())});
    QVERIFY2(ss.waitForFinished(10000) && ss.exitCode() == 0, "the socket tool ss (iproute2) did not run");
    // simplified() merges runs of spaces, so the fields are state, Recv-Q, Send-Q, local and peer
    // address; index 2 holds the queue length, which must be far over five.
    const QStringList fields = QString::fromLatin1(ss.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    QVERIFY2(fields.size() >= 4 && fields.at(0) == QLatin1String("LISTEN"), qPrintable(fields.join(' ')));
    QVERIFY2(fields.at(2).toInt() >= 64, qPrintable(fields.join(' ')));
  }

  void layout() {
    const QList<ComponentMember> members{{"AA", "Alcoa", true}, {"M&M", "M&M Foods", true}, {"NS", "No Small", false}};
    const QByteArray page = ComponentPages::Page(QStringLiteral("^DJI"), members, 0);
    QVERIFY(page.endsWith("</html>\r\n"));
    // Equal counts mean every line ends in CR LF and no bare LF slips in.
    QCOMPARE(page.count('\n'), page.count("\r\n"));
    QVERIFY(page.contains("\r\n    <tr><td class=\"head\">Symbol</td>"));
    QVERIFY(page.contains("<td class=\"head\">Volume</td></tr>\r\n"));
    const QList<QByteArray> rows = Rows(page);
    QCOMPARE(rows.size(), 3);
    QVERIFY(rows[0].startsWith("    <tr><td class=\"cell\"><b><a href=\"/q?s=AA\">AA</a></b></td>"));
    QVERIFY(rows[0].contains("<small>Alcoa</small>"));
    QVERIFY(rows[1].contains("<a href=\"/q?s=M&amp;M\">M&amp;M</a>"));
    QVERIFY(rows[1].contains("<small>M&amp;M Foods</small>"));
    QVERIFY(rows[2].contains(">No Small</td>"));
    QVERIFY(!rows[2].contains("<small>"));
  }

  void pagesOfAnIndex_data() {
    QTest::addColumn<QString>("index");
    QTest::addColumn<int>("members");  // -1: the synthetic count
    QTest::newRow("120 members") << "^HSI" << 120;
    QTest::newRow("exactly 50") << "^DJI" << 50;
    QTest::newRow("synthetic, dotted ticker") << "^TV.O" << -1;
    QTest::newRow("synthetic") << "^SETI" << -1;
  }
  void pagesOfAnIndex() {
    QFETCH(QString, index);
    QFETCH(int, members);
    // For -1 nothing is set, and the server answers with the synthetic members, whose count
    // MemberCount gives.
    if (members >= 0) {
      QList<ComponentMember> list;
      for (int i = 0; i < members; ++i)
        list << ComponentMember{QStringLiteral("S%1").arg(i), QStringLiteral("N%1").arg(i)};
      m_server.components().setMembers(index, list);
    } else {
      members = ComponentPages::MemberCount(index);
    }
    QSet<QByteArray> seen;
    // Pages are fetched while page * 50 <= members. For 120 members, pages 0, 1 and 2 give 50, 50
    // and 20 rows. For exactly 50, page 1 lies past the end and must show the header row with no
    // member.
    for (int page = 0; page * 50 <= members; ++page) {
      const QByteArray body = fetch(index, page);
      const QList<QByteArray> rows = Rows(body);
      QCOMPARE(rows.size(), std::min(50, members - page * 50));
      QVERIFY(body.contains("Volume</td></tr>\r\n"));
      for (const QByteArray& row : rows) seen.insert(row);
    }
    // Rows differ by symbol, so the number of distinct rows equals the member count only if no
    // member is missing or shown twice across pages.
    QCOMPARE(seen.size(), members);
    // fetch adds "&c=" only for pages above 0, so this is page 1's target, with the caret sent as
    // %5E.
    QVERIFY(m_server.requests().contains(QStringLiteral("/q/cp?s=%5E") + index.mid(1) + QStringLiteral("&c=1")));
  }

  void memberCountFollowsTheSymbol() {
    QSet<int> counts;
    for (const char* index : {"^GSPC", "^HSI", "^SETI", "^FTSE", "^N225", "^DJI"}) {
      const int count = ComponentPages::MemberCount(QLatin1String(index));
      QVERIFY(count >= 10 && count <= 200);
      QCOMPARE(ComponentPages::MemberCount(QLatin1String(index)), count);
      QCOMPARE(ComponentPages::SyntheticMembers(QLatin1String(index)).size(), count);
      counts.insert(count);
    }
    QVERIFY(counts.size() > 1);
  }

  void unknownIndex_data() {
    QTest::addColumn<QString>("index");
    QTest::newRow("^UNKNOWN") << "^UNKNOWN";
    QTest::newRow("no caret") << "HSI";
    QTest::newRow("added") << "^NOPE";
  }
  void unknownIndex() {
    QFETCH(QString, index);
    // Added on every row, because init clears it; the service matches unknown indexes in upper
    // case.
    m_server.components().addUnknownIndex(QStringLiteral("^NOPE"));
    // A caret, where there is one, is sent as %5E, as fetch does it; "HSI" goes out as it stands.
    const QByteArray body = fetchRaw(QStringLiteral("/q/cp?s=") + QString(index).replace("^", "%5E"));
    QVERIFY(body.contains("<title>Not Found</title>"));
    QVERIFY(!body.contains(kMarker));
  }

  void setMembersAsWritten() {
    QList<ComponentMember> list{
        {"ABCDE.BK", "Abcde"},
        {"CP71.BK", "CP Seventy-One"},
        {"XY-Z", "X & Y"},
        {"NOSMALL", "Bare", false},
        {"J1", QString::fromUtf8("\xe6\x97\xa5\xe7\xab\x8b\xe8\xa3\xbd\xe4\xbd\x9c\xe6\x89\x80")}};
    // Fills up to exactly one full page, F5 to F49, so the member appended next is the only one on
    // page 1.
    for (int i = list.size(); i < 50; ++i)
      list << ComponentMember{QStringLiteral("F%1").arg(i), QStringLiteral("Fill")};
    list << ComponentMember{"ABCDE.BK", "Abcde"};  // again on the second page
    m_server.components().setMembers(QStringLiteral("^SET"), list);
    const QByteArray first = fetch(QStringLiteral("^SET"), 0);
    QVERIFY(first.contains("<a href=\"/q?s=ABCDE.BK\">"));
    QVERIFY(first.contains("<a href=\"/q?s=CP71.BK\">"));
    // The symbol cell is followed at once by the name cell, with the '&' in the name written
    // "&amp;".
    QVERIFY(first.contains("<a href=\"/q?s=XY-Z\">XY-Z</a></b></td><td class=\"cell\"><small>X &amp; Y</small>"));
    QVERIFY(first.contains(">Bare</td>"));
    QVERIFY(first.contains("<small>\xe6\x97\xa5\xe7\xab\x8b\xe8\xa3\xbd\xe4\xbd\x9c\xe6\x89\x80</small>"));
    const QList<QByteArray> second = Rows(fetch(QStringLiteral("^SET"), 1));
    QCOMPARE(second.size(), 1);
    // A symbol already on page 0 is printed again on page 1, because the list is served as set,
    // repeats included.
    QVERIFY(second[0].contains("<a href=\"/q?s=ABCDE.BK\">"));
  }

  void faults_data() {
    QTest::addColumn<ComponentFault>("fault");
    QTest::addColumn<int>("onPage");
    QTest::addColumn<int>("askedPage");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<int>("rows");  // member rows of the reply; -1: the "Not Found" page
    // onPage is the page the fault is set on, with -1 meaning every page; askedPage is the page
    // fetched; fetched is what fetch must report.
    QTest::newRow("empty reply on page 1") << ComponentFault::EmptyReply << 1 << 1 << false << 0;
    QTest::newRow("empty reply on page 1, page 0 fine") << ComponentFault::EmptyReply << 1 << 0 << true << 50;
    QTest::newRow("dropped on page 2") << ComponentFault::DropConnection << 2 << 2 << false << 0;
    QTest::newRow("dropped on page 2, page 1 fine") << ComponentFault::DropConnection << 2 << 1 << true << 50;
    QTest::newRow("Not Found on page 1") << ComponentFault::NotFoundPage << 1 << 1 << true << -1;
    QTest::newRow("every page dropped") << ComponentFault::DropConnection << -1 << 0 << false << 0;
    QTest::newRow("paging ignored") << ComponentFault::IgnorePaging << -1 << 2 << true << 50;
    QTest::newRow("slow reply beyond the time-out") << ComponentFault::SlowReply << 0 << 0 << false << 0;
  }
  void faults() {
    QFETCH(ComponentFault, fault);
    QFETCH(int, onPage);
    QFETCH(int, askedPage);
    QFETCH(bool, fetched);
    QFETCH(int, rows);
    QList<ComponentMember> list;
    // 120 members give pages of 50, 50 and 20 rows, so every asked page has rows unless a fault
    // takes them away.
    for (int i = 0; i < 120; ++i) list << ComponentMember{QStringLiteral("S%1").arg(i), QStringLiteral("N%1").arg(i)};
    m_server.components().setMembers(QStringLiteral("^HSI"), list);
    m_server.components().setFault(fault, onPage);
    // The slow reply waits 5000 ms, far past the 300 ms time-out that the fetch below is given.
    m_server.components().setSlowReplyMs(5000);
    bool ok = false;
    const QByteArray body = fetch(QStringLiteral("^HSI"), askedPage, &ok, 300);
    QCOMPARE(ok, fetched);
    if (!fetched) return;
    if (rows < 0) {
      QVERIFY(body.contains("<title>Not Found</title>"));
      return;
    }
    const QList<QByteArray> got = Rows(body);
    QCOMPARE(got.size(), rows);
    // The closing quote pins the symbol to S0, which tells a reply that ignores paging apart from
    // a real page 2, which starts at S100.
    if (fault == ComponentFault::IgnorePaging) QVERIFY(got.first().contains("/q?s=S0\""));
  }

 private:
  QByteArray fetchRaw(const QString& target, bool* ok = nullptr, int timeoutMs = 10000) {
    platform::MsgBoxScript boxes;
    marketdata::Context ctx;
    ctx.fetchTimeoutMs = timeoutMs;
    const QString file = m_env.path(QStringLiteral("page.html"));
    const bool fetched = marketdata::GetYahooFileFromInternet(m_server.baseUrl() + target, file, true, false, ctx);
    if (ok) *ok = fetched;
    return fetched ? testsupport::ReadFile(file) : QByteArray();
  }
  QByteArray fetch(const QString& index, int page, bool* ok = nullptr, int timeoutMs = 10000) {
    // index.mid(1) drops the caret, which is sent as %5E: "^HSI" with page 2 gives
    // "/q/cp?s=%5EHSI&c=2", and page 0 gets no c, as in the service's own Next links.
    QString target = QStringLiteral("/q/cp?s=%5E") + index.mid(1);
    if (page > 0) target += QStringLiteral("&c=") + QString::number(page);
    return fetchRaw(target, ok, timeoutMs);
  }

  testsupport::TestEnv m_env;
  samplequotes::SampleQuoteServer m_server;
};

QTEST_GUILESS_MAIN(TstComponentPages)
#include "tst_componentpages.moc"
