// Opening chart windows from the main window: the securities each tab offers, the window that
// is drawn first, the finder's minimum-volume caution, the placement of one window after
// another, the scroll tip given once, and the caption with the index status line.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

#include "analysis/chart/chartcontrol.h"
#include "analysis/ui/frmChartAnalysis.h"
#include "button/kwbutton.h"
#include "chart/chart_fixture.h"
#include "common/mainwindowfixture.h"
#include "core/stocklistview.h"
#include "marketdata/deltaindex.h"
#include "portfolio/portfolioline.h"

using testsupport::MainWindowFixture;

namespace {

const QString kNoName = QStringLiteral("There is no stock name to plot chart!. ");
const QString kCaution = QStringLiteral(
    "If you run pattern finder with set the minimum volume greater than zero \r\n"
    "then the pattern results on these items may not same as show on the chart!. ");
const QString kTip = QStringLiteral(" To scroll chart, right click and hold then move to left or right ");

QString FinderLine(const QString& name) {
  return name.leftJustified(12) + QStringLiteral(":14-Mar-08      12.3K   Level(1)   R+ ") + QString(100, u' ') + name +
         QStringLiteral(".BK");
}

QString PortfolioText(const QString& name) {
  return portfolio::PortfolioLine{name + ".BK",
                                  "B",
                                  "05-Jan-07",
                                  "10.00",
                                  "1",
                                  "1,000.00",
                                  "10.50(05-Jan-07)",
                                  "50.00",
                                  name,
                                  "10.00|||10.00|||0.25|||7.00|||50.00|||1,000.00"}
      .text();
}

QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  return items;
}

}  // namespace

class TestChartOpen : public QObject {
  Q_OBJECT

 private slots:
  void comboFromEachTab_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("row");  // current (stock list) or selected line of the tab's list; -1 none
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("drawn");  // "" when nothing is drawn
    QTest::newRow("stock list, ticked current") << 1 << 3 << QStringList{"Alpha", "beta", "gamma"} << "gamma";
    QTest::newRow("stock list, unticked current")
        << 1 << 4 << QStringList{"Alpha", "beta", "Delta", "gamma"} << "Delta";
    QTest::newRow("finder, a line selected") << 2 << 2 << QStringList{"abc", "Mid", "ZED"} << "Mid";
    QTest::newRow("finder, no line selected") << 2 << -1 << QStringList{"abc", "Mid", "ZED"} << "abc";
    QTest::newRow("portfolio") << 3 << 1 << QStringList{"KBANK", "PTT"} << "PTT";
    QTest::newRow("calculator tab") << 0 << 0 << QStringList{} << "";
  }
  void comboFromEachTab() {
    QFETCH(int, tab);
    QFETCH(int, row);
    QFETCH(QStringList, names);
    QFETCH(QString, drawn);
    MainWindowFixture f;
    const marketdata::Context ctx = fixture::MainContext(f.env);
    for (const char* name : {"Alpha", "beta", "gamma", "Delta", "abc", "Mid", "ZED", "KBANK", "PTT"})
      QVERIFY(chartfixture::MakeDatabase(ctx, name, chartfixture::RandomWalk(30, {2024, 6, 28}, 3)));
    // The portfolio comes from its file, loaded with the list (the list keeps it sorted).
    f.env.writeFile("data/Portfolio.sav", (PortfolioText("PTT") + "\r\n" + PortfolioText("KBANK") + "\r\n").toUtf8());
    f.loadList(
        "^IDX\tIDX\tN\tIndex\r\nB.BK\tbeta\tY\tb\r\nA.BK\tAlpha\tY\ta\r\nG.BK\tgamma\tY\tg\r\nD.BK\tDelta\tN\td\r\n");
    f.w->lstFoundPattern->addItems({FinderLine("ZED"), FinderLine("abc"), FinderLine("Mid")});
    f.w->CheckIndexEntry();  // as after the start-up load: the index line and the portfolio
    QCOMPARE(f.w->lstPortfolioList->count(), 2);
    f.w->cboMinVolume->setCurrentText("0");
    f.w->ssTabMainMenu->setCurrentIndex(tab);
    QListWidget* list = tab == 1   ? f.w->lstYahooSecuritiesList
                        : tab == 2 ? f.w->lstFoundPattern
                                   : f.w->lstPortfolioList;
    list->setCurrentRow(row);

    f.w->ShowCandleChart();
    const QList<frmChartAnalysis*> windows = f.w->findChildren<frmChartAnalysis*>();
    QCOMPARE(windows.size(), 1);
    frmChartAnalysis& chart = *windows.first();
    QVERIFY(chart.isVisible());
    QVERIFY(chart.isWindow());
    QCOMPARE(chart.mstrDataFolder, f.env.dataFolder() + "/");
    QCOMPARE(Items(chart.cboSelectSecurities), names);
    QCOMPARE(chart.cboSelectSecurities->currentText(), drawn);
    if (drawn.isEmpty()) {
      QVERIFY(chart.teeChart->isHidden());
      QCOMPARE(chart.lblChartErrorMessage->text(), kNoName);
    } else {
      QVERIFY(chart.lblChartErrorMessage->isHidden());
      QVERIFY(chart.teeChart->HeaderText().startsWith(drawn + " Last 60 Days As of 28-Jun-2024"));
    }
    QCOMPARE(f.prompts(), QStringList());
  }

  void windowsOneAfterAnother() {
    MainWindowFixture f;
    f.loadList(testsupport::ListBytes(3, 3));
    f.w->lstFoundPattern->addItems({FinderLine("S1")});
    f.w->ssTabMainMenu->setCurrentIndex(2);

    // A minimum volume other than "0" on the finder tab gives the caution first.
    f.w->cboMinVolume->setCurrentText("1");
    f.w->ShowCandleChart();
    QCOMPARE(f.prompts(), QStringList{kCaution});
    QCOMPARE(f.boxes.shown().first().icon(), int(platform::vbCritical));
    f.boxes.clear();
    f.w->cboMinVolume->setCurrentText("0");
    f.w->ssTabMainMenu->setCurrentIndex(1);

    QList<frmChartAnalysis*> windows = f.w->findChildren<frmChartAnalysis*>();
    QCOMPARE(windows.size(), 1);
    frmChartAnalysis* first = windows.first();
    first->move(100, 80);
    QCOMPARE(f.w->cmdViewCandleChart->Caption(), QStringLiteral("View Chart"));
    emit f.w->cmdViewCandleChart->Click();  // the main window's button opens one as well
    f.w->ShowCandleChart();
    QCOMPARE(f.prompts(), QStringList());
    windows = f.w->findChildren<frmChartAnalysis*>();
    QCOMPARE(windows.size(), 3);
    frmChartAnalysis* second = windows[1];
    frmChartAnalysis* third = windows[2];
    QCOMPARE(second->pos(), QPoint(127, 107));  // 400 twips lower and further right
    QCOMPARE(third->pos(), QPoint(154, 134));
    for (frmChartAnalysis* w : windows) QVERIFY(w->isVisible());
    // The scroll tip goes to the first window of the run only.
    QCOMPARE(first->teeChart->toolTip(), kTip);
    QCOMPARE(second->teeChart->toolTip(), QString());
    QVERIFY(f.w->mIsChartTipShown);

    // Closed windows count no more: the next one follows the last window still open.
    third->close();
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.w->findChildren<frmChartAnalysis*>().size(), 1);
    f.w->ShowCandleChart();
    QCOMPARE(f.w->findChildren<frmChartAnalysis*>().last()->pos(), QPoint(127, 107));
  }

  void captionFollowsTheIndexLine() {
    MainWindowFixture f;
    f.loadList(testsupport::ListBytes(3, 1));
    const QString plain = " " + mdlGlobal::gstrSoftwareTitle + " Chart Analysis";
    f.w->ShowCandleChart();
    frmChartAnalysis* before = f.w->findChildren<frmChartAnalysis*>().first();
    QCOMPARE(f.w->lblDeltaIndex->text(), marketdata::DeltaIndexNotAvailableText());
    QCOMPARE(before->windowTitle(), plain);

    // Once the index has a database, the index line retitles the open window, and a new window
    // starts with it.
    const marketdata::Context ctx = fixture::MainContext(f.env);
    QVERIFY(chartfixture::MakeDatabase(ctx, "IDX", chartfixture::RandomWalk(5, {2024, 6, 28}, 3, 900)));
    f.w->CalculateDeltaIndex();
    const QString line = f.w->lblDeltaIndex->text();
    QVERIFY(line.startsWith("IDX Index: "));
    QCOMPARE(before->windowTitle(), plain + "  " + line);
    f.w->ShowCandleChart();
    QCOMPARE(f.w->findChildren<frmChartAnalysis*>().last()->windowTitle(), plain + "  " + line);
  }
};

QTEST_MAIN(TestChartOpen)
#include "tst_chartopen.moc"
