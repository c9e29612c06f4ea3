// Start-up: the placement rule, the time-zone hours, the finder's date, the progress caption,
// and Main itself (second-copy refusal, menu tags, placement, splash).
#include <QDateEdit>
#include <QLabel>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <ctime>

#include "common/windowfixture.h"
#include "core/frmMain.h"
#include "core/frmTitle.h"
#include "core/globals.h"
#include "core/mdlGlobal_main.h"
#include "core/startup.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

namespace {

// Runs a scope in another time zone, then back in the previous one.
class ScopedZone {
 public:
  explicit ScopedZone(const QByteArray& zone) : m_previous(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedZone() {
    qputenv("TZ", m_previous);
    tzset();
  }
  ScopedZone(const ScopedZone&) = delete;
  ScopedZone& operator=(const ScopedZone&) = delete;

 private:
  QByteArray m_previous;
};

}  // namespace

class TstStartup : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.0.2")); }
  void placement_data();
  void placement();
  void timeZoneHours_data();
  void timeZoneHours();
  void finderDate_data();
  void finderDate();
  void progressCaption_data();
  void progressCaption();
  void mainStartsAndRefusesSecondCopy();
  void mainRefusesWhileAnotherCopyHoldsTheLock();
  void normalRunLeavesNoFilesBehind();
  void splashLines();
  void startUpBoxesComeInFrontOfTheSplash_data();
  void startUpBoxesComeInFrontOfTheSplash();
};

void TstStartup::placement_data() {
  QTest::addColumn<QString>("x");
  QTest::addColumn<QString>("y");
  QTest::addColumn<QPoint>("expected");
  // Screen 19200 x 15360 twips, window 13200 x 9300 twips; centred = (3000, 3030).
  QTest::newRow("saved inside") << "1500" << "2000" << QPoint(1500, 2000);
  QTest::newRow("negative X") << "-250" << "300" << QPoint(0, 300);
  QTest::newRow("negative Y") << "300" << "-1" << QPoint(300, 0);
  QTest::newRow("past right edge") << "9000" << "300" << QPoint(6000, 300);
  QTest::newRow("past bottom edge") << "300" << "7000" << QPoint(300, 6060);
  QTest::newRow("flush is kept") << "6000" << "6060" << QPoint(6000, 6060);
  QTest::newRow("single text, halves to even") << "1234.5" << "1235.5" << QPoint(1234, 1236);
  QTest::newRow("X not a number") << "abc" << "300" << QPoint(3000, 3030);
  QTest::newRow("Y missing") << "300" << "" << QPoint(3000, 3030);
  QTest::newRow("both missing") << "" << "" << QPoint(3000, 3030);
  QTest::newRow("X beyond any whole number") << "1e300" << "300" << QPoint(3000, 3030);
  QTest::newRow("Y beyond any whole number") << "300" << "-9.3e18" << QPoint(3000, 3030);
  QTest::newRow("largest whole numbers clamp") << "9223372036854775000" << "-9223372036854775000"
                                               << QPoint(6000, 0);
}

void TstStartup::placement() {
  QFETCH(QString, x);
  QFETCH(QString, y);
  QFETCH(QPoint, expected);
  QCOMPARE(mdlGlobal::PlaceWindow(x, y, 19200, 15360, 13200, 9300), expected);
}

void TstStartup::timeZoneHours_data() {
  QTest::addColumn<long>("bias");
  QTest::addColumn<long>("hours");
  QTest::newRow("-330") << -330L << -6L;
  QTest::newRow("210") << 210L << 4L;
  QTest::newRow("-420") << -420L << -7L;
  QTest::newRow("150 half to even") << 150L << 2L;
  QTest::newRow("-90 half to even") << -90L << -2L;
  QTest::newRow("0") << 0L << 0L;
  QTest::newRow("300") << 300L << 5L;
}

void TstStartup::timeZoneHours() {
  QFETCH(long, bias);
  QFETCH(long, hours);
  QCOMPARE(mdlGlobal::TimeZoneHours(bias), hours);
}

void TstStartup::finderDate_data() {
  QTest::addColumn<QDate>("today");
  QTest::addColumn<QDate>("expected");
  QTest::newRow("Saturday") << QDate(2008, 3, 15) << QDate(2008, 3, 14);
  QTest::newRow("Sunday") << QDate(2008, 3, 16) << QDate(2008, 3, 14);
  QTest::newRow("Monday") << QDate(2008, 3, 17) << QDate(2008, 3, 17);
  QTest::newRow("Friday") << QDate(2008, 3, 14) << QDate(2008, 3, 14);
  QTest::newRow("Sunday across a month") << QDate(2008, 6, 1) << QDate(2008, 5, 30);
}

void TstStartup::finderDate() {
  QFETCH(QDate, today);
  QFETCH(QDate, expected);
  QCOMPARE(mdlGlobal::FinderLastDate(today), expected);
}

void TstStartup::progressCaption_data() {
  QTest::addColumn<QString>("status");
  QTest::addColumn<QString>("status1");
  QTest::addColumn<QString>("caption");
  QTest::newRow("symbol in brackets") << "Downloading (PTT.BK) 3 of 10" << ". . .get real-time quote"
                                      << "PTT.BK is get real-time quote...";
  QTest::newRow("no bracket") << "Downloading" << " Importing. " << " is Importing...";
  QTest::newRow("no closing bracket") << "Downloading (PTT" << "" << " is ...";
}

void TstStartup::progressCaption() {
  QFETCH(QString, status);
  QFETCH(QString, status1);
  QFETCH(QString, caption);
  QCOMPARE(mdlGlobal::ProgressCaption(status, status1), caption);
}

void TstStartup::mainStartsAndRefusesSecondCopy() {
  testsupport::WindowFixture f;
  platform::FixedClock clock(QDateTime(QDate(2008, 3, 16), QTime(9, 30)));  // a Sunday
  const ScopedZone zone("Asia/Kolkata");  // 5:30 east of UTC all year: a bias of -330 minutes
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Start Position\\X", "-250");
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Start Position\\Y", "300");
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Marker\\Strength", "MS,Level 1,Enabled");
  const QString list = f.env.writeFile("data/list.txt", "^IDX\tIDX\tY\tIndex\r\nA.BK\tA\tN\tA\r\n");
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Yahoo\\Working Folder", list);
  mdlGlobal::gstrStrengthMarker.clear();
  mdlGlobal::gstrWeakMarker.clear();

  QVERIFY(mdlGlobal::Main());
  frmMain* w = frmMain::instance();
  QVERIFY(w);
  QVERIFY(w->isVisible());
  QVERIFY(!frmTitle::IsLoaded());
  QVERIFY(!mdlGlobal::gIsStarting);
  QCOMPARE(f.boxes.shown().size(), 0);
  QCOMPARE(w->pos(), QPoint(0, 20));  // 300 twips
  QCOMPARE(w->dtpLastDateAs->date(), QDate(2008, 3, 14));
  QCOMPARE(mdlGlobal::glngTimeZoneHours, -6L);
  QCOMPARE(mdlGlobal::gstrSmaName[5], QStringLiteral("SMA(180)"));
  // The load handler read the stock list and the marker rules.
  QCOMPARE(w->windowTitle(), QStringLiteral(" Vantrel [Main Stock List]"));
  QCOMPARE(mdlGlobal::gstrIndexName, QStringLiteral("IDX"));
  QCOMPARE(mdlGlobal::gstrStrengthMarker.size(), 1);
  QVERIFY(mdlGlobal::gstrStrengthMarker[0].startsWith(QStringLiteral("MS,Level 1,Enabled,")));
  QCOMPARE(mdlGlobal::gstrWeakMarker, QStringList{QString()});

  // Every menu item carries the Tag "1"; the root carries "".
  const QList<QAction*> items = w->mnuMainRoot->findChildren<QAction*>();
  int tagged = 0;
  for (QAction* a : items) {
    if (!a->objectName().startsWith("mnu")) continue;
    QCOMPARE(a->property("Tag").toString(), QStringLiteral("1"));
    ++tagged;
  }
  QCOMPARE(tagged, 53);  // 7 submenus, 25 pages, 4 separators, 17 commands
  QVERIFY(w->findChild<QAction*>("mnuQuotesSummary"));
  QVERIFY(w->mnuMainRoot->property("Tag").isValid());
  QCOMPARE(w->mnuMainRoot->property("Tag").toString(), QString());

  // A second start is refused with its box and ends; the running copy is untouched.
  QVERIFY(!mdlGlobal::Main());
  QCOMPARE(f.boxes.shown().size(), 1);
  QCOMPARE(f.boxes.shown()[0].prompt, QStringLiteral("Software is already running!"));
  QCOMPARE(f.boxes.shown()[0].icon(), int(platform::vbInformation));
  QCOMPARE(f.boxes.shown()[0].buttons(), int(platform::vbOKOnly));
  QCOMPARE(f.boxes.shown()[0].title, QStringLiteral("Vantrel"));
  QCOMPARE(f.ends.calls(), 1);
  QCOMPARE(frmMain::instance(), w);
  QVERIFY(w->isVisible());

  mdlGlobal::UnloadProgram();
  QVERIFY(!frmMain::instance());
}

void TstStartup::mainRefusesWhileAnotherCopyHoldsTheLock() {
  testsupport::WindowFixture f;
  QDir().mkpath(QFileInfo(mdlGlobal::SingleCopyLockPath()).absolutePath());
  QLockFile other(mdlGlobal::SingleCopyLockPath());
  QVERIFY(other.tryLock(0));

  QVERIFY(!mdlGlobal::Main());
  QCOMPARE(f.ends.calls(), 1);
  QVERIFY(!frmMain::instance());
  QVERIFY(!frmTitle::IsLoaded());
  QVERIFY(!QFileInfo::exists(f.env.settingsFile()));  // nothing was touched

  // Once the other copy is gone, the program starts (with its own settings folder).
  other.unlock();
  f.boxes.clear();
  QVERIFY(mdlGlobal::Main());
  QCOMPARE(f.boxes.shown().size(), 0);
  mdlGlobal::UnloadProgram();
}

// A run that ends by the close box takes its lock file with it; a settings write cut short by
// an earlier run is cleared away at the start.
void TstStartup::normalRunLeavesNoFilesBehind() {
  testsupport::WindowFixture f;
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Main\\Last Tab", "2");
  QVERIFY(testsupport::KilledWhileSaving(
      [] { mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + "Main\\Last Tab", "3"); }));
  QCOMPARE(testsupport::SaveTemporaries(f.env.settingsFile()).size(), 1);
  const QStringList foreign{f.env.writeFile("settings/settings.json.backup", "{}"),
                            f.env.writeFile("settings/settings.json.Xy12Zq", "{}")};
  QVERIFY(mdlGlobal::Main());
  QCOMPARE(testsupport::SaveTemporaries(f.env.settingsFile()), QStringList());
  for (const QString& copy : foreign) QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
  QVERIFY(QFileInfo::exists(mdlGlobal::SingleCopyLockPath()));

  f.boxes.answer(platform::vbNo);
  QVERIFY(frmMain::instance()->close());
  QCOMPARE(f.ends.calls(), 1);
  QVERIFY(!QFileInfo::exists(mdlGlobal::SingleCopyLockPath()));
  mdlGlobal::UnloadProgram();
}

void TstStartup::splashLines() {
  testsupport::WindowFixture f;
  const QStringList lines{QStringLiteral("Vantrel Ver. 2.0.2"), QStringLiteral("A Stock Trading Software Tools")};
  auto linesOf = [](frmTitle* t) { return QStringList{t->lblSoftwareInfo[0]->text(), t->lblSoftwareInfo[1]->text()}; };

  // The splash window shown by a fresh start already carries the program's title.
  mdlGlobal::gstrSoftwareTitle.clear();
  QStringList seen;
  QTimer::singleShot(0, [&] {
    if (frmTitle::IsLoaded()) seen = linesOf(frmTitle::Get());
  });
  QVERIFY(mdlGlobal::Main());
  QCOMPARE(seen, lines);
  mdlGlobal::UnloadProgram();

  // Touching the splash window after it was unloaded loads it again with its own lines.
  frmTitle::Get()->lblSoftwareInfo[0]->setText(QStringLiteral("Thanks for used our software."));
  frmTitle::Unload();
  QVERIFY(!frmTitle::IsLoaded());
  QCOMPARE(linesOf(frmTitle::Get()), lines);
  frmTitle::Unload();
}

void TstStartup::startUpBoxesComeInFrontOfTheSplash_data() {
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<QString>("prompt");
  QTest::newRow("no index line") << QByteArray("A.BK\tA\tN\tA\r\nB.BK\tB\tN\tB\r\n")
                                 << QStringLiteral("Caution!, There is no Index item");
  QTest::newRow("no entry") << QByteArray("; nothing\r\n") << QStringLiteral("Invalid stock list text file!.");
}

void TstStartup::startUpBoxesComeInFrontOfTheSplash() {
  QFETCH(QByteArray, list);
  QFETCH(QString, prompt);
  testsupport::WindowFixture f;
  testsupport::SetReg(QStringLiteral("Yahoo\\Working Folder"), f.env.writeFile(QStringLiteral("data/list.txt"), list));
  platform::InstallWidgetMessageBoxes();  // real boxes; the fixture restores its script after

  // Each box the start-up shows, as it is up: its text, whether the splash is up, whether the
  // box is owned by the splash, stays on top like it, and is the active window.
  struct Seen {
    QString text;
    bool splashUp = false, ownedBySplash = false, onTop = false, active = false;
  };
  QList<Seen> seen;
  QTimer poll;
  poll.setInterval(5);
  bool looking = false;  // the poll waits for the box's activation below; it is not re-entered meanwhile
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (looking) return;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    looking = true;
    // Activation arrives from the window system a moment after the box shows.
    (void)QTest::qWaitFor([&] { return QApplication::activeWindow() == box; }, 2000);
    looking = false;
    Seen s;
    s.text = box->text();
    s.splashUp = frmTitle::IsLoaded() && frmTitle::Get()->isVisible();
    s.ownedBySplash = s.splashUp && box->parentWidget() == frmTitle::Get();
    s.onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    // Activation arrives through the window system's events.
    s.active = QTest::qWaitFor([box] { return QApplication::activeWindow() == box; }, 5000);
    seen << s;
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  QVERIFY(mdlGlobal::Main());
  poll.stop();
  mdlGlobal::UnloadProgram();

  QCOMPARE(seen.size(), 1);
  QVERIFY2(seen[0].text.startsWith(prompt), qPrintable(seen[0].text));
  QVERIFY(seen[0].splashUp);
  QVERIFY(seen[0].ownedBySplash);
  QVERIFY(seen[0].onTop);
  QVERIFY(seen[0].active);
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
