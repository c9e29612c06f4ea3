#include "portfolio/ui/portfoliotab.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/uikit.h"

using uikit::named;

QWidget* BuildPortfolioTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabPortfolio"));
  w.lstPortfolioList = named(new QListWidget(page), QStringLiteral("lstPortfolioList"));
  w.lstPortfolioList->setFont(uikit::fixedFont());

  QWidget* panelWidget = w.fraPortfolioPanel = named(new QWidget(page), QStringLiteral("fraPortfolioPanel"));
  auto* buttons = new QHBoxLayout(panelWidget);
  buttons->setContentsMargins(0, 0, 0, 0);
  w.cmdRefreshLastPrice =
      uikit::button(panelWidget, "cmdRefreshLastPrice", QStringLiteral("Refresh Last Price"), 160);
  w.cmdExportPortfolio = uikit::button(panelWidget, "cmdExportPortfolio", QStringLiteral("Export"), 110);
  w.cmdRefreshLastPrice->setEnabled(false);
  w.cmdExportPortfolio->setEnabled(false);
  buttons->addStretch(1);
  buttons->addWidget(w.cmdRefreshLastPrice);
  buttons->addWidget(w.cmdExportPortfolio);

  auto* col = new QVBoxLayout(page);
  col->addWidget(w.lstPortfolioList, 1);
  col->addWidget(panelWidget);
  return page;
}
