// Replacing a file whole, and clearing away the temporary files of replacements cut short:
// only files named exactly "<name>." and six letters or digits go, never a link or any other.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/testenv.h"
#include "platform/savefile.h"

class TstSaveFile : public QObject {
  Q_OBJECT

 private slots:
  void leftovers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");  // "file", "link" (to a file outside), "folder"
    QTest::addColumn<bool>("removed");
    QTest::newRow("letters and digits") << "Portfolio.sav.Ab12Cd" << "file" << true;
    QTest::newRow("upper-case letters") << "Portfolio.sav.QWERTY" << "file" << true;
    QTest::newRow("five characters") << "Portfolio.sav.Ab12C" << "file" << false;
    QTest::newRow("seven characters") << "Portfolio.sav.Ab12Cd7" << "file" << false;
    QTest::newRow("not a letter or digit") << "Portfolio.sav.Ab-2Cd" << "file" << false;
    QTest::newRow("another case of the name") << "portfolio.sav.Ab12Cd" << "file" << false;
    QTest::newRow("another file's") << "Other.sav.Ab12Cd" << "file" << false;
    QTest::newRow("without the dot") << "Portfolio.savAb12Cd" << "file" << false;
    QTest::newRow("a link") << "Portfolio.sav.Ab12Cd" << "link" << false;
    QTest::newRow("a folder") << "Portfolio.sav.Ab12Cd" << "folder" << false;
  }
  void leftovers() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/Portfolio.sav", "kept\r\n");
    const QString outside = env.writeFile("outside/target", "kept\r\n");
    const QString entry = env.path("data/" + name);
    if (kind == "file") env.writeFile("data/" + name, "left\r\n");
    if (kind == "link") QVERIFY(QFile::link(outside, entry));
    if (kind == "folder") QVERIFY(QDir().mkpath(entry));

    QCOMPARE(platform::RemoveReplaceLeftovers(path), removed ? 1 : 0);
    QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !removed);
    QCOMPARE(testsupport::ReadFile(path), QByteArray("kept\r\n"));
    QCOMPARE(testsupport::ReadFile(outside), QByteArray("kept\r\n"));
  }

  // A replacement that cannot be completed at its last step leaves the old file and nothing else.
  void failedReplacementKeepsTheOldFile() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/list.txt", "old\r\n");
    QString error;
    {
      testsupport::FileSizeLimit limit(16);
      error = platform::ReplaceFile(path, QByteArray(100, 'x'));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(testsupport::ReadFile(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"});
    QCOMPARE(platform::ReplaceFile(path, "new\r\n"), QString());
    QCOMPARE(testsupport::ReadFile(path), QByteArray("new\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstSaveFile)
#include "tst_savefile.moc"
