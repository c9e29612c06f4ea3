#pragma once
// A main window over a data folder of price databases and a stock list naming them, for the
// tests of the finder run and of the finder panel; history rows that give known hits.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "marketdata/pricedb.h"
#include "marketdata/tst_pricedb_fixture.h"
#include "platform/clock.h"

namespace finderfixture {

using testsupport::MainWindowFixture;

inline const QString kDone = QStringLiteral("Done at 14-Mar-08 05:30 PM with interest patterns ");
inline const QString kGap = QString(100, QLatin1Char(' '));

// History lines, newest first: date, open, high, low, close, volume, adjusted close.
inline QStringList BullishRows(long v0 = 12345, long v1 = 20000, long v2 = 30000, const QString& day0 = "2008-03-14") {
  return {QStringLiteral("%1,10.2,11,9.4,10.8,%2,10.7").arg(day0).arg(v0),
          QStringLiteral("2008-03-13,10,11,9.5,10.5,%1,10.4").arg(v1),
          QStringLiteral("2008-03-12,10,10.4,9.8,10.2,%1,10.1").arg(v2)};
}
inline QStringList BearishRows() {
  return {"2008-03-14,10.4,11.2,9.6,9.8,2500000,9.7", "2008-03-13,10.5,11,9.5,10,20000,9.9",
          "2008-03-12,10.6,10.8,10.2,10.4,30000,10.3"};
}
inline QStringList QuietRows() {
  return {"2008-03-14,1000,1010,990,1005,5000000,1005", "2008-03-13,1000,1010,990,1000,5000000,1000",
          "2008-03-12,1000,1010,990,1000,5000000,1000"};
}

inline QString AbcLine(const QString& level) {
  return "ABC         :14-Mar-08              12.3K   Level(" + level + ")   R+ .3H+" + kGap + "ABC.BK";
}
inline QString DefLine(const QString& level) {
  return "DEF         :14-Mar-08               2.5M   Level(" + level + ")   R- .3L-" + kGap + "DEF.BK";
}

inline QStringList Lines(const QListWidget* list) {
  QStringList lines;
  for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
  return lines;
}

// A main window over a data folder of price databases and a stock list naming them.
struct FinderFixture : MainWindowFixture {
  marketdata::Context ctx = fixture::MainContext(env);
  platform::FixedClock clock{QDateTime(QDate(2008, 3, 14), QTime(17, 30))};
  QString listPath;

  bool makeDb(const QString& localName, const QStringList& rows, const QString& symbol) {
    const QString csv = env.writeFile("history-" + localName + ".csv", fixture::History(rows));
    return marketdata::CreateStockDatabase(marketdata::StockDatabasePath(localName, ctx), ctx) &&
           marketdata::ImportCsvToDatabase(csv, localName, symbol, ctx);
  }

  // The index, ABC (bullish), DEF (bearish) and GHI (no database); `extra` more entries.
  void load(const QByteArray& extra = {}) {
    listPath = loadList("^IDX\tIDX\tN\tIndex\r\nABC.BK\tABC\tN\tAbc\r\nDEF.BK\tDEF\tN\tDef\r\nGHI.BK\tGHI\tN\tGhi\r\n" +
                        extra);
    w->dtpLastDateAs->setDate(QDate(2008, 3, 14));
    w->cboMinVolume->setCurrentText(QStringLiteral("0"));
    w->chkSaveToText->setChecked(false);
    w->chkAppendMode->setChecked(false);
    w->chkHideZeroLevel->setChecked(false);
    w->optWhatPattern[0]->setChecked(true);
    mdlGlobal::gstrStrengthMarker = QStringList{QStringLiteral("R+,3H+,Level 3,Enabled,2")};
    mdlGlobal::gstrWeakMarker = QStringList{QStringLiteral("R-,Level 2,Enabled,1")};
    boxes.clear();
  }

  bool makeStandardDbs() {
    return makeDb("IDX", QuietRows(), "^IDX") && makeDb("ABC", BullishRows(), "ABC.BK") &&
           makeDb("DEF", BearishRows(), "DEF.BK");
  }

  QString csv(const QString& name) const { return env.dataFolder() + "/" + name; }

  // The state of the panel between runs, whatever way the last run ended.
  void checkIdle() const {
    QCOMPARE(w->cmdStartFinder->Caption(), QStringLiteral("Start Finder"));
    QVERIFY(w->cmdStartFinder->isEnabled());
    QCOMPARE(w->cmdPause->Caption(), QStringLiteral("Pause"));
    QVERIFY(!w->cmdPause->isEnabled());
    for (QRadioButton* option : w->optWhatPattern) QVERIFY(option->isEnabled());
    QVERIFY(w->cboMinVolume->isEnabled());
    QVERIFY(w->dtpLastDateAs->isEnabled());
    QVERIFY(w->chkSaveToText->isEnabled());
    QVERIFY(w->cmdStrenghtWeakSet->isEnabled());
    QVERIFY(w->cmdImportYahoo->isEnabled());
    QVERIFY(!w->IsBusy());
  }
  // The panel while a run goes on.
  void checkRunning() const {
    QCOMPARE(w->cmdStartFinder->Caption(), QStringLiteral("Stop Finder"));
    QVERIFY(w->cmdPause->isEnabled());
    for (QRadioButton* option : w->optWhatPattern) QVERIFY(!option->isEnabled());
    QVERIFY(!w->cboMinVolume->isEnabled());
    QVERIFY(!w->cmdImportYahoo->isEnabled());
    QVERIFY(w->IsBusyWith(frmMain::Work::Finder));
  }
};

}  // namespace finderfixture
