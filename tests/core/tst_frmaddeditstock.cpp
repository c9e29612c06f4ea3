// The stock editor over a main window with a loaded list: adding with its refusals, the sorted
// place below the index entry and the download offer; updating a description; closing with and
// without the question; the keys of the boxes; the place it opens at. The offered download runs
// against the sample quote service (in-process, a free port).
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "core/stocklistview.h"
#include "core/ui/frmAddEditStock.h"
#include "platform/clock.h"
#include "samplequoteserver.h"

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;
using samplequotes::Endpoint;
using samplequotes::Fault;

// The declaration lets samplequotes::Fault be used as a QTest data column and read back with
// QFETCH.
Q_DECLARE_METATYPE(samplequotes::Fault)

namespace {

// The message-box texts are compared character for character, trailing blanks included.
const QString kOffer = QStringLiteral(
    "New Stock had created and included in list. Would you like to download data from Yahoo in this time?.");
const QString kEnterSymbol = QStringLiteral("Please enter Yahoo stock name!.  ");
const QString kEnterLocal = QStringLiteral("Please enter local stock name!.  ");
const QString kBadSymbol = QStringLiteral("Invalid Yahoo stock name!.  ");
const QString kBadLocal = QStringLiteral("Invalid local stock name!.  ");
const QString kCloseAdd = QStringLiteral("Please confirm to close without add new stock to list!. ");
const QString kCloseUpdate = QStringLiteral("Please confirm to close without update!. ");

// The refusal for a symbol already listed quotes the symbol as typed after trimming, keeping its
// case. For example, " ^IDX" gives "'^IDX'" and "s2.bk" stays lower case.
QString Listed(const QString& symbol) {
  return QStringLiteral("This stock Yahoo name '") + symbol + QStringLiteral("' is ready in the main list!.  ");
}
// "^IDX", "S1.BK", "S2.BK", "S3.BK" (the index ticked); item texts as the list shows them.
const QString kIdx = QStringLiteral("^IDX        :IDX       :Name 0");
const QString kS1 = QStringLiteral("S1.BK       :S1        :Name 1");
const QString kS2 = QStringLiteral("S2.BK       :S2        :Name 2");
const QString kS3 = QStringLiteral("S3.BK       :S3        :Name 3");

// A main window with a list loaded on a trading afternoon, and the editor over it (shown, so
// that focus works).
struct EditorFixture {
  // Members are built in declaration order and destroyed in reverse. The window exists before the
  // editor made over it, and the editor goes first at the end.
  testsupport::MainWindowFixture f;
  // The clock is fixed at 14 March 2008, 16:30, the same day the sample server is told is today.
  platform::FixedClock clock{QDateTime(QDate(2008, 3, 14), QTime(16, 30))};
  std::unique_ptr<frmAddEditStock> dlg;

  // The fixture window starts with gIsStarting set, so it is cleared after loading.
  // mIsUpdateYahooList is reset so a test can see whether an edit sets it. Row 0 is made current
  // so refusals can check the current row stays put.
  explicit EditorFixture(const QByteArray& list = testsupport::ListBytes(4, 1)) {
    f.loadList(list);
    mdlGlobal::gIsStarting = false;
    f.w->mIsUpdateYahooList = false;
    f.w->lstYahooSecuritiesList->setCurrentRow(0);
    dlg = std::make_unique<frmAddEditStock>(*f.w);
  }

  // The dialog must be the active window for focusWidget() and the focus checks to mean anything.
  void show() {
    dlg->move(300, 200);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
  }
  // The current row is set first, then the editor is prepared in Update mode with the entry parsed
  // from that row's text.
  void update(int row) {
    f.w->lstYahooSecuritiesList->setCurrentRow(row);
    dlg->Prepare(frmAddEditStock::Mode::Update, StockListItem::parse(f.w->lstYahooSecuritiesList->item(row)->text()));
  }
  QStringList items() const {
    QStringList out;
    for (int i = 0; i < f.w->lstYahooSecuritiesList->count(); ++i) out << f.w->lstYahooSecuritiesList->item(i)->text();
    return out;
  }
  bool open() const { return dlg->isVisible(); }
};

}  // namespace

// m_server lives for the whole test case and serves every test. Its fault is reset before each
// one.
class TstFrmAddEditStock : public QObject {
  Q_OBJECT

  samplequotes::SampleQuoteServer m_server;

 private slots:
  // The proxy variables are cleared so requests to the local server go direct. The two environment
  // variables point the program's history and quote addresses at the server's free port.
  void initTestCase() {
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    QVERIFY(m_server.start() > 0);
    m_server.setToday(QDate(2008, 3, 14));
    qputenv("VANTREL_HISTORY_HOSTS", m_server.baseUrl().toUtf8());
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
  }
  // Resetting the fault in init() keeps a fault set by one row from reaching the next.
  void init() { m_server.setFault(Fault::None); }

  // This test covers the editor's state when it first opens in Add mode. The "For Cancel" button
  // lies outside the dialog's area and is neither default nor auto-default, so Enter never presses
  // it.
  void window() {
    EditorFixture e;
    frmAddEditStock& d = *e.dlg;
    e.show();
    QCOMPARE(d.windowTitle(), QStringLiteral("  Vantrel Stock Create & Update"));
    QCOMPARE(d.cmdAddUpdate->Caption(), QStringLiteral("Add"));
    QCOMPARE(d.cmdClose->Caption(), QStringLiteral("Close"));
    QCOMPARE(d.cmdForCancel->text(), QStringLiteral("For Cancel"));
    QVERIFY(!d.cmdForCancel->isDefault() && !d.cmdForCancel->autoDefault());
    QVERIFY(!d.rect().intersects(d.cmdForCancel->geometry()));
    QCOMPARE(d.txtYahooStockName->maxLength(), 10);
    QCOMPARE(d.txtLocalStockName->maxLength(), 10);
    QVERIFY(!d.mIsStockChanged);
    QCOMPARE(d.focusWidget(), d.txtYahooStockName);
  }

  // Add mode: what is added, or which box refuses with which message.
  void add_data() {
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("refusal");    // "" when added
    QTest::addColumn<QString>("focusBox");   // the box refusing
    QTest::addColumn<QStringList>("items");  // the list afterwards

    const QStringList before{kIdx, kS1, kS2, kS3};
    const QString sym = QStringLiteral("txtYahooStockName");
    const QString loc = QStringLiteral("txtLocalStockName");
    // Item texts sort as text: "S1.BK" comes before "S15.BK" because "." is below "5", and
    // "S15.BK" comes before "S2.BK" because "1" is below "2". The new entry therefore lands in row
    // 2.
    QTest::newRow("added in its sorted place")
        << "S15.BK"
        << "S15"
        << "Fifteen"
        << ""
        << "" << QStringList{kIdx, kS1, QStringLiteral("S15.BK      :S15       :Fifteen"), kS2, kS3};
    QTest::newRow("blanks around the names are dropped")
        << "  ZZ.BK "
        << " ZZ  "
        << "  Zed  "
        << ""
        << "" << QStringList{kIdx, kS1, kS2, kS3, QStringLiteral("ZZ.BK       :ZZ        :Zed")};
    // Only the symbol is checked for duplicates, so a local name already used by S1.BK is
    // accepted.
    QTest::newRow("a local name already in use is accepted")
        << "XS1.BK"
        << "S1"
        << ""
        << ""
        << "" << QStringList{kIdx, kS1, kS2, kS3, QStringLiteral("XS1.BK      :S1        :")};
    // "\r\n" counts as one line break and gives one blank. The trailing "\n\n" is trimmed away,
    // and the leading blanks go too.
    QTest::newRow("line breaks and TABs become one blank each")
        << "Q.BK"
        << "Q"
        << "  one\ntwo\r\nthree\tfour\n\n"
        << ""
        << "" << QStringList{kIdx, QStringLiteral("Q.BK        :Q         :one two three four"), kS1, kS2, kS3};
    // In every refusal row the list stays as it was before.
    QTest::newRow("empty symbol") << ""
                                  << "A"
                                  << "" << kEnterSymbol << sym << before;
    QTest::newRow("blank symbol") << "   "
                                  << "A"
                                  << "" << kEnterSymbol << sym << before;
    QTest::newRow("empty local name") << "A.BK"
                                      << ""
                                      << "" << kEnterLocal << loc << before;
    QTest::newRow("blank local name") << "A.BK"
                                      << "    "
                                      << "" << kEnterLocal << loc << before;
    QTest::newRow("symbol with a colon") << "A:B"
                                         << "A"
                                         << "" << kBadSymbol << sym << before;
    QTest::newRow("symbol with a TAB") << "A\tB"
                                       << "A"
                                       << "" << kBadSymbol << sym << before;
    // The literal is split in two because "\x01B" would be read as one hex escape. Splitting ends
    // the escape after "01".
    QTest::newRow("symbol with a control character") << "A\x01"
                                                        "B"
                                                     << "A"
                                                     << "" << kBadSymbol << sym << before;
    QTest::newRow("local name with a slash") << "A.BK"
                                             << "a/b"
                                             << "" << kBadLocal << loc << before;
    QTest::newRow("local name with a backslash") << "A.BK"
                                                 << "a\\b"
                                                 << "" << kBadLocal << loc << before;
    QTest::newRow("local name with two dots") << "A.BK"
                                              << ".."
                                              << "" << kBadLocal << loc << before;
    QTest::newRow("local name with a colon") << "A.BK"
                                             << "a:b"
                                             << "" << kBadLocal << loc << before;
    QTest::newRow("local name with a TAB") << "A.BK"
                                           << "a\tb"
                                           << "" << kBadLocal << loc << before;
    // The duplicate check ignores case: "s2.bk" matches S2.BK.
    QTest::newRow("symbol listed in another case") << "s2.bk"
                                                   << "NEW"
                                                   << "" << Listed("s2.bk") << sym << before;
    // The leading blank is trimmed before the check, and the prompt shows the trimmed symbol.
    QTest::newRow("index symbol listed") << " ^IDX"
                                         << "NEW"
                                         << "" << Listed("^IDX") << sym << before;
  }
  // This runs one add_data row against a shown editor and checks either the refusal or the added
  // entry.
  void add() {
    QFETCH(QString, symbol);
    QFETCH(QString, local);
    QFETCH(QString, description);
    QFETCH(QString, refusal);
    QFETCH(QString, focusBox);
    QFETCH(QStringList, items);
    EditorFixture e;
    e.show();
    e.dlg->txtYahooStockName->setText(symbol);
    e.dlg->txtLocalStockName->setText(local);
    e.dlg->txtDescription->setPlainText(description);
    // Focus is moved to the description first, so a refusal's move of focus to the refusing box
    // can be seen.
    e.dlg->txtDescription->setFocus();
    // This scripts the answer to the download offer. Refusal rows show only their warning box and
    // never ask.
    e.f.boxes.answer(vbNo);  // no download
    e.dlg->cmdAddUpdate->Click();

    QCOMPARE(e.items(), items);
    QListWidget* list = e.f.w->lstYahooSecuritiesList;
    if (!refusal.isEmpty()) {
      QCOMPARE(e.f.prompts(), QStringList{refusal});
      QCOMPARE(e.f.boxes.shown().first().icon(), int(platform::vbExclamation));
      QCOMPARE(e.f.boxes.shown().first().title, QStringLiteral("Vantrel"));
      QVERIFY(e.open());
      QCOMPARE(e.dlg->focusWidget()->objectName(), focusBox);
      QVERIFY(!e.f.w->mIsUpdateYahooList);
      // A refusal leaves the current row at 0, where the fixture put it.
      QCOMPARE(list->currentRow(), 0);
      return;
    }
    // A successful add shows exactly the offer: Yes/No, a question icon, and Yes (button 1) as the
    // default.
    QCOMPARE(e.f.prompts(), QStringList{kOffer});
    const platform::MsgBoxRequest& offer = e.f.boxes.shown().first();
    QCOMPARE(offer.buttons(), int(platform::vbYesNo));
    QCOMPARE(offer.icon(), int(platform::vbQuestion));
    QCOMPARE(offer.defaultButton(), 1);
    QVERIFY(!e.open());
    QCOMPARE(e.dlg->result(), int(QDialog::Accepted));
    QVERIFY(e.f.w->mIsUpdateYahooList);
    // The new entry's row is found through the current item's text. Requiring it above 0 keeps it
    // below the index entry.
    const int row = int(items.indexOf(list->currentItem()->text()));
    QVERIFY(row > 0);
    // The new entry is ticked, and together with the ticked index line that makes two ticks.
    QVERIFY(stocklistview::isTicked(list->item(row)));
    QCOMPARE(stocklistview::tickedCount(list), 2);
    QCOMPARE(e.f.w->frmAddEditStockLeft, 0);  // the place is not remembered
  }

  // An entry whose text sorts before the index entry's goes right below it: the index entry
  // stays first, as the save writes the list in its order.
  void neverAboveTheIndexEntry_data() {
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<int>("row");
    // The "caret" list holds ^IDX, S1.BK and S2.BK. "0" (0x30) and "!" (0x21) sort below "^"
    // (0x5E), so by text these symbols would go above the index entry, yet row 1 is expected.
    const QByteArray caret = testsupport::ListBytes(3, 0);
    // The first entry "MKT" has no "^", yet it is still kept first. "AAA" goes to row 1, "N.BK"
    // sorts between MKT and X.BK, and "Y.BK" goes after X.BK.
    const QByteArray plain = "MKT\tMKT\tN\tMarket\r\nX.BK\tX\tN\t\r\n";
    QTest::newRow("digits sort before ^") << caret << "0001.HK" << 1;
    QTest::newRow("! sorts before ^") << caret << "!A" << 1;
    QTest::newRow("after the entries") << caret << "Z.BK" << 3;
    QTest::newRow("first entry without ^") << plain << "AAA" << 1;
    QTest::newRow("first entry without ^, sorted") << plain << "N.BK" << 1;
    QTest::newRow("first entry without ^, last") << plain << "Y.BK" << 2;
  }
  // This calls the handler directly on an editor that was never shown. The placement does not
  // depend on the dialog being visible.
  void neverAboveTheIndexEntry() {
    QFETCH(QByteArray, list);
    QFETCH(QString, symbol);
    QFETCH(int, row);
    EditorFixture e(list);
    const QString first = e.items().first();
    e.dlg->txtYahooStockName->setText(symbol);
    e.dlg->txtLocalStockName->setText(QStringLiteral("L"));
    e.f.boxes.answer(vbNo);
    e.dlg->cmdAddUpdate_Click();
    QCOMPARE(e.items().first(), first);
    QCOMPARE(StockListItem::parse(e.items().at(row)).symbol, symbol);
    QCOMPARE(e.f.w->lstYahooSecuritiesList->currentRow(), row);

    // Saving and reading the file back checks that the first line written is still the original
    // first entry.
    e.f.w->SaveStockList(e.f.w->lblYahooDataFolder->text());
    const StockListReadResult saved = StockListFile::read(e.f.w->lblYahooDataFolder->text());
    QCOMPARE(saved.entries.first().symbol, StockListItem::parse(first).symbol);
  }

  // The download offered after an addition: the trimmed names downloaded, counted as work
  // while it runs (the editor cannot be closed meanwhile), one box with what went wrong when it
  // did not succeed; the new entry stays in every case.
  void downloadOffer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("tempBlocked");  // a file takes the place of the "$Temp$" folder
    QTest::addColumn<QString>("failure");   // the start of the box after the offer; "" for none
    QTest::newRow("yes, downloaded") << int(vbYes) << Fault::None << false << "";
    QTest::newRow("yes, the fetch fails")
        << int(vbYes) << Fault::EmptyReply << false << "Download of 'NEW.BK' failed: Unknown Yahoo Download Error.";
    QTest::newRow("yes, the download cannot run") << int(vbYes) << Fault::None << true << "Can not create folder '";
    QTest::newRow("no") << int(vbNo) << Fault::None << false << "";
  }
  void downloadOffer() {
    QFETCH(int, answer);
    QFETCH(Fault, fault);
    QFETCH(bool, tempBlocked);
    QFETCH(QString, failure);
    EditorFixture e;
    e.show();
    // The fault applies only to the history endpoint.
    m_server.setFault(fault, Endpoint::History);
    if (tempBlocked) e.f.env.writeFile(QStringLiteral("data/$Temp$"), "not a folder");
    // Requests are counted from this point, so only the ones this test causes are checked.
    const qsizetype asked = m_server.requests().size();
    e.dlg->txtYahooStockName->setText(QStringLiteral(" NEW.BK "));
    e.dlg->txtLocalStockName->setText(QStringLiteral("NEW "));
    e.f.boxes.answer(answer);
    // These flags record what the editor looks like while the download is still running inside the
    // Add click.
    struct {
      bool seen = false, busy = false, buttonsOff = false, stayedOpen = false;
    } during;
    // A zero-delay timer fires only when an event loop runs. This can happen only while the
    // download yields inside cmdAddUpdate_Click. If no download is running when it fires, nothing
    // is recorded.
    QTimer::singleShot(0, e.dlg.get(), [&] {
      if (!e.dlg->isDownloading()) return;
      during.seen = true;
      during.busy = e.f.w->IsBusyWith(frmMain::Work::EditorDownload);
      during.buttonsOff = !e.dlg->cmdAddUpdate->Enabled() && !e.dlg->cmdClose->Enabled();
      QTest::keyClick(e.dlg.get(), Qt::Key_Escape);
      // The qualified call runs QWidget's own close(), even if the editor declares a close() of
      // its own. Together with Esc, it must not close the editor while it downloads.
      e.dlg->QWidget::close();
      during.stayedOpen = e.dlg->isVisible();
    });
    e.dlg->cmdAddUpdate_Click();

    const QStringList prompts = e.f.prompts();
    QCOMPARE(prompts.first(), kOffer);
    // One box is the offer alone; a failure adds a second warning box.
    QCOMPARE(prompts.size(), failure.isEmpty() ? 1 : 2);
    if (!failure.isEmpty()) {
      QVERIFY2(prompts.at(1).startsWith(failure), qPrintable(prompts.at(1)));
      QCOMPARE(e.f.boxes.shown().at(1).icon(), int(platform::vbExclamation));
    }
    const QStringList requests = m_server.requests().mid(asked);
    // A blocked temporary folder fails before any request, so the server sees requests only on Yes
    // with the folder free.
    const bool fetched = answer == vbYes && !tempBlocked;
    QCOMPARE(requests.size() > 0, fetched);
    if (fetched)
      QVERIFY2(requests.first().startsWith(QStringLiteral("/table.csv?s=NEW.BK&")), qPrintable(requests.first()));
    // The database is named after the trimmed local name "NEW". It exists only after a download
    // that succeeded.
    const QString database = e.f.env.dataFolder() + QStringLiteral("/NEW.MDB");
    QCOMPARE(QFileInfo::exists(database), answer == vbYes && failure.isEmpty());
    if (QFileInfo::exists(database)) {  // a whole download yields on its way
      QVERIFY(during.seen);
      QVERIFY(during.busy);
      QVERIFY(during.buttonsOff);
      QVERIFY(during.stayedOpen);
    }
    // In every case the window is no longer busy, the editor has closed, and the new entry is
    // current with an empty description.
    QVERIFY(!e.f.w->IsBusy());
    QVERIFY(!e.open());
    QCOMPARE(e.f.w->lstYahooSecuritiesList->currentItem()->text(), QStringLiteral("NEW.BK      :NEW       :"));
    QCOMPARE(e.f.w->frmAddEditStockLeft, 0);
  }

  // Update mode: only the description and the list's tooltip change; the entry keeps its
  // names, place and tick.
  void update_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("new description") << "Second"
                                     << "S2.BK       :S2        :Second"
                                     << "Second";
    QTest::newRow("emptied") << ""
                             << "S2.BK       :S2        :"
                             << "";
    QTest::newRow("line breaks and TABs") << " a\nb\tc:d "
                                          << "S2.BK       :S2        :a b c:d"
                                          << "a b c:d";
  }
  // The tooltip is set to "old" first so that its replacement shows, even when the new description
  // is empty.
  void update() {
    QFETCH(QString, typed);
    QFETCH(QString, item);
    QFETCH(QString, tooltip);
    EditorFixture e;
    e.f.w->lstYahooSecuritiesList->setToolTip(QStringLiteral("old"));
    e.show();
    e.update(2);
    frmAddEditStock& d = *e.dlg;
    QCOMPARE(d.cmdAddUpdate->Caption(), QStringLiteral("Update"));
    QCOMPARE(d.txtYahooStockName->text(), QStringLiteral("S2.BK"));
    QCOMPARE(d.txtLocalStockName->text(), QStringLiteral("S2"));
    QCOMPARE(d.txtDescription->toPlainText(), QStringLiteral("Name 2"));
    QVERIFY(!d.txtYahooStockName->isEnabled() && !d.txtLocalStockName->isEnabled());
    // Row 2 is ticked and the update flag cleared before the update. This shows the tick survives
    // and the flag is set again.
    stocklistview::setTicked(e.f.w->lstYahooSecuritiesList->item(2), true);
    e.f.w->mIsUpdateYahooList = false;

    d.txtDescription->setPlainText(typed);
    d.cmdAddUpdate->Click();
    QVERIFY(e.f.prompts().isEmpty());
    QVERIFY(!e.open());
    QCOMPARE(e.items(), (QStringList{kIdx, kS1, item, kS3}));
    QCOMPARE(e.f.w->lstYahooSecuritiesList->currentRow(), 2);
    QVERIFY(stocklistview::isTicked(e.f.w->lstYahooSecuritiesList->item(2)));
    QCOMPARE(e.f.w->lstYahooSecuritiesList->toolTip(), tooltip);
    QVERIFY(e.f.w->mIsUpdateYahooList);
    QCOMPARE(e.f.w->frmAddEditStockLeft, 0);
  }

  // Closing by "Close", Esc or the close box: the question when input would be lost; the place
  // is remembered only when nothing was pending.
  void closing_data() {
    QTest::addColumn<bool>("updateMode");
    QTest::addColumn<QString>("symbol");  // typed (Add) / typed into the description (Update)
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("how");  // 0 Close, 1 Esc, 2 close box
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("remembered");
    for (int how = 0; how < 3; ++how) {
      // The way of closing is appended to the row name so each row's name stays unique.
      const QByteArray by = QByteArray(" by ") + (how == 0 ? "Close" : how == 1 ? "Esc" : "close box");
      QTest::newRow("add, empty" + by) << false << "" << int(vbOK) << how << "" << true << true;
      QTest::newRow("add, typed, OK" + by) << false << "A" << int(vbOK) << how << kCloseAdd << true << false;
      QTest::newRow("add, typed, Cancel" + by) << false << "A" << int(vbCancel) << how << kCloseAdd << false << false;
      QTest::newRow("update, untouched" + by) << true << "" << int(vbOK) << how << "" << true << true;
      QTest::newRow("update, typed, OK" + by) << true << "x" << int(vbOK) << how << kCloseUpdate << true << false;
      QTest::newRow("update, typed, Cancel" + by)
          << true << "x" << int(vbCancel) << how << kCloseUpdate << false << false;
    }
    // Blanks alone in the symbol box still count as input, so closing asks. Cancel keeps the
    // editor open.
    QTest::newRow("add, only blanks typed") << false << " " << int(vbCancel) << 0 << kCloseAdd << false << false;
    // Return alone in the description is no change, so the editor closes without asking and
    // remembers its place.
    QTest::newRow("update, only Enter typed") << true << "\r\r" << int(vbOK) << 0 << "" << true << true;
  }
  void closing() {
    QFETCH(bool, updateMode);
    QFETCH(QString, symbol);
    QFETCH(int, answer);
    QFETCH(int, how);
    QFETCH(QString, question);
    QFETCH(bool, closed);
    QFETCH(bool, remembered);
    EditorFixture e;
    e.show();
    if (updateMode) {
      e.update(1);
      e.dlg->txtDescription->setFocus();
      // Each character stands for one key: "\r" presses Return, any other character presses X.
      for (const QChar c : symbol)
        QTest::keyClick(e.dlg->txtDescription, c == QLatin1Char('\r') ? Qt::Key_Return : Qt::Key_X);
    } else {
      QTest::keyClicks(e.dlg->txtYahooStockName, symbol);
    }
    e.f.boxes.answer(answer);
    if (how == 0)
      e.dlg->cmdClose->Click();
    else if (how == 1)
      QTest::keyClick(e.dlg->focusWidget(), Qt::Key_Escape);
    else
      e.dlg->QWidget::close();

    QCOMPARE(e.f.prompts(), question.isEmpty() ? QStringList() : QStringList{question});
    if (!question.isEmpty()) {
      const platform::MsgBoxRequest& asked = e.f.boxes.shown().first();
      // The question offers OK and Cancel, with Cancel (button 2) as the default.
      QCOMPARE(asked.buttons(), int(platform::vbOKCancel));
      QCOMPARE(asked.icon(), int(platform::vbExclamation));
      QCOMPARE(asked.defaultButton(), 2);
    }
    QCOMPARE(!e.open(), closed);
    // The editor was shown at (300, 200). The remembered place is stored times 15: 4500 and 3000.
    QCOMPARE(e.f.w->frmAddEditStockLeft, remembered ? 4500L : 0L);
    QCOMPARE(e.f.w->frmAddEditStockTop, remembered ? 3000L : 0L);
    QCOMPARE(e.items(), (QStringList{kIdx, kS1, kS2, kS3}));
    // Closing never changes the list or sets the update flag, whatever the answer.
    QVERIFY(!e.f.w->mIsUpdateYahooList);
  }

  // Enter in a name box trims it and moves on, never closing the editor; typing counts as a
  // change, Enter does not; a box selects its text when it gets the focus.
  void keys() {
    EditorFixture e;
    e.show();
    frmAddEditStock& d = *e.dlg;
    // Typing alone sets mIsStockChanged. Return trims the box and moves the focus without any box
    // or close.
    QTest::keyClicks(d.txtYahooStockName, QStringLiteral("  A.BK "));
    QVERIFY(d.mIsStockChanged);
    QTest::keyClick(d.txtYahooStockName, Qt::Key_Return);
    QCOMPARE(d.txtYahooStockName->text(), QStringLiteral("A.BK"));
    QCOMPARE(d.focusWidget(), d.txtLocalStockName);
    QTest::keyClicks(d.txtLocalStockName, QStringLiteral(" A"));
    // Key_Enter, the keypad key, acts like Return.
    QTest::keyClick(d.txtLocalStockName, Qt::Key_Enter);
    QCOMPARE(d.txtLocalStockName->text(), QStringLiteral("A"));
    QCOMPARE(d.focusWidget(), d.txtDescription);
    // The text typed is " x ", then a line break, then "y ". Leaving the box turns the break into
    // a blank and trims the ends, giving "x" plus two blanks plus "y".
    QTest::keyClicks(d.txtDescription, QStringLiteral(" x "));
    QTest::keyClick(d.txtDescription, Qt::Key_Return);
    QTest::keyClicks(d.txtDescription, QStringLiteral("y "));
    QTest::keyClick(d.txtDescription, Qt::Key_Tab);  // leaving it: one line, no blanks at its ends
    QCOMPARE(d.txtDescription->toPlainText(), QStringLiteral("x  y"));
    QVERIFY(e.f.prompts().isEmpty());
    QVERIFY(e.open());

    d.txtYahooStockName->setFocus();
    // QTRY_COMPARE polls, since selecting the text on focus may land after setFocus returns.
    QTRY_COMPARE(d.txtYahooStockName->selectedText(), QStringLiteral("A.BK"));
    d.txtDescription->setFocus();
    QTRY_COMPARE(d.txtDescription->textCursor().selectedText(), QStringLiteral("x  y"));

    // Update: Enter alone is no change; any other key is.
    EditorFixture u;
    u.show();
    u.update(1);
    u.dlg->txtDescription->setFocus();
    QTest::keyClick(u.dlg->txtDescription, Qt::Key_Return);
    QVERIFY(!u.dlg->mIsStockChanged);
    QTest::keyClick(u.dlg->txtDescription, Qt::Key_Delete);
    QVERIFY(u.dlg->mIsStockChanged);
  }

  // The description takes at most 200 characters, typed or pasted; what is cut is what went in
  // last.
  void descriptionLimit() {
    // Typing 198 "a" then "bcd" reaches 200 at "c", so "d" is dropped. Inserting "XYZ" into the
    // full text at position 1 then changes nothing.
    EditorFixture e;
    e.show();
    QPlainTextEdit* box = e.dlg->txtDescription;
    box->setFocus();
    QTest::keyClicks(box, QString(198, QLatin1Char('a')));
    QTest::keyClicks(box, QStringLiteral("bcd"));
    QCOMPARE(box->toPlainText(), QString(198, QLatin1Char('a')) + QStringLiteral("bc"));
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(1);
    box->setTextCursor(cursor);
    const QString full = box->toPlainText();
    box->insertPlainText(QStringLiteral("XYZ"));
    QCOMPARE(box->toPlainText(), full);
  }

  // From the stock list's menu: a new entry counts as one more entry and one more ticked once
  // the editor has closed, and its tick enables the download controls; an update changes the
  // current entry's description.
  void fromTheMenu() {
    // This list has no ticked entry, so the schedule check box starts disabled. The fixture's
    // editor is dropped because the menu items open their own.
    EditorFixture e(testsupport::ListBytes(3, 0));
    e.dlg.reset();
    frmMain& w = *e.f.w;
    QListWidget* list = w.lstYahooSecuritiesList;
    QVERIFY(!w.chkEnableSchedule->isEnabled());
    // The queued action runs once the modal editor's event loop is running and finds it as the
    // active modal widget. Rejecting it afterwards, if still open, ends the loop so that trigger()
    // returns.
    auto inEditor = [&w](std::function<void(frmAddEditStock&)> act) {
      QTimer::singleShot(0, &w, [act] {
        auto* shown = qobject_cast<frmAddEditStock*>(QApplication::activeModalWidget());
        if (!shown) return;
        act(*shown);
        if (shown->isVisible()) shown->done(QDialog::Rejected);
      });
    };

    QString caption;
    inEditor([&](frmAddEditStock& d) {
      caption = d.cmdAddUpdate->Caption();
      d.txtYahooStockName->setText(QStringLiteral("N.BK"));
      d.txtLocalStockName->setText(QStringLiteral("N"));
      d.txtDescription->setPlainText(QStringLiteral("New one"));
      d.cmdAddUpdate->Click();
    });
    // The scripted answer declines the download offer that follows the add.
    e.f.boxes.answer(vbNo);
    w.mnuAddNewStock->trigger();
    QCOMPARE(caption, QStringLiteral("Add"));
    QCOMPARE(e.items(), (QStringList{QStringLiteral("^IDX        :IDX       :Name 0"),
                                     QStringLiteral("N.BK        :N         :New one"), kS1, kS2}));
    // After the add, one of four entries is ticked, which enables the schedule box.
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected 1/4"));
    QVERIFY(w.chkEnableSchedule->isEnabled());
    QCOMPARE(list->currentRow(), 1);
    // The new entry is row 1, which the tooltip shows as item No.2.
    QCOMPARE(list->toolTip(), QStringLiteral(" Selected Item No.2 (New one) "));
    QVERIFY(w.mIsUpdateYahooList);

    // After the insert, row 2 is S1.BK. The Current stock is set to match, so the editor opens
    // with that entry's names and description.
    list->setCurrentRow(2);
    w.mstrCurrentStockName = QStringLiteral("S1.BK");
    QString names;
    inEditor([&](frmAddEditStock& d) {
      caption = d.cmdAddUpdate->Caption();
      names = d.txtYahooStockName->text() + QLatin1Char('|') + d.txtLocalStockName->text() + QLatin1Char('|') +
              d.txtDescription->toPlainText();
      d.txtDescription->setPlainText(QStringLiteral("First"));
      d.cmdAddUpdate->Click();
    });
    w.mnuUpdateStock->trigger();
    QCOMPARE(caption, QStringLiteral("Update"));
    QCOMPARE(names, QStringLiteral("S1.BK|S1|Name 1"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("S1.BK       :S1        :First"));
    QCOMPARE(list->toolTip(), QStringLiteral("First"));
    QCOMPARE(w.lblYahooListCount->text(), QStringLiteral("Total selected 1/4"));
    // The update shows no box, so the only prompt recorded is the offer from the earlier add.
    QCOMPARE(e.f.prompts(), QStringList{kOffer});
  }

  // The place it opens at: remembered when both are not 0, else the middle of the main window;
  // closing an untouched editor there remembers where it stood for the next opening.
  void showModal() {
    EditorFixture e;
    e.dlg.reset();
    // The main window spans 880×620 at (20, 30), so its middle is (460, 340). The centred editor's
    // top-left is that point minus half the editor's size.
    e.f.w->move(20, 30);
    e.f.w->resize(880, 620);
    QRect placedAt;
    QString caption;
    QString description;
    // The editor is recorded, moved by (10, 20), and closed untouched with Close. This must close
    // it without a question and remember the moved place. The done() call ends the modal loop if
    // it is still open.
    auto closeItWithin = [&] {
      QTimer::singleShot(0, e.f.w.get(), [&] {
        auto* shown = qobject_cast<frmAddEditStock*>(QApplication::activeModalWidget());
        if (!shown) return;
        placedAt = QRect(shown->pos(), shown->size());
        caption = shown->cmdAddUpdate->Caption();
        description = shown->txtDescription->toPlainText();
        shown->move(shown->pos() + QPoint(10, 20));
        shown->cmdClose_Click();
        if (shown->isVisible()) shown->done(QDialog::Rejected);
      });
    };

    closeItWithin();
    frmAddEditStock::ShowModal(*e.f.w, frmAddEditStock::Mode::Add);
    QCOMPARE(caption, QStringLiteral("Add"));
    QCOMPARE(placedAt.topLeft(), QPoint(20 + 440 - placedAt.width() / 2, 30 + 310 - placedAt.height() / 2));
    const QPoint remembered = placedAt.topLeft() + QPoint(10, 20);
    // The place is kept times 15. For example, a left edge at x = 300 is stored as 4500.
    QCOMPARE(e.f.w->frmAddEditStockLeft, long(remembered.x() * 15));
    QCOMPARE(e.f.w->frmAddEditStockTop, long(remembered.y() * 15));

    closeItWithin();
    frmAddEditStock::ShowModal(
        *e.f.w, frmAddEditStock::Mode::Update,
        StockListEntry{QStringLiteral("S1.BK"), QStringLiteral("S1"), true, QStringLiteral("Name 1")});
    QCOMPARE(caption, QStringLiteral("Update"));
    QCOMPARE(description, QStringLiteral("Name 1"));
    // Both values are now set, so the next opening uses the remembered place instead of the
    // middle.
    QCOMPARE(placedAt.topLeft(), remembered);

    // Only one of the two set: centred again (give or take the frame, which the platform may
    // count once it knows a window of the program).
    e.f.w->frmAddEditStockTop = 0;
    closeItWithin();
    frmAddEditStock::ShowModal(*e.f.w, frmAddEditStock::Mode::Add);
    const QPoint offCentre =
        placedAt.topLeft() - QPoint(20 + 440 - placedAt.width() / 2, 30 + 310 - placedAt.height() / 2);
    QVERIFY2(offCentre.manhattanLength() <= 4,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
  }
};

QTEST_MAIN(TstFrmAddEditStock)
#include "tst_frmaddeditstock.moc"
