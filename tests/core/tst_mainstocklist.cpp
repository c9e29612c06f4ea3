// The stock list in the main window: loading a list file into the check-box list, saving it
// back, the failure paths with their boxes, the count label, the tick rule and the index line.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QtTest>

#include "button/kwbutton.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "common/mainwindowfixture.h"
#include "marketdata/deltaindex.h"
#include "marketdata/pricedb.h"
#include "platform/ole.h"

using testsupport::ItemTexts;
using testsupport::ListBytes;
using testsupport::MainWindowFixture;

class TstMainStockList : public QObject {
  Q_OBJECT

 private slots:
  void loadAndSaveRoundTrip();
  void failures_data();
  void failures();
  void missingFileKeepsTheList();
  void hugeListLoads();
  void saveFailureKeepsTheChangedFlag();
  void openingAListClearsItsKilledSave();
  void savingAPartlyLoadedListKeepsTheRest();
  void countLabelAndTickRule_data();
  void countLabelAndTickRule();
  void indexLineFromTheIndexDatabase();
};

void TstMainStockList::loadAndSaveRoundTrip() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  // Mixed line ends (CR LF, LF, lone CR), comments, a short line, a five-field line, ticks in
  // any case, a description with a colon; the file's order is not the sorted order.
  const QByteArray file =
      "; my list\r\n"
      "^IDX\tIDX\ty\tThe index\r\n"
      "   ;\tcommented\tY\tout\n"
      "ZETA.BK\tZETA\tN\tZeta: holdings\r"
      "short\tline\tY\n"
      "<html>\r\n"
      "  alpha.bk \t ALPHA \t Y \t Alpha plc \textra\tfields\r\n"
      "\r\n"
      "BETA.BK\tBETA\tyes\tBeta\r\n";
  const QString path = f.loadList(file);

  QCOMPARE(f.prompts(), QStringList());
  QCOMPARE(ItemTexts(w->lstYahooSecuritiesList),
           (QStringList{"^IDX        :IDX       :The index", "ZETA.BK     :ZETA      :Zeta: holdings",
                        "alpha.bk    :ALPHA     :Alpha plc", "BETA.BK     :BETA      :Beta"}));
  QCOMPARE(w->TickedCount(), 2);
  QVERIFY(w->lstYahooSecuritiesList->item(0)->checkState() == Qt::Checked);
  QVERIFY(w->lstYahooSecuritiesList->item(2)->checkState() == Qt::Checked);
  QCOMPARE(w->lstYahooSecuritiesList->currentRow(), 0);
  QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 2/4"));
  QCOMPARE(mdlGlobal::gstrIndexName, QStringLiteral("IDX"));
  QCOMPARE(w->mstrWindowCaption, QStringLiteral(" Vantrel [Main Stock List]"));
  QCOMPARE(w->windowTitle(), w->mstrWindowCaption);
  QVERIFY(w->cmdImportYahoo->isEnabled());
  QVERIFY(w->cmdStartFinder->isEnabled());
  QVERIFY(!w->lstYahooSecuritiesList->isHidden());

  // The lookup other windows use: symbols and local names in any case, with a suffix.
  QVERIFY(w->IsInStockList(QStringLiteral(" zeta.bk "), QString(), true));
  QVERIFY(w->IsInStockList(QStringLiteral("alpha.mdb"), QStringLiteral(".MDB"), false));
  QVERIFY(!w->IsInStockList(QStringLiteral("ALPHA"), QString(), true));

  // Saving writes every entry in list order with CR LF, "Y"/"N", no comments.
  w->mIsUpdateYahooList = true;
  w->SaveStockList(path);
  QCOMPARE(testsupport::ReadFile(path), QByteArray("^IDX\tIDX\tY\tThe index\r\n"
                                     "ZETA.BK\tZETA\tN\tZeta: holdings\r\n"
                                     "alpha.bk\tALPHA\tY\tAlpha plc\r\n"
                                     "BETA.BK\tBETA\tN\tBeta\r\n"));
  QVERIFY(!w->mIsUpdateYahooList);
  QCOMPARE(f.prompts(), QStringList());

  // The next save writes the list as it stands, an added entry included; loading it again
  // gives the same list (with the favorites caption while favorites show).
  stocklistview::addEntrySorted(w->lstYahooSecuritiesList, {"GAMMA.BK", "GAMMA", true, "Gamma"});
  w->mIsFavoritesList = true;
  w->SaveStockList(path);
  w->LoadStockList(path);
  QCOMPARE(w->lstYahooSecuritiesList->count(), 5);
  QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 3/5"));
  QCOMPARE(w->mstrWindowCaption, QStringLiteral(" Vantrel [Favorites Stock List]"));
}

void TstMainStockList::failures_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("prompt");         // the one box shown (exact, or "Line n" it must name)
  QTest::addColumn<QStringList>("items");      // the list afterwards
  QTest::addColumn<QString>("countLabel");
  QTest::addColumn<bool>("downloadEnabled");
  QTest::addColumn<bool>("finderEnabled");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("indexName");

  const QString invalid = stocklisttext::kInvalidFile;
  const QString placeholder = stocklisttext::kPlaceholder;
  const QString main = QStringLiteral(" Vantrel [Main Stock List]");
  const QString favorites = QStringLiteral(" Vantrel [Favorites Stock List]");

  QByteArray binary;
  for (int i = 0; i < 4096; ++i) binary += char(i * 7 % 256);

  // A file without entries: placeholder, both buttons off, the caption follows the load.
  QTest::newRow("empty") << QByteArray() << invalid << QStringList{placeholder} << "" << false << false << favorites
                         << "";
  QTest::newRow("comments only") << QByteArray("; a\r\n<b>\r\n   ;c\r\n") << invalid << QStringList{placeholder} << ""
                                 << false << false << favorites << "";
  QTest::newRow("short lines") << QByteArray("a\tb\tc\r\n\r\n") << invalid << QStringList{placeholder}
                               << "Total selected 0/0" << false << false << favorites << "";
  QTest::newRow("binary") << binary << invalid << QStringList{placeholder} << "Total selected 0/0" << false << false
                          << favorites << "";

  // A line that stops the load: the entries before it stay; the caption, "Start Finder" and
  // the rest keep the state of the earlier load; an empty list gets the placeholder and
  // "Start Download" is turned off.
  const QByteArray two = "^IDX\tIDX\tY\tIndex\r\nA.BK\tA\tN\tA\r\n";
  const QStringList twoItems{"^IDX        :IDX       :Index", "A.BK        :A         :A"};
  QTest::newRow("symbol of 13") << two + "ABCDEFGHIJKLM\tX\tY\tx\r\n" << "Line 3" << twoItems << "Total selected 1/2"
                                << true << true << main << "IDX";
  QTest::newRow("local name of 11") << two + "X\tABCDEFGHIJK\tY\tx\r\n" << "Line 3" << twoItems
                                    << "Total selected 1/2" << true << true << main << "IDX";
  QTest::newRow("local name with /") << two + "X\ta/b\tY\tx\r\n" << "Line 3" << twoItems << "Total selected 1/2"
                                     << true << true << main << "IDX";
  QTest::newRow("local name with \\") << two + "; note\r\nX\ta\\b\tY\tx\r\n" << "Line 4" << twoItems
                                      << "Total selected 1/2" << true << true << main << "IDX";
  QTest::newRow("local name ..") << two + "X\t..\tY\tx\r\n" << "Line 3" << twoItems << "Total selected 1/2" << true
                                 << true << main << "IDX";
  QTest::newRow("first line too long") << QByteArray("^ABCDEFGHIJKLM\tIDX\tY\tx\r\n") << "Line 1"
                                       << QStringList{placeholder} << "" << false << true << main << "";
  // Exactly 12 and 10 characters load, with no blank before the colons.
  QTest::newRow("12 and 10 load") << QByteArray("^ABCDEFGHIJK\tABCDEFGHIJ\tN\tfull\r\n") << ""
                                  << QStringList{"^ABCDEFGHIJK:ABCDEFGHIJ:full"} << "Total selected 0/1" << true << true
                                  << favorites << "ABCDEFGHIJ";
}

void TstMainStockList::failures() {
  QFETCH(QByteArray, file);
  QFETCH(QString, prompt);
  QFETCH(QStringList, items);
  QFETCH(QString, countLabel);
  QFETCH(bool, downloadEnabled);
  QFETCH(bool, finderEnabled);
  QFETCH(QString, caption);
  QFETCH(QString, indexName);

  MainWindowFixture f;
  frmMain* w = f.w.get();
  f.loadList("^OK\tOK\tY\tbefore\r\n", QStringLiteral("earlier.txt"));
  QCOMPARE(w->mstrWindowCaption, QStringLiteral(" Vantrel [Main Stock List]"));
  QVERIFY(w->cmdStartFinder->isEnabled());
  f.boxes.clear();

  // A successful load of this file would show the favorites caption.
  w->mIsFavoritesList = true;
  const QString path = f.loadList(file);

  if (prompt.isEmpty()) {
    QCOMPARE(f.boxes.shown().size(), 0);
  } else {
    QCOMPARE(f.boxes.shown().size(), 1);
    const platform::MsgBoxRequest& box = f.boxes.shown()[0];
    if (prompt.startsWith(QStringLiteral("Line ")))
      QVERIFY2(box.prompt.contains(prompt + QLatin1Char(' ')), qPrintable(box.prompt));
    else
      QCOMPARE(box.prompt, prompt);
    QCOMPARE(box.icon(), int(platform::vbExclamation));
    QCOMPARE(box.title, QStringLiteral("Vantrel"));
  }
  QCOMPARE(ItemTexts(w->lstYahooSecuritiesList), items);
  QCOMPARE(w->lblYahooListCount->text(), countLabel);
  QCOMPARE(w->cmdImportYahoo->isEnabled(), downloadEnabled);
  QCOMPARE(w->cmdStartFinder->isEnabled(), finderEnabled);
  QCOMPARE(w->mstrWindowCaption, caption);
  QCOMPARE(mdlGlobal::gstrIndexName, indexName);
  QVERIFY(!w->lstYahooSecuritiesList->isHidden());
  QVERIFY(w->cursor().shape() != Qt::WaitCursor);

  // A placeholder list is never saved: the file stays as it was.
  if (items == QStringList{stocklisttext::kPlaceholder}) {
    w->SaveStockList(path);
    QCOMPARE(testsupport::ReadFile(path), file);
  }
}

void TstMainStockList::missingFileKeepsTheList() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  f.loadList(ListBytes(3, 1));
  f.boxes.clear();

  w->LoadStockList(f.env.path(QStringLiteral("data/gone.txt")));
  QCOMPARE(f.prompts(), QStringList{stocklisttext::kFileNotFound});
  QCOMPARE(f.boxes.shown()[0].icon(), int(platform::vbExclamation));
  QCOMPARE(w->lstYahooSecuritiesList->count(), 3);
  QCOMPARE(mdlGlobal::gstrIndexName, QStringLiteral("IDX"));
  QCOMPARE(w->mstrWindowCaption, QStringLiteral(" Vantrel"));
  QCOMPARE(w->windowTitle(), QStringLiteral(" Vantrel"));
  QCOMPARE(w->lblYahooListCount->text(), QString());

  // A new window shows the placeholder line; a missing file keeps it and, the list not being
  // empty, leaves both buttons usable.
  f.w = std::make_unique<frmMain>();
  w = f.w.get();
  f.boxes.clear();
  w->LoadStockList(f.env.path(QStringLiteral("data/gone.txt")));
  QCOMPARE(f.prompts(), QStringList{stocklisttext::kFileNotFound});
  QCOMPARE(ItemTexts(w->lstYahooSecuritiesList), QStringList{stocklisttext::kPlaceholder});
  QVERIFY(w->cmdImportYahoo->isEnabled());
  QVERIFY(w->cmdStartFinder->isEnabled());

  // No file and nothing in the list: both boxes, and the placeholder.
  w->lstYahooSecuritiesList->clear();
  f.boxes.clear();
  w->LoadStockList(f.env.path(QStringLiteral("data/gone.txt")));
  QCOMPARE(f.prompts(), (QStringList{stocklisttext::kFileNotFound, stocklisttext::kInvalidFile}));
  QCOMPARE(ItemTexts(w->lstYahooSecuritiesList), QStringList{stocklisttext::kPlaceholder});
  QVERIFY(!w->cmdImportYahoo->isEnabled());
  QVERIFY(!w->cmdStartFinder->isEnabled());

  // An empty path does nothing at all.
  f.boxes.clear();
  w->LoadStockList(QString());
  QCOMPARE(f.boxes.shown().size(), 0);
}

void TstMainStockList::hugeListLoads() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  f.loadList(ListBytes(100000, 10));
  QCOMPARE(f.boxes.shown().size(), 0);
  QCOMPARE(w->lstYahooSecuritiesList->count(), 100000);
  QCOMPARE(w->lblYahooListCount->text(), QStringLiteral("Total selected 10/100,000"));
  QCOMPARE(w->lstYahooSecuritiesList->item(99999)->text(), QStringLiteral("S99999.BK   :S99999    :Name 99999"));
}

void TstMainStockList::saveFailureKeepsTheChangedFlag() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  const QString path = f.loadList(ListBytes(3, 1));
  w->mIsUpdateYahooList = true;
  f.boxes.clear();

  QVERIFY(!w->SaveStockList(f.env.path(QStringLiteral("no/such/folder/list.txt"))));
  QCOMPARE(f.boxes.shown().size(), 1);
  QCOMPARE(f.boxes.shown()[0].icon(), int(platform::vbExclamation));
  QVERIFY(w->mIsUpdateYahooList);
  QCOMPARE(testsupport::ReadFile(path), ListBytes(3, 1));

  // The new file written but not committed (the disk full at the last step): the same.
  w->lstYahooSecuritiesList->item(2)->setCheckState(Qt::Checked);
  bool saved = true;
  {
    testsupport::FileSizeLimit limit(16);
    saved = w->SaveStockList(path);
  }
  QVERIFY(!saved);
  QCOMPARE(f.boxes.shown().size(), 2);
  QCOMPARE(f.boxes.shown()[1].prompt,
           QStringLiteral("The stock list file \"%1\" could not be written: %2").arg(path, qt_error_string(EFBIG)));
  QVERIFY(w->mIsUpdateYahooList);
  QCOMPARE(testsupport::ReadFile(path), ListBytes(3, 1));
  QCOMPARE(QDir(f.env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"});

  // An empty path writes nothing and asks nothing.
  QVERIFY(w->SaveStockList(QString()));
  QCOMPARE(f.boxes.shown().size(), 2);
  QVERIFY(w->mIsUpdateYahooList);
}

// A save of the list that was killed while it wrote leaves its temporary file; opening the list
// again clears it away, and only it: the user's copies beside the list stay.
void TstMainStockList::openingAListClearsItsKilledSave() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  const QString path = f.loadList(ListBytes(3, 1));
  QVERIFY(testsupport::KilledWhileSaving([&] { StockListFile::write(path, {StockListEntry{"^IDX", "IDX", true, "Index"}}); }));
  QCOMPARE(testsupport::SaveTemporaries(path).size(), 1);
  const QStringList copies{"list.txt.backup", "list.txt.Xy12Zq"};
  for (const QString& name : copies) f.env.writeFile("data/" + name, ListBytes(2, 0));

  w->LoadStockList(path);
  QCOMPARE(w->lstYahooSecuritiesList->count(), 3);
  QCOMPARE(QDir(f.env.dataFolder()).entryList(QDir::Files), QStringList{"list.txt"} + copies);
}

void TstMainStockList::savingAPartlyLoadedListKeepsTheRest() {
  MainWindowFixture f;
  frmMain* w = f.w.get();
  // Line 3 has a Local name over 10 characters: the load stops there.
  const QByteArray rest = "BAD.BK\tTOOLONGNAME1\tN\tBad\n; note\rS4.BK\tS4\tY\tFour\r\n";
  const QString path = f.loadList("^IDX\tIDX\tN\tIndex\r\nS1.BK\tS1\tN\tOne\n" + rest);
  QCOMPARE(w->lstYahooSecuritiesList->count(), 2);
  w->lstYahooSecuritiesList->item(1)->setCheckState(Qt::Checked);

  w->SaveStockList(path);
  QCOMPARE(testsupport::ReadFile(path), "^IDX\tIDX\tN\tIndex\r\nS1.BK\tS1\tY\tOne\r\n" + rest);

  // Another file gets only the loaded entries.
  const QString other = f.env.path(QStringLiteral("data/other.txt"));
  w->SaveStockList(other);
  QCOMPARE(testsupport::ReadFile(other), QByteArray("^IDX\tIDX\tN\tIndex\r\nS1.BK\tS1\tY\tOne\r\n"));

  // A complete load forgets the rest of the earlier file.
  f.loadList(ListBytes(2, 0), QStringLiteral("whole.txt"));
  w->SaveStockList(path);
  QCOMPARE(testsupport::ReadFile(path), ListBytes(2, 0));
}

void TstMainStockList::countLabelAndTickRule_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<int>("ticked");
  QTest::addColumn<QString>("countLabel");
  QTest::addColumn<bool>("downloadControls");
  QTest::addColumn<bool>("hiSpeed");
  QTest::newRow("none ticked") << 12 << 0 << "Total selected 0/12" << false << false;
  QTest::newRow("one ticked") << 12 << 1 << "Total selected 1/12" << true << false;
  QTest::newRow("nine ticked") << 12 << 9 << "Total selected 9/12" << true << false;
  QTest::newRow("ten ticked") << 12 << 10 << "Total selected 10/12" << true << true;
  QTest::newRow("thousands") << 1200 << 3 << "Total selected 3/1,200" << true << false;
}

void TstMainStockList::countLabelAndTickRule() {
  QFETCH(int, entries);
  QFETCH(int, ticked);
  QFETCH(QString, countLabel);
  QFETCH(bool, downloadControls);
  QFETCH(bool, hiSpeed);

  MainWindowFixture f;
  frmMain* w = f.w.get();
  // Start from the opposite state so that the rule has to set every control.
  for (QWidget* c : std::initializer_list<QWidget*>{w->chkEnableSchedule, w->chkHiSpeedMode, w->cboEveryMinute,
                                                    w->cboHostList, w->dtpSchedule})
    c->setEnabled(!downloadControls);
  w->chkHiSpeedMode->setEnabled(!hiSpeed);

  f.loadList(ListBytes(entries, ticked));
  QCOMPARE(w->lblYahooListCount->text(), countLabel);
  QCOMPARE(w->chkEnableSchedule->isEnabled(), downloadControls);
  QCOMPARE(w->cboEveryMinute->isEnabled(), downloadControls);
  QCOMPARE(w->cboHostList->isEnabled(), downloadControls);
  QCOMPARE(w->dtpSchedule->isEnabled(), downloadControls);
  QCOMPARE(w->chkHiSpeedMode->isEnabled(), hiSpeed);
}

void TstMainStockList::indexLineFromTheIndexDatabase() {
  MainWindowFixture f;
  frmMain* w = f.w.get();

  // Without the index database the line says so, in light grey.
  f.loadList(ListBytes(3, 1));
  QCOMPARE(w->lblDeltaIndex->text(), marketdata::DeltaIndexNotAvailableText());
  QVERIFY(w->lblDeltaIndex->styleSheet().contains(platform::OleColor(marketdata::kDeltaIndexLightGrey).name()));

  // With it, the load computes the line as soon as the index entry is read.
  marketdata::Context ctx;
  ctx.messageTitle = mdlGlobal::gstrSoftwareTitle;
  ctx.workingFolder = f.env.dataFolder();
  const QString history = f.env.writeFile(QStringLiteral("data/idx.csv"),
                                          "Date,Open,High,Low,Close,Volume,Adj Close*\n"
                                          "2008-03-14,820,821,819,820,1234567,820\n"
                                          "2008-03-13,800,801,799,800,1,800\n");
  QVERIFY(marketdata::CreateStockDatabase(marketdata::StockDatabasePath(QStringLiteral("IDX"), ctx), ctx));
  QVERIFY(marketdata::ImportCsvToDatabase(history, QStringLiteral("IDX"), QStringLiteral("^IDX"), ctx));

  f.boxes.clear();
  f.loadList(ListBytes(3, 1));
  QCOMPARE(f.boxes.shown().size(), 0);
  QCOMPARE(w->lblDeltaIndex->text(),
           QStringLiteral("IDX Index: 820.00 Vol. 1,235K (+20.00, +2.44%) as of 14-Mar-08"));
  QVERIFY(w->lblDeltaIndex->styleSheet().contains(platform::OleColor(marketdata::kDeltaIndexGreen).name()));
}

QTEST_MAIN(TstMainStockList)
#include "tst_mainstocklist.moc"
