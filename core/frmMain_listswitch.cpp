// Going back from the favorites list to the main list: reopens the main list remembered in
// mstrWorkingPath, after offering to save a changed favorites list.
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/globals.h"
#include "platform/msgbox.h"

using platform::MsgBox;

void frmMain::mnuGotoMain_Click() {
  const BusyScope busy(*this, Work::ListSwitch);
  mIsOpenNewMainList = true;
  if (mstrCallFrom.isEmpty()) mstrCallFrom = QStringLiteral("GOTOMAIN");
  mIsKeepForms = true;
  mIsFavoritesList = false;

  if (lstYahooSecuritiesList->count() > 0 && mIsUpdateYahooList) {
    const QString offer =
        mstrCallFrom == QStringLiteral("EXITFROMFAVORITES")
            ? QStringLiteral("Yahoo Favorites stock list is changed. Would you like to save it before Exit?. ")
            : QStringLiteral(
                  "Yahoo Favorites stock list is changed. Would you like to save it before go back to Main list?. ");
    if (MsgBox(offer, platform::vbQuestion | platform::vbYesNo, mdlGlobal::gstrSoftwareTitle) == platform::vbYes)
      SaveStockList(lblYahooDataFolder->text());
  }
  mstrCallFrom.clear();
  cmdBrowseYahooData->setEnabled(true);

  const QString path = mstrWorkingPath;
  mIsOpenNewMainList = false;
  if (!path.isEmpty()) {
    if (!QFileInfo(path).isFile()) {
      MsgBox(QStringLiteral("Stock text file is not found!. "), platform::vbExclamation, mdlGlobal::gstrSoftwareTitle);
    } else {
      lblYahooDataFolder->setText(path);
      lblYahooDataFolder->setToolTip(path);
      mIsLoadingList = true;
      lblFinderStatus->clear();
      lstFoundPattern->clear();
      lstPortfolioList->clear();
      mIsKeepForms = false;
      LoadStockList(path);
      CheckIndexEntry();
      mIsLoadingList = false;
    }
  }
  ssTabMainMenu->setCurrentIndex(1);
  cmdSwitchMainFavorites->setCaption(QStringLiteral("Go to Favorites"));
}
