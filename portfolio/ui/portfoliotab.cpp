#include "portfolio/ui/portfoliotab.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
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

// Shows each line's columns; the hidden record after them stays out of sight.
class PortfolioLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = portfolio::VisibleColumnsOf(option->text);
  }
};

// Keeps the headings over the list's text: where the list's frame and text margin put it (known
// once the list is laid out and styled), less the sideways scroll.
class HeadingFollower : public QObject {
 public:
  HeadingFollower(QListWidget* list, QLabel* heading) : QObject(heading), m_list(list), m_heading(heading) {
    QObject::connect(list->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
    heading->parentWidget()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show) place();
    return false;
  }

 private:
  void place() {
    const int textMargin = m_list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_list) + 1;
    m_heading->move(m_list->frameWidth() + textMargin - m_list->horizontalScrollBar()->value(), 0);
  }

  QListWidget* m_list;
  QLabel* m_heading;
};

}  // namespace

QWidget* BuildPortfolioTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabPortfolio"));
  w.lstPortfolioList = named(new QListWidget(page), QStringLiteral("lstPortfolioList"));
  w.lstPortfolioList->setFont(uikit::fixedFont());
  w.lstPortfolioList->setSortingEnabled(false);  // sorted by the program, see stocklistview::addTextSorted
  w.lstPortfolioList->setItemDelegate(new PortfolioLineDelegate(w.lstPortfolioList));

  // The headings stand over the padded columns in the same font, where the list draws its text,
  // and move with the list when it scrolls sideways.
  auto* headingStrip = new QWidget(page);
  w.lblPortfolioHeading =
      named(new QLabel(portfolio::PortfolioHeadingsText(), headingStrip), QStringLiteral("lblPortfolioHeading"));
  w.lblPortfolioHeading->setFont(uikit::fixedFont());
  w.lblPortfolioHeading->setTextFormat(Qt::PlainText);
  w.lblPortfolioHeading->resize(w.lblPortfolioHeading->sizeHint());
  headingStrip->setFixedHeight(w.lblPortfolioHeading->height());
  new HeadingFollower(w.lstPortfolioList, w.lblPortfolioHeading);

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
  w.cmdRefreshLastPrice = uikit::button(panelWidget, "cmdRefreshLastPrice", QStringLiteral("Refresh Last Price"), 160);
  w.cmdExportPortfolio = uikit::button(panelWidget, "cmdExportPortfolio", QStringLiteral("Export"), 110);
  w.cmdRefreshLastPrice->setEnabled(false);
  w.cmdExportPortfolio->setEnabled(false);
  QObject::connect(w.cmdRefreshLastPrice, &KwButton::Click, &w, &frmMain::cmdRefreshLastPrice_Click);
  QObject::connect(w.cmdExportPortfolio, &KwButton::Click, &w, &frmMain::cmdExportPortfolio_Click);
  buttons->addStretch(1);
  buttons->addWidget(w.cmdRefreshLastPrice);
  buttons->addWidget(w.cmdExportPortfolio);

  auto* col = new QVBoxLayout(page);
  col->setSpacing(2);
  col->addWidget(headingStrip);
  col->addWidget(w.lstPortfolioList, 1);
  col->addSpacing(4);
  col->addWidget(panelWidget);
  return page;
}
