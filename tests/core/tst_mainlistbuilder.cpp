// Building a main list from component pages, driven with page texts: the index table, the page
// address, the page text, the members read from a page, duplicate lines and the paging rules.
#include <QtTest>

#include "core/mainlistbuilder.h"

using mainlistbuilder::MainListBuild;
using Member = std::pair<QString, QString>;  // symbol as on the page, name as on the page

// Registering both enums lets paging_data use them as typed columns and lets paging read them back
// with QFETCH.
Q_DECLARE_METATYPE(MainListBuild::State)
Q_DECLARE_METATYPE(MainListBuild::Failure)

namespace {

// The header row that leads every built page. The "no header row" case in extractionFindsNothing
// cuts its tail and expects nothing to be found, so member rows are read only after the complete
// header.
const QString kHeader = QStringLiteral(
    "<table><tr><td class=\"h\">Symbol</td><td class=\"h\">Name</td><td class=\"h\">Last Trade</td>"
    "<td class=\"h\">Volume</td></tr>");

// A page text (as PageText gives it) listing the members; a member whose name is null has no
// <small> cell.
QString Page(const QList<Member>& members) {
  // The page is built as one line with no CR or LF, the form PageText leaves after it joins
  // trimmed lines. Each member row carries the symbol twice (link target and link text), then the
  // name cell, then a price cell and a volume cell.
  QString page = QStringLiteral("<html><body><p>Components</p>") + kHeader;
  for (const auto& [symbol, name] : members) {
    page += QStringLiteral("<tr><td class=\"d\"><b><a href=\"/q?s=") + symbol + QStringLiteral("\">") + symbol +
            QStringLiteral("</a></b></td><td class=\"d\">");
    // A null name writes plain text with no small tag. The extraction rows show that such a member
    // is dropped and reported, and that the next row's name is not borrowed.
    page += name.isNull() ? QStringLiteral("no name") : QStringLiteral("<small>") + name + QStringLiteral("</small>");
    page += QStringLiteral("</td><td class=\"d\">1.00</td><td class=\"d\">100</td></tr>");
  }
  // For an empty list this is the header alone, which counts as a page with no members.
  return page + QStringLiteral("</table></body></html>");
}

// Members M<first> .. M<first + count - 1> named "Member <n>".
QList<Member> Members(int first, int count) {
  QList<Member> out;
  // For example, Members(1, 3) gives M1, M2 and M3 named "Member 1" to "Member 3", and paging
  // builds disjoint pages with Members(p * 50, 50).
  for (int i = first; i < first + count; ++i)
    out << Member(QStringLiteral("M%1").arg(i), QStringLiteral("Member %1").arg(i));
  return out;
}

// In the paging rows a Not Found page, unlike a failed fetch, only ends the paging after a full
// page. kFetchFails is a default QString and so is null, which is how paging tells a failed fetch
// apart from the non-null empty page Page({}).
const QString kNotFoundPage =
    QStringLiteral("<html><head><title>Not Found</title></head><body><h1>Not Found</h1></body></html>");
// Stands for a page that could not be fetched.
const QString kFetchFails;

}  // namespace

// Each *_data slot supplies the rows for the slot of the same name without the suffix. The other
// slots drive the builder directly.
class TstMainListBuilder : public QObject {
  Q_OBJECT

 private slots:
  // GetWorldIndices returns exactly 80 "ticker TAB description" rows, and the joined ticker list
  // pins their order. ^GSPC appears twice, at row 6 under Americas and at row 74 under Standard
  // and Poor's.
  void worldIndices() {
    const QStringList rows = mainlistbuilder::GetWorldIndices();
    QCOMPARE(rows.size(), 80);
    QStringList tickers;
    QStringList regions;
    for (const QString& row : rows) {
      const QStringList parts = row.split(QLatin1Char('\t'));
      QCOMPARE(parts.size(), 2);
      tickers << parts[0];
      regions << parts[1];
    }
    QCOMPARE(tickers.join(QLatin1Char(' ')),
             QStringLiteral(
                 "^CCSI ^TA100 ^MERV ^BVSP ^GSPTSE ^MXX ^GSPC ^AORD ^SSEC ^HSI ^BSESN ^JKSE ^N225 ^KLSE ^NZ50 ^STI "
                 "^KS11 ^TWII ^SETI ^ATX ^BFX ^PX50 ^KFX ^FCHI ^GDAXI ^MIBTEL ^AEX ^OSEAX ^MTMS ^SMSI ^SXAXPI ^SSMI "
                 "^XU100 ^FTSE ^DJC ^DJS2 ^XAU ^DJU ^DJT ^DJI ^DJA ^IXBK ^NBI ^IXIC ^IXK ^IXFN ^IXF ^IXID ^IXIS ^NDX "
                 "^IXQ ^IXUT ^IXTR ^TV.O ^NYA ^NIN ^NTM ^NUS ^TV.N ^NWL ^XAX ^IIX ^NWX ^XMI ^PSE ^SOXX ^RUI ^RUT "
                 "^RUA ^DOT ^DWC ^OEX ^SPSUPX ^MID ^GSPC ^SML ^TNX ^IRX ^TYX ^FVX"));
    // Each region's rows in table order, each description "region country-or-market name".
    const QList<std::pair<QString, int>> groups = {{"Africa/Middle East ", 2},
                                                   {"Americas ", 5},
                                                   {"Asia/Pacific ", 12},
                                                   {"Europe ", 15},
                                                   {"US Commodities ", 3},
                                                   {"US Dow Jones Averages ", 4},
                                                   {"US Nasdaq ", 13},
                                                   {"US New York Stock Exchange ", 6},
                                                   {"US Other U.S. Indices ", 11},
                                                   {"US Standard and Poor's ", 5},
                                                   {"US Treasury Securities (yield x10) ", 4}};
    // The group counts add up to 80 (2+5+12+15+3+4+13+6+11+5+4). Each row must begin with its
    // region, and more text must follow the region.
    int i = 0;
    for (const auto& [region, count] : groups)
      for (int n = 0; n < count; ++n, ++i)
        QVERIFY2(regions[i].startsWith(region) && regions[i].size() > region.size(), qPrintable(rows[i]));
    QCOMPARE(i, 80);
    // These spot checks sit on group edges. Row 6 is the last Americas row, row 18 the last
    // Asia/Pacific row, row 53 the last Nasdaq row and row 79 the final row.
    QCOMPARE(rows[0], QStringLiteral("^CCSI\tAfrica/Middle East Egypt CMA"));
    QCOMPARE(rows[6], QStringLiteral("^GSPC\tAmericas United States 500 Index"));
    QCOMPARE(rows[18], QStringLiteral("^SETI\tAsia/Pacific Thailand SET"));
    QCOMPARE(rows[53], QStringLiteral("^TV.O\tUS Nasdaq Volume in 000's"));
    QCOMPARE(rows[74], QStringLiteral("^GSPC\tUS Standard and Poor's 500 Index"));
    QCOMPARE(rows[79], QStringLiteral("^FVX\tUS Treasury Securities (yield x10) 5-Year Note"));
  }

  // The expected texts show the rules. The address encodes "^" as %5E but leaves the dot, and adds
  // &c=<page> only when the page is above 0. The tooltip is the row with its TAB replaced by three
  // spaces and one space added at each end. The question text replaces the TAB with one space and
  // keeps the row's own blanks. The index line repeats the trimmed ticker, then Y, then the
  // description.
  void rowTexts_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("indexLine");
    QTest::newRow("first page has no page key")
        << "^GSPC\tAmericas United States 500 Index" << 0 << "http://h:1/q/cp?s=%5EGSPC"
        << " ^GSPC   Americas United States 500 Index "
        << "^GSPC Americas United States 500 Index"
        << "^GSPC\t^GSPC\tY\tAmericas United States 500 Index";
    QTest::newRow("second page") << "^HSI\tAsia/Pacific Hong Kong Hang Seng" << 1 << "http://h:1/q/cp?s=%5EHSI&c=1"
                                 << " ^HSI   Asia/Pacific Hong Kong Hang Seng "
                                 << "^HSI Asia/Pacific Hong Kong Hang Seng"
                                 << "^HSI\t^HSI\tY\tAsia/Pacific Hong Kong Hang Seng";
    QTest::newRow("dotted ticker, blanks")
        << " ^TV.O \tUS Nasdaq Volume in 000's" << 12 << "http://h:1/q/cp?s=%5ETV.O&c=12"
        << "  ^TV.O    US Nasdaq Volume in 000's "
        << " ^TV.O  US Nasdaq Volume in 000's"
        << "^TV.O\t^TV.O\tY\tUS Nasdaq Volume in 000's";
  }
  void rowTexts() {
    QFETCH(QString, row);
    QFETCH(int, page);
    QFETCH(QString, address);
    QFETCH(QString, tooltip);
    QFETCH(QString, question);
    QFETCH(QString, indexLine);
    // TickerOfRow trims the blanks around " ^TV.O ", so both the address and the index line use
    // "^TV.O".
    const QString ticker = mainlistbuilder::TickerOfRow(row);
    QCOMPARE(mainlistbuilder::ComponentPageAddress(QStringLiteral("http://h:1"), ticker, page), address);
    QCOMPARE(mainlistbuilder::RowTooltip(row), tooltip);
    QCOMPARE(mainlistbuilder::RowForQuestion(row), question);
    QCOMPARE(mainlistbuilder::IndexLine(row), indexLine);
  }

  // Lines end at CR LF or at a lone CR. Each line loses its spaces at both ends, and the lines are
  // joined with nothing between them. A lone LF stays inside its line together with the spaces
  // around it, and TABs are not trimmed.
  void pageText_data() {
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF lines, indentation")
        << QByteArray("<tr>\r\n    <td a>x</td> \r\n  </tr>\r\n") << "<tr><td a>x</td></tr>";
    QTest::newRow("lone CR ends a line") << QByteArray("  a \r  b") << "ab";
    QTest::newRow("lone LF stays") << QByteArray("a \n b\r\n c") << "a \n bc";
    QTest::newRow("TAB is no blank") << QByteArray("\ta\t\r\n") << "\ta\t";
    QTest::newRow("UTF-8") << QByteArray("<small>Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac</small>")
                           << QString::fromUtf8("<small>Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac</small>");
    // The byte 0xE9 on its own is not valid UTF-8, so the reply is read as Latin-1. It then
    // compares equal to the two-byte UTF-8 form.
    QTest::newRow("Latin-1 when not UTF-8") << QByteArray("Caf\xe9") << QString::fromUtf8("Caf\xc3\xa9");
  }
  void pageText() {
    QFETCH(QByteArray, reply);
    QFETCH(QString, text);
    QCOMPARE(mainlistbuilder::PageText(reply), text);
  }

  // Each line reads: list symbol, TAB, local name, TAB, Y, TAB, name. The local name is the symbol
  // up to its first dot. With exactly one dot, the list symbol keeps four characters before the
  // dot, so ABCDE.BK becomes ABCD.BK. "found" counts every member row read, dropped ones included.
  void extraction_data() {
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("found");
    QTest::addColumn<QStringList>("dropped");  // symbols left out, as on the page
    QTest::newRow("plain") << QList<Member>{{"AA", "Alcoa"}, {"IBM", "Intl Business Machines"}}
                           << QStringList{"AA\tAA\tY\tAlcoa", "IBM\tIBM\tY\tIntl Business Machines"} << 2
                           << QStringList();
    QTest::newRow("one dot: four characters before it")
        << QList<Member>{{"ABCDE.BK", "Abcde"}, {"SCCC5.BK", "Siam City"}, {"PTT.BK", "PTT"}}
        << QStringList{"ABCD.BK\tABCDE\tY\tAbcde", "SCCC.BK\tSCCC5\tY\tSiam City", "PTT.BK\tPTT\tY\tPTT"} << 3
        << QStringList();
    // CP71.BK gives the list symbol CP7.BK, not the four-character CP71.BK. This row pins that
    // case.
    QTest::newRow("CP71.BK") << QList<Member>{{"CP71.BK", "CP Seven"}} << QStringList{"CP7.BK\tCP71\tY\tCP Seven"} << 1
                             << QStringList();
    // In names "&amp;" becomes "&". In symbols the minus is removed and "M&amp;M" becomes MNM, in
    // both the list symbol and the local name.
    QTest::newRow("minus removed, &amp;")
        << QList<Member>{{"XY-Z", "X &amp; Y"}, {"M&amp;M", "M&amp;M Corp"}}
        << QStringList{"XYZ\tXYZ\tY\tX & Y", "MNM\tMNM\tY\tM&M Corp"} << 2 << QStringList();
    QTest::newRow("two dots keep their own symbol")
        << QList<Member>{{"ABCDE.BK", "Abcde"}, {"BRK.A.X", "Two dots"}, {"A.B.C", "More"}}
        << QStringList{"ABCD.BK\tABCDE\tY\tAbcde", "BRK.A.X\tBRK\tY\tTwo dots", "A.B.C\tA\tY\tMore"} << 3
        << QStringList();
    // A TAB and an LF inside a name each become one space, so the four-field line keeps its form.
    QTest::newRow("UTF-8 name, TAB and LF in a name")
        << QList<Member>{{"J1", QString::fromUtf8("\xe6\x97\xa5\xe7\xab\x8b")}, {"J2", "A\tB\nC"}}
        << QStringList{QString::fromUtf8("J1\tJ1\tY\t\xe6\x97\xa5\xe7\xab\x8b"), "J2\tJ2\tY\tA B C"} << 2
        << QStringList();
    QTest::newRow("a row without a name keeps the next row's name")
        << QList<Member>{{"A1", "One"}, {"A2", QString()}, {"A3", "Three"}}
        << QStringList{"A1\tA1\tY\tOne", "A3\tA3\tY\tThree"} << 2 << QStringList{"A2"};
    QTest::newRow("last row without a name")
        << QList<Member>{{"A1", "One"}, {"A2", QString()}} << QStringList{"A1\tA1\tY\tOne"} << 1 << QStringList{"A2"};
    // Slash, backslash, colon, TAB, an empty symbol, "../x" and local names longer than ten
    // characters are all refused. All ten rows still count toward found.
    QTest::newRow("names that cannot be local names")
        << QList<Member>{{"OK1", "Fine"},  {"A/B", "Slash"},          {"A\\B", "Backslash"},   {"A:B", "Colon"},
                         {"A\tB", "Tab"},  {"ABCDEFGHIJK", "Eleven"}, {"ABCDEFGHIJKLM", "13"}, {"", "Empty"},
                         {"../x", "Dots"}, {"OK2", "Fine too"}}
        << QStringList{"OK1\tOK1\tY\tFine", "OK2\tOK2\tY\tFine too"} << 10
        << QStringList{"A/B", "A\\B", "A:B", "A\tB", "ABCDEFGHIJK", "ABCDEFGHIJKLM", "", "../x"};
    // ABCDEFGHIJ.XYZ stays because its list symbol shortens to ABCD.XYZ. ABCD.ABCDEFGH would keep
    // a 13-character list symbol, so it is dropped.
    QTest::newRow("limits: 10-character local name, 12-character symbol")
        << QList<Member>{{"ABCDEFGHIJ", "Ten"}, {"ABCDEFGHIJ.XYZ", "Long suffix"}, {"ABCD.ABCDEFGH", "13"}}
        << QStringList{"ABCDEFGHIJ\tABCDEFGHIJ\tY\tTen", "ABCD.XYZ\tABCDEFGHIJ\tY\tLong suffix"} << 3
        << QStringList{"ABCD.ABCDEFGH"};
  }
  void extraction() {
    QFETCH(QList<Member>, members);
    QFETCH(QStringList, lines);
    QFETCH(int, found);
    QFETCH(QStringList, dropped);
    const mainlistbuilder::Extraction e = mainlistbuilder::ExtractComponentsFromHtml(Page(members));
    QCOMPARE(e.lines, lines);
    QCOMPARE(e.found, found);
    QCOMPARE(e.dropped.size(), dropped.size());
    // Each dropped entry starts with the symbol as on the page followed by ": ". The entries keep
    // page order.
    for (int i = 0; i < dropped.size(); ++i)
      QVERIFY2(e.dropped[i].startsWith(dropped[i] + QStringLiteral(": ")), qPrintable(e.dropped[i]));
  }

  // Every case must yield ok() false and found 0. The last one shows that a member link placed
  // before the header is not read.
  void extractionFindsNothing_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("empty") << QString();
    QTest::newRow("no header row") << Page(Members(1, 3)).remove(QStringLiteral("Volume</td></tr>"));
    QTest::newRow("header, no rows") << Page({});
    QTest::newRow("not found page") << kNotFoundPage;
    QTest::newRow("member link before the header only")
        << QStringLiteral("<a href=\"/q?s=AA\"><small>A</small>") + kHeader + QStringLiteral("<td x></td></table>");
  }
  void extractionFindsNothing() {
    QFETCH(QString, page);
    const auto e = mainlistbuilder::ExtractComponentsFromHtml(page);
    QVERIFY(!e.ok());
    QCOMPARE(e.found, 0);
  }

  // Lines are split at CR LF and the first copy of each is kept in order. A line that lies inside
  // an earlier kept line is also dropped, but a longer line that follows a shorter one stays.
  // Empty lines go, and the result has no final CR LF.
  void removeDuplicateLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("whole lines once, order kept") << "B\r\nA\r\nB\r\nC\r\nA"
                                                  << "B\r\nA\r\nC";
    QTest::newRow("a line inside an earlier one is dropped")
        << "AB\tAB\tY\tAB Corp Class A\r\nAB\tAB\tY\tAB Corp\r\nB\tB\tY\tB"
        << "AB\tAB\tY\tAB Corp Class A\r\nB\tB\tY\tB";
    QTest::newRow("a longer line after a shorter one stays")
        << "AB\tAB\tY\tAB Corp\r\nAB\tAB\tY\tAB Corp Class A"
        << "AB\tAB\tY\tAB Corp\r\nAB\tAB\tY\tAB Corp Class A";
    QTest::newRow("empty lines and the final CR LF dropped") << "A\r\n\r\nA\r\nB\r\n"
                                                             << "A\r\nB";
  }
  void removeDuplicateLines() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(mainlistbuilder::RemoveDuplicateLines(text), expected);
  }

  // A page with 50 member rows counts as full and asks for the next page, and fewer rows end the
  // list. The "members" column is memberCount, which is 0 after any failure. A failed fetch fails
  // the whole build even after good pages. Only the first page can end with NothingFound.
  void paging_data() {
    QTest::addColumn<QStringList>("pages");  // null entry: the fetch of that page fails
    QTest::addColumn<MainListBuild::State>("state");
    QTest::addColumn<MainListBuild::Failure>("failure");
    QTest::addColumn<int>("pagesAsked");
    QTest::addColumn<int>("members");
    using S = MainListBuild::State;
    using F = MainListBuild::Failure;
    const QString page50 = Page(Members(1, 50));
    QTest::newRow("120 members over three pages")
        << QStringList{page50, Page(Members(51, 50)), Page(Members(101, 20))} << S::Finished << F::None << 3 << 120;
    QTest::newRow("exactly 50, then an empty page")
        << QStringList{page50, Page({})} << S::Finished << F::None << 2 << 50;
    QTest::newRow("fewer than 50 on one page") << QStringList{Page(Members(1, 7))} << S::Finished << F::None << 1 << 7;
    QTest::newRow("50, then a page of something else")
        << QStringList{page50, QStringLiteral("<html>maintenance</html>")} << S::Finished << F::None << 2 << 50;
    QTest::newRow("50, then a Not Found page")
        << QStringList{page50, kNotFoundPage} << S::Finished << F::None << 2 << 50;
    QTest::newRow("50, then a failed fetch")
        << QStringList{page50, kFetchFails} << S::Failed << F::FetchFailed << 2 << 0;
    QTest::newRow("first fetch fails") << QStringList{kFetchFails} << S::Failed << F::FetchFailed << 1 << 0;
    QTest::newRow("first page Not Found") << QStringList{kNotFoundPage} << S::Failed << F::NothingFound << 1 << 0;
    QTest::newRow("first page without members") << QStringList{Page({})} << S::Failed << F::NothingFound << 1 << 0;
    QTest::newRow("only refused members")
        << QStringList{Page({{"A/B", "x"}, {"C:D", "y"}})} << S::Failed << F::NothingFound << 1 << 0;
    // A page that repeats the one before ends the paging, so only two of the three pages are asked
    // for.
    QTest::newRow("paging ignored: the same page again")
        << QStringList{page50, page50, page50} << S::Finished << F::None << 2 << 50;
    // Members that cannot be list entries still fill a page: the next page is asked for.
    QList<Member> refused;
    for (int i = 0; i < 50; ++i) refused << Member(QStringLiteral("R/%1").arg(i), QStringLiteral("Refused %1").arg(i));
    // The refused page still has 50 rows, so page three is fetched: 50 + 20 = 70 members.
    QTest::newRow("a full page of refused members goes on")
        << QStringList{page50, Page(refused), Page(Members(101, 20))} << S::Finished << F::None << 3 << 70;
    QTest::newRow("paging ignored: refused members again")
        << QStringList{page50, Page(refused), Page(refused), page50} << S::Finished << F::None << 3 << 50;
    // M41 to M50 appear on both pages, so the count is 50 + 20 new = 70. The 30-row second page is
    // not full, so paging ends.
    QTest::newRow("duplicates across pages listed once")
        << QStringList{page50, Page(Members(41, 30))} << S::Finished << F::None << 2 << 70;
    QTest::newRow("a line inside an earlier one is dropped")
        << QStringList{Page({{"AB", "AB Corp Class A"}, {"AB", "AB Corp"}, {"AB", "AB Corp"}})} << S::Finished
        << F::None << 1 << 1;
    // "M7 TAB M7 TAB Y TAB Member" lies inside the earlier "... Member 7" line and is dropped.
    // Only Z1 is added, giving 51.
    QTest::newRow("a member repeated with a shorter name on the next page")
        << QStringList{page50, Page({{"M7", "Member"}, {"Z1", "Zed"}})} << S::Finished << F::None << 2 << 51;
    QStringList many;
    // This builds kMaxPages + 1 full, disjoint pages. Per the expected values the build fails with
    // TooManyPages after 200 asked pages, without asking for the extra one.
    for (int p = 0; p <= mainlistbuilder::kMaxPages; ++p) many << Page(Members(p * 50, 50));
    QTest::newRow("more than 200 full pages") << many << S::Failed << F::TooManyPages << 200 << 0;
    many.removeLast();
    // Cutting the extra page and shortening page 199 to 49 rows lets the build finish within the
    // limit with 199 * 50 + 49 = 9999 members.
    many.last() = Page(Members(199 * 50, 49));
    QTest::newRow("200 pages, the last one short") << many << S::Finished << F::None << 200 << 199 * 50 + 49;
  }
  void paging() {
    QFETCH(QStringList, pages);
    QFETCH(MainListBuild::State, state);
    QFETCH(MainListBuild::Failure, failure);
    QFETCH(int, pagesAsked);
    QFETCH(int, members);
    // The constructor takes a world-index row, and ticker() gives it without its "^". page() must
    // equal the number of pages handed in so far. The loop also stops when the rows run out, so
    // "asked" counts the pages actually used.
    MainListBuild build(QStringLiteral("^GSPC\tAmericas United States 500 Index"));
    QCOMPARE(build.ticker(), QStringLiteral("GSPC"));
    int asked = 0;
    while (build.state() == MainListBuild::State::NeedPage && asked < pages.size()) {
      QCOMPARE(build.page(), asked);
      const QString& page = pages[asked++];
      if (page.isNull())
        build.fetchFailed();
      else
        build.addPage(page);
    }
    QCOMPARE(build.state(), state);
    QCOMPARE(build.failure(), failure);
    QCOMPARE(asked, pagesAsked);
    QCOMPARE(build.memberCount(), members);
    // listBytes is empty after a failure. Otherwise it holds the index line first, then one line
    // per member, each ending in CR LF. Splitting on LF therefore yields members + 2 parts, the
    // last one empty, and all the parts must be distinct.
    const QByteArray bytes = build.listBytes();
    if (state == MainListBuild::State::Failed) {
      QVERIFY(bytes.isEmpty());
      return;
    }
    const QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.size(), members + 2);  // the index line, the members, "" after the final LF
    QCOMPARE(lines.first(), QByteArray("^GSPC\t^GSPC\tY\tAmericas United States 500 Index\r"));
    QVERIFY(lines.last().isEmpty());
    for (int i = 0; i + 1 < lines.size(); ++i) QVERIFY(lines[i].endsWith('\r'));
    QCOMPARE(QSet<QByteArray>(lines.begin(), lines.end()).size(), lines.size());
  }

  // A four-row page is not full, so one page finishes the build. notes() reports the slash, the
  // missing name and the colon in page order. OK.BK becomes the list symbol OK.BK with the local
  // name OK.
  void notesOfLeftOutMembers() {
    MainListBuild build(QStringLiteral("^SETI\tAsia/Pacific Thailand SET"));
    build.addPage(Page({{"A/B", "Slash"}, {"OK.BK", "Fine"}, {"N1", QString()}, {"AB:C", "Colon"}}));
    QCOMPARE(build.state(), MainListBuild::State::Finished);
    QCOMPARE(build.listBytes(), QByteArray("^SETI\t^SETI\tY\tAsia/Pacific Thailand SET\r\nOK.BK\tOK\tY\tFine\r\n"));
    const QStringList notes = build.notes();
    QCOMPARE(notes.size(), 3);
    QVERIFY(notes[0].startsWith(QStringLiteral("A/B: ")));
    QVERIFY(notes[1].startsWith(QStringLiteral("N1: ")));
    QVERIFY(notes[2].startsWith(QStringLiteral("AB:C: ")));
  }
};

// QTEST_GUILESS_MAIN runs the slots without a GUI application. The moc include is needed because
// this Q_OBJECT class is declared in the .cpp file.
QTEST_GUILESS_MAIN(TstMainListBuilder)
#include "tst_mainlistbuilder.moc"
