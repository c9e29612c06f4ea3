// The stock list switch: "Browse", the switch button, going to the favorites list and back to
// the main list, and opening a main list that the builder made. Every way of changing the list
// runs through SwitchStockList, which changes the window's state only once the new file is
// there to be loaded.
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/favoritesfile.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "core/stocklistfile.h"
#include "core/stocklistview.h"
#include "platform/msgbox.h"

using platform::MsgBox;

namespace {

const QString kGotoFavorites = QStringLiteral("GOTOFAVORITES");
const QString kGotoMain = QStringLiteral("GOTOMAIN");
const QString kExitFromFavorites = QStringLiteral("EXITFROMFAVORITES");
const QString kNewMainList = QStringLiteral("NEWMAINLIST");

const QString kGoToFavoritesCaption = QStringLiteral("Go to Favorites");
const QString kBackToMainCaption = QStringLiteral("Back to Main");

const QString kNoFavoritesFile = QStringLiteral(
    "There is no stock favorites file in working folder!. Please right click to add it at least one item from this "
    "Main stock list. ");
const QString kListFileNotFound = QStringLiteral("Stock text file is not found!. ");
const QString kReadyQuestion = QStringLiteral(
    "Is machine ready connecting to Internet?, please click OK button to continue or click Cancel button to abort.  ");

// The offer to save a changed list before the switch, by the reason of the switch.
QString SaveOfferText(const QString& callFrom, bool favoritesShown) {
  if (callFrom == kGotoMain)
    return QStringLiteral(
        "Yahoo Favorites stock list is changed. Would you like to save it before go back to Main list?. ");
  if (callFrom == kExitFromFavorites)
    return QStringLiteral("Yahoo Favorites stock list is changed. Would you like to save it before Exit?. ");
  if (callFrom == kNewMainList)
    return favoritesShown
               ? QStringLiteral(
                     "Yahoo Favorites stock list is changed. Would you like to save it before open new Main stock?. ")
               : QStringLiteral(
                     "Yahoo Main stock list is changed. Would you like to save it before open new Main stock Exit?. ");
  return QStringLiteral("Yahoo Main stock list is changed. Would you like to save it before go to Favorites list?. ");
}

}  // namespace

void frmMain::cmdBrowseYahooData_Click() {
  // A switch in the middle of other work (a paused finder run, a refresh) would pull the list
  // and its folder from under that work.
  if (IsBusy()) return;
  SwitchStockList();
}

bool frmMain::SwitchStockList() {
  const BusyScope busy(*this, Work::ListSwitch);
  const QString callFrom = mstrCallFrom;
  QListWidget* list = lstYahooSecuritiesList;

  if (list->count() > 0 && mIsUpdateYahooList) {
    if (MsgBox(SaveOfferText(callFrom, mIsFavoritesList), platform::vbQuestion | platform::vbYesNo,
               mdlGlobal::gstrSoftwareTitle) == platform::vbYes &&
        !SaveStockList(lblYahooDataFolder->text())) {
      // The changes could not be written (the error was shown): the window stays on this list,
      // as loading another would leave them nowhere. Nothing of this switch carries over.
      mstrCallFrom.clear();
      mIsOpenNewMainList = false;
      mIsKeepForms = false;
      return false;
    }
  }
  mstrCallFrom.clear();

  // Which file: the favorites beside the current list, the main list again or a new main list
  // (handed over in mstrWorkingPath), or the one the user picks.
  bool toFavorites = false;
  QString path;
  if (callFrom == kGotoFavorites) {
    path = favorites::FavoritesPath(mdlGlobal::GetFolderPath(lblYahooDataFolder->text()));
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
      MsgBox(kNoFavoritesFile, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
      return true;
    }
    toFavorites = true;
  } else if (mIsOpenNewMainList) {
    mIsOpenNewMainList = false;
    path = mstrWorkingPath;
  } else {
    path = OpenFolder(lblYahooDataFolder->text(), false, QString());
  }
  if (path.isEmpty()) return true;
  if (!QFileInfo(path).isFile()) {
    // Nothing has changed yet: the list shown, its path and the favorites state all stay.
    MsgBox(kListFileNotFound, platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    return true;
  }

  // From here the new list is loaded. The main list's path is kept while the favorites show.
  if (toFavorites && !mIsFavoritesList) mstrWorkingPath = lblYahooDataFolder->text();
  mIsFavoritesList = toFavorites;
  lblYahooDataFolder->setText(path);
  lblYahooDataFolder->setToolTip(path);
  mIsLoadingList = true;

  // The finder's results and the portfolio belong to the list that was shown.
  lblFinderStatus->clear();
  lstFoundPattern->clear();
  for (QStringList* lines : {&mstrFinderResultPositive, &mstrFinderResultNegative, &mstrFinderResultBoth})
    lines->clear();
  for (QString* status : {&mstrFinderStatusPositive, &mstrFinderStatusNegative, &mstrFinderStatusBoth}) status->clear();
  lstPortfolioList->clear();

  if (!mIsKeepForms)
    for (QWidget* w : OtherWindows()) w->close();
  mIsKeepForms = false;

  LoadStockList(path);
  CheckIndexEntry();
  mIsLoadingList = false;

  cmdBrowseYahooData->setEnabled(!mIsFavoritesList);
  cmdSwitchMainFavorites->setCaption(mIsFavoritesList ? kBackToMainCaption : kGoToFavoritesCaption);
  return true;
}

void frmMain::cmdSwitchMainFavorites_Click() {
  if (cmdSwitchMainFavorites->Caption() == kGoToFavoritesCaption)
    mnuGotoFavorites_Click();
  else
    mnuGotoMain_Click();
}

void frmMain::mnuGotoFavorites_Click() {
  if (IsBusy()) return;
  mstrCallFrom = kGotoFavorites;
  mIsKeepForms = true;
  SwitchStockList();
  ssTabMainMenu->setCurrentIndex(1);
}

void frmMain::mnuGotoMain_Click() { GotoMain(); }

bool frmMain::GotoMain() {
  if (IsBusy()) return true;
  mIsOpenNewMainList = true;
  if (mstrCallFrom.isEmpty()) mstrCallFrom = kGotoMain;
  mIsKeepForms = true;
  const bool switched = SwitchStockList();
  ssTabMainMenu->setCurrentIndex(1);
  return switched;
}

void frmMain::mnuDownloadMainList_Click() {
  if (IsBusy()) return;
  if (stocklistview::isPlaceholderList(lstYahooSecuritiesList) &&
      MsgBox(kReadyQuestion, platform::vbOKCancel | platform::vbQuestion, mdlGlobal::gstrSoftwareTitle) !=
          platform::vbOK)
    return;
  // The builder hands the new list over in mstrWorkingPath, which holds the main list's path
  // while the favorites are shown: when they stay shown, they get their way back again.
  const QString mainPath = mstrWorkingPath;
  ShowDownloadMainList();
  if (mstrCallFrom == kNewMainList) {
    mIsOpenNewMainList = true;
    SwitchStockList();
    if (mIsFavoritesList) mstrWorkingPath = mainPath;
  }
}
