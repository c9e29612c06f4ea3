// Stock list files: reading rules, line ends, limits, refused local names, the writer,
// the list item text and the folder-of-a-path helper.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

#include "common/testenv.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "platform/format.h"
#include "platform/localname.h"

namespace {

// "sym|local|Y|desc" per entry, joined by "/" for compact expectations.
QString describe(const QList<StockListEntry>& entries) {
  // Builds one piece per entry so that a whole list compares as one string; no entries give an
  // empty string, which is what the rows without entries expect.
  QStringList out;
  // A tick shows as Y and no tick as N, whatever letter the file used, so a lowercase y in the
  // file compares as Y.
  for (const auto& e : entries)
    out << e.symbol + '|' + e.localName + '|' + (e.ticked ? 'Y' : 'N') + '|' + e.description;
  return out.join('/');
}

// Maps each line kind to one letter, so the kinds a reader reports compare as a string such as
// "CCCE".
QChar kindLetter(StockListLine k) {
  switch (k) {
    case StockListLine::Entry:
      return 'E';
    case StockListLine::Comment:
      return 'C';
    case StockListLine::Ignored:
      return 'I';
    case StockListLine::Error:
      return 'X';
  }
  // Reached only for a value outside the four enumerators; "?" matches no expected row, so such a
  // kind fails the comparison.
  return '?';
}

}  // namespace

class TstStockListFile : public QObject {
  Q_OBJECT

 private slots:
  void readingRules_data();
  void readingRules();
  void lineEndAcrossReadChunks_data();
  void lineEndAcrossReadChunks();
  void missingOrUnreadableFile();
  void badInputNeverCrashes_data();
  void badInputNeverCrashes();
  void roundTrip();
  void writeFailureKeepsOldFile();
  void itemText_data();
  void itemText();
  void texts();
  void countLabelGroupsAsTheNumberFormat_data();
  void countLabelGroupsAsTheNumberFormat();
  void getFolderPath_data();
  void getFolderPath();
};

// Each row gives raw file bytes, the kinds reported line by line, the entries kept, and the
// 1-based line of the first error, or 0 for none.
void TstStockListFile::readingRules_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("kinds");     // one letter per line read: Entry, Comment, Ignored, X = error
  QTest::addColumn<QString>("expected");  // entries read
  QTest::addColumn<int>("errorLine");

  // CR LF ends and a symbol starting with ^ read as plain entries; the first entry's local name
  // later serves as the index name.
  QTest::newRow("index and entry, CR LF")
      << QByteArray("^HSI\tHSI\tY\tHang Index\r\n0005.HK\tHSBC\tN\tBank\r\n") << "EE"
      << "^HSI|HSI|Y|Hang Index/0005.HK|HSBC|N|Bank" << 0;
  // Blanks before ";" still give a comment, and a line starting with "<" counts as a comment too.
  QTest::newRow("comments, also after blanks")
      << QByteArray(";c\tA\tY\td\n   ;x\tB\tY\td\n<html>\tC\tY\td\nD\tD\tY\td\n") << "CCCE"
      << "D|D|Y|d" << 0;
  // A blank line or one with fewer than four TAB-separated fields is Ignored, not an error: "\t\t"
  // has only three fields.
  QTest::newRow("blank and short lines ignored") << QByteArray("\n   \nA\tB\tY\n\t\t\nA\tB\tY\tok\n") << "IIIIE"
                                                 << "A|B|Y|ok" << 0;
  QTest::newRow("five fields use the first four") << QByteArray("A\tB\tY\td\textra\n") << "E"
                                                  << "A|B|Y|d" << 0;
  QTest::newRow("leading TAB gives empty symbol") << QByteArray("\tB\tY\td\n") << "E"
                                                  << "|B|Y|d" << 0;
  // Three TABs give four empty fields, enough for an entry; an empty tick field reads as N.
  QTest::newRow("three TABs, all empty") << QByteArray("\t\t\t\n") << "E"
                                         << "||N|" << 0;
  // Blanks are trimmed around each field but fields split on TAB only, so "two words" keeps its
  // inner blank and " y " reads as ticked.
  QTest::newRow("blanks stripped, tabs kept") << QByteArray("  A \t B \t y \t two words  \n") << "E"
                                              << "A|B|Y|two words" << 0;
  // Only Y or y ticks; "N", "n", "Yes" and an empty field all read unticked.
  QTest::newRow("tick flags") << QByteArray("A\ta\ty\t\nB\tb\tN\t\nC\tc\tn\t\nD\td\tYes\t\nE\te\t\t\n") << "EEEEE"
                              << "A|a|Y|/B|b|N|/C|c|N|/D|d|N|/E|e|N|" << 0;
  QTest::newRow("index need not start with ^") << QByteArray("X\tIdx\tN\td\n") << "E"
                                               << "X|Idx|N|d" << 0;
  // LF, a lone CR and CR LF each end a line, and a last line without any end still counts.
  QTest::newRow("LF, lone CR, CR LF mixed, no final end")
      << QByteArray("A\ta\tY\t1\nB\tb\tY\t2\rC\tc\tY\t3\r\nD\td\tY\t4") << "EEEE"
      << "A|a|Y|1/B|b|Y|2/C|c|Y|3/D|d|Y|4" << 0;
  QTest::newRow("CR CR LF is an empty line between") << QByteArray("A\ta\tY\t1\r\r\nB\tb\tY\t2\r\n") << "EIE"
                                                     << "A|a|Y|1/B|b|Y|2" << 0;
  QTest::newRow("colon in description") << QByteArray("A\ta\tY\tP/E: 12:5\n") << "E"
                                        << "A|a|Y|P/E: 12:5" << 0;
  // A symbol may have at most 12 characters and a local name at most 10; these fields sit exactly
  // at those limits.
  QTest::newRow("exact limits load") << QByteArray("ABCDEFGHIJKL\tABCDEFGHIJ\tY\td\n") << "E"
                                     << "ABCDEFGHIJKL|ABCDEFGHIJ|Y|d" << 0;
  // Limits are checked after trimming, so the padded 12- and 10-character fields still load.
  QTest::newRow("blanks do not count to limits") << QByteArray("  ABCDEFGHIJKL  \t ABCDEFGHIJ \tY\td\n") << "E"
                                                 << "ABCDEFGHIJKL|ABCDEFGHIJ|Y|d" << 0;
  QTest::newRow("13-char symbol stops at its line")
      << QByteArray("A\ta\tY\t1\n;c\nABCDEFGHIJKLM\tb\tY\t2\nC\tc\tY\t3\n") << "EC"
      << "A|a|Y|1" << 3;
  QTest::newRow("11-char local name stops") << QByteArray("A\ta\tN\t1\nB\tABCDEFGHIJK\tY\t2\n") << "E"
                                            << "A|a|N|1" << 2;
  // Length limits apply only to lines read as entries, so comments and short lines never raise the
  // length error.
  QTest::newRow("over-long field in a comment is fine") << QByteArray(";ABCDEFGHIJKLMNOP\tx\tY\td\n") << "C"
                                                        << "" << 0;
  QTest::newRow("over-long field in a short line is fine") << QByteArray("ABCDEFGHIJKLMNOP\tx\tY\n") << "I"
                                                           << "" << 0;
  // Local names that are ".." or contain "..", "/", a backslash or NUL are refused as an error on
  // their line.
  QTest::newRow("local name ..") << QByteArray("A\ta\tY\t1\nB\t..\tY\t2\n") << "E"
                                 << "A|a|Y|1" << 2;
  QTest::newRow("local name with ..") << QByteArray("B\t..x\tY\t2\n") << ""
                                      << "" << 1;
  QTest::newRow("local name with /") << QByteArray("A\ta\tY\t1\r\n\r\nB\tsub/x\tY\t2\r\n") << "EI"
                                     << "A|a|Y|1" << 3;
  QTest::newRow("local name with backslash") << QByteArray("B\tsub\\x\tY\t2\n") << ""
                                             << "" << 1;
  QTest::newRow("local name with NUL") << QByteArray("A\ta\tY\t1\nB\tb\0x\tY\t2\n", 17) << "E"
                                       << "A|a|Y|1" << 2;
  // A single dot inside a local name and a leading ^ are both accepted.
  QTest::newRow("single dot and ^ are fine") << QByteArray("^N\t^N\tY\t\nX\tA.B\tY\t\n") << "EE"
                                             << "^N|^N|Y|/X|A.B|Y|" << 0;
  // A UTF-8 byte order mark before the first line is skipped, so ";" still starts a comment.
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF;c\nA\ta\tY\td\n") << "CE"
                                   << "A|a|Y|d" << 0;
  QTest::newRow("UTF-8 text") << QByteArray("A\ta\tY\tcaf\xC3\xA9\n") << "E" << QString("A|a|Y|caf\u00E9") << 0;
  // A byte that is not valid UTF-8 is read as Latin-1, so a lone 0xE9 gives the same é as its
  // two-byte UTF-8 form.
  QTest::newRow("8-bit text read as Latin-1")
      << QByteArray("A\ta\tY\tcaf\xE9\n") << "E" << QString("A|a|Y|caf\u00E9") << 0;
}

// Reads each row's bytes twice, once line by line and once whole, and checks that both agree on
// entries, error line and error text.
void TstStockListFile::readingRules() {
  QFETCH(QByteArray, bytes);
  QFETCH(QString, kinds);
  QFETCH(QString, expected);
  QFETCH(int, errorLine);
  testsupport::TestEnv env;
  const QString path = env.writeFile("data/list.txt", bytes);

  // Line by line, as the window reads.
  StockListReader reader(path);
  // open succeeds even for rows that end in an error; errors are only reported by next.
  QVERIFY(reader.open());
  QString seen;
  QList<StockListEntry> entries;
  StockListLine kind;
  StockListEntry entry;
  // next returns false after the last line or at the line in error; that line yields no kind, so
  // error rows list kinds only up to the line before.
  while (reader.next(&kind, &entry)) {
    seen += kindLetter(kind);
    if (kind == StockListLine::Entry) entries << entry;
  }
  QCOMPARE(seen, kinds);
  QCOMPARE(describe(entries), expected);
  QCOMPARE(reader.errorLine(), errorLine);
  QCOMPARE(reader.hasError(), errorLine != 0);
  if (errorLine)
    QVERIFY2(reader.errorText().contains(QStringLiteral("Line %1 ").arg(errorLine)), qPrintable(reader.errorText()));
  QVERIFY(!reader.next(&kind, &entry));  // nothing after the end or the error

  // Whole file at once gives the same.
  const StockListReadResult all = StockListFile::read(path);
  QVERIFY(all.fileFound);
  QCOMPARE(describe(all.entries), expected);
  QCOMPARE(all.errorLine, errorLine);
  QCOMPARE(all.errorText, reader.errorText());
  // indexName is the first entry's local name, or an empty string when no entry was read.
  QCOMPARE(all.indexName(), entries.isEmpty() ? QString() : entries.first().localName);
}

// The reader fills its buffer in chunks; a CR LF split between two chunks is still one line end.
void TstStockListFile::lineEndAcrossReadChunks_data() {
  // Each row gives the line end placed at the chunk border and the line the over-long symbol then
  // lands on; CR CR LF adds an empty line, hence 3.
  QTest::addColumn<QByteArray>("lineEnd");
  QTest::addColumn<int>("errorLine");
  QTest::newRow("CR LF split") << QByteArray("\r\n") << 2;
  QTest::newRow("lone CR at chunk end") << QByteArray("\r") << 2;
  QTest::newRow("LF at chunk start") << QByteArray("\n") << 2;
  QTest::newRow("CR CR LF split") << QByteArray("\r\r\n") << 3;
}

void TstStockListFile::lineEndAcrossReadChunks() {
  QFETCH(QByteArray, lineEnd);
  QFETCH(int, errorLine);
  testsupport::TestEnv env;
  // Comment lines of 65535, 65536 and 65537 bytes put the line end's first byte just before, on,
  // or just after the 64 KiB mark.
  for (int before : {64 * 1024 - 1, 64 * 1024, 64 * 1024 + 1}) {
    // ";" plus before-1 x's makes exactly `before` bytes, so the line end starts at offset
    // `before`; "TOO-LONG-SYMBOL" has 15 characters, over 12, so the error line shows whether the
    // split CR LF was taken as one end.
    QByteArray bytes = ";" + QByteArray(before - 1, 'x') + lineEnd + "TOO-LONG-SYMBOL\ta\tY\td\r\n";
    const StockListReadResult r = StockListFile::read(env.writeFile("data/big.txt", bytes));
    QCOMPARE(r.errorLine, errorLine);
  }
}

void TstStockListFile::missingOrUnreadableFile() {
  testsupport::TestEnv env;
  StockListReadResult r = StockListFile::read(env.path("data/nothing.txt"));
  QVERIFY(!r.fileFound);
  QVERIFY(!r.hasError());
  // An empty path counts as a missing file.
  QVERIFY(!StockListFile::read(QString()).fileFound);

  r = StockListFile::read(env.dataFolder());  // a folder is no list file
  QVERIFY(r.fileFound);
  QVERIFY(r.hasError());
  QCOMPARE(r.errorLine, 0);

  const QString locked = env.writeFile("data/locked.txt", "A\ta\tY\td\n");
  // Only the owner's write permission is left, so opening for reading fails.
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  {
    testsupport::PermissionsBind bind;
    r = StockListFile::read(locked);
  }
  QVERIFY(r.fileFound);
  QVERIFY(r.hasError());
  // A file that cannot be read yields no entries.
  QVERIFY(r.entries.isEmpty());
}

// Each row gives bytes, the expected entry count and error line; -1 skips that check, as for
// random bytes whose outcome is not fixed.
void TstStockListFile::badInputNeverCrashes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<int>("entries");
  QTest::addColumn<int>("errorLine");

  QTest::newRow("empty") << QByteArray() << 0 << 0;
  QTest::newRow("only line ends") << QByteArray("\r\n\n\r\r\r\n") << 0 << 0;
  QByteArray huge;
  // Each line stays within the limits; the longest fields, "S99999" and "L99999", have 6
  // characters.
  for (int i = 0; i < 100000; ++i) huge += "S" + QByteArray::number(i) + "\tL" + QByteArray::number(i) + "\tY\tline\n";
  QTest::newRow("100,000 lines") << huge << 100000 << 0;
  QTest::newRow("100,000 lines, over-long near the end")
      << huge + "A\tABCDEFGHIJKLMNOP\tY\td\n" + huge << 100000 << 100001;
  // One 4 MiB line (4 << 20 = 4,194,304 bytes) with no TAB has a single field and is Ignored, not
  // an error.
  QTest::newRow("one 4 MB line without line end") << QByteArray(4 << 20, 'x') << 0 << 0;
  QTest::newRow("4 MB field") << "A\t" + QByteArray(4 << 20, 'x') + "\tY\td" << 0 << 1;
  QByteArray binary(200000, '\0');
  // The fixed seed 7 gives the same bytes on every run, so a failure repeats.
  QRandomGenerator gen(7);
  for (auto& c : binary) c = char(gen.bounded(256));
  QTest::newRow("binary") << binary << -1 << -1;
  QTest::newRow("NUL bytes in fields") << QByteArray("A\0B\tc\0d\tY\tx\0y\n", 14) << 0 << 1;
}

void TstStockListFile::badInputNeverCrashes() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, entries);
  QFETCH(int, errorLine);
  testsupport::TestEnv env;
  const StockListReadResult r = StockListFile::read(env.writeFile("data/bad.txt", bytes));
  QVERIFY(r.fileFound);
  if (entries >= 0) QCOMPARE(r.entries.size(), entries);
  if (errorLine >= 0) QCOMPARE(r.errorLine, errorLine);
  for (const auto& e : r.entries) {  // whatever got through obeys the limits and stays in the folder
    // Symbols stay within 12 characters, local names within 10, and each kept local name passes
    // platform::IsSafeLocalName, even from random bytes.
    QVERIFY(e.symbol.size() <= 12);
    QVERIFY(e.localName.size() <= 10);
    QVERIFY(platform::IsSafeLocalName(e.localName));
  }
}

// Reads a mixed file, passes each entry through the list item text and back, writes it out, and
// checks the written bytes.
void TstStockListFile::roundTrip() {
  testsupport::TestEnv env;
  // Besides three entries the file holds a comment, an empty line, a "<" line and a two-field
  // line, none written back; one entry has a fifth field, whose "x" is dropped.
  const QString path = env.writeFile(
      "data/list.txt",
      "; my list\n^HSI\tHSI\ty\tHang Seng: index\n\n  <b>\nshort\tline\n0005.HK \t HSBC\tN\t HSBC Holdings \t x\r"
      "A\tcaf\xC3\xA9\tYes\t\r\n");
  const StockListReadResult r = StockListFile::read(path);
  QVERIFY(r.ok());
  // The first entry's local name gives the index name.
  QCOMPARE(r.indexName(), QStringLiteral("HSI"));

  // Through the list item text, as the window keeps the entries.
  QList<StockListEntry> shown;
  for (const StockListEntry& e : r.entries) {
    // The item text carries no tick, so the parsed entry comes back unticked and the tick is
    // copied over before comparing.
    StockListEntry back = StockListItem::parse(StockListItem::text(e));
    back.ticked = e.ticked;
    shown << back;
  }
  QCOMPARE(shown, r.entries);

  QString error;
  QVERIFY(StockListFile::write(path, shown, &error));
  QVERIFY(error.isEmpty());
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  // Every line ends in CR LF, fields are trimmed, ticks are Y or N ("Yes" became N), and é is
  // written as UTF-8.
  QCOMPARE(f.readAll(), QByteArray("^HSI\tHSI\tY\tHang Seng: index\r\n0005.HK\tHSBC\tN\tHSBC Holdings\r\n"
                                   "A\tcaf\xC3\xA9\tN\t\r\n"));
  QCOMPARE(StockListFile::read(path).entries, r.entries);
  QVERIFY(QFileInfo(path).dir().entryList(QDir::Files).size() == 1);  // no temporary file left behind

  // Blanks around fields are never written.
  QCOMPARE(StockListFile::toBytes({{" A ", " b ", true, " d "}}), QByteArray("A\tb\tY\td\r\n"));
  // An empty list writes zero bytes, not a lone line end.
  QCOMPARE(StockListFile::toBytes({}), QByteArray());
}

// Failed writes return false with an error text, and a file already there keeps its bytes.
void TstStockListFile::writeFailureKeepsOldFile() {
  testsupport::TestEnv env;
  QString error;
  // A parent folder that does not exist makes the write fail; it is not created.
  QVERIFY(!StockListFile::write(env.path("missing/folder/list.txt"), {{"A", "a", true, ""}}, &error));
  QVERIFY(!error.isEmpty());
  // An empty path fails even with no entries to write.
  QVERIFY(!StockListFile::write(QString(), {}, &error));

  // A folder that takes no new file: the write fails and the old list stays as it was.
  const QString path = env.writeFile("ro/list.txt", "old\n");
  const QString folder = QFileInfo(path).absolutePath();
  // The owner may list and enter the folder but not create files in it; list.txt itself keeps its
  // permissions, yet the write is expected to fail.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  error.clear();
  bool written = false;
  {
    testsupport::PermissionsBind bind;
    written = StockListFile::write(path, {{"A", "a", true, ""}}, &error);
  }
  // Write permission comes back before any check can return early, so the folder is writable again
  // whatever the outcome.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QVERIFY(!written);
  QVERIFY(!error.isEmpty());
  QCOMPARE(testsupport::ReadFile(path), QByteArray("old\n"));
  QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"list.txt"});  // no temporary file left
}

// Each row gives the three fields and the one-line list item text they make.
void TstStockListFile::itemText_data() {
  QTest::addColumn<QString>("symbol");
  QTest::addColumn<QString>("localName");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("text");
  // The symbol is padded with blanks to 12 characters and the local name to 10, each followed by
  // ":"; "^HSI" gets 8 blanks and "HSI" 7.
  QTest::newRow("padded") << "^HSI"
                          << "HSI"
                          << "Hang Seng"
                          << "^HSI        :HSI       :Hang Seng";
  QTest::newRow("exact widths, no blank before colons") << "ABCDEFGHIJKL"
                                                        << "ABCDEFGHIJ"
                                                        << "d"
                                                        << "ABCDEFGHIJKL:ABCDEFGHIJ:d";
  // The description follows the second colon and keeps its own colons through parse.
  QTest::newRow("colons in description") << "A"
                                         << "a"
                                         << "x: y : z"
                                         << "A           :a         :x: y : z";
  // Empty fields still give 12 and 10 blanks, so the text is never empty.
  QTest::newRow("empty fields") << ""
                                << ""
                                << ""
                                << "            :          :";
}

// Checks the text both ways: built from the fields, then parsed back with the padding trimmed and
// the tick never set.
void TstStockListFile::itemText() {
  QFETCH(QString, symbol);
  QFETCH(QString, localName);
  QFETCH(QString, description);
  QFETCH(QString, text);
  QCOMPARE(StockListItem::text(symbol, localName, description), text);
  const StockListEntry parsed = StockListItem::parse(text);
  QCOMPARE(parsed.symbol, symbol);
  QCOMPARE(parsed.localName, localName);
  QCOMPARE(parsed.description, description);
  QVERIFY(!parsed.ticked);
}

void TstStockListFile::texts() {
  testsupport::TestEnv env;
  // Counts show as selected/total with thousands grouped, 1200 as "1,200".
  QCOMPARE(stocklisttext::countLabel(3, 1200), QStringLiteral("Total selected 3/1,200"));
  QCOMPARE(stocklisttext::countLabel(0, 0), QStringLiteral("Total selected 0/0"));
  // The first flag adds the bracketed list kind and the second picks favorites over main; with the
  // first false, no list kind shows.
  QCOMPARE(stocklisttext::windowCaption(true, false), QStringLiteral(" Vantrel [Main Stock List]"));
  QCOMPARE(stocklisttext::windowCaption(true, true), QStringLiteral(" Vantrel [Favorites Stock List]"));
  QCOMPARE(stocklisttext::windowCaption(false, true), QStringLiteral(" Vantrel"));
  // The message is compared exactly, trailing blanks included.
  QCOMPARE(stocklisttext::kInvalidFile, QStringLiteral("Invalid stock list text file!.   "));
}

void TstStockListFile::countLabelGroupsAsTheNumberFormat_data() {
  QTest::addColumn<QString>("locale");
  // One row per locale; each count is checked against the number format in that same locale.
  for (const char* name : {"C", "de_DE", "fr_FR", "en_IN"}) QTest::newRow(name) << QString::fromLatin1(name);
}

// The count label writes its numbers "#,##0" as the number format does, in the user's locale.
void TstStockListFile::countLabelGroupsAsTheNumberFormat() {
  QFETCH(QString, locale);
  testsupport::TestEnv env;
  // setDefault changes the locale for the whole process; it is set back to C at the end.
  QLocale::setDefault(QLocale(locale));
  const auto formatted = [](int n) { return platform::Format(n, QStringLiteral("#,##0")); };
  // Covers zero, one to nine digits, the int maximum and a negative number; the total n/2+1 adds a
  // second value per case, such as 601 for 1200.
  for (int n : {0, 7, 99, 999, 1000, 1200, 12345, 999999, 1000000, 1234567, 100000000, 2147483647, -1234})
    QCOMPARE(stocklisttext::countLabel(n, n / 2 + 1),
             QStringLiteral("Total selected ") + formatted(n) + QLatin1Char('/') + formatted(n / 2 + 1));
  QLocale::setDefault(QLocale::c());
}

// Each row gives a path and its folder part, which ends with "/", or is empty when the path has no
// "/".
void TstStockListFile::getFolderPath_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("folder");
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("bare file name") << "list.txt"
                                  << "";
  QTest::newRow("file in root") << "/list.txt"
                                << "/";
  QTest::newRow("file in folder") << "/home/me/Stocks/list.txt"
                                  << "/home/me/Stocks/";
  // A path ending in "/" is returned whole.
  QTest::newRow("folder with trailing slash") << "/home/me/"
                                              << "/home/me/";
  QTest::newRow("relative") << "data/list.txt"
                            << "data/";
  QTest::newRow("double leading slash kept") << "//srv/share/list.txt"
                                             << "//srv/share/";
  // Only "/" separates, so a path with backslashes only has no folder, and a backslash inside the
  // last name stays part of it.
  QTest::newRow("backslash is no separator") << "C:\\Stocks\\list.txt"
                                             << "";
  QTest::newRow("backslash inside a name") << "/a/b\\c.txt"
                                           << "/a/";
}

void TstStockListFile::getFolderPath() {
  QFETCH(QString, path);
  QFETCH(QString, folder);
  QCOMPARE(mdlGlobal::GetFolderPath(path), folder);
}

// The tests need no widgets, so no GUI application object is created.
QTEST_GUILESS_MAIN(TstStockListFile)
#include "tst_stocklistfile.moc"
