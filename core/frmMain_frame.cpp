// The main window as a whole: closing and ending the program, minimize and restore, the
// caption, the tab change, locking controls during long runs and the file dialog.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <initializer_list>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/frmTitle.h"
#include "core/globals.h"
#include "core/mdlGlobal_main.h"
#include "core/startup.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/msgbox.h"

using platform::MsgBox;

namespace {

const QString kStopDownload = QStringLiteral("Stop Download");
const QString kStartDownload = QStringLiteral("Start Download");
const QString kStopFinder = QStringLiteral("Stop Finder");
const QString kStartFinder = QStringLiteral("Start Finder");

// "Desc (*.txt)|*.txt|..." as a Qt filter "Desc (*.txt);;...".
QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString desc = parts[i].trimmed();
    const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')).trimmed();
    out << (desc.contains(QLatin1Char('(') + patterns + QLatin1Char(')'))
                ? desc
                : desc + QStringLiteral(" (") + patterns + QLatin1Char(')'));
  }
  return out.isEmpty() ? filter : out.join(QStringLiteral(";;"));
}

}  // namespace

// Other windows of the program that count as open: top-level windows, not menus or tips.
QList<QWidget*> frmMain::OtherWindows() const {
  QList<QWidget*> result;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == this || !w->isWindow()) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen) continue;
    if (w->objectName() == QStringLiteral("frmTitle")) continue;
    result.append(w);
  }
  return result;
}

// ------------------------------------------------------------------ closing

void frmMain::closeEvent(QCloseEvent* event) {
  if (mIsEnding) {
    event->accept();
    return;
  }
  bool cancel = false;
  Form_QueryUnload(cancel, 0);
  if (cancel)
    event->ignore();
  else
    event->accept();
}

void frmMain::Form_QueryUnload(bool& Cancel, int UnloadMode) {
  // The price refresh counts as a run here: it rewrites the portfolio's lines until it saves them.
  if (UnloadMode == 0 && (cmdStartFinder->Caption() == kStopFinder || cmdImportYahoo->Caption() == kStopDownload ||
                          IsBusyWith(Work::PriceRefresh))) {
    Cancel = true;
    return;
  }
  if (mIsFavoritesList) {
    MsgBox(QStringLiteral("Please go back to main stock list before exit!.  "), platform::vbInformation,
           mdlGlobal::gstrSoftwareTitle);
    Cancel = true;
    return;
  }
  const int answer = MsgBox(QStringLiteral("Would you like save data before exit?. "),
                            platform::vbQuestion | platform::vbYesNoCancel, mdlGlobal::gstrSoftwareTitle);
  if (answer == platform::vbYes) {
    SaveSettings();
  } else if (answer != platform::vbNo) {
    Cancel = true;
    return;
  }
  // A changed list would end with the program unsaved: it gets its own question, whatever the
  // answer about the settings was.
  if (mIsUpdateYahooList && !SaveChangedListBeforeExit()) {
    Cancel = true;
    return;
  }
  EndProgramNow();
}

void frmMain::EndProgramNow() {
  mIsEnding = true;
  mdlGlobal::ReleaseSingleCopyLock();
  platform::EndProgram(0);
}

bool frmMain::SaveChangedListBeforeExit() {
  const int answer = MsgBox(QStringLiteral("Stock list has changed. Would you like save it before exit?. "),
                            platform::vbQuestion | platform::vbYesNoCancel, mdlGlobal::gstrSoftwareTitle);
  // A list that could not be written keeps the program running (its error was shown), so the
  // changes are not lost with the exit.
  if (answer == platform::vbYes) return SaveStockList(lblYahooDataFolder->text());
  return answer == platform::vbNo;
}

void frmMain::cmdExit_Click() {
  // "Exit" waits for the price refresh to write its lines and save them.
  if (IsBusyWith(Work::PriceRefresh)) return;
  if (!mIsFavoritesList) {
    SaveSettings();
  } else {
    const int answer =
        MsgBox(QStringLiteral("Please go back to main stock list before exit!. Would you like to go now then exit?. "),
               platform::vbQuestion | platform::vbOKCancel, mdlGlobal::gstrSoftwareTitle);
    if (answer != platform::vbOK) return;
    mstrCallFrom = QStringLiteral("EXITFROMFAVORITES");
    // Favorites whose changes could not be written keep the program running on them.
    if (!GotoMain()) return;
    SaveSettings();
  }

  if (mIsUpdateYahooList) {
    if (!SaveChangedListBeforeExit()) return;
    // Unloading runs each window's own close handler (chart windows keep their options);
    // windows still open when the program ends below do not get that chance.
    for (QWidget* w : OtherWindows()) w->close();
  }

  hide();
  frmTitle* splash = frmTitle::Get();
  splash->lblSoftwareInfo[0]->setText(QStringLiteral("Thanks for used our software."));
  splash->lblSoftwareInfo[1]->setText(QStringLiteral("Software is being shutdown . . ."));
  splash->FitToText();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    splash->move(screen->geometry().center() - splash->rect().center());
  splash->show();
  for (int i = 1; i <= 50000; ++i) platform::DoEvents();
  EndProgramNow();
}

// ------------------------------------------------------------------ minimize and restore

void frmMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

void frmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) Form_Resize();
}

void frmMain::Form_Resize() {
  if (isMinimized()) {
    for (QWidget* w : OtherWindows()) {
      if (!w->isVisible()) continue;
      mHiddenWindows.append(w);
      w->hide();
    }
    return;
  }
  const QList<QPointer<QWidget>> hidden = std::exchange(mHiddenWindows, {});
  for (const QPointer<QWidget>& w : hidden)
    if (w) w->show();
  UpdateWindowCaption(mstrWindowCaption);
}

// ------------------------------------------------------------------ caption

void frmMain::UpdateWindowCaption(const QString& Text) {
  if (!isMinimized()) {
    QString caption = mstrWindowCaption;
    if (cmdImportYahoo->Caption() == kStopDownload && cmdImportYahoo->Enabled())
      caption += QStringLiteral(" Download in progress...");
    setWindowTitle(caption);
  } else if (!Text.isEmpty()) {
    setWindowTitle(Text);
  } else {
    setWindowTitle(mdlGlobal::ProgressCaption(lblStatus->text(), lblStatus1->text()));
  }
  platform::DoEvents();
}

// ------------------------------------------------------------------ tab change

void frmMain::ssTabMainMenu_Click(int PreviousTab) {
  Q_UNUSED(PreviousTab);
  cmdSwitchMainFavorites->setVisible(true);
  if (cmdImportYahoo->Caption() == kStopDownload) return;

  switch (ssTabMainMenu->currentIndex()) {
    case 1: {
      QListWidget* list = lstYahooSecuritiesList;
      if (list->count() > 0 && !list->currentItem()) list->setCurrentRow(0);
      if (list->count() > 0 && list->item(0)->text().startsWith(QLatin1Char('*')))
        list->setFocus();
      else
        cmdBrowseYahooData->setFocus();
      break;
    }
    case 2:
      lstFoundPattern->setToolTip(
          lstFoundPattern->count() == 0
              ? QString()
              : QStringLiteral(" Right click mouse to see candlestick chart or get more information from Yahoo "));
      lstFoundPattern->setFocus();
      break;
    case 3: {
      QListWidget* list = lstPortfolioList;
      if (list->count() > 0 && !list->currentItem()) list->setCurrentRow(0);
      const bool hasItems = list->count() > 0;
      list->setToolTip(
          hasItems ? QStringLiteral(" Right click mouse to see candlestick chart or get more options of Portfolio ")
                   : QString());
      cmdExportPortfolio->setEnabled(hasItems);
      cmdRefreshLastPrice->setEnabled(hasItems);
      list->setFocus();
      break;
    }
    case 4:
      cmdSwitchMainFavorites->setVisible(false);
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------------ locking controls

namespace {

// Sets the enabled state of each control; controls a later part of the window has not built
// yet (null members) are skipped, so they take part as soon as they exist.
void SetEnabled(std::initializer_list<QWidget*> controls, bool enabled) {
  for (QWidget* w : controls) {
    if (auto* button = qobject_cast<KwButton*>(w))
      button->setEnabled(enabled);
    else if (w)
      w->setEnabled(enabled);
  }
}

bool CaptionIs(const KwButton* button, const QString& caption) { return button && button->Caption() == caption; }

}  // namespace

void frmMain::EnableControls(bool IsEnabled, const QString& Mode) {
  const bool E = IsEnabled;
  const int ticked = TickedCount();
  if (Mode == QStringLiteral("Download")) {
    SetEnabled({cmdBrowseYahooData, cboHostList, chkEnableSchedule, chkHiSpeedMode, dtpSchedule, cboEveryMinute,
                cmdDeleteTempFolder, cmdSwitchMainFavorites, cmdStartFinder},
               E);
    // "Exit" stays locked while a finder run goes on, whatever the download does.
    if (CaptionIs(cmdStartFinder, kStartFinder)) SetEnabled({cmdExit}, E);
    if (ticked < 10) SetEnabled({chkHiSpeedMode}, false);
  } else if (Mode == QStringLiteral("Finder")) {
    int selected = -1;
    for (int i = 0; i < int(optWhatPattern.size()); ++i) {
      SetEnabled({optWhatPattern[i]}, E);
      if (optWhatPattern[i] && optWhatPattern[i]->isChecked()) selected = i;
    }
    if (selected >= 0) {
      // Selecting the option again refreshes what the finder panel shows for it.
      optWhatPattern[selected]->setChecked(true);
      optWhatPattern_Click(selected);
    }
    // The download panel follows only while something is ticked for it.
    if (ticked > 0) {
      SetEnabled({cmdBrowseYahooData, cboHostList, chkEnableSchedule, chkHiSpeedMode, dtpSchedule, cboEveryMinute}, E);
      if (ticked < 10) SetEnabled({chkHiSpeedMode}, false);
    }
    SetEnabled({chkSaveToText, chkAppendMode, dtpLastDateAs, cboMinVolume, chkHideZeroLevel}, E);
    // "Append" stays locked while "Save to File" is not ticked.
    if (E && chkSaveToText) chkSaveToText_Click();
    SetEnabled({cmdStrenghtWeakSet, cmdImportYahoo, cmdBrowseYahooData, cmdSwitchMainFavorites}, E);
    // "Exit" stays locked while a download goes on, whatever the finder does.
    if (CaptionIs(cmdImportYahoo, kStartDownload)) SetEnabled({cmdExit}, E);
    if (optWhatPattern[2] && optWhatPattern[2]->isChecked()) SetEnabled({chkHideZeroLevel}, false);
  }

  if (mIsFavoritesList) SetEnabled({cmdBrowseYahooData}, false);
  const bool hasPortfolio = lstPortfolioList && lstPortfolioList->count() > 0;
  SetEnabled({cmdExportPortfolio, cmdRefreshLastPrice}, hasPortfolio);
  platform::DoEvents();
}

// ------------------------------------------------------------------ file dialog and pointer

QString frmMain::OpenFolder(const QString& CurrentDir, bool IsSaveMode, const QString& Filter, bool ConfirmOverwrite) {
  platform::FileDialogRequest request;
  request.mode = IsSaveMode ? platform::FileDialogMode::Save : platform::FileDialogMode::Open;
  request.title = IsSaveMode ? QStringLiteral("Save Data Text File") : QStringLiteral("Open Data Text File");
  // The dialog opens in the folder with no file name filled in; a caller that passes the path
  // of an existing file (the current list) gets that file's folder.
  const QFileInfo current(CurrentDir);
  request.directory = !CurrentDir.isEmpty() && current.isFile() ? current.absolutePath() : CurrentDir;
  request.filter = QtFilter(Filter.isEmpty() ? QStringLiteral("TXT file (*.txt)|*.txt") : Filter);
  request.confirmOverwrite = ConfirmOverwrite;
  const platform::FileDialogResult result = platform::ShowFileDialog(this, request);
  if (result.failed()) {
    MsgBox(result.error, platform::vbExclamation, QStringLiteral("Open Database or Text Error"));
    return QString();
  }
  const QString chosen = result.path;
  if (chosen.isEmpty()) SetBusyPointer(false);
  return chosen;
}

void frmMain::SetTabEnabled(int Index, bool Enabled) {
  if (QWidget* page = ssTabMainMenu->widget(Index)) page->setEnabled(Enabled);
  if (!Enabled && Index == ssTabMainMenu->currentIndex()) return;
  ssTabMainMenu->setTabEnabled(Index, Enabled);
}

void frmMain::SetBusyPointer(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}
