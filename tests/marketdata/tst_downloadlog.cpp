// The download log's lines and file, the run's counters and its temporary folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "common/testenv.h"
#include "marketdata/downloadlog.h"

using marketdata::DownloadCounters;
using marketdata::DownloadFailure;
using marketdata::DownloadLog;

namespace {
// Friday 14 March 2008, 16:30:05. RunFolderName turns it into $20080314163005$.
const QDateTime kStart(QDate(2008, 3, 14), QTime(16, 30, 5));
}

// Each test gets its own TestEnv, so every log and run folder starts from an empty data folder.
class TestDownloadLog : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_env = std::make_unique<testsupport::TestEnv>(); }
  void cleanup() { m_env.reset(); }

  // Start lines use 12-hour times, so 00:05:09 is "12:05:09 AM". The symbol and its closing
  // parenthesis are padded to 15 characters so that counts line up. For example, ABC.BK (6) gets 9
  // spaces, ABCDEFGH.XYZ (12) gets 3 and ^SAMPLE (7) gets 8. An elapsed time of 3723 s is
  // 01:02:03. From 23:59:50 to 13:00:00 the next day is 13:00:10, with the change of date counted.
  void lineForms_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start") << DownloadLog::StartLine(kStart) << "Start Import @ Friday, 14/Mar/2008 04:30:05 PM";
    QTest::newRow("start, morning") << DownloadLog::StartLine(QDateTime(QDate(2008, 3, 15), QTime(0, 5, 9)))
                                    << "Start Import @ Saturday, 15/Mar/2008 12:05:09 AM";
    QTest::newRow("folder") << DownloadLog::FolderLine(marketdata::RunFolderName(kStart))
                            << "Temp folder is $20080314163005$";
    QTest::newRow("success, 6-character symbol")
        << DownloadLog::SuccessLine("ABC", "ABC.BK", 250) << "ABC\t(ABC.BK)         250 record(s).";
    QTest::newRow("success, 12-character symbol")
        << DownloadLog::SuccessLine("LONGNAME", "ABCDEFGH.XYZ", 4) << "LONGNAME\t(ABCDEFGH.XYZ)   4 record(s).";
    QTest::newRow("success, index") << DownloadLog::SuccessLine("^SAMPLE", "^SAMPLE", 372)
                                    << "^SAMPLE\t(^SAMPLE)        372 record(s).";
    QTest::newRow("fetch failed") << DownloadLog::FailureLine("GHOST", "GHOST.BK", DownloadFailure::Fetch)
                                  << "GHOST\t(GHOST.BK) <===Unknown Yahoo Download Error.";
    QTest::newRow("no data") << DownloadLog::FailureLine("GHOST", "GHOST.BK", DownloadFailure::Data)
                             << "GHOST\t(GHOST.BK) <===Data Download Error";
    QTest::newRow("database") << DownloadLog::FailureLine("ABC", "ABC.BK", DownloadFailure::Database)
                              << "ABC\t(ABC.BK) <===Unable create local database.";
    QTest::newRow("import") << DownloadLog::FailureLine("ABC", "ABC.BK", DownloadFailure::Import)
                            << "ABC\t(ABC.BK) <===Unable import CSV data to database format.";
    QTest::newRow("elapsed") << DownloadLog::ElapsedLine(kStart, kStart.addSecs(3723)) << "Elapsed time: 01:02:03";
    QTest::newRow("elapsed over midnight") << DownloadLog::ElapsedLine(QDateTime(QDate(2008, 3, 14), QTime(23, 59, 50)),
                                                                       QDateTime(QDate(2008, 3, 15), QTime(13, 0, 0)))
                                           << "Elapsed time: 13:00:10";
    QTest::newRow("totals") << DownloadLog::TotalsLine(1234, 5) << "Total downloaded: 1234, Error found: 5 record(s)";
    QTest::newRow("remaining") << marketdata::RemainingCountText(1199, 1500, false) << "Remaining 1199/1500";
    // Grouping adds thousands separators to both numbers.
    QTest::newRow("remaining, grouped") << marketdata::RemainingCountText(1199, 1500, true) << "Remaining 1,199/1,500";
  }
  void lineForms() {
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
  }

  // A whole run: every line ends in CR LF, each line can be read as soon as it is written, a
  // security whose database failed after its history was accepted counts in both totals.
  void writesARunLineByLine() {
    const QString path = m_env->dataFolder() + QStringLiteral("/Yahoo.log");
    // After open the file holds only the two new lines, so open replaces the 5000-byte log instead
    // of appending to it.
    m_env->writeFile(QStringLiteral("data/Yahoo.log"), QByteArray(5000, 'x'));  // an older, longer log

    // The values left over are not zero. After start with 3 entries and three entryFinished calls,
    // the totals come out as 2, 2 and 0, none of them left over.
    DownloadCounters counters{kStart.addDays(-1), 7, 3, 1};  // left over from an earlier run
    counters.start(kStart, 3);
    QCOMPARE(counters.mdtDownloadStart, kStart);
    DownloadLog log;
    QVERIFY(log.open(m_env->dataFolder(), kStart, marketdata::RunFolderName(kStart)));
    QCOMPARE(log.path(), path);
    QByteArray expected = "Start Import @ Friday, 14/Mar/2008 04:30:05 PM\r\nTemp folder is $20080314163005$\r\n";
    QCOMPARE(testsupport::ReadFile(path), expected);

    // Each record call must succeed, and the file must grow by exactly that line plus CR LF.
    const auto step = [&](bool ok, const QByteArray& line) {
      QVERIFY(ok);
      expected += line + "\r\n";
      QCOMPARE(testsupport::ReadFile(path), expected);  // readable while the log is open
    };
    step(log.recordDownloaded(counters, DownloadLog::SuccessLine("ALPHA", "ALPHA.BK", 372)),
         "ALPHA\t(ALPHA.BK)       372 record(s).");
    counters.entryFinished();
    step(log.recordDownloaded(counters, DownloadLog::SuccessLine("BRAVO", "BRAVO.BK", 371)),
         "BRAVO\t(BRAVO.BK)       371 record(s).");
    // BRAVO counts in both totals. That makes 2 downloaded (ALPHA, BRAVO) and 2 errors (BRAVO,
    // GHOST).
    step(log.recordFailure(counters, DownloadLog::FailureLine("BRAVO", "BRAVO.BK", DownloadFailure::Database)),
         "BRAVO\t(BRAVO.BK) <===Unable create local database.");
    counters.entryFinished();
    // A download server's own text goes in as it came.
    step(log.recordFailure(counters,
                           QStringLiteral("GHOST\t(GHOST.BK) <===Unknown Yahoo Download Error (dowloader [3]")),
         "GHOST\t(GHOST.BK) <===Unknown Yahoo Download Error (dowloader [3]");
    counters.entryFinished();

    QCOMPARE(counters.mlngDownloadedCount, 2L);
    QCOMPARE(counters.mlngDownloadErrors, 2L);
    QCOMPARE(counters.mlngRemainingCount, 0L);
    // finish adds the elapsed line (72 s is 00:01:12) and the totals, then closes the log.
    QVERIFY(log.finish(counters, kStart.addSecs(72)));
    QVERIFY(!log.isOpen());
    expected += "Elapsed time: 00:01:12\r\nTotal downloaded: 2, Error found: 2 record(s)\r\n";
    QCOMPARE(testsupport::ReadFile(path), expected);

    // After the end nothing more reaches the file.
    QVERIFY(!log.writeLine(QStringLiteral("late")));
    QVERIFY(!log.finish(counters, kStart));
    QCOMPARE(testsupport::ReadFile(path), expected);
  }

  // The log's folder does not exist, so open fails with an error naming Yahoo.log. Recording on
  // the unopened log then fails as well.
  void logThatCannotBeCreated() {
    DownloadLog log;
    QVERIFY(!log.open(m_env->path(QStringLiteral("no such folder")), kStart, QStringLiteral("$x$")));
    QVERIFY(!log.isOpen());
    QVERIFY2(log.errorString().contains(QStringLiteral("Yahoo.log")), qPrintable(log.errorString()));
    DownloadCounters counters;
    QVERIFY(!log.recordDownloaded(counters, QStringLiteral("line")));
    log.close();  // harmless
  }

  // Two runs that start within the same second meet the first run's folder.
  void runFolderExistsAlready() {
    const QString name = marketdata::RunFolderName(kStart);
    QString error;
    QVERIFY(marketdata::CreateRunFolder(m_env->dataFolder(), name, &error));
    QVERIFY(QFileInfo(m_env->dataFolder() + QLatin1Char('/') + name).isDir());
    QVERIFY(error.isEmpty());
    // The second creation finds the folder there and fails, and its error names the folder.
    QVERIFY(!marketdata::CreateRunFolder(m_env->dataFolder(), name, &error));
    QVERIFY2(error.contains(name), qPrintable(error));
  }

 private:
  std::unique_ptr<testsupport::TestEnv> m_env;
};

// Runs the slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TestDownloadLog)
#include "tst_downloadlog.moc"
