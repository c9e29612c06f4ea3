// The main window's downloads outside a download run and its temporary folders: the sweep's
// question and messages.
#include <QDir>
#include <QLabel>
#include <QtTest>

#include "common/mainwindowfixture.h"
#include "marketdata/tempfolders.h"

using testsupport::ListBytes;
using testsupport::MainWindowFixture;

namespace {

const QString kDeleteQuestion =
    QStringLiteral("Please confirm to permanently delete all temporary folders in working folder. ");
const QString kDeleted = QStringLiteral("All temporary folders have been deleted. ");

}  // namespace

class TstRefreshWindow : public QObject {
  Q_OBJECT

 private slots:
  void deleteTempFolders_data() {
    QTest::addColumn<bool>("listLoaded");
    QTest::addColumn<bool>("busy");     // a download goes on
    QTest::addColumn<bool>("blocked");  // the run folder holds a folder of its own
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("left");
    const QStringList all{"$20080314163005$", "$Notes$", "$Temp$", "list.txt"};
    QTest::newRow("OK") << true << false << false << int(platform::vbOK) << QStringList{kDeleteQuestion, kDeleted}
                        << QStringList{"$Notes$", "list.txt"};
    QTest::newRow("Cancel") << true << false << false << int(platform::vbCancel) << QStringList{kDeleteQuestion} << all;
    QTest::newRow("no list loaded") << false << false << false << int(platform::vbOK)
                                    << QStringList{marketdata::NoDataFolderText()} << all;
    QTest::newRow("during a download") << true << true << false << int(platform::vbOK) << QStringList{} << all;
    QTest::newRow("a folder that cannot go")
        << true << false << true << int(platform::vbOK)
        << QStringList{kDeleteQuestion, "Can not delete temporary folder '$20080314163005$': Directory not empty.  "}
        << QStringList{"$20080314163005$", "$Notes$", "$Temp$", "list.txt"};
  }
  void deleteTempFolders() {
    QFETCH(bool, listLoaded);
    QFETCH(bool, busy);
    QFETCH(bool, blocked);
    QFETCH(int, answer);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, left);
    MainWindowFixture f;
    const QString data = f.env.dataFolder();
    f.env.writeFile("data/$20080314163005$/A.CSV", "x");
    f.env.writeFile("data/$Temp$/B.CSV", "x");
    f.env.writeFile("data/$Notes$/keep.txt", "x");
    if (blocked) QVERIFY(QDir().mkpath(data + "/$20080314163005$/sub"));
    f.env.writeFile("data/list.txt", ListBytes(3, 0));
    if (listLoaded) f.loadList(ListBytes(3, 0));
    mdlGlobal::gIsStarting = false;
    QCOMPARE(f.w->lblYahooDataFolder->text().isEmpty(), !listLoaded);

    f.boxes.answer(answer);
    {
      std::optional<frmMain::BusyScope> download;
      if (busy) download.emplace(*f.w, frmMain::Work::Download);
      f.w->cmdDeleteTempFolder_Click();
    }
    QCOMPARE(f.prompts(), prompts);
    if (!prompts.isEmpty() && prompts.first() == kDeleteQuestion)
      QCOMPARE(f.boxes.shown().first().style, platform::vbOKCancel | platform::vbQuestion | platform::vbDefaultButton2);
    QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), left);
  }
};

QTEST_MAIN(TstRefreshWindow)
#include "tst_refreshwindow.moc"
