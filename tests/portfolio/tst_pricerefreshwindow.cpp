// The portfolio tab's price refresh and CSV export in the main window.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "csvreader.h"
#include "platform/clock.h"
#include "portfolio/export.h"

using testsupport::ListBytes;
using testsupport::MainWindowFixture;
using testsupport::ReadFile;

namespace {

const QString kHsbc =
    "0005.HK  B 05-Jan-07     5.05      10     5,053.50            N/A                N/A            HSBC  "
    "5.00|||5.05|||0.25|||7.00|||50.00|||5,053.50";
const QString kAlpha =
    "ALPHA.BK S 02-Jan-07     1.99       5       995.00       2.10(14-Mar-08)       (55.00)           ALPHA  "
    "2.00|||1.99|||0.25|||7.00|||0.00|||995.00";
const QString kJunk = "JUNK not a portfolio line";

QByteArray FileOf(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) out += line.toUtf8() + "\r\n";
  return out;
}

// A main window over a three-entry list with start-up over, and the portfolio of its folder.
struct Window : MainWindowFixture {
  explicit Window(const QStringList& portfolio) {
    env.writeFile("data/Portfolio.sav", FileOf(portfolio));
    loadList(ListBytes(3, 0));
    w->CheckIndexEntry();
    mdlGlobal::gIsStarting = false;
  }
};

}  // namespace

class TstPriceRefreshWindow : public QObject {
  Q_OBJECT

 private slots:
  void exportToFile_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<int>("answer");  // to the overwrite question
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("folder");
    QTest::newRow("new file") << false << int(platform::vbOK) << true << "data";
    QTest::newRow("existing file, OK") << true << int(platform::vbOK) << true << "data";
    QTest::newRow("existing file, Cancel") << true << int(platform::vbCancel) << false << "data";
    QTest::newRow("folder gone: the error") << false << int(platform::vbOK) << false << "gone";
  }
  void exportToFile() {
    QFETCH(bool, exists);
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(QString, folder);
    Window f({kHsbc, kJunk, kAlpha});
    const platform::FixedClock clock(QDateTime(QDate(2008, 3, 14), QTime(16, 30, 15)));
    const QString path = f.env.path(folder + "/holdings.csv");
    if (exists) f.env.writeFile(folder + "/holdings.csv", "old");
    f.dialogs.answer(path);
    f.boxes.answer(answer);
    emit f.w->cmdExportPortfolio->Click();  // the button is connected

    QCOMPARE(f.dialogs.shown().size(), 1);
    const platform::FileDialogRequest& dialog = f.dialogs.shown().first();
    QCOMPARE(dialog.mode, platform::FileDialogMode::Save);
    QCOMPARE(dialog.filter, QStringLiteral("CSV file (*.csv)"));
    QVERIFY(!dialog.confirmOverwrite);  // the program asks itself

    QStringList prompts;
    if (exists) prompts << portfolio::kExportOverwriteText;
    if (written || folder == "gone") prompts << portfolio::UnreadableExportLineText(2);  // list order
    if (written) prompts << portfolio::kExportDoneText;
    if (folder == "gone")
      prompts << QStringLiteral("The export file \"%1\" could not be written: No such file or directory").arg(path);
    QCOMPARE(f.prompts(), prompts);
    if (exists)
      QCOMPARE(f.boxes.shown().first().style,
               platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2);
    if (!written) {
      QCOMPARE(ReadFile(path), exists ? QByteArray("old") : QByteArray("<missing>"));
      return;
    }
    const auto records = testsupport::ReadCsv(QString::fromUtf8(ReadFile(path)));
    QVERIFY(records);
    QCOMPARE(records->size(), 4);  // header, two holdings in list order, date line
    QCOMPARE(records->at(1).first(), QStringLiteral("0005.HK"));
    QCOMPARE(records->at(2),
             (QStringList{"ALPHA.BK", "S", "02-Jan-07", "1.99", "5", "995.00", "2.10", "14-Mar-08", "(55.00)"}));
    QCOMPARE(records->at(3), QStringList{"Export Date: 14-Mar-2008 04:30:15 PM"});
  }

  void exportWaitsForThePriceRefresh() {
    Window f({kHsbc});
    const frmMain::BusyScope refresh(*f.w, frmMain::Work::PriceRefresh);
    f.dialogs.answer(f.env.path("out.csv"));
    f.w->cmdExportPortfolio_Click();
    QVERIFY(f.dialogs.shown().isEmpty());
    QCOMPARE(f.prompts(), QStringList());
  }
};

QTEST_MAIN(TstPriceRefreshWindow)
#include "tst_pricerefreshwindow.moc"
