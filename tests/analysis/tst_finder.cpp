// The pattern finder without its window: codes of three bars, the texts of a hit, the minimum
// volume, the error classes, the folder listing, and whole runs over price databases built
// through the market-data library.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "analysis/finder.h"
#include "common/testenv.h"
#include "core/globals.h"
#include "marketdata/db.h"
#include "marketdata/pricedb.h"
#include "marketdata/tst_pricedb_fixture.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/msgbox.h"

using analysis::FinderBars;
using analysis::FinderHit;
using analysis::FinderOption;

namespace {

// One daily bar of a test database; the date as the history file writes it.
struct Bar {
  // Either "yyyy-MM-dd" or, as in dateCutOff, "yyyy-MM-dd HH:mm". HistoryLine writes it unchanged,
  // and ToFinderBars parses it with platform::ParseDate.
  QString date;
  // Open, high, low and close, in that order. ToFinderBars hands them on in a different order:
  // low, high, open, close.
  double o, h, l, c;
  // ToFinderBars narrows this to qint32. Every volume used here stays below 2^31.
  long v;
};
using Bars = QList<Bar>;  // newest first

// Bars whose newest three give "R+ " and "3H+" (bullish only) on 14 March 2008.
Bars Bullish(long v0 = 12345, long v1 = 20000, long v2 = 30000) {
  // Closes rise from oldest to newest: 10.2, 10.5, 10.8. The newest bar's 12345 shows as "12.3K"
  // in hit lines. Rows in codes_data pass 0 for one volume to drop that bar from the tests.
  return {{"2008-03-14", 10.2, 11, 9.4, 10.8, v0},
          {"2008-03-13", 10, 11, 9.5, 10.5, v1},
          {"2008-03-12", 10, 10.4, 9.8, 10.2, v2}};
}
// Bars whose newest three give "R- " and "3L-" (bearish only).
Bars Bearish() {
  // Closes fall from oldest to newest: 10.4, 10.0, 9.8. The newest bar carries 2.5 million shares.
  return {{"2008-03-14", 10.4, 11.2, 9.6, 9.8, 2500000},
          {"2008-03-13", 10.5, 11, 9.5, 10, 20000},
          {"2008-03-12", 10.6, 10.8, 10.2, 10.4, 30000}};
}
// Bars of no pattern at all.
Bars Quiet() {
  // Three identical bars of 1000 shares each. In runListsTheStockListsHits, QUI is examined and
  // yields but gives no hit.
  return {{"2008-03-14", 10, 10.5, 9.5, 10.1, 1000},
          {"2008-03-13", 10, 10.5, 9.5, 10.1, 1000},
          {"2008-03-12", 10, 10.5, 9.5, 10.1, 1000}};
}
// `bars` followed by `count` older daily rows whose closes fall into the past, so that the
// short averages stand above the long ones.
Bars WithHistory(Bars bars, int count) {
  // Starts the day before the oldest helper bar and steps back one calendar day per row, weekends
  // included.
  QDate day(2008, 3, 11);
  for (int i = 0; i < count; ++i, day = day.addDays(-1)) {
    // The close falls by 0.05 per row into the past: row 0 closes at 10, row 59 at 7.05. Each row
    // has open = close, a 0.2 band above and below, and 5000 shares.
    const double c = 10 - 0.05 * i;
    bars.append({day.toString(QStringLiteral("yyyy-MM-dd")), c, c + 0.2, c - 0.2, c, 5000});
  }
  // The newest bars stay first, matching the Bars ordering.
  return bars;
}

// Takes only as many bars as FinderBars holds, newest first. `bars` must have at least that many,
// since QList::at does not accept a shorter list.
FinderBars ToFinderBars(const Bars& bars) {
  FinderBars out;
  for (size_t i = 0; i < out.size(); ++i) {
    const Bar& b = bars.at(qsizetype(i));
    // Reorders Bar's open, high, low, close into the finder's low, high, open, close order.
    out[i] = {b.l, b.h, b.o, b.c, qint32(b.v), platform::ParseDate(b.date)};
  }
  return out;
}

QString HistoryLine(const Bar& b) {
  return QStringLiteral("%1,%2,%3,%4,%5,%6,%5").arg(b.date).arg(b.o).arg(b.h).arg(b.l).arg(b.c).arg(b.v);
}

// The finder's side of the main window, recorded.
struct TestHost : analysis::FinderHost {
  // isInStockList trims these and compares them case-insensitively with ".MDB" appended, so " nas
  // " matches "NAS.MDB".
  QStringList stockNames;  // local names of the current stock list
  // Result lines in the order addHit received them. The list runs parallel to `hits`.
  QStringList lines;
  QList<FinderHit> hits;
  QStringList statuses;
  QStringList asked;  // file names asked about, in listing order
  // Counters the cases check. For example, runListsTheStockListsHits expects exactly one clearHits
  // and one yield per examined database.
  int yields = 0, clears = 0, pauses = 0, stops = 0;
  // Polled by pauseRequested and stopRequested. waitWhilePaused and stopHonoured clear them, so
  // each request is served once.
  bool pause = false, stop = false;
  // Hooks that run inside yieldOnce and waitWhilePaused. Cases use them to raise a stop or pause,
  // or to change the data folder, in the middle of a run.
  std::function<void(TestHost&)> onYield, onPause;

  // Records every name it is asked about, even when the answer is false. `asked` therefore counts
  // the files the listing offered.
  bool isInStockList(const QString& fileName) override {
    asked << fileName;
    for (const QString& name : std::as_const(stockNames))
      if ((name.trimmed() + QStringLiteral(".MDB")).compare(fileName.trimmed(), Qt::CaseInsensitive) == 0) return true;
    // Reached for a file that matches no stock name. For example, OUT.MDB in
    // runListsTheStockListsHits.
    return false;
  }
  // Empties both recorded lists so that they only ever show the latest run.
  void clearHits() override {
    ++clears;
    lines.clear();
    hits.clear();
  }
  void addHit(const FinderHit& hit, const QString& line) override {
    hits << hit;
    lines << line;
  }
  // Records every status, including the empty text that runListsTheStockListsHits counts once for
  // the short database.
  void setStatus(const QString& text) override { statuses << text; }
  void yieldOnce() override {
    ++yields;
    if (onYield) onYield(*this);
  }
  bool pauseRequested() override { return pause; }
  // Runs the hook first and then clears the flag, so the run is released exactly once per pause.
  void waitWhilePaused() override {
    ++pauses;
    if (onPause) onPause(*this);
    pause = false;
  }
  bool stopRequested() override { return stop; }
  // Clearing the flag here is what lets stopAndPauseBetweenDatabases check that the run
  // acknowledged the stop.
  void stopHonoured() override {
    ++stops;
    stop = false;
  }
  // A fixed line. csvFileNewAndAppend expects it written into the CSV file just before the done
  // line.
  QString indexStatusLine() override {
    return QStringLiteral("DJI Index: 12,345.67 Vol. 250K +12.34 (+0.10%) as of 14-Mar-08");
  }

  // The local names examined, from the progress texts.
  QStringList examined() const {
    // Takes the first blank-separated word of each progress text. "BRK.B is pattern finding. . ."
    // gives "BRK.B", but a name containing a blank would be cut short.
    QStringList names;
    for (const QString& s : statuses)
      if (s.endsWith(QStringLiteral(" is pattern finding. . ."))) names << s.section(QLatin1Char(' '), 0, 0);
    return names;
  }
};

// Matches the FixedClock that init sets to 17:30 on 14 March 2008. Cases append the expected hit
// count.
const QString kDoneAt = QStringLiteral("Done at 14-Mar-08 05:30 PM with interest patterns ");

}  // namespace

// Needed so that QTest::addColumn and QFETCH can carry Bars and FinderOption values through the
// data tables.
Q_DECLARE_METATYPE(Bars)
Q_DECLARE_METATYPE(FinderOption)

class TestFinder : public QObject, fixture::DatabaseCase {
  Q_OBJECT

 private slots:
  // m_env, m_ctx and m_box come from fixture::DatabaseCase. The clock is fixed so that every done
  // text reads 05:30 PM on 14-Mar-08.
  void init() {
    beginCase();
    m_clock = std::make_unique<platform::FixedClock>(QDateTime(QDate(2008, 3, 14), QTime(17, 30)));
  }
  // Tears down in the reverse order of init.
  void cleanup() {
    m_clock.reset();
    endCase();
  }

  void codes_data();
  void codes();
  void texts();
  void minVolume_data();
  void minVolume();
  void errorClasses_data();
  void errorClasses();
  void listing();

  // The run cases build databases in the data folder with makeDb and call RunFinder with a
  // TestHost recording everything.
  void runListsTheStockListsHits();
  void dateCutOff_data();
  void dateCutOff();
  void levels_data();
  void levels();
  void badDatabaseInTheMiddle_data();
  void badDatabaseInTheMiddle();
  void namesThatLeaveTheFolderAreNeverOpened();
  void stopAndPauseBetweenDatabases();
  void csvFileNewAndAppend();
  void failedRunKeepsTheCsvFile();
  void localNameWithADot();

 private:
  // Returns false if creating the database or importing its history fails. The symbol defaults to
  // the local name.
  bool makeDb(const QString& localName, const Bars& bars, const QString& symbol = QString());
  analysis::FinderRunSettings settings(FinderOption option = FinderOption::Positive) const;
  // Appends ".MDB" to the whole local name, so "BRK.B" becomes ".../BRK.B.MDB".
  QString dbPath(const QString& localName) const { return m_env->dataFolder() + QLatin1Char('/') + localName + ".MDB"; }

  std::unique_ptr<platform::FixedClock> m_clock;
};

// Writes the bars as history-<name>.csv in the test environment, creates an empty stock database,
// then imports the CSV into it.
bool TestFinder::makeDb(const QString& localName, const Bars& bars, const QString& symbol) {
  QStringList lines;
  for (const Bar& b : bars) lines << HistoryLine(b);
  const QString csv = m_env->writeFile(QStringLiteral("history-") + localName + ".csv", fixture::History(lines));
  // The && stops at the first failure, so a failed create never attempts the import.
  return marketdata::CreateStockDatabase(dbPath(localName), m_ctx) &&
         marketdata::ImportCsvToDatabase(csv, localName, symbol.isEmpty() ? localName : symbol, m_ctx);
}

// Defaults for every run case: Positive, last day 14 March 2008, minimum volume "0", and one empty
// rule in each list.
analysis::FinderRunSettings TestFinder::settings(FinderOption option) const {
  analysis::FinderRunSettings s;
  s.dataFolder = m_env->dataFolder();
  s.option = option;
  s.lastDate = QDate(2008, 3, 14);
  s.minVolumeText = QStringLiteral("0");
  // One empty rule is how the runs get level "-": runListsTheStockListsHits expects "Level(-)"
  // with these defaults.
  s.strengthRules = QStringList{QString()};
  s.weakRules = QStringList{QString()};
  return s;
}

// ---------------------------------------------------------------------------------------
// Codes of three bars

void TestFinder::codes_data() {
  // Each row feeds the newest bars, a direction and a minimum volume to FinderCodes and expects
  // the joined codes.
  QTest::addColumn<Bars>("bars");
  QTest::addColumn<FinderOption>("option");
  QTest::addColumn<int>("minVolume");
  QTest::addColumn<QString>("codes");

  // Day 0 closes on its low after a day 1 that closed on its high.
  const Bars closeSignals{
      {"2008-03-14", 11, 12, 10, 10, 5000}, {"2008-03-13", 8, 9, 8, 9, 0}, {"2008-03-12", 8, 9, 8, 9, 0}};
  // Day 0 opens at 11 and closes on its low of 10. Day 1 closed on its high of 9. Negative
  // collects "COL.HLC".
  QTest::newRow("close on low and high-to-low") << closeSignals << FinderOption::Negative << 0 << "COL.HLC";
  QTest::newRow("bearish codes are not collected for Positive") << closeSignals << FinderOption::Positive << 0 << "";
  // The same day with its open equal to its close (and not below day 1's close).
  Bars openEqualClose = closeSignals;
  // The open now equals the close of 10. It is not below day 1's close of 9.
  openEqualClose[0].o = 10;
  QTest::newRow("open equal close skips the close signals, also for Negative")
      << openEqualClose << FinderOption::Negative << 0 << "";
  // Per these two rows, OEC is collected only under Both, and the close signals vanish with it.
  QTest::newRow("open equal close") << openEqualClose << FinderOption::Both << 0 << "OEC";

  // Codes keep their blanks and stand in test order.
  QTest::newRow("reversal and three closes") << Bullish() << FinderOption::Positive << 0 << "R+ .3H+";
  QTest::newRow("Both collects either direction") << Bearish() << FinderOption::Both << 0 << "R- .3L-";
  // Closes rise 10, 12.2, 13, and day 0 closes on its high of 13.
  const Bars outsideUp{{"2008-03-14", 12.3, 13, 12.2, 13, 5000},
                       {"2008-03-13", 9.8, 12.6, 9.4, 12.2, 5000},
                       {"2008-03-12", 12, 12.5, 9.5, 10, 5000}};
  QTest::newRow("close on high, three closes, three outside up")
      << outsideUp << FinderOption::Positive << 0 << "COH.3H+.3OU";

  // Volumes: a bar counts when it reaches the minimum and is above 0.
  QTest::newRow("bar 2 without volume leaves out the three-bar tests")
      << Bullish(12345, 20000, 0) << FinderOption::Positive << 0 << "R+ ";
  // With bar 1 at 0 shares, even R+ disappears, not just the three-bar codes.
  QTest::newRow("bar 1 without volume leaves out the two-bar tests")
      << Bullish(12345, 0, 30000) << FinderOption::Positive << 0 << "";
  // The minimum is 1,000,000 and bar 0 is one share short at 999,999. Nothing is collected,
  // although bars 1 and 2 exceed the minimum.
  QTest::newRow("bar 0 below the minimum yields nothing")
      << Bullish(999999, 5000000, 5000000) << FinderOption::Positive << 1000000 << "";
  // A volume exactly equal to the minimum counts.
  QTest::newRow("all bars at the minimum")
      << Bullish(1000000, 1000000, 1000000) << FinderOption::Positive << 1000000 << "R+ .3H+";
  // A minimum of 0 still does not admit a bar with 0 shares, because a bar must also be above 0.
  QTest::newRow("bar 0 without volume, minimum 0") << Bullish(0) << FinderOption::Both << 0 << "";
}

// FinderCodes sees only the newest bars that ToFinderBars copies.
void TestFinder::codes() {
  QFETCH(Bars, bars);
  QFETCH(FinderOption, option);
  QFETCH(int, minVolume);
  QFETCH(QString, codes);
  QCOMPARE(analysis::FinderCodes(ToFinderBars(bars), option, minVolume), codes);
}

// ---------------------------------------------------------------------------------------
// Texts of a hit

void TestFinder::texts() {
  // Below 1000 the volume is printed plainly. From 1000 it gets one decimal with K, and from a
  // million with M. 12345 becomes "12.3K", and the qint32 maximum 2147483647 becomes "2147.5M",
  // since no larger unit exists.
  const struct {
    qint64 volume;
    const char* text;
  } volumes[] = {{0, "0"}, {999, "999"}, {1000, "1.0K"}, {12345, "12.3K"}, {2500000, "2.5M"}, {2147483647, "2147.5M"}};
  for (const auto& v : volumes) QCOMPARE(analysis::FinderVolumeText(v.volume), QString::fromLatin1(v.text));

  // The text is 18 characters wide either way. A zero hour and minute give blanks, and 00:00:30
  // still does, so seconds are ignored. 00:01 gives "12:01 AM".
  const struct {
    QTime time;
    const char* text;
  } dates[] = {{QTime(0, 0), "14-Mar-08         "},
               {QTime(0, 0, 30), "14-Mar-08         "},
               {QTime(16, 0), "14-Mar-08 04:00 PM"},
               {QTime(0, 1), "14-Mar-08 12:01 AM"}};
  for (const auto& d : dates)
    QCOMPARE(analysis::FinderDateText(QDateTime(QDate(2008, 3, 14), d.time)), QString::fromLatin1(d.text));

  // The fields in order are local name, symbol, date, volume, codes and level text.
  FinderHit hit{QStringLiteral("ABC"),     QStringLiteral("ABC.AX"), QDateTime(QDate(2008, 3, 14), QTime(0, 0)), 12345,
                QStringLiteral("R+ .3H+"), QStringLiteral("3")};
  // Layout: name padded to 12 characters, a colon, the date text, the formatted volume,
  // Level(level text), the codes, 100 blanks, then the symbol.
  QCOMPARE(analysis::FinderResultLine(hit),
           QStringLiteral("ABC         :14-Mar-08              12.3K   Level(3)   R+ .3H+") +
               QString(100, QLatin1Char(' ')) + QStringLiteral("ABC.AX"));
  // CSV columns: name, date text, raw volume, codes, the meaning of each code joined by "; ", and
  // level. "R+ " reads "Upside Reversal" and "3H+" reads "Last 3 Days Close High".
  QCOMPARE(analysis::FinderCsvLine(hit),
           QStringLiteral("ABC,14-Mar-08         ,12345,R+ .3H+,Upside Reversal; Last 3 Days Close High,3"));
  hit.levelText = QStringLiteral("-");
  hit.codes = QStringLiteral("BK-");
  hit.date = QDateTime(QDate(2008, 3, 14), QTime(16, 0));
  // For "BK-" the meaning column repeats the code itself.
  QCOMPARE(analysis::FinderCsvLine(hit), QStringLiteral("ABC,14-Mar-08 04:00 PM,12345,BK-,BK-,-"));

  QCOMPARE(analysis::FinderDoneText(QDateTime(QDate(2008, 3, 14), QTime(17, 30)), 0),
           QStringLiteral("Done at 14-Mar-08 05:30 PM with interest patterns 0"));
  // The message, a CRLF, then the folder and file name joined as given, with the re-download
  // advice.
  QCOMPARE(
      analysis::FinderDatabaseErrorText(QStringLiteral("file is not a database"), QStringLiteral("/data/"),
                                        QStringLiteral("X.MDB")),
      QStringLiteral("file is not a database\r\n Please check out at database file '/data/X.MDB'!. If your software "
                     "current version is lower than 1.6 then you need to re-download data once from Yahoo."));
}

// ---------------------------------------------------------------------------------------
// Minimum volume

void TestFinder::minVolume_data() {
  // The text counts thousands of shares: "1,000" gives 1,000,000, and " 5 " gives 5000.
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("shares");
  QTest::addColumn<QString>("error");
  QTest::newRow("0") << "0" << 0 << "";
  QTest::newRow("1,000") << "1,000" << 1000000 << "";
  QTest::newRow("blanks around") << " 5 " << 5000 << "";
  // 2.5 is rounded half to even, to 2, before being multiplied by 1000. The result is 2000, not
  // 2500.
  QTest::newRow("half to even") << "2.5" << 2000 << "";
  // 2147483 × 1000 = 2,147,483,000 still fits in a qint32 (max 2,147,483,647).
  QTest::newRow("largest") << "2147483" << 2147483000 << "";
  // 2147484 × 1000 = 2,147,484,000 does not fit, so this fails with "Overflow".
  QTest::newRow("product too large") << "2147484" << 0 << "Overflow";
  QTest::newRow("number too large") << "99999999999" << 0 << "Overflow";
  QTest::newRow("no number") << "abc" << 0 << "Type mismatch";
  // Empty text is no number at all.
  QTest::newRow("empty") << "" << 0 << "Type mismatch";
}

void TestFinder::minVolume() {
  QFETCH(QString, text);
  QFETCH(int, shares);
  QFETCH(QString, error);
  // -1 only marks the value as untouched. It is compared only when parsing succeeds.
  qint32 value = -1;
  QString description;
  // The result is true exactly when no error is expected, and the description stays empty on
  // success.
  QCOMPARE(analysis::ParseMinVolume(text, value, description), error.isEmpty());
  QCOMPARE(description, error);
  if (error.isEmpty()) QCOMPARE(value, shares);
}

// ---------------------------------------------------------------------------------------
// Error classes

void TestFinder::errorClasses_data() {
  QTest::addColumn<int>("code");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("perFile");
  // Rows with the same code differ only by message. Code 1 is per-file for a missing table or
  // column, but not for a syntax error.
  QTest::newRow("not a database") << 26 << "file is not a database" << true;
  QTest::newRow("malformed") << 11 << "database disk image is malformed" << true;
  QTest::newRow("busy") << 5 << "database is locked" << true;
  QTest::newRow("locked") << 6 << "database table is locked" << true;
  QTest::newRow("cannot open") << 14 << "unable to open database file" << true;
  QTest::newRow("unreadable") << 10 << "disk I/O error" << true;
  QTest::newRow("missing table") << 1 << "no such table: Yahoo" << true;
  QTest::newRow("missing column") << 1 << "no such column: Date" << true;
  QTest::newRow("other SQL error") << 1 << "near \"SELEC\": syntax error" << false;
  QTest::newRow("out of memory") << 7 << "out of memory" << false;
  QTest::newRow("disk full") << 13 << "database or disk is full" << false;
  QTest::newRow("misuse") << 21 << "bad parameter or other API misuse" << false;
}

// The perFile messages include those badDatabaseInTheMiddle expects in its message box for one
// file, while the run goes on.
void TestFinder::errorClasses() {
  QFETCH(int, code);
  QFETCH(QString, message);
  QFETCH(bool, perFile);
  QCOMPARE(analysis::IsDatabaseFileError(code, message), perFile);
}

// ---------------------------------------------------------------------------------------
// Listing

void TestFinder::listing() {
  const QString folder = m_env->dataFolder();
  // An empty data folder has no databases.
  QVERIFY(!analysis::DatabaseListing::HasDatabases(folder));
  m_env->writeFile("data/notes.txt", "x");
  // A text file and a folder named sub.MDB do not count as databases.
  m_env->writeFile("data/sub.MDB/inner.MDB", "x");  // a folder is not listed
  QVERIFY(!analysis::DatabaseListing::HasDatabases(folder));
  // The lower-case "b.mdb" counts as well, so the extension is matched regardless of case.
  for (const char* name : {"A.MDB", "b.mdb", "C.MDB", "D.MDB"}) m_env->writeFile(QStringLiteral("data/") + name, "");
  QVERIFY(analysis::DatabaseListing::HasDatabases(folder));

  QStringList asked;
  // The callback decides `belongs` and is asked once per listed name, in listing order.
  analysis::DatabaseListing listing(folder, [&](const QString& name) {
    asked << name;
    return name != u"C.MDB";
  });
  QStringList names;
  QString name;
  bool belongs;
  while (listing.next(name, belongs)) {
    names << name;
    QCOMPARE(belongs, name != u"C.MDB");
  }
  QCOMPARE(asked, names);
  // The folder's listing order is not fixed, so only the sorted set is compared. QString sorting
  // puts "b.mdb" after the capitals.
  QStringList sorted = names;
  sorted.sort();
  QCOMPARE(sorted, QStringList({"A.MDB", "C.MDB", "D.MDB", "b.mdb"}));

  // Rebuilt after the second name: the rest follows, as the folder lists it now.
  QFile::remove(folder + "/" + names.at(3));
  // No callback here: this part checks only which names follow.
  analysis::DatabaseListing again(folder, {});
  // Re-reads the folder and continues after the given name, so names before it are not offered
  // again.
  again.rebuildAfter(names.at(1));
  QVERIFY(again.next(name, belongs));
  QCOMPARE(name, names.at(2));
  QVERIFY(!again.next(name, belongs));
  // A name no longer listed leaves nothing to follow.
  again.rebuildAfter(QStringLiteral("gone.MDB"));
  QVERIFY(!again.next(name, belongs));
}

// ---------------------------------------------------------------------------------------
// Runs

void TestFinder::runListsTheStockListsHits() {
  QVERIFY(makeDb("ABC", Bullish(), "ABC.AX"));
  // The symbol "N/A" is replaced: NAS's result line ends in "NAS".
  QVERIFY(makeDb("NAS", Bullish(), "N/A"));     // the symbol falls back to the local name
  QVERIFY(makeDb("OUT", Bullish()));            // not in the stock list
  // Only two bars, too few for the three-bar tests.
  QVERIFY(makeDb("TWO", Bullish().mid(0, 2)));  // fewer than three bars
  QVERIFY(makeDb("QUI", Quiet()));              // no pattern
  TestHost host;
  // " nas " still matches after trimming. MISSING has no file, so the listing never asks about it.
  host.stockNames = {"ABC", " nas ", "TWO", "QUI", "MISSING"};

  const analysis::FinderRunResult result = analysis::RunFinder(settings(), host, m_ctx);
  QVERIFY(result.ok);
  // ABC and NAS are hits. OUT is not in the list, TWO is too short, and QUI has no pattern.
  QCOMPARE(result.hitCount, 2);
  QCOMPARE(result.statusText, kDoneAt + "2");
  QCOMPARE(m_box->shown().size(), 0);
  QCOMPARE(host.clears, 1);
  // Sorted because the listing order is not fixed.
  host.lines.sort();
  // "Level(-)" comes from the empty rules in settings().
  const QString tail = QStringLiteral("              12.3K   Level(-)   R+ .3H+") + QString(100, QLatin1Char(' '));
  QCOMPARE(host.lines,
           QStringList({"ABC         :14-Mar-08" + tail + "ABC.AX", "NAS         :14-Mar-08" + tail + "NAS"}));
  // Every database of the list with three bars is announced and yields once; the short one
  // clears the status; the one outside the list is never opened.
  QStringList examined = host.examined();
  examined.sort();
  QCOMPARE(examined, QStringList({"ABC", "NAS", "QUI"}));
  // ABC, NAS and QUI are examined and yield once each. TWO does not yield.
  QCOMPARE(host.yields, 3);
  QCOMPARE(host.statuses.count(QString()), 1);
  // One question for each of the five database files, including OUT.
  QCOMPARE(host.asked.size(), 5);
  // saveToFile is off in settings(), so no CSV file is written.
  QVERIFY(!QFile::exists(m_env->dataFolder() + "/Pattern Positive.csv"));
}

void TestFinder::dateCutOff_data() {
  QTest::addColumn<QDate>("lastDate");
  QTest::addColumn<QString>("line");
  // A bar at 23:59 of the chosen day counts; the next midnight does not.
  QTest::newRow("bar at 23:59 counts") << QDate(2008, 3, 14) << "ABC         :14-Mar-08 11:59 PM     12.3K";
  // On the 15th, the 0-share midnight bar becomes bar 0, so no code is collected.
  QTest::newRow("next day's midnight counts on that day") << QDate(2008, 3, 15) << "";
  // On the 13th, only two bars remain, which is too few.
  QTest::newRow("earlier day") << QDate(2008, 3, 13) << "";
}

void TestFinder::dateCutOff() {
  QFETCH(QDate, lastDate);
  QFETCH(QString, line);
  Bars bars = Bullish();
  bars[0].date = QStringLiteral("2008-03-14 23:59");
  // A bar at the next midnight, without volume: where it counts it ends the pattern.
  bars.prepend({"2008-03-15", 10.8, 10.8, 10.8, 10.8, 0});
  QVERIFY(makeDb("ABC", bars));
  TestHost host;
  host.stockNames = {"ABC"};
  auto s = settings();
  s.lastDate = lastDate;
  QVERIFY(analysis::RunFinder(s, host, m_ctx).ok);
  if (line.isEmpty()) {
    QCOMPARE(host.lines.size(), 0);
  } else {
    QCOMPARE(host.lines.size(), 1);
    // Checks only the prefix up to the volume. The message shows the whole line on failure.
    QVERIFY2(host.lines.first().startsWith(line), qPrintable(host.lines.first()));
  }
}

void TestFinder::levels_data() {
  QTest::addColumn<FinderOption>("option");
  QTest::addColumn<QString>("rule");
  QTest::addColumn<bool>("smaNeeded");
  QTest::addColumn<bool>("hideZero");
  QTest::addColumn<QStringList>("levels");  // level text of each listed hit, by local name

  // The strength rule names BUL's own codes "R+" and "3H+", and its level 3 is shown.
  QTest::newRow("strength rule matches") << FinderOption::Positive << "R+,3H+,Level 3,Enabled,2" << false << false
                                         << QStringList{"BUL:3"};
  QTest::newRow("no rules shows -, also with Hide Zero Level")
      << FinderOption::Positive << "" << false << true << QStringList{"BUL:-"};
  // BEA is listed with level text "0".
  QTest::newRow("weak rule does not match")
      << FinderOption::Negative << "R-,Level 2,Enabled,1" << false << false << QStringList{"BEA:0"};
  // Hide Zero Level drops the level-0 hit, and hitCount drops with it.
  QTest::newRow("Hide Zero Level leaves out level 0")
      << FinderOption::Negative << "R-,Level 2,Enabled,1" << false << true << QStringList{};
  // Under Both, each hit gets "-", which Hide Zero Level does not remove.
  QTest::newRow("Both rates nothing") << FinderOption::Both << "R+,3H+,Level 3,Enabled,2" << false << true
                                      << QStringList{"BEA:-", "BUL:-"};
  // WithHistory's falling past closes put the short average above the long one. The rule then
  // holds, but only when smaNeeded is set.
  QTest::newRow("moving averages computed when a rule compares them")
      << FinderOption::Positive << "SMA(10)>SMA(25),Level 4,Enabled,0" << true << false << QStringList{"BUL:4"};
  QTest::newRow("moving averages not computed otherwise")
      << FinderOption::Positive << "SMA(10)>SMA(25),Level 4,Enabled,0" << false << false << QStringList{"BUL:0"};
}

void TestFinder::levels() {
  QFETCH(FinderOption, option);
  QFETCH(QString, rule);
  QFETCH(bool, smaNeeded);
  QFETCH(bool, hideZero);
  QFETCH(QStringList, levels);
  // Sixty older rows give enough bars for a 25-bar average.
  QVERIFY(makeDb("BUL", WithHistory(Bullish(), 60)));
  QVERIFY(makeDb("BEA", WithHistory(Bearish(), 60)));
  TestHost host;
  host.stockNames = {"BUL", "BEA"};
  auto s = settings(option);
  (option == FinderOption::Negative ? s.weakRules : s.strengthRules) = QStringList{rule};
  s.smaNeeded = smaNeeded;
  s.hideZeroLevel = hideZero;
  const analysis::FinderRunResult result = analysis::RunFinder(s, host, m_ctx);
  QVERIFY(result.ok);
  // hitCount equals the number of hits listed, so hidden hits are not counted.
  QCOMPARE(result.hitCount, levels.size());
  QStringList got;
  for (const FinderHit& hit : std::as_const(host.hits)) got << hit.localName + ":" + hit.levelText;
  got.sort();
  QCOMPARE(got, levels);
  QCOMPARE(m_box->shown().size(), 0);
}

// Each bad file is called BAD.MDB and examined alongside two good databases. The description is
// what its message box should report, and "<path>" is filled in after the run.
void TestFinder::badDatabaseInTheMiddle_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("description");  // "" when the file is passed over silently
  QTest::newRow("another SQLite file") << "other" << "no such table: Yahoo";
  QTest::newRow("zero bytes") << "empty" << "no such table: Yahoo";
  QTest::newRow("text file") << "text" << "file is not a database";
  QTest::newRow("malformed") << "malformed" << "database disk image is malformed";
  QTest::newRow("locked") << "locked" << "database is locked";
  QTest::newRow("unreadable") << "unreadable" << "Could not find file '<path>'.";
  QTest::newRow("no Parameters table") << "noparameters" << "no such table: Parameters";
  QTest::newRow("Null close") << "nullclose" << "Invalid use of Null";
  QTest::newRow("Null volume") << "nullvolume" << "Invalid use of Null";
  QTest::newRow("text price") << "textprice" << "Type mismatch";
  // A row without a date drops out, leaving two bars, too few; no box appears.
  QTest::newRow("Null date") << "nulldate" << "";
  QTest::newRow("fewer than three bars") << "short" << "";
}

void TestFinder::badDatabaseInTheMiddle() {
  QFETCH(QString, kind);
  QFETCH(QString, description);
  namespace db = marketdata::db;
  // Both good databases must be hits whatever the listing order.
  QVERIFY(makeDb("AAA", Bullish()));
  QVERIFY(makeDb("ZZZ", Bullish()));
  const QString bad = dbPath("BAD");
  // Declared outside the branches so that its transaction stays open for the whole run.
  db::Connection lock;
  // Applies one statement through a fresh connection, which is gone when the lambda returns.
  auto patch = [&](const QString& sql) {
    db::Connection c;
    return c.open(bad) && c.execute(sql);
  };
  if (kind == u"other") {
    // A valid SQLite file with an unrelated table gives "no such table: Yahoo".
    db::Connection c;
    QVERIFY(c.open(bad, db::Connection::Mode::Create) && c.execute("CREATE TABLE Foo (ID INTEGER PRIMARY KEY)"));
  } else if (kind == u"empty") {
    // Per the table, a zero-byte file reports the same missing table.
    m_env->writeFile("data/BAD.MDB", "");
  } else if (kind == u"text") {
    // CSV text instead of a database gives "file is not a database".
    m_env->writeFile("data/BAD.MDB", "Date,Open,High,Low,Close,Volume,Adj Close*\n2008-03-14,1,2,0.5,1.5,100,1.5\n");
  } else if (kind == u"short") {
    // Drops the newest bar, leaving two.
    QVERIFY(makeDb("BAD", Bullish().mid(1)));
  } else {
    QVERIFY(makeDb("BAD", Bullish()));
    if (kind == u"malformed") {
      QFile f(bad);
      QVERIFY(f.open(QIODevice::ReadWrite));
      // Skips SQLite's 100-byte file header and overwrites 300 bytes after it with 0xFF.
      QVERIFY(f.seek(100));
      f.write(QByteArray(300, '\xff'));
    } else if (kind == u"locked") {
      QVERIFY(lock.open(bad) && lock.beginTransaction(true));
    } else if (kind == u"unreadable") {
      // Owner write-only: the file exists but cannot be read.
      QVERIFY(QFile::setPermissions(bad, QFileDevice::WriteOwner));
    } else if (kind == u"noparameters") {
      QVERIFY(patch("DROP TABLE [Parameters]"));
    } else if (kind == u"nullclose") {
      QVERIFY(patch("UPDATE Yahoo SET [Close] = NULL WHERE ID = 2"));
    } else if (kind == u"nullvolume") {
      QVERIFY(patch("UPDATE Yahoo SET Volume = NULL WHERE ID = 1"));
    } else if (kind == u"textprice") {
      QVERIFY(patch("UPDATE Yahoo SET Low = 'n/a' WHERE ID = 3"));
    } else if (kind == u"nulldate") {
      // A row without a date is never on or before the day: two bars remain.
      QVERIFY(patch("UPDATE Yahoo SET [Date] = NULL WHERE ID = 1"));
    }
  }

  TestHost host;
  host.stockNames = {"AAA", "BAD", "ZZZ"};
  testsupport::PermissionsBind permissions;
  const analysis::FinderRunResult result = analysis::RunFinder(settings(), host, m_ctx);
  // The unreadable case expects the file's full path in its message.
  description.replace(QStringLiteral("<path>"), bad);
  // A single bad file does not fail the run.
  QVERIFY2(result.ok, qPrintable(result.error));
  QStringList names;
  for (const FinderHit& hit : std::as_const(host.hits)) names << hit.localName;
  names.sort();
  QCOMPARE(names, QStringList({"AAA", "ZZZ"}));
  QCOMPARE(result.hitCount, 2);
  if (description.isEmpty()) {
    QCOMPARE(m_box->shown().size(), 0);
  } else {
    QCOMPARE(m_box->shown().size(), 1);
    const platform::MsgBoxRequest& box = m_box->shown().first();
    // Built with the folder plus "/" and the file name, as FinderDatabaseErrorText takes them.
    QCOMPARE(box.prompt, analysis::FinderDatabaseErrorText(description, m_env->dataFolder() + "/", "BAD.MDB"));
    // The box carries the exclamation icon and only an OK button.
    QCOMPARE(box.icon(), int(platform::vbExclamation));
    QCOMPARE(box.buttons(), int(platform::vbOKOnly));
  }
}

void TestFinder::namesThatLeaveTheFolderAreNeverOpened() {
  // Databases that would be hits stand beside and below the data folder.
  auto outside = fixture::MainContext(*m_env);
  // With the environment root as working folder, UP.MDB is created beside the data folder, where
  // m_env->path("UP.MDB") finds it.
  outside.workingFolder = m_env->path("");
  QVERIFY(fixture::MakeDatabase(
      outside, "UP",
      fixture::History({HistoryLine(Bullish()[0]), HistoryLine(Bullish()[1]), HistoryLine(Bullish()[2])})));
  // DOWN.MDB goes into a subfolder, and a copy named sub.MDB sits directly in the data folder.
  QVERIFY(QDir().mkpath(m_env->dataFolder() + "/sub"));
  QVERIFY(QFile::copy(m_env->path("UP.MDB"), m_env->dataFolder() + "/sub/DOWN.MDB"));
  QVERIFY(QFile::copy(m_env->path("UP.MDB"), m_env->dataFolder() + "/sub.MDB"));
  TestHost host;
  // Names with separators, "..", "/" and "" become file names like "../UP.MDB" or ".MDB", and none
  // of them is in the listing.
  host.stockNames = {"../UP", "sub/DOWN", "..", "/", ""};
  const analysis::FinderRunResult result = analysis::RunFinder(settings(), host, m_ctx);
  QVERIFY(result.ok);
  QCOMPARE(result.hitCount, 0);
  // The listing offers only sub.MDB. "sub" is not a stock name, so nothing is opened.
  QCOMPARE(host.asked, QStringList({"sub.MDB"}));
  QCOMPARE(host.examined(), QStringList());
  QCOMPARE(m_box->shown().size(), 0);
}

void TestFinder::stopAndPauseBetweenDatabases() {
  // NO.MDB is in the folder but not in the list.
  for (const char* name : {"A1", "A2", "A3", "A4", "A5"}) QVERIFY(makeDb(name, Bullish()));
  QVERIFY(makeDb("NO", Bullish()));
  const QStringList list{"A1", "A2", "A3", "A4", "A5"};

  {
    // A stop asked during the first database ends the run after it.
    TestHost host;
    host.stockNames = list;
    // The stop is raised while the first database yields. That database still completes, and the
    // run stops after it.
    host.onYield = [](TestHost& h) { h.stop = true; };
    const auto result = analysis::RunFinder(settings(), host, m_ctx);
    QVERIFY(result.ok);
    QCOMPARE(host.examined().size(), 1);
    QCOMPARE(host.stops, 1);
    // stopHonoured cleared the flag.
    QVERIFY(!host.stop);
    // The one examined database is a hit, so the done text reads 1.
    QCOMPARE(result.hitCount, 1);
    QCOMPARE(result.statusText, kDoneAt + "1");
  }
  {
    // A stop left pending from before the run ends it after the first file of the listing,
    // whether that file belongs to the list or not.
    TestHost host;
    host.stockNames = list;
    // Raised before the run starts.
    host.stop = true;
    QVERIFY(analysis::RunFinder(settings(), host, m_ctx).ok);
    // If NO.MDB is listed first, the run stops without examining anything.
    QCOMPARE(host.examined().size(), host.asked.first() == u"NO.MDB" ? 0 : 1);
    QCOMPARE(host.stops, 1);
  }
  {
    // A pause asked during the second database waits after it; meanwhile the folder changes.
    // The run goes on after that database in the new listing, examining nothing twice.
    TestHost host;
    // NEW is in the list before its database exists.
    host.stockNames = list + QStringList{"NEW"};
    host.onYield = [](TestHost& h) {
      // The pause is raised on the second yield.
      if (h.yields == 2) h.pause = true;
    };
    QStringList beforePause;
    // Records what was examined so far, then adds NEW.MDB while the run waits.
    host.onPause = [&](TestHost& h) {
      beforePause = h.examined();
      QVERIFY(makeDb("NEW", Bullish()));
    };
    const auto result = analysis::RunFinder(settings(), host, m_ctx);
    QVERIFY(result.ok);
    QCOMPARE(host.pauses, 1);
    QCOMPARE(beforePause.size(), 2);
    const QStringList examined = host.examined();
    // No name is examined twice across the rebuilt listing.
    QCOMPARE(QSet<QString>(examined.begin(), examined.end()).size(), examined.size());
    // All five original databases are examined. NEW may or may not be reached, depending on where
    // it falls in the new listing.
    for (const QString& name : list) QVERIFY2(examined.contains(name), qPrintable(name));
    // All databases are Bullish, so every examined one is a hit.
    QCOMPARE(result.hitCount, examined.size());
  }
}

void TestFinder::csvFileNewAndAppend() {
  QVERIFY(makeDb("ABC", Bullish(), "ABC.AX"));
  const QString csv = m_env->dataFolder() + "/Pattern Positive.csv";
  // Earlier content with mixed line ends, to be replaced here and appended later.
  m_env->writeFile("data/Pattern Positive.csv", "old 1\r\nold 2\nold 3");
  TestHost host;
  host.stockNames = {"ABC"};
  auto s = settings();
  s.saveToFile = true;
  s.strengthRules = {"R+,3H+,Level 3,Enabled,2"};
  // Header, hit line at level 3, the host's index line, and the done line, which ends in CR CR LF.
  const QByteArray hitLines =
      "Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level\r\n"
      "ABC,14-Mar-08         ,12345,R+ .3H+,Upside Reversal; Last 3 Days Close High,3\r\n"
      "DJI Index: 12,345.67 Vol. 250K +12.34 (+0.10%) as of 14-Mar-08\r\n"
      "Done at 14-Mar-08 05:30 PM with interest patterns 1\r\r\n";

  QVERIFY(analysis::RunFinder(s, host, m_ctx).ok);
  QCOMPARE(testsupport::ReadFile(csv), hitLines);

  // Append keeps the earlier content as one last line, each of its lines ended by CR.
  s.appendMode = true;
  // CRLF and LF in the old content both become CR: "old 1\r\nold 2\nold 3" comes back as "old
  // 1\rold 2\rold 3\r" plus "\r\n".
  m_env->writeFile("data/Pattern Positive.csv", "old 1\r\nold 2\nold 3");
  QVERIFY(analysis::RunFinder(s, host, m_ctx).ok);
  QCOMPARE(testsupport::ReadFile(csv), hitLines + "old 1\rold 2\rold 3\r\r\n");

  // The other directions write their own files.
  s.option = FinderOption::Both;
  // Both writes "All Pattern.csv", and its hit's level is "-".
  s.appendMode = false;
  QVERIFY(analysis::RunFinder(s, host, m_ctx).ok);
  QVERIFY(testsupport::ReadFile(m_env->dataFolder() + "/All Pattern.csv")
              .contains("ABC,14-Mar-08         ,12345,R+ .3H+,Upside Reversal; Last 3 Days Close High,-\r\n"));
}

void TestFinder::failedRunKeepsTheCsvFile() {
  QVERIFY(makeDb("ABC", Bullish()));
  const QByteArray earlier =
      "Stock Code,Last Date/Time,Volume,Pattern,Meaning,Level\r\nXYZ,13-Mar-08         ,1,COH,Close On High,2\r\n";
  const QString csv = m_env->writeFile("data/Pattern Negative.csv", earlier);
  TestHost host;
  host.stockNames = {"ABC"};
  auto s = settings(FinderOption::Negative);
  s.saveToFile = true;
  s.appendMode = true;
  // "lots" fails as "Type mismatch" before any database is read.
  s.minVolumeText = QStringLiteral("lots");
  const analysis::FinderRunResult result = analysis::RunFinder(s, host, m_ctx);
  QVERIFY(!result.ok);
  QCOMPARE(result.error, QStringLiteral("Type mismatch"));
  QCOMPARE(testsupport::ReadFile(csv), earlier);
  // No other Pattern* file appears beside the earlier one.
  QCOMPARE(QDir(m_env->dataFolder()).entryList({"Pattern*"}), QStringList({"Pattern Negative.csv"}));

  // A file that cannot be written out when the run ends (a full disk) fails the run and leaves
  // the earlier file as it was, instead of putting a cut-short file in its place.
  s.minVolumeText = QStringLiteral("0");
  {
    // Writes past 16 bytes fail with EFBIG until the brace ends the limit.
    testsupport::FileSizeLimit limit(16);
    const analysis::FinderRunResult cutShort = analysis::RunFinder(s, host, m_ctx);
    QVERIFY(!cutShort.ok);
    // The error is the system's text for EFBIG.
    QCOMPARE(cutShort.error, qt_error_string(EFBIG));
  }
  QCOMPARE(testsupport::ReadFile(csv), earlier);
  QCOMPARE(QDir(m_env->dataFolder()).entryList({"Pattern*"}), QStringList({"Pattern Negative.csv"}));

  // A run killed while it wrote leaves its temporary file; the next run clears it away, and only
  // it: a user's copy beside the file stays.
  QVERIFY(testsupport::KilledWhileSaving([&] { analysis::RunFinder(s, host, m_ctx); }));
  // Exactly one temporary file is left beside the CSV file.
  QCOMPARE(testsupport::SaveTemporaries(csv).size(), 1);
  // A user's copy with a similar name must survive the cleanup.
  m_env->writeFile("data/Pattern Negative.csv.before", earlier);
  QVERIFY(analysis::RunFinder(s, host, m_ctx).ok);
  // Only the CSV file and the user's copy remain; the temporary file is gone.
  QCOMPARE(QDir(m_env->dataFolder()).entryList({"Pattern*"}),
           QStringList({"Pattern Negative.csv", "Pattern Negative.csv.before"}));
}

void TestFinder::localNameWithADot() {
  // The dot belongs to the local name and is not an extension, and the symbol differs from it.
  QVERIFY(makeDb("BRK.B", Bullish(), "BRK-B"));
  TestHost host;
  host.stockNames = {"BRK.B"};
  QVERIFY(analysis::RunFinder(settings(), host, m_ctx).ok);
  QCOMPARE(host.lines.size(), 1);
  // "BRK.B" is padded to 12 characters before the colon.
  QVERIFY2(host.lines.first().startsWith(QStringLiteral("BRK.B       :14-Mar-08")), qPrintable(host.lines.first()));
  // The progress text carries the full local name, dot included.
  QCOMPARE(host.statuses.first(), QStringLiteral("BRK.B is pattern finding. . ."));
}

// Runs under QCoreApplication, since no widget is needed.
QTEST_GUILESS_MAIN(TestFinder)
#include "tst_finder.moc"
