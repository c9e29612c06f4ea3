// Portfolio.sav: loading every line as it is, saving through a complete replacement, deleting
// an empty portfolio, and refusing to save over a file that did not load whole.
#include <QtTest>

#include "common/testenv.h"
#include "platform/texttools.h"
#include "portfolio/portfoliofile.h"

using portfolio::PortfolioFile;
using portfolio::PortfolioLoadResult;
using portfolio::PortfolioSaveResult;

namespace {

const QByteArray kNewForm =
    "0005.HK  B 05-Jan-07     5.05      10     5,053.50            N/A                N/A            HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
const QByteArray kOldForm =
    "0011.HK  S 07-Feb-07    12.00       5     6,000.00      12.50(08-Feb-07)     (250.00)          HANGSENG  12.00";
const QByteArray kLatin1 = "CAF\xC9     B 05-Jan-07     1.00       1       100.00   N/A   N/A  caf\xE9  1.00";
const QByteArray kUtf8 = "CAF\xC3\x89    B 05-Jan-07     1.00       1       100.00   N/A   N/A  caf\xC3\xA9  1.00";

// A device that hands out `good` and then fails, as a file does on a read error.
class FailingDevice : public QIODevice {
 public:
  explicit FailingDevice(QByteArray good) : m_good(std::move(good)) {
    open(QIODevice::ReadOnly);
    setErrorString("Input/output error");
  }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    if (m_pos >= m_good.size()) return -1;
    const qint64 n = std::min<qint64>(maxSize, std::min<qint64>(7, m_good.size() - m_pos));
    memcpy(data, m_good.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray m_good;
  qint64 m_pos = 0;
};

QStringList lines(std::initializer_list<QByteArray> raw) {
  QStringList out;
  for (const QByteArray& r : raw) out << QString::fromUtf8(r);
  return out;
}

}  // namespace

class TstPortfolioFile : public QObject {
  Q_OBJECT

 private slots:
  void roundTrip();
  void lineEnds_data();
  void lineEnds();
  void missingAndEmptyFiles();
  void badInputKeepsEveryLine_data();
  void badInputKeepsEveryLine();
  void failedSaveKeepsOldFile();
  void partLoadedFileIsNotSavedOver();
};

void TstPortfolioFile::roundTrip() {
  testsupport::TestEnv env;
  const QByteArray bytes = kOldForm + "\r\n" + kNewForm + "\r\n" + kLatin1 + "\r\nnot a portfolio line\r\n" + kUtf8 +
                           "\r\n\r\n";
  const QString path = env.writeFile("data/Portfolio.sav", bytes);
  PortfolioFile file;
  const PortfolioLoadResult r = file.load(path);
  QVERIFY(r.ok());
  QVERIFY(r.fileFound);
  // Every line as it stands, in file order, the unreadable and the empty one too.
  QCOMPARE(r.lines, QStringList({QString::fromUtf8(kOldForm), QString::fromUtf8(kNewForm), QString::fromLatin1(kLatin1),
                                 "not a portfolio line", QString::fromUtf8(kUtf8), ""}));

  // Saved in another order (the list is sorted): each line comes back byte for byte.
  QStringList sorted = r.lines;
  sorted.sort(Qt::CaseInsensitive);
  QVERIFY(file.save(path, sorted).ok());
  QByteArray expected;
  for (const QString& line : sorted)
    expected += (line == QString::fromLatin1(kLatin1) ? kLatin1 : line.toUtf8()) + "\r\n";
  QCOMPARE(testsupport::ReadFile(path), expected);
  QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList("Portfolio.sav"));  // no temporary left

  // A changed line is written as UTF-8.
  sorted.replace(sorted.indexOf(QString::fromLatin1(kLatin1)), QString::fromLatin1(kLatin1) + "x");
  QVERIFY(file.save(path, sorted).ok());
  QVERIFY(testsupport::ReadFile(path).contains("caf\xC3\xA9  1.00x\r\n"));

  // An empty list deletes the file; deleting a missing file is no error.
  QVERIFY(file.save(path, {}).ok());
  QVERIFY(!QFileInfo::exists(path));
  QVERIFY(file.save(path, {}).ok());
  QCOMPARE(portfolio::PortfolioFilePath(env.dataFolder()), env.dataFolder() + "/Portfolio.sav");
  QCOMPARE(portfolio::PortfolioFilePath(env.dataFolder() + "/"), env.dataFolder() + "/Portfolio.sav");
}

void TstPortfolioFile::lineEnds_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("CR LF") << QByteArray(kOldForm + "\r\n" + kNewForm + "\r\n");
  QTest::newRow("LF only") << QByteArray(kOldForm + "\n" + kNewForm + "\n");
  QTest::newRow("CR only") << QByteArray(kOldForm + "\r" + kNewForm + "\r");
  QTest::newRow("no end on the last line") << QByteArray(kOldForm + "\n" + kNewForm);
  QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF" + kOldForm + "\r\n" + kNewForm + "\r\n");
}

void TstPortfolioFile::lineEnds() {
  QFETCH(QByteArray, bytes);
  testsupport::TestEnv env;
  const QString path = env.writeFile("data/Portfolio.sav", bytes);
  PortfolioFile file;
  const PortfolioLoadResult r = file.load(path);
  QVERIFY(r.ok());
  QCOMPARE(r.lines, lines({kOldForm, kNewForm}));
  QVERIFY(file.save(path, r.lines).ok());
  QCOMPARE(testsupport::ReadFile(path), kOldForm + "\r\n" + kNewForm + "\r\n");
}

void TstPortfolioFile::missingAndEmptyFiles() {
  testsupport::TestEnv env;
  PortfolioFile file;
  PortfolioLoadResult r = file.load(env.path("data/Portfolio.sav"));
  QVERIFY(r.ok());
  QVERIFY(!r.fileFound);
  QVERIFY(r.lines.isEmpty());

  // An existing empty file is found (the buttons are enabled) and holds no line.
  r = file.load(env.writeFile("data/Portfolio.sav", ""));
  QVERIFY(r.ok());
  QVERIFY(r.fileFound);
  QVERIFY(r.lines.isEmpty());

  // A folder in its place cannot be read, and is then not saved over.
  QDir().mkpath(env.path("other/Portfolio.sav"));
  r = file.load(env.path("other/Portfolio.sav"));
  QVERIFY(!r.ok());
  QVERIFY(r.fileFound);
  QVERIFY(r.errorText.contains("Portfolio.sav"));
  QVERIFY(file.save(env.path("other/Portfolio.sav"), {"x"}).refused);
}

void TstPortfolioFile::badInputKeepsEveryLine_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("short lines") << QByteArray("A\r\nA B\r\nA B 05-Jan-07\r\n");
  QTest::newRow("non-numbers") << QByteArray("A B x y z w v u t s\r\nA B 05-Jan-07 abc def ghi N/A N/A L a|||b|||c\r\n");
  QTest::newRow("huge values") << QByteArray(
      "A B 05-Jan-07 1e308 99999999999999999999 1e400 N/A N/A L 1e308|||1e308|||1e308|||1e308|||1e308|||1e999\r\n");
  QTest::newRow("NUL bytes") << QByteArray("A\0B C\r\n\0\r\n", 10);
  QByteArray binary(200000, '\0');
  QRandomGenerator gen(11);
  for (auto& c : binary) c = char(gen.bounded(256));
  QTest::newRow("binary") << binary;
  QTest::newRow("one 4 MB line") << QByteArray(4 << 20, 'x');
}

void TstPortfolioFile::badInputKeepsEveryLine() {
  QFETCH(QByteArray, bytes);
  testsupport::TestEnv env;
  const QString path = env.writeFile("data/Portfolio.sav", bytes);
  PortfolioFile file;
  const PortfolioLoadResult r = file.load(path);
  QVERIFY(r.ok());
  const QList<QByteArray> raw = platform::SplitLines(bytes);
  QCOMPARE(r.lines.size(), raw.size());
  // Written back, every line keeps its bytes; only the line ends become CR LF.
  QVERIFY(file.save(path, r.lines).ok());
  QCOMPARE(testsupport::ReadFile(path), raw.join("\r\n") + "\r\n");
}

void TstPortfolioFile::failedSaveKeepsOldFile() {
  testsupport::TestEnv env;
  const QString path = env.writeFile("data/Portfolio.sav", kOldForm + "\r\n");
  // A save that was killed left its temporary file; the load clears it away, and only it: the
  // user's own copies stay.
  QVERIFY(testsupport::KilledWhileSaving([&] { PortfolioFile().save(path, {QString::fromUtf8(kNewForm)}); }));
  QCOMPARE(testsupport::SaveTemporaries(path).size(), 1);
  const QStringList files{"Portfolio.sav", "Portfolio.sav.202401", "Portfolio.sav.backup"};
  env.writeFile("data/Portfolio.sav.202401", kNewForm);
  env.writeFile("data/Portfolio.sav.backup", kNewForm);
  PortfolioFile file;
  QVERIFY(file.load(path).ok());
  QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), files);
  QStringList many;
  for (int i = 0; i < 1000; ++i) many << QString::fromUtf8(kNewForm);
  // The disk fills up part-way through the new file, or, for a short portfolio, as the save
  // commits it.
  for (const QStringList& lines : {many, QStringList{QString::fromUtf8(kNewForm)}}) {
    PortfolioSaveResult r;
    {
      testsupport::FileSizeLimit limit(lines.size() > 1 ? 8192 : 16);
      r = file.save(path, lines);
    }
    QVERIFY(!r.ok());
    QVERIFY(!r.refused);
    QCOMPARE(r.errorText,
             QStringLiteral("The portfolio file \"%1\" could not be written: %2").arg(path, qt_error_string(EFBIG)));
    QCOMPARE(testsupport::ReadFile(path), kOldForm + "\r\n");
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), files);
  }

  QVERIFY(!file.save(env.path("missing/folder/Portfolio.sav"), many).ok());
}

void TstPortfolioFile::partLoadedFileIsNotSavedOver() {
  testsupport::TestEnv env;
  const QByteArray whole = kOldForm + "\r\n" + kNewForm + "\r\n" + kOldForm + "\r\n";
  const QString path = env.writeFile("data/Portfolio.sav", whole);
  const QString otherPath = env.path("other/Portfolio.sav");

  // The read fails inside the second line: the list gets the first line only.
  PortfolioFile file;
  FailingDevice device(whole.left(kOldForm.size() + 2 + 20));
  PortfolioLoadResult r = file.load(path, device);
  QVERIFY(!r.ok());
  QVERIFY(r.errorText.contains("Input/output error"));
  QCOMPARE(r.lines, lines({kOldForm}));
  QVERIFY(file.isSaveRefused(path));

  // Saving the shortened list (after an Add, say) or an emptied one would lose lines: refused.
  for (const QStringList& list : {r.lines + lines({kNewForm}), QStringList()}) {
    const PortfolioSaveResult s = file.save(path, list);
    QVERIFY(s.refused);
    QVERIFY(s.errorText.contains("could not be read completely"));
    QCOMPARE(testsupport::ReadFile(path), whole);
  }
  QVERIFY(!file.isSaveRefused(otherPath));

  // Once the file loads whole, saving works again.
  r = file.load(path);
  QVERIFY(r.ok());
  QCOMPARE(r.lines.size(), 3);
  QVERIFY(file.save(path, r.lines.mid(1)).ok());
  QCOMPARE(testsupport::ReadFile(path), kNewForm + "\r\n" + kOldForm + "\r\n");

  // A read error at the very start leaves nothing in the list and also refuses the save.
  FailingDevice nothing{QByteArray()};
  r = file.load(path, nothing);
  QVERIFY(r.lines.isEmpty());
  QVERIFY(file.save(path, lines({kNewForm})).refused);
}

QTEST_GUILESS_MAIN(TstPortfolioFile)
#include "tst_portfoliofile.moc"
