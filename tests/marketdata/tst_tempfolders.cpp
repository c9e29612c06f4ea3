// The sweep of the temporary download folders: which entries of a data folder go, which stay,
// and that nothing outside the data folder is reached.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "common/testenv.h"
#include "marketdata/tempfolders.h"

namespace {

// Builds an entry in `folder` from a spec:
//   "dir NAME"       a folder          "file NAME"  a file (NAME may be "folder/file")
//   "link NAME"      a symbolic link to the folder `outside`
void Make(const QString& folder, const QString& spec, const QString& outside) {
  // The first word is the kind; section from field 1 to the end keeps the rest of the spec as the
  // path, slashes included.
  const QString kind = spec.section(QLatin1Char(' '), 0, 0);
  const QString path = folder + QLatin1Char('/') + spec.section(QLatin1Char(' '), 1);
  // mkpath makes missing parents too. A "file" entry needs its folder already made, so the rows
  // list each folder before its files.
  if (kind == QLatin1String("dir")) {
    QVERIFY(QDir().mkpath(path));
  } else if (kind == QLatin1String("file")) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
  } else {
    QVERIFY(QFile::link(outside, path));
  }
}

// Lists the names in `folder` and, one level down, the contents of its real subfolders as
// "folder/name". The list is sorted so the comparisons do not depend on directory order. Linked
// folders are not opened, so a link's target never shows up as if it were inside.
QStringList Entries(const QString& folder) {
  QStringList names;
  QDir dir(folder);
  for (const QFileInfo& fi : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    names << fi.fileName();
    if (fi.isDir() && !fi.isSymLink())
      for (const QString& inner : QDir(fi.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        names << fi.fileName() + QLatin1Char('/') + inner;
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

class TstTempFolders : public QObject {
  Q_OBJECT

 private slots:
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("single-download folder") << "$Temp$" << true;
    // Only "$" plus exactly 14 digits plus "$" counts: the 13- and 15-digit rows and the letter
    // row are rejected.
    QTest::newRow("run folder") << "$20080314163005$" << true;
    QTest::newRow("13 digits") << "$2008031416300$" << false;
    QTest::newRow("15 digits") << "$200803141630050$" << false;
    QTest::newRow("letter among the digits") << "$2008031416300a$" << false;
    QTest::newRow("another $ name") << "$Notes$" << false;
    // The match is case-sensitive, so "$temp$" stays.
    QTest::newRow("$Temp$ in another case") << "$temp$" << false;
    QTest::newRow("file name with $") << "$a$.txt" << false;
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(marketdata::IsTemporaryFolderName(name), temporary);
  }

  void sweep_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<bool>("fails");
    // QCOMPARE on `removed` checks the order as well as the names.
    QTest::newRow("run folders and $Temp$ go with their files")
        << QStringList{"dir $20080314163005$",
                       "file $20080314163005$/A.CSV",
                       "file $20080314163005$/RealtimeQuoteTemp.csv",
                       "dir $20080315090000$",
                       "dir $Temp$",
                       "file $Temp$/B.CSV",
                       "file A.MDB"}
        << QStringList{"A.MDB"} << QStringList{"$20080314163005$", "$20080315090000$", "$Temp$"} << false;
    QTest::newRow("other $ names stay") << QStringList{"dir $Notes$", "file $Notes$/keep.txt", "file $a$.txt",
                                                       "file $20080314163005$.txt", "dir $2008031416300$"}
                                        << QStringList{"$2008031416300$", "$20080314163005$.txt", "$Notes$",
                                                       "$Notes$/keep.txt", "$a$.txt"}
                                        << QStringList{} << false;
    // Links at the top level named like temporary folders stay, and `outside` keeps precious.txt.
    QTest::newRow("a link named like a run folder is not followed")
        << QStringList{"link $20080314163005$", "link $Temp$"} << QStringList{"$20080314163005$", "$Temp$"}
        << QStringList{} << false;
    QTest::newRow("a link inside a run folder goes, its target stays")
        << QStringList{"dir $20080314163005$", "link $20080314163005$/out"} << QStringList{}
        << QStringList{"$20080314163005$"} << false;
    // The sweep stops at the folder holding a subfolder and reports failure. $Temp$ after it is
    // not reached, and the earlier run folder stays removed.
    QTest::newRow("a folder inside stops the sweep, earlier ones stay removed")
        << QStringList{"dir $20080314163005$", "dir $20080314163006$", "dir $20080314163006$/sub", "dir $Temp$"}
        << QStringList{"$20080314163006$", "$20080314163006$/sub", "$Temp$"} << QStringList{"$20080314163005$"} << true;
  }
  void sweep() {
    QFETCH(QStringList, entries);
    QFETCH(QStringList, remaining);
    QFETCH(QStringList, removed);
    QFETCH(bool, fails);
    testsupport::TestEnv env;
    QTemporaryDir outside;
    const QString data = env.dataFolder();
    QVERIFY(QDir().mkpath(data));
    Make(outside.path(), QStringLiteral("file precious.txt"), QString());
    for (const QString& spec : entries) Make(data, spec, outside.path());

    const marketdata::TempFolderSweep sweep = marketdata::DeleteTemporaryFolders(data);
    QCOMPARE(sweep.removed, removed);
    // ok() is false exactly in the rows marked to fail.
    QCOMPARE(!sweep.ok(), fails);
    QCOMPARE(Entries(data), remaining);
    QCOMPARE(Entries(outside.path()), QStringList{"precious.txt"});
  }

  void noListLoaded() {
    // An empty data folder path gives the no-data-folder text and removes nothing.
    const marketdata::TempFolderSweep sweep = marketdata::DeleteTemporaryFolders(QString());
    QCOMPARE(sweep.errorText, marketdata::NoDataFolderText());
    QVERIFY(sweep.removed.isEmpty());
  }
};

// A GUI-less main: a QCoreApplication runs the slots, with no widgets.
QTEST_GUILESS_MAIN(TstTempFolders)
#include "tst_tempfolders.moc"
