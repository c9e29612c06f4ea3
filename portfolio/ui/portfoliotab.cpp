#include "portfolio/ui/portfoliotab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/uikit.h"
#include "portfolio/portfolioline.h"

using uikit::named;

namespace {

// Hands the list's key presses and mouse presses to frmMain's handlers. A right click is
// consumed, so that it does not move the current line: the menu acts on the selected line.
class PortfolioListEvents : public QObject {
 public:
  PortfolioListEvents(frmMain& w, QObject* parent) : QObject(parent), m_w(w) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      m_w.lstPortfolioList_KeyDown(key->key(), int(key->modifiers()));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        m_w.lstPortfolioList_MouseDown(int(mouse->button()), int(mouse->modifiers()), mouse->position().x(),
                                       mouse->position().y());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  frmMain& m_w;
};

}  // namespace

QWidget* BuildPortfolioTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabPortfolio"));
  w.lstPortfolioList = named(new QListWidget(page), QStringLiteral("lstPortfolioList"));
  w.lstPortfolioList->setFont(uikit::fixedFont());
  w.lstPortfolioList->setSortingEnabled(false);  // sorted by the program, see stocklistview::addTextSorted
  w.lstPortfolioList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  // The headings stand over the padded columns in the same font; the label sits inside the
  // list's frame width so that the columns line up.
  w.lblPortfolioHeading = named(new QLabel(portfolio::PortfolioHeadingsText(), page),
                                QStringLiteral("lblPortfolioHeading"));
  w.lblPortfolioHeading->setFont(uikit::fixedFont());
  w.lblPortfolioHeading->setTextFormat(Qt::PlainText);
  const int frame = w.lstPortfolioList->frameWidth();
  w.lblPortfolioHeading->setContentsMargins(frame + 2, 0, 0, 0);

  // Mouse presses arrive at the list's viewport, key presses at the list.
  auto* events = new PortfolioListEvents(w, w.lstPortfolioList);
  w.lstPortfolioList->installEventFilter(events);
  w.lstPortfolioList->viewport()->installEventFilter(events);
  QObject::connect(w.lstPortfolioList, &QListWidget::currentRowChanged, &w, [&w](int) { w.lstPortfolioList_Click(); });
  QObject::connect(w.lstPortfolioList, &QListWidget::itemClicked, &w,
                   [&w](QListWidgetItem*) { w.lstPortfolioList_Click(); });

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
  col->setSpacing(2);
  col->addWidget(w.lblPortfolioHeading);
  col->addWidget(w.lstPortfolioList, 1);
  col->addSpacing(4);
  col->addWidget(panelWidget);
  return page;
}
