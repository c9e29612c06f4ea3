// The main window's settings: the first run's defaults, the save and reload round trip, the tab
// rule with and without "/SPREAD", the stop on a bad saved value, the host list, the stock list
// with its index caution, and the summary box of a failed save.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "core/startup.h"
#include "core/stocklistview.h"
#include "common/mainwindowfixture.h"
#include "marketdata/hosts.h"
#include "platform/clock.h"

using testsupport::MainWindowFixture;
using testsupport::Reg;
using testsupport::SetReg;

namespace {

// The 22 values the settings save writes, in the order it writes them.
const QStringList kSavedNames = {"Start Position\\X",
                                 "Start Position\\Y",
                                 "Margin\\Securities",
                                 "Margin\\Price",
                                 "Margin\\Initial Units Quantity",
                                 "Margin\\Divide By",
                                 "Margin\\Commission",
                                 "Margin\\VAT",
                                 "Margin\\Minimum Commission",
                                 "Margin\\Budget",
                                 "Margin\\Price Max Buy",
                                 "Yahoo\\Working Folder",
                                 "Yahoo\\Time Schedule",
                                 "Yahoo\\Every",
                                 "Yahoo\\Enabled Schedule",
                                 "Yahoo\\Hi-Speed Mode",
                                 "Main\\Last Tab",
                                 "Yahoo\\Save To Text",
                                 "Yahoo\\Append Mode",
                                 "Yahoo\\Hide Zero Level",
                                 "Yahoo\\Min Volume",
                                 "Yahoo\\Host"};

// Text the test expects, character for character, in the box shown when a loaded stock list has
// more than one entry and its first line does not start with '^'. Any change to the wording in the
// program must be made here too.
const QString kCaution = QStringLiteral(
    "Caution!, There is no Index item in the first line (start with '^'), it is required by program otherwise "
    "some calculation will not be accurate!.");
// Text the test expects in the single box a failed save shows. It keeps its trailing space, so the
// comparison is exact.
const QString kSaveError = QStringLiteral("Error write data to registry file or Yahoo stock list file! ");

// Reads each of the 22 names in kSavedNames through Reg into a map keyed by name, so a whole save
// can be checked in one QCOMPARE. The map's key order makes the comparison independent of the
// write order.
QMap<QString, QString> SavedValues() {
  QMap<QString, QString> out;
  for (const QString& name : kSavedNames) out.insert(name, Reg(name));
  return out;
}

// Sets an environment variable for one scope, restoring the previous state afterwards.
class ScopedEnv {
 public:
  // Records whether the variable existed and its old bytes before changing it. A null value unsets
  // the variable; any other value, even an empty one, is set as UTF-8. Only the pointer in name is
  // kept, so the caller must pass a string that outlives the object, such as a literal.
  ScopedEnv(const char* name, const QString& value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)) {
    m_prev = qgetenv(name);
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value.toUtf8());
  }
  // Puts the earlier state back: the old bytes if the variable existed before, otherwise removes
  // it. A variable that was set but empty is restored as set.
  ~ScopedEnv() {
    if (m_had)
      qputenv(m_name, m_prev);
    else
      qunsetenv(m_name);
  }

 private:
  // Borrowed pointer to the variable's name, used again in the destructor.
  const char* m_name;
  // True if the variable was set when the scope began; this, not m_prev's contents, decides
  // between restoring and unsetting.
  bool m_had;
  QByteArray m_prev;
};

// The command line seen by the settings load, for one scope.
struct ScopedCommand {
  // The default empty QString stands for a start with no arguments. Each test builds one of these
  // before MainWindowFixture, so the load sees the command for that row.
  explicit ScopedCommand(const QString& cmd = QString()) { mdlGlobal::SetCommand(cmd); }
  // Clears the command with std::nullopt so the next test does not inherit this one's command
  // line.
  ~ScopedCommand() { mdlGlobal::SetCommand(std::nullopt); }
};

}  // namespace

class TstMainSettings : public QObject {
  Q_OBJECT

 private slots:
  // The version set here is what the test expects in the first software-info label, "Vantrel Ver.
  // 2.0.2".
  void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("2.0.2")); }
  void firstRunShowsDefaultsAndFirstSaveWritesAll();
  void savedSettingsComeBack();
  void tabRule_data();
  void tabRule();
  void badSavedValueStopsTheLoad_data();
  void badSavedValueStopsTheLoad();
  void hostList_data();
  void hostList();
  void stockListAtLoad_data();
  void stockListAtLoad();
  void failedSaveShowsOneSummaryBox();
};

// Covers a start with nothing saved. The load must show no box and write no file, and fill every
// control with its default. The first save must then write all 22 values.
void TstMainSettings::firstRunShowsDefaultsAndFirstSaveWritesAll() {
  ScopedCommand cmd;  // no command line
  // Pinned time, so the schedule picker's default, which the test expects to equal the clock's
  // now, can be compared exactly and saved as a known text.
  const QDateTime now(QDate(2024, 3, 15), QTime(14, 30, 45));
  platform::FixedClock clock(now);
  MainWindowFixture f;
  frmMain& w = *f.w;
  w.LoadSettings();

  QVERIFY(f.boxes.shown().isEmpty());
  QVERIFY2(!QFile::exists(f.env.settingsFile()), "the load writes nothing");
  // The caption starts with a space; the comparison is exact.
  QCOMPARE(w.mstrWindowCaption, QStringLiteral(" Vantrel"));
  QCOMPARE(w.lblSoftwareInfo[0]->text(), QStringLiteral("Vantrel Ver. 2.0.2"));
  QCOMPARE(w.lblSoftwareInfo[1]->text(), QStringLiteral("A Stock Trading Tools"));

  // With no switch on the command line, the calculator tab (index 0) stays hidden and the load
  // falls back to tab 1.
  QCOMPARE(w.ssTabMainMenu->currentIndex(), 1);
  QVERIFY(!w.ssTabMainMenu->isTabVisible(0));
  QVERIFY(!w.cmdSwitchMainFavorites->isHidden());

  QCOMPARE(w.txtStockCode->text(), QString());
  QCOMPARE(w.txtIniQty->text(), QStringLiteral("0"));
  QCOMPARE(w.txtPrice->text(), QStringLiteral("0.00"));
  // Divide By items are padded to two characters, so 1 appears as "  1" and the saved text keeps
  // the two leading spaces.
  QCOMPARE(w.cboDivBy->currentText(), QStringLiteral("  1"));
  QCOMPARE(w.txtComm->text(), QStringLiteral("0.21"));
  QCOMPARE(w.txtVAT->text(), QStringLiteral("7.0"));
  QCOMPARE(w.txtMinComm->text(), QStringLiteral("50"));
  QCOMPARE(w.txtBudget->text(), QStringLiteral("0.00"));
  QCOMPARE(w.txtPriceMaxBuy->text(), QStringLiteral("0.00"));

  // The program's own folder is no list file: the label is cleared, its tool tip keeps the path.
  QCOMPARE(w.lblYahooDataFolder->text(), QString());
  QCOMPARE(w.lblYahooDataFolder->toolTip(), QCoreApplication::applicationDirPath());
  QVERIFY(stocklistview::isPlaceholderList(w.lstYahooSecuritiesList));

  QVERIFY(!w.chkEnableSchedule->isChecked());
  QVERIFY(!w.chkHiSpeedMode->isChecked());
  QVERIFY(w.chkSaveToText->isChecked());
  QVERIFY(w.chkAppendMode->isChecked());
  QVERIFY(w.chkHideZeroLevel->isChecked());
  QCOMPARE(w.cboMinVolume->currentText(), QStringLiteral("0"));
  QCOMPARE(w.cboEveryMinute->currentText(), QStringLiteral("0 Min."));
  // The schedule's default comes from the fixed clock, not from saved data.
  QCOMPARE(w.dtpSchedule->dateTime(), now);

  // The combo lists as they stand from the start.
  QStringList divBy, minVolume, every;
  for (int i = 0; i < w.cboDivBy->count(); ++i) divBy << w.cboDivBy->itemText(i);
  for (int i = 0; i < w.cboMinVolume->count(); ++i) minVolume << w.cboMinVolume->itemText(i);
  for (int i = 0; i < w.cboEveryMinute->count(); ++i) every << w.cboEveryMinute->itemText(i);
  QCOMPARE(divBy, (QStringList{"  1", "  2", "  3", "  4", "  5", "  6", "  7", "  8", "  9", "10", "11", "12", "13",
                               "14", "15"}));
  QCOMPARE(minVolume, (QStringList{"0", "1", "5", "10", "100", "150", "250", "500", "1,000"}));
  QCOMPARE(every, (QStringList{"0 Min.", "1 Min.", "5 Min.", "10 Min.", "15 Min.", "20 Min.", "25 Min.", "30 Min.",
                               "40 Min.", "50 Min.", "60 Min."}));

  // The host list has two entries and the first is chosen when no host is saved.
  const QStringList hosts = marketdata::HistoryHosts();
  QCOMPARE(w.cboHostList->count(), 2);
  QCOMPARE(w.cboHostList->currentIndex(), 0);
  QCOMPARE(w.cboHostList->currentText(), hosts.first());

  // The first exit stores every value, each as a plain string.
  w.move(20, 30);
  w.SaveSettings();
  QVERIFY(f.boxes.shown().isEmpty());
  // The position is saved as the window position times 15: x 20 gives 300 and y 30 gives 450. The
  // schedule is written as day-month-year with a 12-hour clock, so 14:30:45 becomes "02:30:45 PM".
  // Check boxes become "0" or "1".
  const QMap<QString, QString> expected{{"Start Position\\X", "300"},
                                        {"Start Position\\Y", "450"},
                                        {"Margin\\Securities", ""},
                                        {"Margin\\Price", "0.00"},
                                        {"Margin\\Initial Units Quantity", "0"},
                                        {"Margin\\Divide By", "  1"},
                                        {"Margin\\Commission", "0.21"},
                                        {"Margin\\VAT", "7.0"},
                                        {"Margin\\Minimum Commission", "50"},
                                        {"Margin\\Budget", "0.00"},
                                        {"Margin\\Price Max Buy", "0.00"},
                                        {"Yahoo\\Working Folder", ""},
                                        {"Yahoo\\Time Schedule", "15-Mar-2024 02:30:45 PM"},
                                        {"Yahoo\\Every", "0 Min."},
                                        {"Yahoo\\Enabled Schedule", "0"},
                                        {"Yahoo\\Hi-Speed Mode", "0"},
                                        {"Main\\Last Tab", "1"},
                                        {"Yahoo\\Save To Text", "1"},
                                        {"Yahoo\\Append Mode", "1"},
                                        {"Yahoo\\Hide Zero Level", "1"},
                                        {"Yahoo\\Min Volume", "0"},
                                        {"Yahoo\\Host", hosts.first()}};
  QCOMPARE(SavedValues(), expected);
  // Each value must be stored as a string type, even the ones that hold numbers or flags.
  for (const QString& name : kSavedNames)
    QCOMPARE(platform::RegValueType(mdlGlobal::gstrRegistryRoot + name), QStringLiteral("REG_SZ"));
}

// Round trip: one window sets every control to a value unlike its default and saves. A new window
// then loads those values. A second save with no changes must give the same texts as the first.
void TstMainSettings::savedSettingsComeBack() {
  ScopedCommand cmd;  // no command line
  MainWindowFixture f;
  // A three-entry list file is written so the reload can open it and count its entries.
  const QString listPath = f.env.writeFile(QStringLiteral("data/list.txt"), testsupport::ListBytes(3, 1));
  {
    frmMain& w = *f.w;
    w.LoadSettings();
    // The list path is taken from the label's text at save time, so setting the label is enough to
    // have it saved.
    w.lblYahooDataFolder->setText(listPath);
    // The negative and large coordinates check that the factor of 15 holds both ways: -4 gives -60
    // and 1234 gives 18510.
    w.move(-4, 1234);
    w.ssTabMainMenu->setCurrentIndex(3);
    w.txtStockCode->setText(QStringLiteral("PTT"));
    w.txtIniQty->setText(QStringLiteral("1,500"));
    w.txtPrice->setText(QStringLiteral("35.25"));
    w.cboDivBy->setCurrentText(QStringLiteral("12"));
    w.txtComm->setText(QStringLiteral("0.157"));
    w.txtVAT->setText(QStringLiteral("7"));
    w.txtMinComm->setText(QStringLiteral("0"));
    w.txtBudget->setText(QStringLiteral("100,000.00"));
    w.txtPriceMaxBuy->setText(QStringLiteral("36.00"));
    w.chkEnableSchedule->setChecked(true);
    w.chkHiSpeedMode->setChecked(true);
    w.chkSaveToText->setChecked(false);
    w.chkAppendMode->setChecked(false);
    w.chkHideZeroLevel->setChecked(false);
    // A typed value that is not among the items must still be saved and restored as text.
    w.cboMinVolume->setCurrentText(QStringLiteral("75"));  // typed, not an item
    w.dtpSchedule->setDateTime(QDateTime(QDate(2024, 12, 31), QTime(0, 5, 9)));
    w.cboEveryMinute->setCurrentText(QStringLiteral("30 Min."));
    w.cboHostList->setCurrentIndex(1);
    w.SaveSettings();
  }
  const QMap<QString, QString> first = SavedValues();
  QCOMPARE(first.value("Start Position\\X"), QStringLiteral("-60"));
  QCOMPARE(first.value("Start Position\\Y"), QStringLiteral("18510"));
  // Midnight hour on the 12-hour clock: 00:05:09 is written as "12:05:09 AM".
  QCOMPARE(first.value("Yahoo\\Time Schedule"), QStringLiteral("31-Dec-2024 12:05:09 AM"));

  // Replaces the first window so the load reads only what was stored, not controls left over in
  // memory.
  f.w = std::make_unique<frmMain>();
  frmMain& w = *f.w;
  w.LoadSettings();
  // Nothing was prompted: the restored list starts with its index entry, so no caution box
  // appears.
  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(w.ssTabMainMenu->currentIndex(), 3);
  QCOMPARE(w.txtStockCode->text(), QStringLiteral("PTT"));
  QCOMPARE(w.txtIniQty->text(), QStringLiteral("1,500"));
  QCOMPARE(w.txtPrice->text(), QStringLiteral("35.25"));
  QCOMPARE(w.cboDivBy->currentText(), QStringLiteral("12"));
  QCOMPARE(w.txtComm->text(), QStringLiteral("0.157"));
  QCOMPARE(w.txtVAT->text(), QStringLiteral("7"));
  QCOMPARE(w.txtMinComm->text(), QStringLiteral("0"));
  QCOMPARE(w.txtBudget->text(), QStringLiteral("100,000.00"));
  QCOMPARE(w.txtPriceMaxBuy->text(), QStringLiteral("36.00"));
  QCOMPARE(w.lblYahooDataFolder->text(), listPath);
  QCOMPARE(w.lblYahooDataFolder->toolTip(), listPath);
  QCOMPARE(stocklistview::entryCount(w.lstYahooSecuritiesList), 3);
  QVERIFY(w.chkEnableSchedule->isChecked());
  QVERIFY(w.chkHiSpeedMode->isChecked());
  QVERIFY(!w.chkSaveToText->isChecked());
  QVERIFY(!w.chkAppendMode->isChecked());
  QVERIFY(!w.chkHideZeroLevel->isChecked());
  QCOMPARE(w.cboMinVolume->currentText(), QStringLiteral("75"));
  QCOMPARE(w.dtpSchedule->dateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 5, 9)));
  QCOMPARE(w.cboEveryMinute->currentText(), QStringLiteral("30 Min."));
  QCOMPARE(w.cboHostList->currentIndex(), 1);

  // Saving again without a change writes the same texts.
  w.move(-4, 1234);
  // The window is moved back to the same place first, because the new window's position would
  // otherwise change the two position values.
  w.SaveSettings();
  QCOMPARE(SavedValues(), first);
}

// One row per combination of command line and saved tab. The row gives the expected tab, whether
// tab 0 is visible, whether the favorites switch is hidden, and the box text if the load stops.
void TstMainSettings::tabRule_data() {
  QTest::addColumn<QString>("command");
  QTest::addColumn<QString>("savedTab");  // null: never saved
  QTest::addColumn<int>("tab");
  QTest::addColumn<bool>("calculatorShown");
  QTest::addColumn<bool>("switchHidden");
  QTest::addColumn<QString>("error");  // the load stops with this box

  QTest::newRow("no switch, nothing saved") << "" << QString() << 1 << false << false << "";
  // A saved 0 without the switch cannot show the hidden calculator tab, so tab 1 is chosen.
  QTest::newRow("no switch, saved 0") << ""
                                      << "0" << 1 << false << false << "";
  QTest::newRow("no switch, saved 2") << ""
                                      << "2" << 2 << false << false << "";
  QTest::newRow("no switch, saved 3") << ""
                                      << "3" << 3 << false << false << "";
  // Tab 4 hides the list switch button whether or not the command switch is present.
  QTest::newRow("About hides the list switch") << ""
                                               << "4" << 4 << false << true << "";
  QTest::newRow("switch, saved 0") << "/SPREAD"
                                   << "0" << 0 << true << false << "";
  QTest::newRow("switch in any case") << "/Spread"
                                      << "0" << 0 << true << false << "";
  QTest::newRow("switch, nothing saved") << "/SPREAD" << QString() << 1 << true << false << "";
  QTest::newRow("switch, saved 4") << "/spread"
                                   << "4" << 4 << true << true << "";
  // The switch must be the whole command: "/SPREAD X" counts as no switch, so tab 0 stays hidden
  // and saved 0 falls back to 1.
  QTest::newRow("further text disables the switch") << "/SPREAD X"
                                                    << "0" << 1 << false << false << "";
  QTest::newRow("other argument") << "/CALC"
                                  << "0" << 1 << false << false << "";
  // Text that is not a number stops the load with "Type mismatch". A number outside 0..4 gives
  // "Invalid property value" instead.
  QTest::newRow("saved tab not a number") << ""
                                          << "About" << 1 << false << false << "Type mismatch";
  QTest::newRow("saved tab out of range") << ""
                                          << "5" << 1 << false << false << "Invalid property value";
  QTest::newRow("saved tab negative") << ""
                                      << "-1" << 1 << false << false << "Invalid property value";
  // A value that parses as a number but is far beyond any whole number is treated as a type
  // mismatch, not a range error.
  QTest::newRow("saved tab beyond any whole number") << ""
                                                     << "1e300" << 1 << false << false << "Type mismatch";
}

void TstMainSettings::tabRule() {
  QFETCH(QString, command);
  QFETCH(QString, savedTab);
  QFETCH(int, tab);
  QFETCH(bool, calculatorShown);
  QFETCH(bool, switchHidden);
  QFETCH(QString, error);

  ScopedCommand cmd(command);
  MainWindowFixture f;
  // A null savedTab leaves the value unwritten, which differs from writing an empty string.
  if (!savedTab.isNull()) SetReg(QStringLiteral("Main\\Last Tab"), savedTab);
  // Securities is applied after the tab in the load. Its text shows whether the load got past the
  // tab step.
  SetReg(QStringLiteral("Margin\\Securities"), QStringLiteral("ABC"));
  f.w->LoadSettings();

  QCOMPARE(f.w->ssTabMainMenu->currentIndex(), tab);
  QCOMPARE(f.w->ssTabMainMenu->isTabVisible(0), calculatorShown);
  QCOMPARE(f.w->cmdSwitchMainFavorites->isHidden(), switchHidden);
  if (error.isEmpty()) {
    QCOMPARE(f.prompts(), QStringList());
    QCOMPARE(f.w->txtStockCode->text(), QStringLiteral("ABC"));
  } else {
    QCOMPARE(f.prompts(), QStringList{error});
    QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbCritical));
    QCOMPARE(f.boxes.shown().first().title, QStringLiteral("Vantrel"));
    // A stopped load applies nothing after the failing step: the securities value, though saved,
    // does not appear.
    QCOMPARE(f.w->txtStockCode->text(), QString());  // nothing after the failing step is applied
  }
}

// Each row plants one saved value after Margin\Price and before Yahoo\Every and the host list. The
// row's error text is empty when that value must load without a box.
void TstMainSettings::badSavedValueStopsTheLoad_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("error");
  QTest::newRow("check box not a number") << "Yahoo\\Enabled Schedule"
                                          << "yes"
                                          << "Type mismatch";
  QTest::newRow("check box out of range") << "Yahoo\\Hide Zero Level"
                                          << "7"
                                          << "Invalid property value";
  QTest::newRow("schedule not a date") << "Yahoo\\Time Schedule"
                                       << "soon"
                                       << "Type mismatch";
  // A value this large cannot become a whole number, so it fails as a type mismatch before any
  // range check.
  QTest::newRow("check box beyond any whole number") << "Yahoo\\Append Mode"
                                                    << "-9.3e18"
                                                    << "Type mismatch";
  // The value is trimmed and rounded: " 0.6" becomes 1, which is in range and checks the box.
  QTest::newRow("check box value rounded") << "Yahoo\\Hi-Speed Mode"
                                           << " 0.6"
                                           << "";
  QTest::newRow("schedule a date") << "Yahoo\\Time Schedule"
                                   << "15-Mar-2024 09:10:11 AM"
                                   << "";
}

void TstMainSettings::badSavedValueStopsTheLoad() {
  QFETCH(QString, name);
  QFETCH(QString, value);
  QFETCH(QString, error);
  ScopedCommand cmd;  // no command line
  MainWindowFixture f;
  SetReg(name, value);
  // Price is loaded before any of the planted values, and Every after them. Together they show
  // where a failing load stopped.
  SetReg(QStringLiteral("Margin\\Price"), QStringLiteral("12.50"));
  SetReg(QStringLiteral("Yahoo\\Every"), QStringLiteral("30 Min."));
  f.w->LoadSettings();

  // The price text stays because it was applied before the failing step.
  QCOMPARE(f.w->txtPrice->text(), QStringLiteral("12.50"));  // set before the failing step: stays
  if (error.isEmpty()) {
    QCOMPARE(f.prompts(), QStringList());
    QCOMPARE(f.w->cboEveryMinute->currentText(), QStringLiteral("30 Min."));
    QCOMPARE(f.w->cboHostList->count(), 2);
    if (name == QStringLiteral("Yahoo\\Hi-Speed Mode"))
      QVERIFY(f.w->chkHiSpeedMode->isChecked());  // " 0.6" is the whole number 1
    else
      QCOMPARE(f.w->dtpSchedule->dateTime(), QDateTime(QDate(2024, 3, 15), QTime(9, 10, 11)));
  } else {
    QCOMPARE(f.prompts(), QStringList{error});
    QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbCritical));
    // The stopped load never reached Every or the host list, so Every keeps its default and the
    // host list stays empty.
    QCOMPARE(f.w->cboEveryMinute->currentText(), QStringLiteral("0 Min."));
    QCOMPARE(f.w->cboHostList->count(), 0);
  }
}

// Rows cover the built-in hosts and hosts from VANTREL_HISTORY_HOSTS, and how a saved host picks
// the selected item.
void TstMainSettings::hostList_data() {
  QTest::addColumn<QString>("hostsEnv");  // null: not set
  QTest::addColumn<QString>("saved");
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<int>("selected");
  const QStringList builtIn = {QStringLiteral("http://") + QLatin1String(marketdata::kHistoryHost1),
                               QStringLiteral("http://") + QLatin1String(marketdata::kHistoryHost2)};
  QTest::newRow("nothing saved") << QString() << "" << builtIn << 0;
  QTest::newRow("second host saved") << QString() << builtIn[1] << builtIn << 1;
  QTest::newRow("unknown host saved") << QString() << "http://elsewhere.example" << builtIn << 0;
  QTest::newRow("host without scheme is unknown") << QString() << marketdata::kHistoryHost2 << builtIn << 0;
  QTest::newRow("hosts from the environment")
      << "127.0.0.1:8081, 127.0.0.1:8082/"
      << "http://127.0.0.1:8082" << QStringList{"http://127.0.0.1:8081", "http://127.0.0.1:8082"} << 1;
  // A single host from the environment fills both slots, so the list still has two items.
  QTest::newRow("one host from the environment serves twice")
      << "localhost:9000"
      << "" << QStringList{"http://localhost:9000", "http://localhost:9000"} << 0;
}

void TstMainSettings::hostList() {
  QFETCH(QString, hostsEnv);
  QFETCH(QString, saved);
  QFETCH(QStringList, items);
  QFETCH(int, selected);
  // A null hostsEnv unsets the variable for this row; the destructor puts the earlier state back.
  ScopedEnv env("VANTREL_HISTORY_HOSTS", hostsEnv);
  ScopedCommand cmd;  // no command line
  MainWindowFixture f;
  SetReg(QStringLiteral("Yahoo\\Host"), saved);
  f.w->LoadSettings();

  QCOMPARE(f.prompts(), QStringList());
  QStringList shown;
  for (int i = 0; i < f.w->cboHostList->count(); ++i) shown << f.w->cboHostList->itemText(i);
  QCOMPARE(shown, items);
  QCOMPARE(f.w->cboHostList->currentIndex(), selected);
  // The tool tip is the selected item with one space on each side.
  QCOMPARE(f.w->cboHostList->toolTip(), QLatin1Char(' ') + items[selected] + QLatin1Char(' '));
}

// Rows give a list file to write (or none), the saved Working Folder path, the expected entry
// count and the box texts expected.
void TstMainSettings::stockListAtLoad_data() {
  QTest::addColumn<QString>("file");  // below the temporary folder; "" for none
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<QString>("savedPath");  // relative to the temporary folder
  QTest::addColumn<int>("entries");
  QTest::addColumn<QStringList>("boxes");

  QTest::newRow("index first") << "data/list.txt" << testsupport::ListBytes(3, 1) << "data/list.txt" << 3 << QStringList();
  // Three entries and no '^' line first, so the load shows the caution box but still fills the
  // list.
  QTest::newRow("no index first") << "data/list.txt"
                                  << QByteArray("AAA.BK\tAAA\tY\tA\r\nBBB.BK\tBBB\tN\tB\r\nCCC.BK\tCCC\tN\tC\r\n")
                                  << "data/list.txt" << 3 << QStringList{kCaution};
  // With only one entry the caution is not shown, even though that entry is no index.
  QTest::newRow("one entry without index")
      << "data/list.txt" << QByteArray("AAA.BK\tAAA\tY\tA\r\n") << "data/list.txt" << 1 << QStringList();
  // A missing file or a folder path leaves the list empty with no box. The label text is cleared,
  // but the tool tip keeps the saved path.
  QTest::newRow("saved file missing") << "" << QByteArray() << "data/gone.txt" << 0 << QStringList();
  QTest::newRow("saved path a folder") << "" << QByteArray() << "data" << 0 << QStringList();
}

void TstMainSettings::stockListAtLoad() {
  QFETCH(QString, file);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, savedPath);
  QFETCH(int, entries);
  QFETCH(QStringList, boxes);
  ScopedCommand cmd;  // no command line
  MainWindowFixture f;
  if (!file.isEmpty()) f.env.writeFile(file, bytes);
  // The saved path is absolute, built under the temporary folder, so rows can name files relative
  // to it.
  const QString path = f.env.path(savedPath);
  SetReg(QStringLiteral("Yahoo\\Working Folder"), path);
  f.w->LoadSettings();

  QCOMPARE(f.prompts(), boxes);
  for (const auto& box : f.boxes.shown()) {
    QCOMPARE(box.icon(), int(platform::vbCritical));
    QCOMPARE(box.buttons(), int(platform::vbOKOnly));
    QCOMPARE(box.title, QStringLiteral("Vantrel"));
  }
  QCOMPARE(stocklistview::entryCount(f.w->lstYahooSecuritiesList), entries);
  // The label shows the path only when the list loaded at least one entry.
  QCOMPARE(f.w->lblYahooDataFolder->text(), entries > 0 ? path : QString());
  QCOMPARE(f.w->lblYahooDataFolder->toolTip(), path);
  // A caution or a missing file does not stop the load; the host list, filled near its end, is
  // present.
  QCOMPARE(f.w->cboHostList->count(), 2);  // the load went on to its end
}

// A save that cannot write must end with exactly one summary box: the error text with an
// exclamation icon and an OK button.
void TstMainSettings::failedSaveShowsOneSummaryBox() {
  ScopedCommand cmd;  // no command line
  MainWindowFixture f;
  f.w->LoadSettings();
  // The settings file's folder cannot be created: a plain file stands where it should be.
  const QString blocker = f.env.writeFile(QStringLiteral("blocker"), "x");
  // The settings file is pointed beneath a plain file, so the folder it needs cannot be made and
  // the write fails.
  ScopedEnv env("VANTREL_REGISTRY_FILE", blocker + QStringLiteral("/settings.json"));
  f.w->SaveSettings();

  // One prompt in all, though the save writes many values: the failure is reported once.
  QCOMPARE(f.prompts(), QStringList{kSaveError});
  const auto& box = f.boxes.shown().first();
  QCOMPARE(box.icon(), int(platform::vbExclamation));
  QCOMPARE(box.buttons(), int(platform::vbOKOnly));
  QCOMPARE(box.title, QStringLiteral("Vantrel"));
}

QTEST_MAIN(TstMainSettings)
#include "tst_mainsettings.moc"
