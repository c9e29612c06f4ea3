// Preparing the shared context menu for a list. Until the menu's full rules (the quote-site
// pages, the stock list and favorites commands) are built here, the menu offers the portfolio
// commands alone: "Add to Portfolio" for any list, and on the portfolio list its update and
// delete items, captioned for the Current stock.
#include <QAction>
#include <QMenu>

#include "core/frmMain.h"

void frmMain::PreparePopupMenu(const QString& Mode) {
  const QString& S = mstrCurrentStockName;
  for (QAction* item : mnuMainRoot->actions()) item->setVisible(false);
  mnuDeleteFromPortfolio->setEnabled(false);
  mnuAddtoPortfolio->setText(QStringLiteral("Add Stock '") + S + QStringLiteral("' to Portfolio . . ."));
  mnuAddtoPortfolio->setVisible(true);
  mnuAddtoPortfolio->setEnabled(true);
  if (Mode == QStringLiteral("PORTFOLIO")) {
    mnuAddtoPortfolio->setText(QStringLiteral("Update Portfolio for Stock '") + S + QStringLiteral("' . . ."));
    mnuDeleteFromPortfolio->setText(QStringLiteral("Delete Stock '") + S + QStringLiteral("' from Portfolio"));
    mnuDeleteFromPortfolio->setVisible(true);
    mnuDeleteFromPortfolio->setEnabled(true);
  }
}
