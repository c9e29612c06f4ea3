// The fetch over HTTP against the local sample quote service, the day range, the history
// address template with its symbol escaping, and the real-time quote address.
#include <QFile>
#include <QFileInfo>
#include <QtTest>
#include <thread>
#include <vector>

#include "common/testenv.h"
#include "marketdata/fetch.h"
#include "marketdata/hosts.h"
#include "marketdata/quotes.h"
#include "platform/clock.h"
#include "platform/msgbox.h"
#include "samplequoteserver.h"

using marketdata::SymbolEscaping;
using samplequotes::Endpoint;
using samplequotes::Fault;

// Registering both enums as metatypes is what lets addColumn and QFETCH carry them as test data
// columns.
Q_DECLARE_METATYPE(samplequotes::Fault)
Q_DECLARE_METATYPE(marketdata::SymbolEscaping)

namespace {

// The exact prompt the fetch shows for an empty reply when asked to warn; fetchOutcome compares it
// character for character, so its wording and trailing space must match.
const QString kDownloadWarning =
    QStringLiteral("Download error! please check you Internet connection that still on-line. ");

}  // namespace

class TstFetch : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Addresses that miss the loopback interface must fail here, not reach a proxy.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      qunsetenv(proxy);
    // The host overrides are cleared so that every address template built here starts from the
    // built-in hosts; tests that set them unset them again before checking.
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
    // start() returns the listening port, so a positive result means the shared service is up for
    // every test in the class.
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 13));
  }
  // m_server is shared by all test functions, so fault, latency and scripted raw replies are reset
  // before each one; otherwise a row's fault would leak into the next test.
  void init() {
    m_server.setFault(Fault::None);
    m_server.setLatencyMs(0);
    m_server.clearRawReplies();
  }

  void dayRange_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<bool>("buddhistEra");
    QTest::addColumn<QString>("expected");
    // Months are zero-based (March is d=2) while days and years are plain, and the end is today
    // itself on a weekday: 2008-03-12 ends at e=12, f=2008.
    QTest::newRow("Wednesday") << QDate(2008, 3, 12) << false << "&a=8&b=19&c=2006&d=2&e=12&f=2008";
    // A Saturday today ends the range on the Friday before, 2008-03-14, and the start moves with
    // it to 2006-09-22.
    QTest::newRow("Saturday") << QDate(2008, 3, 15) << false << "&a=8&b=22&c=2006&d=2&e=14&f=2008";
    QTest::newRow("Sunday, start on a Saturday") << QDate(2008, 3, 16) << false << "&a=8&b=22&c=2006&d=2&e=14&f=2008";
    // Under the Buddhist-era locale calendar the output is identical to the Gregorian row, so the
    // range always carries Gregorian years.
    QTest::newRow("Buddhist-era years") << QDate(2008, 3, 12) << true << "&a=8&b=19&c=2006&d=2&e=12&f=2008";
    // January is a=0, and no field is zero-padded: a=0&b=1, not a=00&b=01.
    QTest::newRow("January, no leading zeros") << QDate(2009, 6, 24) << false << "&a=0&b=1&c=2008&d=5&e=24&f=2009";
    QTest::newRow("December end") << QDate(2010, 12, 6) << false << "&a=5&b=12&c=2009&d=11&e=6&f=2010";
  }
  void dayRange() {
    QFETCH(QDate, today);
    QFETCH(bool, buddhistEra);
    QFETCH(QString, expected);
    // The clock is pinned to half a minute before midnight, so the range must come from the fixed
    // date, not from the real time of day.
    platform::FixedClock clock(QDateTime(today, QTime(23, 59, 30)));
    const auto previous = marketdata::SetLocaleCalendar(buddhistEra ? marketdata::LocaleCalendar::BuddhistEra
                                                                    : marketdata::LocaleCalendar::Gregorian);
    const QString range = marketdata::GetURLDayRange();
    // The previous calendar is restored before QCOMPARE, because a failing comparison returns at
    // once and would leave the setting changed for later tests.
    marketdata::SetLocaleCalendar(previous);
    QCOMPARE(range, expected);
  }

  void historyAddress_data() {
    QTest::addColumn<QString>("hostChoice");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<SymbolEscaping>("escaping");
    QTest::addColumn<QString>("expectedStart");
    const QString h1 = QStringLiteral("http://hist1.quoteservice.net");
    const QString h2 = QStringLiteral("http://hist2.quoteservice.net");
    // In a download run '-' becomes %2D and '&' becomes %26, while '.' and '^' pass through
    // unchanged.
    QTest::newRow("first host") << h1 << "AB-C&D" << SymbolEscaping::DownloadRun << h1 + "/table.csv?s=AB%2DC%26D&a=";
    QTest::newRow("second host") << h2 << "ABC.BK" << SymbolEscaping::DownloadRun << h2 + "/table.csv?s=ABC.BK&a=";
    // Host choice matches case-sensitively: only the exact second host selects it, and any other
    // value, including an empty one, falls back to the first.
    QTest::newRow("other case gives first")
        << h2.toUpper() << "X" << SymbolEscaping::DownloadRun << h1 + "/table.csv?s=X&a=";
    QTest::newRow("empty choice gives first")
        << QString() << "X" << SymbolEscaping::DownloadRun << h1 + "/table.csv?s=X&a=";
    QTest::newRow("index kept in a run") << h1 << "^MKT" << SymbolEscaping::DownloadRun << h1 + "/table.csv?s=^MKT&a=";
    // Single-security escaping trims surrounding spaces and also encodes the caret, so " ^MKT "
    // becomes %5EMKT.
    QTest::newRow("index escaped alone") << h1 << " ^MKT " << SymbolEscaping::SingleSecurity
                                         << h1 + "/table.csv?s=%5EMKT&a=";
    QTest::newRow("all three escaped") << h1 << "M&M-X^" << SymbolEscaping::SingleSecurity
                                       << h1 + "/table.csv?s=M%26M%2DX%5E&a=";
    // Characters with meaning in a query string (space, '#', '+', '%', '=', '?') are
    // percent-encoded so the service sees them as part of the symbol.
    QTest::newRow("query characters encoded") << h1 << "A B#+%=?" << SymbolEscaping::DownloadRun
                                              << h1 + "/table.csv?s=A%20B%23%2B%25%3D%3F&a=";
  }
  void historyAddress() {
    QFETCH(QString, hostChoice);
    QFETCH(QString, symbol);
    QFETCH(SymbolEscaping, escaping);
    QFETCH(QString, expectedStart);
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 12), QTime(10, 0)));
    const QString urlTemplate = marketdata::HistoryUrlTemplate(hostChoice);
    // The template holds a ten-character placeholder where the symbol goes, with the day range
    // already filled in from the fixed clock.
    QVERIFY(
        urlTemplate.contains(QLatin1String("/table.csv?s=XXXXXXXXXX&a=8&b=19&c=2006&d=2&e=12&f=2008&g=d&ignore=.csv")));
    const QString url = marketdata::HistoryUrl(urlTemplate, symbol, escaping);
    QVERIFY2(url.startsWith(expectedStart), qPrintable(url));
    // Escaping changes only the symbol part; the day range and trailing fields after it stay as
    // the template had them.
    QVERIFY(url.endsWith(QLatin1String("&a=8&b=19&c=2006&d=2&e=12&f=2008&g=d&ignore=.csv")));
  }

  void hostsOverride() {
    qputenv("VANTREL_HISTORY_HOSTS", " 127.0.0.1:8080/ , https://h2.example");
    qputenv("VANTREL_QUOTE_HOST", "127.0.0.1:9090");
    const QStringList hosts = marketdata::HistoryHosts();
    const QString quote = marketdata::QuoteHost();
    qputenv("VANTREL_HISTORY_HOSTS", "127.0.0.1:7070");
    const QStringList single = marketdata::HistoryHosts();
    qunsetenv("VANTREL_HISTORY_HOSTS");
    qunsetenv("VANTREL_QUOTE_HOST");
    QCOMPARE(hosts, QStringList({"http://127.0.0.1:8080", "https://h2.example"}));
    QCOMPARE(quote, QStringLiteral("http://127.0.0.1:9090"));
    // A single configured history host fills both host slots, so either host choice reaches it.
    QCOMPARE(single, QStringList({"http://127.0.0.1:7070", "http://127.0.0.1:7070"}));
  }

  void fetchTimeoutSetting_data() {
    // An empty value in a row means the variable is unset rather than set to an empty string.
    QTest::addColumn<QByteArray>("value");  // empty: not set
    QTest::addColumn<int>("expected");
    QTest::newRow("not set") << QByteArray() << 60000;
    // Surrounding spaces are tolerated; only a positive integer replaces the 60000 ms default, as
    // the zero, negative and non-numeric rows show.
    QTest::newRow("shortened") << QByteArray(" 250 ") << 250;
    QTest::newRow("zero") << QByteArray("0") << 60000;
    QTest::newRow("negative") << QByteArray("-5") << 60000;
    QTest::newRow("not a number") << QByteArray("soon") << 60000;
  }
  void fetchTimeoutSetting() {
    QFETCH(QByteArray, value);
    QFETCH(int, expected);
    if (value.isEmpty())
      qunsetenv("VANTREL_FETCH_TIMEOUT_MS");
    else
      qputenv("VANTREL_FETCH_TIMEOUT_MS", value);
    const int ms = marketdata::FetchTimeoutMs();
    qunsetenv("VANTREL_FETCH_TIMEOUT_MS");
    QCOMPARE(ms, expected);
  }

  void quoteAddress_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("expectedValue");
    // Unlike the history address, the quote address keeps '-' and '^' as they are and encodes only
    // '&' among them.
    QTest::newRow("ampersand encoded, minus kept") << "AB-C&D"
                                                   << "AB-C%26D";
    // Spaces around the symbol are trimmed before it goes into the quote address.
    QTest::newRow("index caret kept") << " ^MKT "
                                      << "^MKT";
    QTest::newRow("query characters") << "A B#+%="
                                      << "A%20B%23%2B%25%3D";
    QTest::newRow("plain") << "ABC.BK"
                           << "ABC.BK";
  }
  void quoteAddress() {
    QFETCH(QString, symbol);
    QFETCH(QString, expectedValue);
    QCOMPARE(marketdata::RealtimeQuoteUrl(symbol),
             "http://quote.quoteservice.net/d/quotes.csv?s=" + expectedValue + "&f=sl1d1t1c1ohgv&e=.csv");
  }

  // The history of a symbol arrives intact, under the address exactly as built.
  void fetchHistory() {
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    // The symbol part is already escaped here, as HistoryUrl would produce it for AB-C&D.
    const QString url = m_server.baseUrl() + "/table.csv?s=AB%2DC%26D&a=8&b=19&c=2006&d=2&e=12&f=2008&g=d&ignore=.csv";
    const QString file = env.dataFolder() + "/ABC.CSV";
    QVERIFY(marketdata::GetYahooFileFromInternet(url, file, false, false, context()));
    // The service must see the path exactly as given, so the fetch does not re-encode or normalise
    // the percent escapes.
    QCOMPARE(m_server.requests().last(), url.mid(m_server.baseUrl().size()));
    // The stored file is the service's history for the decoded symbol AB-C&D, which shows the
    // escapes reached the service intact.
    QCOMPARE(testsupport::ReadFile(file),
             samplequotes::SampleQuoteServer::HistoryCsv("AB-C&D", QDate(2006, 9, 19), QDate(2008, 3, 12)));
    QVERIFY(boxes.shown().isEmpty());
  }

  // The service reads back exactly the symbol of the entry from a history address, whatever
  // characters it holds, and sends that security's history with the whole day range.
  void historyAddressNamesTheSymbol_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<SymbolEscaping>("escaping");
    // A%41 checks that '%' itself is encoded, so the service reads back A%41 and not AA.
    for (const char* symbol : {"A#B", "A+B", "A%41", "A&B-C", "A=B", "A?B", "A B", "^MKT"}) {
      QTest::addRow("%s in a run", symbol) << QString::fromLatin1(symbol) << SymbolEscaping::DownloadRun;
      QTest::addRow("%s alone", symbol) << QString::fromLatin1(symbol) << SymbolEscaping::SingleSecurity;
    }
  }
  void historyAddressNamesTheSymbol() {
    QFETCH(QString, symbol);
    QFETCH(SymbolEscaping, escaping);
    testsupport::TestEnv env;
    platform::FixedClock clock(QDateTime(QDate(2008, 3, 12), QTime(10, 0)));
    // Pointing the history hosts at the sample service makes the template target it; the variable
    // is unset straight after, since only the template needs it.
    qputenv("VANTREL_HISTORY_HOSTS", m_server.hostAndPort().toUtf8());
    const QString urlTemplate = marketdata::HistoryUrlTemplate(QString());
    qunsetenv("VANTREL_HISTORY_HOSTS");
    const QString file = env.dataFolder() + "/X.CSV";
    QVERIFY(marketdata::GetYahooFileFromInternet(marketdata::HistoryUrl(urlTemplate, symbol, escaping), file, false,
                                                 false, context()));
    QCOMPARE(testsupport::ReadFile(file),
             samplequotes::SampleQuoteServer::HistoryCsv(symbol, QDate(2006, 9, 19), QDate(2008, 3, 12)));
  }

  void fetchOutcome_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("rawBody");  // empty: the synthetic reply
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("killFirst");
    QTest::addColumn<bool>("showError");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<QString>("fileAfter");  // "reply", "old", "none"
    QTest::addColumn<bool>("warned");

    // The explicit length 30 keeps the bytes after the embedded NUL, which a plain C-string
    // constructor would cut off.
    const QByteArray withNul("Date*\n2008-03-12,1,2,0\0,1,5,1\n", 30);
    const QByteArray oddRows(
        "Date,Open,High,Low,Close,Volume,Adj Close*\n"
        "2008-03-12,1,2,0.5,1.5,99999999999,1.5\n"  // volume beyond the Long range
        "2008-03-11,1,2,0.5,1.5,100\n"              // six fields
        "2008-03-10,1,2,0.5,1.5,100,1.5,extra\n"    // eight fields
        "2008-03-07,1,2\n"                          // fields missing
        "last Friday,1,2,0.5,1.5,100,1.5\n");       // not a date
    // The old file holds 5000 bytes, so a shorter reply passes only if the file is truncated and
    // replaced, not overwritten in place.
    QTest::newRow("shorter reply replaces longer file")
        << Fault::None << QByteArray("Date*\n") << 200 << false << false << true << "reply" << false;
    QTest::newRow("body with NUL bytes stored as received")
        << Fault::None << withNul << 200 << false << false << true << "reply" << false;
    QTest::newRow("odd rows stored as received")
        << Fault::None << oddRows << 200 << true << true << true << "reply" << false;
    // An HTTP error status still counts as success when a body arrives: the body is stored and
    // true returned.
    QTest::newRow("error status with a body") << Fault::None << QByteArray("<html>Service Unavailable</html>") << 503
                                              << false << true << true << "reply" << false;
    QTest::newRow("empty reply, silent") << Fault::EmptyReply << QByteArray() << 200 << false << false << false << "old"
                                         << false;
    // Only an empty reply with showError set raises a message; the halfway and dropped-connection
    // rows keep silent even with showError set.
    QTest::newRow("empty reply, warned") << Fault::EmptyReply << QByteArray() << 200 << false << true << false << "old"
                                         << true;
    // With killFirst the old file is deleted before fetching, so a failed fetch leaves no file at
    // all instead of the old one.
    QTest::newRow("empty reply after delete")
        << Fault::EmptyReply << QByteArray() << 200 << true << true << false << "none" << true;
    QTest::newRow("reply stops halfway") << Fault::StopHalfway << QByteArray() << 200 << false << true << false << "old"
                                         << false;
    QTest::newRow("connection dropped") << Fault::DropConnection << QByteArray() << 200 << false << true << false
                                        << "old" << false;
    QTest::newRow("failed fetch after delete")
        << Fault::DropConnection << QByteArray() << 200 << true << true << false << "none" << false;
  }
  void fetchOutcome() {
    QFETCH(Fault, fault);
    QFETCH(QByteArray, rawBody);
    QFETCH(int, status);
    QFETCH(bool, killFirst);
    QFETCH(bool, showError);
    QFETCH(bool, expected);
    QFETCH(QString, fileAfter);
    QFETCH(bool, warned);

    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    m_server.setFault(fault);
    // Only rows with a body script a raw reply; the others use the service's own reply for the
    // fault in play.
    if (!rawBody.isEmpty()) m_server.setRawReply(Endpoint::History, rawBody, status);
    // A recognisable old file lets each row tell whether it was replaced, kept or removed.
    const QByteArray old(5000, 'o');
    const QString file = env.writeFile("data/X.CSV", old);

    const bool ok = marketdata::GetYahooFileFromInternet(m_server.baseUrl() + "/table.csv?s=X", file, killFirst,
                                                         showError, context());
    QCOMPARE(ok, expected);
    if (fileAfter == QLatin1String("reply")) QCOMPARE(testsupport::ReadFile(file), rawBody);
    if (fileAfter == QLatin1String("old")) QCOMPARE(testsupport::ReadFile(file), old);
    if (fileAfter == QLatin1String("none")) QVERIFY(!QFileInfo::exists(file));
    QCOMPARE(boxes.shown().size(), warned ? 1 : 0);
    if (warned) {
      QCOMPARE(boxes.shown().first().prompt, kDownloadWarning);
      // The warning uses the exclamation icon with only an OK button, and the title comes from the
      // context.
      QCOMPARE(boxes.shown().first().style, int(platform::vbExclamation | platform::vbOKOnly));
      QCOMPARE(boxes.shown().first().title, QStringLiteral("Test Title"));
    }
  }

  // The service's "Not Found" page is a reply like any other.
  void errorPageIsAReply() {
    testsupport::TestEnv env;
    const QString file = env.dataFolder() + "/NOSUCH.CSV";
    QVERIFY(
        marketdata::GetYahooFileFromInternet(m_server.baseUrl() + "/table.csv?s=UNKNOWN", file, true, true, context()));
    QVERIFY(testsupport::ReadFile(file).contains("Not Found"));
  }

  // Whatever keeps the reply from arriving in full ends the fetch as a failure within the
  // time-out, with no message even when ShowError asks for one; a latency within the time-out
  // is no failure.
  void transport_data() {
    QTest::addColumn<QString>("target");  // "service", "closed port", or an address of its own
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("latencyMs");
    QTest::addColumn<bool>("expected");
    QTest::newRow("latency within the time-out") << "service" << Fault::None << 50 << true;
    // Latency of 20000 ms exceeds the 500 ms time-out set on the context below, so the fetch must
    // give up.
    QTest::newRow("latency beyond the time-out") << "service" << Fault::None << 20000 << false;
    QTest::newRow("slow reply") << "service" << Fault::SlowReply << 0 << false;
    QTest::newRow("nothing listening") << "closed port" << Fault::None << 0 << false;
    QTest::newRow("host name that does not resolve")
        << "http://no-such-host.invalid/table.csv?s=X" << Fault::None << 0 << false;
    QTest::newRow("not an HTTP address") << "file:///etc/hostname" << Fault::None << 0 << false;
  }
  void transport() {
    QFETCH(QString, target);
    QFETCH(Fault, fault);
    QFETCH(int, latencyMs);
    QFETCH(bool, expected);
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    marketdata::Context ctx = context();
    // A short time-out keeps the failing rows quick; the 50 ms latency row still fits inside it.
    ctx.fetchTimeoutMs = 500;
    m_server.setFault(fault);
    m_server.setLatencyMs(latencyMs);
    QString url = target;
    if (target == QLatin1String("service")) url = m_server.baseUrl() + "/table.csv?s=X";
    if (target == QLatin1String("closed port")) {
      // The extra server is destroyed at the end of this block, so the port it took is left with
      // nothing listening when the fetch runs.
      samplequotes::SampleQuoteServer closed;
      url = QStringLiteral("http://127.0.0.1:%1/table.csv?s=X").arg(closed.start());
    }
    const QString file = env.dataFolder() + "/X.CSV";
    QCOMPARE(marketdata::GetYahooFileFromInternet(url, file, false, true, ctx), expected);
    // The target file exists exactly when the fetch succeeded, so no failure path leaves a partial
    // file behind.
    QCOMPARE(QFileInfo::exists(file), expected);
    QVERIFY(boxes.shown().isEmpty());
  }

  // A context without a time-out of its own takes the setting that tests shorten.
  void timeoutFromSetting() {
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    m_server.setFault(Fault::SlowReply);
    qputenv("VANTREL_FETCH_TIMEOUT_MS", "300");
    // An empty context carries no time-out of its own, so the 300 ms from the environment applies
    // and the slow reply fails.
    const bool ok = marketdata::GetYahooFileFromInternet(m_server.baseUrl() + "/table.csv?s=X",
                                                         env.dataFolder() + "/X.CSV", false, true, {});
    qunsetenv("VANTREL_FETCH_TIMEOUT_MS");
    QVERIFY(!ok);
    QVERIFY(boxes.shown().isEmpty());
  }

  // A 50 MB history arrives whole.
  void hugeHistory() {
    testsupport::TestEnv env;
    m_server.setFault(Fault::HugeHistory, Endpoint::History);
    const QString file = env.dataFolder() + "/BIG.CSV";
    QVERIFY(marketdata::GetYahooFileFromInternet(m_server.baseUrl() + "/table.csv?s=BIG&a=0&b=1&c=2008&d=2&e=12&f=2008",
                                                 file, false, false, context()));
    const QByteArray body = testsupport::ReadFile(file);
    const QByteArray once =
        samplequotes::SampleQuoteServer::HistoryCsv(QStringLiteral("BIG"), QDate(2008, 1, 1), QDate(2008, 3, 12));
    // rows is one copy of the history without its header line; the large body is the full history
    // followed by repeats of these rows.
    const QByteArray rows = once.mid(once.indexOf('\n') + 1);
    QVERIFY(body.size() >= samplequotes::kHugeBodyBytes);
    QVERIFY(body.startsWith(once));
    QVERIFY(body.endsWith(rows));
    // Past the first full copy, the body length must be a whole number of row blocks, so no repeat
    // was cut short.
    QCOMPARE((body.size() - once.size()) % rows.size(), 0);
  }

  void unwritableTarget() {
    testsupport::TestEnv env;
    // A target in a folder that does not exist makes the fetch return false rather than create the
    // folders.
    QVERIFY(!marketdata::GetYahooFileFromInternet(m_server.baseUrl() + "/table.csv?s=X",
                                                  env.dataFolder() + "/missing/folder/X.CSV", false, false, context()));
  }

  // Download server objects fetch from threads of their own at the same time, and the sample
  // service answers all ten at once.
  void fetchFromManyThreads() {
    testsupport::TestEnv env;
    const int kThreads = 10;
    samplequotes::SampleQuoteServer server;  // its own, so that no earlier reply is still being answered
    QVERIFY(server.start() > 0);
    server.setToday(QDate(2008, 3, 13));
    // The server holds its replies until ten requests are open together, so the fetches can only
    // finish if they truly overlap.
    server.holdUntilConcurrent(kThreads);
    // ok is a vector of int, not bool, because vector<bool> packs elements into shared bits and
    // concurrent writes from threads would race.
    std::vector<int> ok(kThreads, 0);
    std::vector<std::thread> threads;
    const marketdata::Context ctx = context();
    for (int i = 0; i < kThreads; ++i) {
      // i is captured by value so each thread keeps its own index while the loop moves on;
      // everything else is shared by reference and outlives the joins.
      threads.emplace_back([&, i] {
        const QString url = server.baseUrl() + QStringLiteral("/table.csv?s=S%1&a=0&b=1&c=2008&d=2&e=12&f=2008").arg(i);
        ok[i] = marketdata::GetYahooFileFromInternet(url, env.dataFolder() + QStringLiteral("/S%1.CSV").arg(i), false,
                                                     false, ctx);
      });
    }
    for (auto& t : threads) t.join();
    // A peak of ten concurrent requests shows that no fetch waited for another to finish.
    QCOMPARE(server.maxConcurrentRequests(), kThreads);
    for (int i = 0; i < kThreads; ++i) {
      QVERIFY(ok[i]);
      QCOMPARE(testsupport::ReadFile(env.dataFolder() + QStringLiteral("/S%1.CSV").arg(i)),
               samplequotes::SampleQuoteServer::HistoryCsv(QStringLiteral("S%1").arg(i), QDate(2008, 1, 1),
                                                           QDate(2008, 3, 12)));
    }
  }

 private:
  // Every test passes this context unless it changes it: the title is what the warning check
  // expects, and 10000 ms bounds a hung fetch.
  static marketdata::Context context() {
    marketdata::Context ctx;
    ctx.messageTitle = QStringLiteral("Test Title");
    ctx.fetchTimeoutMs = 10000;
    return ctx;
  }

  samplequotes::SampleQuoteServer m_server;
};

QTEST_GUILESS_MAIN(TstFetch)
#include "tst_fetch.moc"
