/*
 * Lets the user pick an index and, on Download, drives a MainListBuild page by page: each
 * component page is fetched into a file in a temporary folder, read back and handed to the build
 * until it stops asking for pages. A finished build's bytes are written as a .csv beside the page
 * file, members left out are reported, and saveList copies that file to a place the user picks.
 * m_building is set for the whole run, so reject and a second Download click do nothing, while
 * tmrMyTimer blinks lblStatus until showIdle stops it. If the user agrees to open the saved list,
 * its path and "NEWMAINLIST" go to the main window and the dialog closes as Accepted; otherwise it
 * returns to idle.
 */
#include "core/ui/frmDownloadMainList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/maincontext.h"
#include "core/uikit.h"
#include "marketdata/fetch.h"
#include "marketdata/hosts.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/format.h"
#include "platform/msgbox.h"
#include "platform/ole.h"
#include "platform/savefile.h"

using mainlistbuilder::MainListBuild;
using platform::MsgBox;
using uikit::named;

namespace {

// Shown by fetchPages only when the fetch failed without showing a message of its own.
const QString kDownloadWarning =
    QStringLiteral("Download error! please check you Internet connection that still on-line. ");
// Shown when the build ends with Failure::NothingFound.
const QString kNothingFound =
    QStringLiteral("Unexpected error while download main stock list!. please try it once later. ");
const QString kOpenQuestion =
    QStringLiteral("New main stock list had created and was saved. Would you like to open it now?.  ");
// Questions of the saveList loop; each answer decides whether the folder picker opens again or the
// save is given up.
const QString kOverwriteQuestion = QStringLiteral("Would you like to overwrite on existing file?. ");
const QString kInUseQuestion =
    QStringLiteral("Stock list file is current use. Would you like to save it to another name?. ");
const QString kNotSavedQuestion =
    QStringLiteral("New main stock list has not been saved. Would you like to save it now?. ");
// Notes of members left out, shown at most this many lines.
constexpr int kMaxNotesShown = 20;

// Read on each call, so every message box follows the current global title.
QString Title() { return mdlGlobal::gstrSoftwareTitle; }

// The error message: the error's description + "!.  ".
void ShowError(const QString& description) {
  MsgBox(description + QStringLiteral("!.  "), platform::vbExclamation | platform::vbOKOnly, Title());
}

// Same file, also when one of the two names goes through a link or a "..".
bool SameFile(const QString& a, const QString& b) {
  // An empty name matches nothing, so an empty current data folder never blocks a save.
  if (a.isEmpty() || b.isEmpty()) return false;
  const QFileInfo fa(a);
  const QFileInfo fb(b);
  // canonicalFilePath resolves links but is empty for a missing file, so it is used only when both
  // exist; otherwise cleaned absolute paths are compared, e.g. "/a/b/../c.csv" equals "/a/c.csv".
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

frmDownloadMainList::frmDownloadMainList(frmMain& owner) : QDialog(&owner), m_main(owner) {
  setObjectName(QStringLiteral("frmDownloadMainList"));
  setWindowTitle(QStringLiteral("  ") + mdlGlobal::gstrSoftwareTitle + QStringLiteral(" Download Main Stock List"));
  setModal(true);

  lblLabel = named(new QLabel(QStringLiteral("US and World Stock Market in Yahoo "), this), QStringLiteral("lblLabel"));
  QFont bold = lblLabel->font();
  bold.setBold(true);
  lblLabel->setFont(bold);

  lstIndicesList = named(new QListWidget(this), QStringLiteral("lstIndicesList"));
  lstIndicesList->setFont(uikit::fixedFont());
  lstIndicesList->setSelectionMode(QAbstractItemView::SingleSelection);
  lstIndicesList->setMinimumSize(560, 300);

  shpFrame = named(new QFrame(this), QStringLiteral("shpFrame"));
  shpFrame->setFrameShape(QFrame::Box);
  shpFrame->setFrameShadow(QFrame::Sunken);
  lblStatus = named(new QLabel(QStringLiteral(". . .Status"), shpFrame), QStringLiteral("lblStatus"));
  // Blinking hides the label; its place stays so nothing around it moves.
  QSizePolicy keepPlace = lblStatus->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);
  lblStatus->setSizePolicy(keepPlace);
  auto* frameRow = new QHBoxLayout(shpFrame);
  frameRow->setContentsMargins(8, 4, 8, 4);
  frameRow->addWidget(lblStatus);

  cmdDownload = uikit::button(this, "cmdDownload", QStringLiteral("Download"), 110);
  cmdClose = uikit::button(this, "cmdClose", QStringLiteral("Close"), 110);
  // The cancel button lies outside the visible area: Esc reaches it, the mouse does not.
  cmdForCancel = named(new QPushButton(QStringLiteral("For Cancel"), this), QStringLiteral("cmdForCancel"));
  // Not auto-default and never focused, so Enter and Tab never reach it; Esc reaches the cancel
  // path through reject().
  cmdForCancel->setAutoDefault(false);
  cmdForCancel->setFocusPolicy(Qt::NoFocus);
  cmdForCancel->setGeometry(-200, -200, 90, 25);

  tmrMyTimer = named(new QTimer(this), QStringLiteral("tmrMyTimer"));
  // Each tick toggles the label, so one full blink takes 700 ms.
  tmrMyTimer->setInterval(350);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(shpFrame, 1);
  bottom->addSpacing(12);
  bottom->addWidget(cmdDownload);
  bottom->addWidget(cmdClose);
  auto* col = new QVBoxLayout(this);
  col->addWidget(lblLabel);
  col->addWidget(lstIndicesList, 1);
  col->addLayout(bottom);

  // Connected before Form_Load, so selecting row 0 there already sets the first tooltip.
  connect(lstIndicesList, &QListWidget::currentRowChanged, this, [this](int) { lstIndicesList_Click(); });
  connect(tmrMyTimer, &QTimer::timeout, this, &frmDownloadMainList::tmrMyTimer_Timer);
  connect(cmdDownload, &KwButton::Click, this, &frmDownloadMainList::cmdDownload_Click);
  connect(cmdClose, &KwButton::Click, this, &frmDownloadMainList::cmdClose_Click);
  connect(cmdForCancel, &QPushButton::clicked, this, &frmDownloadMainList::cmdForCancel_Click);

  Form_Load();
  // Sized after the list is filled; ShowModal's centring uses this size.
  adjustSize();
}

frmDownloadMainList::~frmDownloadMainList() = default;

void frmDownloadMainList::ShowModal(frmMain& owner) {
  frmDownloadMainList dialog(owner);
  // The place is kept in twips; 0 in both means none was stored. Centring example: owner x 100,
  // width 800, dialog width 600 gives x = 100 + 400 - 300 = 200.
  if (owner.frmDownloadMainListTop != 0 || owner.frmDownloadMainListLeft != 0)
    dialog.move(platform::TwipsToPixels(owner.frmDownloadMainListLeft),
                platform::TwipsToPixels(owner.frmDownloadMainListTop));
  else
    dialog.move(owner.x() + owner.width() / 2 - dialog.width() / 2,
                owner.y() + owner.height() / 2 - dialog.height() / 2);
  dialog.exec();
}

void frmDownloadMainList::Form_Load() { FillIndicesList(); }

void frmDownloadMainList::FillIndicesList() {
  lstIndicesList->clear();
  lstIndicesList->addItems(GetWorldIndices());
  lstIndicesList->setCurrentRow(0);
  lblStatus->setText(QStringLiteral("Total %1 Indices ").arg(lstIndicesList->count()));
  cmdDownload->setEnabled(true);
}

void frmDownloadMainList::lstIndicesList_Click() {
  const QListWidgetItem* item = lstIndicesList->currentItem();
  // The tooltip belongs to the whole list and follows the current row; with no current item the
  // previous tooltip stays.
  if (item) lstIndicesList->setToolTip(mainlistbuilder::RowTooltip(item->text()));
}

// The status label keeps its place when hidden, so blinking never moves the layout.
void frmDownloadMainList::tmrMyTimer_Timer() { lblStatus->setHidden(!lblStatus->isHidden()); }

void frmDownloadMainList::cmdClose_Click() {
  // Stored in twips, rounded, for ShowModal to reuse next time.
  m_main.frmDownloadMainListTop = std::lround(platform::PixelsToTwips(y()));
  m_main.frmDownloadMainListLeft = std::lround(platform::PixelsToTwips(x()));
  done(QDialog::Rejected);
}

void frmDownloadMainList::cmdForCancel_Click() { cmdClose_Click(); }

void frmDownloadMainList::reject() {
  // Closing in the middle of a build would pull the window away from the handler that runs it.
  if (m_building) return;
  cmdForCancel_Click();
}

void frmDownloadMainList::cmdDownload_Click() {
  // DoEvents inside fetchPages lets another click arrive during a build; this keeps it from
  // starting a second one.
  if (m_building) return;
  const QListWidgetItem* item = lstIndicesList->currentItem();
  if (!item) return;
  const QString row = item->text();
  // Any answer but OK leaves everything as it was.
  if (MsgBox(QStringLiteral("Please confime download all components from '") + mainlistbuilder::RowForQuestion(row) +
                 QStringLiteral("'. "),
             platform::vbQuestion | platform::vbOKCancel, Title()) != platform::vbOK)
    return;

  // Held for the rest of the function, so it ends on either return path below.
  const frmMain::BusyScope busy(m_main, frmMain::Work::MainListBuilder);
  m_building = true;
  // Cleared so an earlier run's answer cannot open a list this run did not save.
  mIsOpenNewList = false;
  tmrMyTimer->start();
  cmdClose->setEnabled(false);
  cmdDownload->setEnabled(false);
  setCursor(Qt::WaitCursor);

  // The page being read and the finished list live in a folder of their own, removed with
  // everything in it when the build ends, whichever way.
  QTemporaryDir work(QDir::tempPath() + QStringLiteral("/vantrel-mainlist-XXXXXX"));
  QString savedPath;
  if (!work.isValid()) {
    ShowError(QStringLiteral("Cannot create a temporary folder in ") + QDir::tempPath() + QStringLiteral(": ") +
              work.errorString());
  } else {
    // The page file (.$$$) and the list (.csv) share one base name made from the current time.
    const QString base =
        work.path() + QLatin1Char('/') + platform::FormatDate(platform::Now(), QStringLiteral("mmddyyhhnnss"));
    MainListBuild build(row);
    // A false return has already shown its message; the page file goes before the list is written.
    if (fetchPages(build, base + QStringLiteral(".$$$"))) {
      QFile::remove(base + QStringLiteral(".$$$"));
      // ReplaceFile returns an empty string on success, else the text of the failure.
      const QString failure = platform::ReplaceFile(base + QStringLiteral(".csv"), build.listBytes());
      if (!failure.isEmpty()) {
        ShowError(failure);
      } else {
        showDroppedMembers(build.notes());
        // Only a Saved outcome asks about opening; NotSaved and Failed leave mIsOpenNewList false.
        if (saveList(base + QStringLiteral(".csv"), &savedPath) == Outcome::Saved)
          mIsOpenNewList = MsgBox(kOpenQuestion, platform::vbQuestion | platform::vbYesNo, Title()) == platform::vbYes;
      }
    }
  }

  // Cleared before either exit, so closing and the buttons work again.
  m_building = false;
  unsetCursor();
  if (mIsOpenNewList) {
    m_main.mstrWorkingPath = savedPath;
    m_main.mstrCallFrom = QStringLiteral("NEWMAINLIST");
    // The accepted path skips showIdle, so the blinking is stopped here.
    tmrMyTimer->stop();
    done(QDialog::Accepted);
    return;
  }
  // Puts back the buttons and the count, and shows the label in case the blink left it hidden.
  showIdle();
}

bool frmDownloadMainList::fetchPages(MainListBuild& build, const QString& pagePath) {
  // The host is read once and used for every page.
  const QString host = marketdata::QuoteHost();
  // build.page() counts from 0, so the status shows page + 1.
  while (build.state() == MainListBuild::State::NeedPage) {
    const int page = build.page();
    lblStatus->setText(QStringLiteral(". . get main list from HTML page %1 ").arg(page + 1));
    // Lets the status repaint while the fetch blocks; other events run here too, hence the
    // m_building guards.
    platform::DoEvents();

    // The fetch warns itself about an empty reply; any other failure gets the same warning here.
    bool warned = false;
    marketdata::Context ctx = mdlGlobal::DefaultContext();
    const QString title = ctx.messageTitle;
    // Wraps the message box only to note that the fetch warned by itself, so no second warning
    // follows.
    ctx.msgBox = [&warned, title](const QString& prompt, int style) {
      warned = true;
      return MsgBox(prompt, style, title);
    };
    if (!marketdata::GetYahooFileFromInternet(mainlistbuilder::ComponentPageAddress(host, build.ticker(), page),
                                              pagePath, true, true, ctx)) {
      if (!warned) MsgBox(kDownloadWarning, platform::vbExclamation | platform::vbOKOnly, Title());
      // Marks the build as failed by fetch, then stops at once without reaching the switch.
      build.fetchFailed();
      return false;
    }
    QFile file(pagePath);
    // A page that cannot be read back stops the loop without telling the build.
    if (!file.open(QIODevice::ReadOnly)) {
      ShowError(file.errorString());
      return false;
    }
    const QByteArray reply = file.readAll();
    file.close();

    lblStatus->setText(QStringLiteral(". . . extracting main list from HTML page %1 ").arg(page + 1));
    platform::DoEvents();
    // The build decides from this page whether another one is needed.
    build.addPage(mainlistbuilder::PageText(reply));
  }
  // Only None counts as success; TooManyPages gets its own message, FetchFailed returns without
  // one.
  switch (build.failure()) {
    case MainListBuild::Failure::None:
      return true;
    case MainListBuild::Failure::TooManyPages:
      ShowError(QStringLiteral("The index lists more than %1 pages of components").arg(mainlistbuilder::kMaxPages));
      return false;
    case MainListBuild::Failure::FetchFailed:
      return false;
    case MainListBuild::Failure::NothingFound:
      break;
  }
  // NothingFound leaves the switch and lands here.
  MsgBox(kNothingFound, platform::vbExclamation | platform::vbOKOnly, Title());
  return false;
}

frmDownloadMainList::Outcome frmDownloadMainList::saveList(const QString& listPath, QString* savedPath) {
  // A missing label gives an empty path, which SameFile never matches.
  const QString current = m_main.lblYahooDataFolder ? m_main.lblYahooDataFolder->text() : QString();
  for (;;) {
    const QString chosen = m_main.OpenFolder(current, true, QString(), false);
    // An empty choice offers a retry: OK opens the picker again, Cancel gives up.
    if (chosen.isEmpty()) {
      if (MsgBox(kNotSavedQuestion, platform::vbExclamation | platform::vbOKCancel, Title()) == platform::vbOK)
        continue;
      return Outcome::NotSaved;
    }
    // Refuses to write over the list the main window is using; OK picks again.
    if (SameFile(chosen, current)) {
      if (MsgBox(kInUseQuestion, platform::vbExclamation | platform::vbOKCancel, Title()) == platform::vbOK) continue;
      return Outcome::NotSaved;
    }
    // For an existing file, OK goes on to write it and Cancel opens the picker again.
    if (QFileInfo::exists(chosen) &&
        MsgBox(kOverwriteQuestion, platform::vbExclamation | platform::vbOKCancel, Title()) != platform::vbOK)
      continue;

    QFile source(listPath);
    if (!source.open(QIODevice::ReadOnly)) {
      ShowError(source.errorString());
      return Outcome::Failed;
    }
    const QString failure = platform::ReplaceFile(chosen, source.readAll());
    if (!failure.isEmpty()) {
      ShowError(QStringLiteral("Cannot write ") + chosen + QStringLiteral(": ") + failure);
      return Outcome::Failed;
    }
    *savedPath = chosen;
    return Outcome::Saved;
  }
}

void frmDownloadMainList::showDroppedMembers(const QStringList& notes) {
  if (notes.isEmpty()) return;
  QString text = QStringLiteral("These members were left out of the new list:");
  // Caps the list, e.g. 25 notes show 20 lines and ". . . and 5 more".
  for (qsizetype i = 0; i < notes.size() && i < kMaxNotesShown; ++i) text += QLatin1Char('\n') + notes[i];
  if (notes.size() > kMaxNotesShown) text += QStringLiteral("\n. . . and %1 more").arg(notes.size() - kMaxNotesShown);
  MsgBox(text, platform::vbExclamation | platform::vbOKOnly, Title());
}

void frmDownloadMainList::showIdle() {
  tmrMyTimer->stop();
  cmdClose->setEnabled(true);
  cmdDownload->setEnabled(true);
  lblStatus->setText(QStringLiteral("Total %1 Indices ").arg(lstIndicesList->count()));
  lblStatus->setVisible(true);
}
