// The main list builder window against the sample quote service (in-process, a free port):
// the idle window, builds that save and builds that fail, the save questions, the hand-over of
// the new list to the main window, and the window while a build runs.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <optional>

#include "button/kwbutton.h"
#include "common/mainwindowfixture.h"
#include "core/ui/frmDownloadMainList.h"
#include "samplequoteserver.h"

using platform::vbCancel;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;
using samplequotes::ComponentFault;
using samplequotes::ComponentMember;
using Members = QList<ComponentMember>;

// Registers ComponentFault as a metatype so builds_data can use it as a QTest column and builds
// can QFETCH it.
Q_DECLARE_METATYPE(samplequotes::ComponentFault)

namespace {

// The row of lstIndicesList that holds ^HSI; idleWindow checks its text against kHsiRow_, and the
// fixture selects it so every build targets ^HSI.
const int kHsiRow = 9;
const QString kHsiRow_ = QStringLiteral("^HSI\tAsia/Pacific Hong Kong Hang Seng");
// Message-box texts are compared character for character, with trailing spaces and punctuation
// included; b.f.prompts() lists the texts in the order the boxes were shown.
const QString kConfirm =
    QStringLiteral("Please confime download all components from '^HSI Asia/Pacific Hong Kong Hang Seng'. ");
const QString kOpen =
    QStringLiteral("New main stock list had created and was saved. Would you like to open it now?.  ");
const QString kOverwrite = QStringLiteral("Would you like to overwrite on existing file?. ");
const QString kInUse = QStringLiteral("Stock list file is current use. Would you like to save it to another name?. ");
const QString kNotSaved = QStringLiteral("New main stock list has not been saved. Would you like to save it now?. ");
// In builds_data this text follows a build whose first page gives no member: either Not Found at
// once or no member at all.
const QString kNothingFound =
    QStringLiteral("Unexpected error while download main stock list!. please try it once later. ");
// In builds_data this text follows an empty reply or a dropped connection on the second page, and
// nothing is saved.
const QString kWarning = QStringLiteral("Download error! please check you Internet connection that still on-line. ");
// Expected when the index holds 201 pages of 50 members; the build stops after 200 requests and
// saves nothing.
const QString kTooMany = QStringLiteral("The index lists more than 200 pages of components!.  ");

// Members S<first> .. named N<n>.
Members Numbered(int first, int count) {
  Members out;
  // The loop runs from first up to first + count, so Numbered(48, 3) gives S48/N48, S49/N49 and
  // S50/N50, and a count of 0 gives an empty list.
  for (int i = first; i < first + count; ++i)
    out << ComponentMember{QStringLiteral("S%1").arg(i), QStringLiteral("N%1").arg(i)};
  return out;
}

// The list file a build of ^HSI with these plain members saves.
QByteArray HsiList(const Members& members) {
  // The index itself comes first, with its symbol in both of the first two fields; each row ends
  // in CRLF.
  QByteArray out = "^HSI\t^HSI\tY\tAsia/Pacific Hong Kong Hang Seng\r\n";
  for (const auto& m : members)
    out += m.symbol.toUtf8() + '\t' + m.symbol.toUtf8() + "\tY\t" + m.name.toUtf8() + "\r\n";
  return out;
}

QStringList FilesIn(const QString& folder) {
  QStringList out;
  // Walks subfolders and includes hidden entries and folders, so an empty result shows the build
  // left nothing at all under the folder.
  QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) out << it.next();
  return out;
}

// A main window with a list loaded from data/list.txt, the builder over it, and the temporary
// folder pointed at a folder of the test's own.
struct BuilderFixture {
  // The main-window fixture: the window, the test environment, and queued answers for file dialogs
  // and message boxes.
  testsupport::MainWindowFixture f;
  // The path of the loaded list; saveQuestions picks this file to reach the in-use question and
  // checks that its bytes never change.
  QString listPath;
  QString tmp;
  // The TMPDIR value before the test, put back in the destructor.
  QByteArray previousTmp;
  // Held by pointer so openTheNewListHandsItOver can drop it before ShowModal builds its own
  // window.
  std::unique_ptr<frmDownloadMainList> dlg;

  BuilderFixture() {
    listPath = f.loadList(testsupport::ListBytes(3, 1));
    tmp = f.env.path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    // TMPDIR is redirected before the window is created, so temporary files found through the
    // usual temp-path lookup land under tmp, where FilesIn can check they are gone.
    previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toLocal8Bit());
    dlg = std::make_unique<frmDownloadMainList>(*f.w);
    // A fresh window starts at row 0 (see idleWindow), so ^HSI has to be chosen explicitly.
    dlg->lstIndicesList->setCurrentRow(kHsiRow);
  }
  ~BuilderFixture() {
    // The window is destroyed before TMPDIR is restored; an empty saved value counts as unset, so
    // a TMPDIR that was set but empty comes back unset.
    dlg.reset();
    if (previousTmp.isEmpty())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", previousTmp);
  }
  QString data(const QString& name) const { return f.env.dataFolder() + QLatin1Char('/') + name; }
  // The resting state every test expects after a build: both buttons on, the blink timer stopped,
  // the status label shown with the count of 80 indices, no build running, and the main window not
  // busy with the builder.
  bool idle() const {
    return dlg->cmdDownload->Enabled() && dlg->cmdClose->Enabled() && !dlg->tmrMyTimer->isActive() &&
           !dlg->lblStatus->isHidden() && dlg->lblStatus->text() == QStringLiteral("Total 80 Indices ") &&
           !dlg->isBuilding() && !f.w->IsBusyWith(frmMain::Work::MainListBuilder);
  }
};

}  // namespace

class TstFrmDownloadMainList : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Proxy variables are cleared so requests to the in-process server go straight to it.
    for (const char* proxy : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) qunsetenv(proxy);
    // start() returns the port it bound; 0 or less means the server did not start.
    QVERIFY(m_server.start() > 0);
    // Builds count their requests on m_server, so the quote host is set to its host and port
    // before any window is made.
    qputenv("VANTREL_QUOTE_HOST", m_server.hostAndPort().toUtf8());
    qputenv("VANTREL_FETCH_TIMEOUT_MS", "10000");
  }
  // Runs before every test function and data row, so members and faults from the previous row do
  // not carry over.
  void init() { m_server.components().reset(); }

  void idleWindow() {
    BuilderFixture b;
    frmDownloadMainList& d = *b.dlg;
    QCOMPARE(d.windowTitle(), QStringLiteral("  Vantrel Download Main Stock List"));
    QCOMPARE(d.lstIndicesList->count(), 80);
    QCOMPARE(d.lstIndicesList->item(kHsiRow)->text(), kHsiRow_);
    QCOMPARE(testsupport::NotInColumns(d.lstIndicesList), QString());
    QCOMPARE(d.lblLabel->text(), QStringLiteral("US and World Stock Market in Yahoo "));
    QCOMPARE(d.cmdDownload->Caption(), QStringLiteral("Download"));
    QCOMPARE(d.cmdClose->Caption(), QStringLiteral("Close"));
    QCOMPARE(d.cmdForCancel->text(), QStringLiteral("For Cancel"));
    QCOMPARE(d.tmrMyTimer->interval(), 350);
    QVERIFY(b.idle());

    // A second window built without the fixture: it shows that the first row is selected by
    // default.
    frmDownloadMainList fresh(*b.f.w);
    QCOMPARE(fresh.lstIndicesList->currentRow(), 0);
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    // For Cancel lies outside the dialog's own rectangle, so it is never visible, though
    // closeKeepsItsPlace still clicks it.
    QVERIFY(!fresh.rect().intersects(fresh.cmdForCancel->geometry()));
    fresh.lstIndicesList->setCurrentRow(6);
    // The tooltip follows the current row: the symbol, then region and name, padded with spaces.
    QCOMPARE(fresh.lstIndicesList->toolTip(), QStringLiteral(" ^GSPC   Americas United States 500 Index "));
    // Each timer tick toggles the status label; the first tick hides it and the second shows it
    // again.
    fresh.tmrMyTimer_Timer();
    QVERIFY(!fresh.lblStatus->isVisible());
    fresh.tmrMyTimer_Timer();
    QVERIFY(fresh.lblStatus->isVisible());
  }

  void builds_data() {
    QTest::addColumn<Members>("members");
    QTest::addColumn<ComponentFault>("fault");
    // faultPage is the 0-based page on which the fault starts, or -1 when there is none.
    QTest::addColumn<int>("faultPage");
    QTest::addColumn<QStringList>("prompts");  // after the confirmation
    QTest::addColumn<int>("saved");            // members in the saved list; -1: nothing saved
    // The number of page requests the build should send. For 120 members at 50 per page, the pages
    // are 50, 50 and 20; the short third page ends the build after 3 requests.
    QTest::addColumn<int>("requests");
    const auto none = ComponentFault::None;
    QTest::newRow("120 members over three pages") << Numbered(0, 120) << none << -1 << QStringList{kOpen} << 120 << 3;
    // A full page cannot end the build, so a second request is sent and its empty page ends it.
    QTest::newRow("exactly 50, then an empty page") << Numbered(0, 50) << none << -1 << QStringList{kOpen} << 50 << 2;
    QTest::newRow("one short page") << Numbered(0, 7) << none << -1 << QStringList{kOpen} << 7 << 1;
    QTest::newRow("50, then a Not Found page")
        << Numbered(0, 120) << ComponentFault::NotFoundPage << 1 << QStringList{kOpen} << 50 << 2;
    QTest::newRow("Not Found at once") << Numbered(0, 120) << ComponentFault::NotFoundPage << 0
                                       << QStringList{kNothingFound} << -1 << 1;
    QTest::newRow("50, then an empty reply")
        << Numbered(0, 120) << ComponentFault::EmptyReply << 1 << QStringList{kWarning} << -1 << 2;
    QTest::newRow("50, then a dropped connection")
        << Numbered(0, 120) << ComponentFault::DropConnection << 1 << QStringList{kWarning} << -1 << 2;
    QTest::newRow("no member at all") << Members{} << none << -1 << QStringList{kNothingFound} << -1 << 1;
    // With paging ignored the build still stops after 2 requests and saves only the first 50
    // members.
    QTest::newRow("paging ignored") << Numbered(0, 120) << ComponentFault::IgnorePaging << -1 << QStringList{kOpen}
                                    << 50 << 2;
    QTest::newRow("more than 200 pages") << Numbered(0, 201 * 50) << none << -1 << QStringList{kTooMany} << -1 << 200;
  }
  void builds() {
    QFETCH(Members, members);
    QFETCH(ComponentFault, fault);
    QFETCH(int, faultPage);
    QFETCH(QStringList, prompts);
    QFETCH(int, saved);
    QFETCH(int, requests);
    BuilderFixture b;
    m_server.components().setMembers(QStringLiteral("^HSI"), members);
    m_server.components().setFault(fault, faultPage);
    const int before = int(m_server.requests().size());
    const QString target = b.data(QStringLiteral("hsi.txt"));
    // Answers are queued in order: the save path, OK to the confirmation, then No to the next box.
    // In failing rows nothing is saved and no save dialog is shown.
    b.f.dialogs.answer(target);
    b.f.boxes.answer(vbOK);
    b.f.boxes.answer(vbNo);
    b.dlg->cmdDownload_Click();

    QCOMPARE(b.f.prompts(), QStringList{kConfirm} + prompts);
    QCOMPARE(b.f.boxes.shown().first().style, platform::vbQuestion | platform::vbOKCancel);
    // The mask keeps only the icon part of the style: a question icon for the open question, an
    // exclamation icon for every error.
    QCOMPARE(b.f.boxes.shown().last().style & 0xF0,
             prompts.first() == kOpen ? platform::vbQuestion : platform::vbExclamation);
    const QStringList asked = m_server.requests().mid(before);
    QCOMPARE(asked.size(), requests);
    // %5E is the URL-encoded "^"; the first page has no c parameter and the second adds c=1.
    QCOMPARE(asked.first(), QStringLiteral("/q/cp?s=%5EHSI"));
    if (requests > 1) QCOMPARE(asked[1], QStringLiteral("/q/cp?s=%5EHSI&c=1"));
    if (saved < 0) {
      // When nothing is saved, no file is written and no save dialog appears.
      QVERIFY(!QFileInfo::exists(target));
      QVERIFY(b.f.dialogs.shown().isEmpty());
    } else {
      QCOMPARE(testsupport::ReadFile(target), HsiList(members.mid(0, saved)));
    }
    QCOMPARE(FilesIn(b.tmp), QStringList());
    QVERIFY(b.idle());
    // No was answered to opening the list, so nothing is handed over to the main window.
    QVERIFY(!b.dlg->mIsOpenNewList);
    QVERIFY(b.f.w->mstrCallFrom.isEmpty());
  }

  void worldSymbolsAsListed() {
    BuilderFixture b;
    b.dlg->lstIndicesList->setCurrentRow(18);  // ^SETI
    // The third field false marks NONAME as having no name; with A/B it is one of the two members
    // reported as left out.
    Members page0{{"ABCDE.BK", "Abcde Public Co"}, {"CP71.BK", "CP Seventy-One"},
                  {"XY-Z", "X & Y Holdings"},      {"M&M", "M&M Foods"},
                  {"NONAME", "Bare", false},       {"A/B", "Slash Co"},
                  {"BRK.A.X", "Two Dots"},         {"J1", QString::fromUtf8("\xe6\x97\xa5\xe7\xab\x8b")}};
    // The special members plus 42 numbered ones make exactly 50, a full page, so a second page is
    // fetched. Its only member repeats ABCDE.BK, and that member appears once in the expected
    // file.
    page0 += Numbered(0, 50 - int(page0.size()));
    m_server.components().setMembers(QStringLiteral("^SETI"), page0 + Members{{"ABCDE.BK", "Abcde Public Co"}});
    const QString target = b.data(QStringLiteral("seti.txt"));
    b.f.dialogs.answer(target);
    b.f.boxes.answer(vbOK);  // the confirmation
    b.f.boxes.answer(vbOK);  // the members left out
    b.f.boxes.answer(vbNo);
    b.dlg->cmdDownload_Click();

    QCOMPARE(b.f.prompts().size(), 3);
    QCOMPARE(b.f.prompts()[1],
             QStringLiteral("These members were left out of the new list:\nNONAME: no name\nA/B: local name holds "
                            "\"/\", \"\\\" or \"..\""));
    QCOMPARE(b.f.prompts()[2], kOpen);
    // Symbols are rewritten when saved; for example, ABCDE.BK becomes ABCD.BK with the local name
    // ABCDE. Six special members are kept and 42 numbered ones follow, 48 rows in all.
    QByteArray expected =
        "^SETI\t^SETI\tY\tAsia/Pacific Thailand SET\r\n"
        "ABCD.BK\tABCDE\tY\tAbcde Public Co\r\n"
        "CP7.BK\tCP71\tY\tCP Seventy-One\r\n"
        "XYZ\tXYZ\tY\tX & Y Holdings\r\n"
        "MNM\tMNM\tY\tM&M Foods\r\n"
        "BRK.A.X\tBRK\tY\tTwo Dots\r\n"
        "J1\tJ1\tY\t\xe6\x97\xa5\xe7\xab\x8b\r\n";
    for (int i = 0; i < 42; ++i)
      expected +=
          "S" + QByteArray::number(i) + "\tS" + QByteArray::number(i) + "\tY\tN" + QByteArray::number(i) + "\r\n";
    QCOMPARE(testsupport::ReadFile(target), expected);
    QCOMPARE(FilesIn(b.tmp), QStringList());
  }

  void saveQuestions_data() {
    // Successive answers to the save dialog: for "the list in use", choosing list.txt asks kInUse,
    // OK reopens the dialog, that dialog is cancelled, and kNotSaved is answered Cancel, so
    // nothing is saved.
    QTest::addColumn<QStringList>("chosen");  // file names in the data folder; "": cancelled
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QStringList>("prompts");  // after the confirmation
    QTest::addColumn<QString>("savedAs");      // "": nothing saved
    QTest::newRow("new file") << QStringList{"new.txt"} << QList<int>{vbNo} << QStringList{kOpen} << "new.txt";
    QTest::newRow("existing file, Cancel, then a new one")
        << QStringList{"old.txt", "new.txt"} << QList<int>{vbCancel, vbNo} << QStringList{kOverwrite, kOpen}
        << "new.txt";
    QTest::newRow("existing file, OK") << QStringList{"old.txt"} << QList<int>{vbOK, vbNo}
                                       << QStringList{kOverwrite, kOpen} << "old.txt";
    QTest::newRow("the list in use, OK, then cancelled, Cancel")
        << QStringList{"list.txt", ""} << QList<int>{vbOK, vbCancel} << QStringList{kInUse, kNotSaved} << "";
    QTest::newRow("the list in use, Cancel")
        << QStringList{"list.txt"} << QList<int>{vbCancel} << QStringList{kInUse} << "";
    QTest::newRow("cancelled, OK, then a new file")
        << QStringList{"", "new.txt"} << QList<int>{vbOK, vbNo} << QStringList{kNotSaved, kOpen} << "new.txt";
  }
  void saveQuestions() {
    QFETCH(QStringList, chosen);
    QFETCH(QList<int>, answers);
    QFETCH(QStringList, prompts);
    QFETCH(QString, savedAs);
    BuilderFixture b;
    const Members members = Numbered(0, 3);
    m_server.components().setMembers(QStringLiteral("^HSI"), members);
    const QByteArray oldBytes("old\r\n");
    b.f.env.writeFile(QStringLiteral("data/old.txt"), oldBytes);
    const QByteArray listBytes = testsupport::ReadFile(b.listPath);
    // Queue one dialog reply per choice; an empty name cancels that dialog.
    for (const QString& name : chosen) name.isEmpty() ? b.f.dialogs.cancel() : b.f.dialogs.answer(b.data(name));
    b.f.boxes.answer(vbOK);
    for (int a : answers) b.f.boxes.answer(a);
    b.dlg->cmdDownload_Click();

    QCOMPARE(b.f.prompts(), QStringList{kConfirm} + prompts);
    // Index 0 is the confirmation. Every later question except the open question is an exclamation
    // with OK/Cancel.
    for (int i = 1; i < b.f.boxes.shown().size(); ++i) {
      const auto& box = b.f.boxes.shown()[i];
      if (box.prompt != kOpen)
        QCOMPARE(box.style, platform::vbExclamation | platform::vbOKCancel);
      else
        QCOMPARE(box.style, platform::vbQuestion | platform::vbYesNo);
    }
    QCOMPARE(b.f.dialogs.shown().size(), chosen.size());
    for (const auto& request : b.f.dialogs.shown()) {
      QCOMPARE(request.mode, platform::FileDialogMode::Save);
      QCOMPARE(request.title, QStringLiteral("Save Data Text File"));
      QCOMPARE(request.filter, QStringLiteral("TXT file (*.txt)"));
      QCOMPARE(request.directory, b.f.env.dataFolder());
      // Overwrite confirmation is off in every dialog because the window asks kOverwrite itself.
      QVERIFY(!request.confirmOverwrite);
    }
    QCOMPARE(testsupport::ReadFile(b.listPath), listBytes);
    // old.txt is replaced only when the overwrite question is answered OK.
    QCOMPARE(testsupport::ReadFile(b.data(QStringLiteral("old.txt"))),
             savedAs == "old.txt" ? HsiList(members) : oldBytes);
    QCOMPARE(QFileInfo::exists(b.data(QStringLiteral("new.txt"))), savedAs == "new.txt");
    if (savedAs == "new.txt") QCOMPARE(testsupport::ReadFile(b.data(QStringLiteral("new.txt"))), HsiList(members));
    QCOMPARE(FilesIn(b.tmp), QStringList());
    QVERIFY(b.idle());
  }

  // The chosen file cannot be written out (a full disk, here a file-size limit set while the
  // overwrite question is up): the error is shown, the old file stays whole, nothing is kept.
  void failedSaveKeepsTheChosenFile() {
    BuilderFixture b;
    m_server.components().setMembers(QStringLiteral("^HSI"), Numbered(0, 3));
    const QByteArray oldBytes("old\r\n");
    b.f.env.writeFile(QStringLiteral("data/old.txt"), oldBytes);
    b.f.dialogs.answer(b.data(QStringLiteral("old.txt")));
    b.f.boxes.answer(vbOK);
    // This OK answers the overwrite question.
    b.f.boxes.answer(vbOK);
    std::optional<testsupport::FileSizeLimit> limit;
    // The hook runs as each box is shown. The limit is set while the overwrite question is up,
    // after the build and before the write; limit.reset() after the click lifts it.
    b.f.boxes.onShow = [&](const platform::MsgBoxRequest& box) {
      if (box.prompt == kOverwrite) limit.emplace(16);
    };
    b.dlg->cmdDownload_Click();
    limit.reset();

    const QStringList prompts = b.f.prompts();
    QCOMPARE(prompts.mid(0, 2), (QStringList{kConfirm, kOverwrite}));
    QVERIFY(prompts.size() >= 3);
    const QString chosen = b.data(QStringLiteral("old.txt"));
    QVERIFY2(prompts[2].contains(QStringLiteral("Cannot write ") + chosen), qPrintable(prompts[2]));
    QVERIFY(!prompts.contains(kOpen));
    QCOMPARE(testsupport::ReadFile(chosen), oldBytes);
    // Only old.txt matches old.txt*, so no side file is left next to the chosen file.
    QCOMPARE(QDir(b.f.env.dataFolder()).entryList({QStringLiteral("old.txt*")}), QStringList{"old.txt"});
    QCOMPARE(FilesIn(b.tmp), QStringList());
    QVERIFY(b.idle());
  }

  void openTheNewListHandsItOver_data() {
    QTest::addColumn<long>("left");
    QTest::addColumn<long>("top");
    QTest::newRow("remembered place") << 1500L << 900L;
    QTest::newRow("centred") << 0L << 0L;
  }
  void openTheNewListHandsItOver() {
    QFETCH(long, left);
    QFETCH(long, top);
    BuilderFixture b;
    b.dlg.reset();  // ShowModal makes its own
    m_server.components().setMembers(QStringLiteral("^HSI"), Numbered(0, 60));
    // An 880×620 main window puts its middle at (440, 310).
    b.f.w->resize(880, 620);
    b.f.w->frmDownloadMainListLeft = left;
    b.f.w->frmDownloadMainListTop = top;
    const QString target = b.data(QStringLiteral("hsi.txt"));
    b.f.dialogs.answer(target);
    b.f.boxes.answer(vbOK);   // the confirmation
    b.f.boxes.answer(vbYes);  // open it now
    QRect placedAt;
    int result = -1;
    bool openNewList = false;
    // A zero timeout fires once ShowModal's modal loop is running, so the active modal widget is
    // the window that ShowModal made.
    QTimer::singleShot(0, b.f.w.get(), [&] {
      auto* shown = qobject_cast<frmDownloadMainList*>(QApplication::activeModalWidget());
      if (!shown) return;
      placedAt = QRect(shown->pos(), shown->size());
      shown->lstIndicesList->setCurrentRow(kHsiRow);
      shown->cmdDownload_Click();
      result = shown->result();
      openNewList = shown->mIsOpenNewList;
      // Rejecting a window that is still open lets ShowModal return even if the build did not
      // close it.
      if (shown->isVisible()) shown->done(QDialog::Rejected);
    });
    frmDownloadMainList::ShowModal(*b.f.w);

    // With the stored pair (1500, 900) the window opens at (100, 60); with (0, 0) it is centred
    // using integer halves, for example a width of 301 gives 440 - 150 = 290.
    if (left != 0)
      QCOMPARE(placedAt.topLeft(), QPoint(100, 60));
    else  // the middle of the main window, whole pixels
      QCOMPARE(placedAt.topLeft(), QPoint(440 - placedAt.width() / 2, 310 - placedAt.height() / 2));
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(openNewList);
    QCOMPARE(b.f.prompts(), (QStringList{kConfirm, kOpen}));
    QCOMPARE(b.f.w->mstrWorkingPath, target);
    QCOMPARE(b.f.w->mstrCallFrom, QStringLiteral("NEWMAINLIST"));
    QCOMPARE(testsupport::ReadFile(target), HsiList(Numbered(0, 60)));
    QCOMPARE(b.f.w->frmDownloadMainListLeft, left);  // it closed itself, not through Close
    QCOMPARE(FilesIn(b.tmp), QStringList());
  }

  void closeKeepsItsPlace() {
    BuilderFixture b;
    b.dlg->move(100, 60);
    // Runs inside exec(), so For Cancel is clicked while the dialog is modal.
    QTimer::singleShot(0, b.dlg.get(), [&] { b.dlg->cmdForCancel->click(); });
    b.dlg->exec();
    // At (100, 60) the stored place comes out as 1500 and 900, the same pair that the
    // remembered-place row feeds back to get (100, 60).
    QCOMPARE(b.f.w->frmDownloadMainListLeft, 1500);
    QCOMPARE(b.f.w->frmDownloadMainListTop, 900);
    QCOMPARE(b.dlg->result(), int(QDialog::Rejected));
  }

  void whileBuilding() {
    BuilderFixture b;
    m_server.components().setMembers(QStringLiteral("^HSI"), Numbered(0, 70));
    b.dlg->move(100, 60);
    b.dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(b.dlg.get()));
    bool busy = false, buttonsOff = false, blinking = false, stillOpen = false;
    QString status;
    // This fires from the event processing during cmdDownload_Click, so it sees the window
    // mid-build. Escape and close() are both tried, and the window must stay open.
    QTimer::singleShot(0, b.dlg.get(), [&] {
      busy = b.f.w->IsBusyWith(frmMain::Work::MainListBuilder);
      buttonsOff = !b.dlg->cmdDownload->Enabled() && !b.dlg->cmdClose->Enabled();
      blinking = b.dlg->tmrMyTimer->isActive();
      status = b.dlg->lblStatus->text();
      QTest::keyClick(b.dlg.get(), Qt::Key_Escape);
      b.dlg->close();
      stillOpen = b.dlg->isVisible();
    });
    b.f.dialogs.answer(b.data(QStringLiteral("hsi.txt")));
    b.f.boxes.answer(vbOK);
    b.f.boxes.answer(vbNo);
    b.dlg->cmdDownload_Click();

    QVERIFY(busy);
    QVERIFY(buttonsOff);
    QVERIFY(blinking);
    QCOMPARE(status, QStringLiteral(". . get main list from HTML page 1 "));
    QVERIFY(stillOpen);
    // No close stored a place during the build, so the stored top keeps its value of 0.
    QCOMPARE(b.f.w->frmDownloadMainListTop, 0);
    QCOMPARE(testsupport::ReadFile(b.data(QStringLiteral("hsi.txt"))), HsiList(Numbered(0, 70)));
    QVERIFY(b.idle());
    QVERIFY(b.dlg->isVisible());
  }

  void confirmationCancelled() {
    BuilderFixture b;
    const int before = int(m_server.requests().size());
    // Cancel on the confirmation sends no request and asks nothing else.
    b.f.boxes.answer(vbCancel);
    b.dlg->cmdDownload_Click();
    QCOMPARE(b.f.prompts(), QStringList{kConfirm});
    QCOMPARE(int(m_server.requests().size()), before);
    QVERIFY(b.idle());
  }

 private:
  // A single server serves the whole class: started once in initTestCase, its component table
  // reset in init.
  samplequotes::SampleQuoteServer m_server;
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstFrmDownloadMainList)
#include "tst_frmdownloadmainlist.moc"
