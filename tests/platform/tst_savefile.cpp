// Replacing a file whole, and clearing away the temporary files of saves cut short: only the
// program's own temporary files go, never a user's copy, a link or a folder.
#include <QDir>
#include <QFile>
#include <QtTest>

#include "common/testenv.h"
#include "platform/savefile.h"

class TstSaveFile : public QObject {
  Q_OBJECT

 private slots:
  // Each row: a file that a save left, or a neighbour that is not the program's, beside the
  // file saved. A real leftover is made by a save killed while it wrote.
  void leftovers_data() {
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("name");  // "*": the leftover of a killed save of `saved`
    QTest::addColumn<QString>("kind");  // "file", "link" (to a file outside), "broken link", "folder"
    QTest::addColumn<bool>("removed");
    QTest::newRow("killed save of the portfolio") << "Portfolio.sav" << "*" << "file" << true;
    QTest::newRow("killed save of the settings") << "settings.json" << "*" << "file" << true;
    QTest::newRow("killed save of a name with blanks") << "Sample Stocks.txt" << "*" << "file" << true;
    QTest::newRow("leftover of the same form") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "file" << true;
    QTest::newRow("a user's backup") << "Portfolio.sav" << "Portfolio.sav.backup" << "file" << false;
    QTest::newRow("a user's dated copy") << "Portfolio.sav" << "Portfolio.sav.202401" << "file" << false;
    QTest::newRow("a user's settings copy") << "settings.json" << "settings.json.backup" << "file" << false;
    QTest::newRow("a user's copy of an export") << "Export.csv" << "Export.csv.before" << "file" << false;
    QTest::newRow("six letters after the name") << "Export.csv" << "Export.csv.QWERTY" << "file" << false;
    QTest::newRow("five characters") << "Export.csv" << "Export.csv.vantrel-save-Ab12C" << "file" << false;
    QTest::newRow("seven characters") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd7" << "file" << false;
    QTest::newRow("not a letter or digit") << "Export.csv" << "Export.csv.vantrel-save-Ab-2Cd" << "file" << false;
    QTest::newRow("another case of the name") << "Export.csv" << "export.csv.vantrel-save-Ab12Cd" << "file" << false;
    QTest::newRow("another file's") << "Export.csv" << "Other.csv.vantrel-save-Ab12Cd" << "file" << false;
    QTest::newRow("a link") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "link" << false;
    QTest::newRow("a broken link") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "broken link" << false;
    QTest::newRow("a folder") << "Export.csv" << "Export.csv.vantrel-save-Ab12Cd" << "folder" << false;
  }
  void leftovers() {
    QFETCH(QString, saved);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, removed);
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/" + saved, "kept\r\n");
    const QString outside = env.writeFile("outside/target", "kept\r\n");
    if (name == "*") {
      QVERIFY(testsupport::KilledWhileSaving([&] { platform::ReplaceFile(path, "new\r\n"); }));
      const QStringList left = testsupport::SaveTemporaries(path);
      QCOMPARE(left.size(), 1);
      name = left.first();
    }
    const QString entry = env.path("data/" + name);
    if (kind == "file" && name != saved && !QFileInfo::exists(entry)) env.writeFile("data/" + name, "left\r\n");
    if (kind == "link") QVERIFY(QFile::link(outside, entry));
    if (kind == "broken link") QVERIFY(QFile::link(env.path("outside/gone"), entry));
    if (kind == "folder") QVERIFY(QDir().mkpath(entry));

    QCOMPARE(platform::RemoveReplaceLeftovers(path), removed ? 1 : 0);
    QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !removed);
    QCOMPARE(testsupport::ReadFile(path), QByteArray("kept\r\n"));
    QCOMPARE(testsupport::ReadFile(outside), QByteArray("kept\r\n"));
    QVERIFY(!QFileInfo::exists(env.path("outside/gone")));
  }

  // A save through a link replaces the file it points to and keeps the link; the new file keeps
  // the old one's permissions.
  void replaceThroughALink() {
    testsupport::TestEnv env;
    const QString target = env.writeFile("outside/list.txt", "old\r\n");
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QString link = env.path("data/list.txt");
    QVERIFY(QFile::link(target, link));
    QCOMPARE(platform::ReplaceFile(link, "new\r\n"), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(testsupport::ReadFile(target), QByteArray("new\r\n"));
    QCOMPARE(QFile::permissions(target) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(testsupport::SaveTemporaries(target), QStringList());
  }

  // A replacement that cannot be completed at its last step leaves the old file and nothing else,
  // and tells the system's reason.
  void failedReplacementKeepsTheOldFile() {
    testsupport::TestEnv env;
    const QString path = env.writeFile("data/list.txt", "old\r\n");
    QString error;
    {
      testsupport::FileSizeLimit limit(16);
      error = platform::ReplaceFile(path, QByteArray(100, 'x'));
    }
    QCOMPARE(error, qt_error_string(EFBIG));
    QCOMPARE(testsupport::ReadFile(path), QByteArray("old\r\n"));
    QCOMPARE(QDir(env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"});
    QCOMPARE(platform::ReplaceFile(path, "new\r\n"), QString());
    QCOMPARE(testsupport::ReadFile(path), QByteArray("new\r\n"));
  }
};

QTEST_GUILESS_MAIN(TstSaveFile)
#include "tst_savefile.moc"
