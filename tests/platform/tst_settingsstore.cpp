// The settings store: round trips, types, missing/empty/unwritable/corrupt files, a failed write
// that keeps the old file, and the error box.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include "common/testenv.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

using namespace mdlGlobal;

// Every slot starts by creating its own testsupport::TestEnv before it touches the store. Keys are
// built as root plus "Section\\Name".
class TestSettingsStore : public QObject {
  Q_OBJECT
  const QString root = QStringLiteral("HKLM\\SOFTWARE\\Harnwick\\Vantrel\\Saved Data\\");

 private slots:
  // Writes one plain and one expandable value, reads both back and checks the type each writer
  // stored. The MsgBoxScript then confirms that no box appeared for the missing read, the empty
  // value or any write.
  void roundTripKeepsTextAndType() {
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    QCOMPARE(RegReadString(root + "Margin\\Commission"), QString(""));  // never written: "" and no box
    QVERIFY(RegWriteString(root + "Margin\\Commission", "0.21"));
    QVERIFY(RegWriteExpandString(root + "Marker\\Strength", "BE+,Level 3,Enabled|||KR-,Level 1,Disabled"));
    QVERIFY(RegWriteString(root + "Margin\\Divide By", "  1"));  // blanks kept as written
    QCOMPARE(RegReadString(root + "Margin\\Commission"), QString("0.21"));
    QCOMPARE(RegReadString(root + "Marker\\Strength"), QString("BE+,Level 3,Enabled|||KR-,Level 1,Disabled"));
    QCOMPARE(RegReadString(root + "Margin\\Divide By"), QString("  1"));
    // The type is the only thing that tells the two writers apart here, since both texts hold no %
    // and read back unchanged.
    QCOMPARE(platform::RegValueType(root + "Margin\\Commission"), QString("REG_SZ"));
    QCOMPARE(platform::RegValueType(root + "Marker\\Strength"), QString("REG_EXPAND_SZ"));
    // Names compare without regard to case; a rewrite keeps one value.
    QVERIFY(RegWriteString(root + "MARGIN\\commission", "0.25"));
    // Reading under the first spelling returns the value written under "MARGIN\\commission". So
    // the second write replaced the entry instead of adding another.
    QCOMPARE(RegReadString(root + "Margin\\Commission"), QString("0.25"));
    // An empty value reads back as "", like a missing one.
    QVERIFY(RegWriteString(root + "Margin\\Commission", ""));
    QCOMPARE(RegReadString(root + "Margin\\Commission"), QString(""));
    QVERIFY(boxes.shown().isEmpty());
  }

  void expandableValuesExpandKnownVariables() {
    testsupport::TestEnv env;
    // The expandable text mixes a variable set for this process, a lone "5%" and a name that is
    // set nowhere.
    qputenv("VANTREL_TEST_FOLDER", "/tmp/x");
    QVERIFY(RegWriteExpandString(root + "Marker\\Weak", "%VANTREL_TEST_FOLDER%/a 5% %NOT_SET_ANYWHERE%"));
    // Only the set variable is replaced. The "5% " and the unset %NAME% stay as literal text
    // rather than being dropped.
    QCOMPARE(RegReadString(root + "Marker\\Weak"), QString("/tmp/x/a 5% %NOT_SET_ANYWHERE%"));
    // A plain write over the same name changes its type, so the identical %...% text now comes
    // back unexpanded.
    QVERIFY(RegWriteString(root + "Marker\\Weak", "%VANTREL_TEST_FOLDER%"));  // plain strings stay as written
    QCOMPARE(RegReadString(root + "Marker\\Weak"), QString("%VANTREL_TEST_FOLDER%"));
  }

  void unwritableStoreFailsAndShowsTheBoxOnlyWhenAsked() {
    testsupport::TestEnv env;
    // The settings folder cannot be created: its parent is a plain file.
    const QString blocker = env.writeFile("blocker", "x");
    // The store is pointed at a path under the plain file "blocker", so every write in this slot
    // fails.
    qputenv("VANTREL_REGISTRY_FILE", (blocker + "/sub/settings.json").toUtf8());
    platform::MsgBoxScript boxes;
    // The last argument decides whether a failure shows a box. With false the write fails
    // silently.
    QVERIFY(!RegWriteString(root + "Main\\Last Tab", "2", false));
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(!RegWriteExpandString(root + "Marker\\Strength", "x", true));
    QVERIFY(!RegWriteString(root + "Marker\\Weak", "y", true));
    // Both failing writers report, one box per call.
    QCOMPARE(boxes.shown().size(), 2);
    const auto& box = boxes.shown().first();
    QCOMPARE(box.icon(), int(platform::vbCritical));
    QCOMPARE(box.buttons(), int(platform::vbOKOnly));
    QCOMPARE(box.title, QString("Vantrel"));
    QVERIFY(box.prompt.startsWith("Vantrel is unable writing data to registry database. For Windows NT/2000/XP,"));
    QVERIFY(box.prompt.contains("equivalent.\r\nPlease contact '"));
    QVERIFY(box.prompt.endsWith("'. "));
    // Nothing was stored by any of the failed writes.
    QCOMPARE(RegReadString(root + "Main\\Last Tab"), QString(""));
  }

  // A write fails when the new file cannot be created beside the old one, and when it cannot be
  // completed at the last step (the disk full as the new file is committed).
  void failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<bool>("atCommit");
    QTest::newRow("new file not created") << false;
    QTest::newRow("new file not committed") << true;
  }
  // Stores "2", keeps the file's bytes, then writes "3" under the row's fault and checks that the
  // old file and value survive.
  void failedWriteKeepsTheOldFile() {
    QFETCH(bool, atCommit);
    testsupport::TestEnv env;
    QVERIFY(RegWriteString(root + "Main\\Last Tab", "2"));
    const QByteArray before = testsupport::ReadFile(env.settingsFile());
    const QString folder = QFileInfo(env.settingsFile()).absolutePath();
    // For the not-created row, the folder loses its write permission so no new file can be made
    // beside settings.json.
    if (!atCommit) QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    platform::MsgBoxScript boxes;
    bool written = true;
    if (atCommit) {
      // The limit object exists only inside this block, so it covers just the write and is gone
      // before the checks.
      testsupport::FileSizeLimit limit(16);
      written = RegWriteString(root + "Main\\Last Tab", "3", true);
    } else {
      testsupport::PermissionsBind bind;
      written = RegWriteString(root + "Main\\Last Tab", "3", true);
    }
    // Write permission is restored before any check below can return early and leave the folder
    // read-only.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().prompt, platform::RegistryErrorText());
    QCOMPARE(testsupport::ReadFile(env.settingsFile()), before);
    QCOMPARE(RegReadString(root + "Main\\Last Tab"), QString("2"));
    // Only settings.json remains in the folder, so the failed attempt left no partial file beside
    // it.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"settings.json"});
  }

  void corruptFileReadsEmptyAndIsKeptAsideBeforeTheFirstWrite() {
    testsupport::TestEnv env;
    // Bytes that are not valid JSON, written where the store reads its settings.
    const QByteArray garbage("{\"values\": {\"broken\"\x01\x02 not json");
    env.writeFile("settings/settings.json", garbage);
    platform::MsgBoxScript boxes;
    // A corrupt file reads as empty and shows no box.
    QCOMPARE(RegReadString(root + "Main\\Last Tab"), QString(""));
    QVERIFY(boxes.shown().isEmpty());
    QVERIFY(RegWriteString(root + "Main\\Last Tab", "3"));
    QCOMPARE(RegReadString(root + "Main\\Last Tab"), QString("3"));
    // The first write sets the unreadable file aside under one name matching
    // settings.json.unreadable-*, with its bytes unchanged. The new value goes into a fresh
    // settings.json.
    const QStringList aside = QDir(env.path("settings")).entryList({"settings.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(env.path("settings/") + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
  }

  void readWithShowErrorReportsAMissingValue() {
    testsupport::TestEnv env;
    platform::MsgBoxScript boxes;
    // With the show-error flag set, a missing value still reads as "" but also shows the standard
    // registry error box.
    QCOMPARE(RegReadString(root + "Chart\\RSI Day", true), QString(""));
    QCOMPARE(boxes.shown().size(), 1);
    QCOMPARE(boxes.shown().first().prompt, platform::RegistryErrorText());
  }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
