/*
 * Builds the "Pattern Finder" tab page. The left side holds the hit list and a wrapping status
 * label; the right side is a fixed-width panel with three buttons, a three-way pattern direction
 * choice and the run's options. Every control is stored in a public member of the main window and
 * wired to that window's handler, so this builder only creates and connects widgets. Events that
 * have no Qt signal (keys in the list and on the tab bar, the right button in the list) pass
 * through one FinderPanelEvents filter, which is owned by the window.
 */
#include "analysis/ui/findertab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "button/kwbutton.h"
#include "core/frmMain.h"
#include "core/uikit.h"

using uikit::named;

namespace {

// The finder panel's key and mouse events that have no signal: Space in the hit list and on
// the tab bar, and the right button on the hit list (which must not move the current line).
class FinderPanelEvents : public QObject {
 public:
  // Parenting the filter to the window ties its lifetime to the window; the reference is used on
  // each event to tell the watched widgets apart.
  explicit FinderPanelEvents(frmMain& w) : QObject(&w), m_w(w) {}

  // Key presses are forwarded and still return false, so the list and the tab bar keep their own
  // key handling; only the right-button press is consumed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (watched == m_w.lstFoundPattern) {
        m_w.lstFoundPattern_KeyDown(key->key(), int(key->modifiers()));
      } else if (watched == m_w.ssTabMainMenu->tabBar()) {
        m_w.ssTabMainMenu_KeyDown(key->key(), int(key->modifiers()));
      }
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_w.lstFoundPattern->viewport()) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Returning true keeps the press from the list, so a right click never moves the current row
      // and never fires currentRowChanged; every other button reaches the list as usual.
      if (mouse->button() == Qt::RightButton) {
        // These are viewport coordinates, because the filter is installed on the viewport and not
        // on the list.
        const QPoint at = mouse->position().toPoint();
        m_w.lstFoundPattern_MouseDown(2, int(mouse->modifiers()), at.x(), at.y());
        return true;
      }
    }
    return false;
  }

 private:
  frmMain& m_w;
};

}  // namespace

// ssTabMainMenu must already exist on the window, because its tab bar receives the filter below.
QWidget* BuildFinderTab(frmMain& w) {
  auto* page = named(new QWidget, QStringLiteral("tabPatternFinder"));

  w.lstFoundPattern = named(new QListWidget(page), QStringLiteral("lstFoundPattern"));
  w.lstFoundPattern->setFont(uikit::fixedFont());
  w.lblFinderStatus = named(new QLabel(page), QStringLiteral("lblFinderStatus"));
  w.lblFinderStatus->setWordWrap(true);

  auto* left = new QVBoxLayout;
  left->addWidget(w.lstFoundPattern, 1);
  left->addWidget(w.lblFinderStatus);

  QWidget* panelWidget = w.fraFinderPanel = named(new QWidget(page), QStringLiteral("fraFinderPanel"));
  panelWidget->setFixedWidth(236);
  auto* panel = new QVBoxLayout(panelWidget);
  panel->setContentsMargins(0, 0, 0, 0);

  w.cmdStartFinder = uikit::button(panelWidget, "cmdStartFinder", QStringLiteral("Start Finder"), 200);
  // Start and Pause begin disabled; nothing in this builder enables them.
  w.cmdStartFinder->setEnabled(false);
  QObject::connect(w.cmdStartFinder, &KwButton::Click, &w, &frmMain::cmdStartFinder_Click);
  w.cmdPause = uikit::button(panelWidget, "cmdPause", QStringLiteral("Pause"), 200);
  w.cmdPause->setEnabled(false);
  QObject::connect(w.cmdPause, &KwButton::Click, &w, &frmMain::cmdPause_Click);
  w.cmdStrenghtWeakSet = uikit::button(panelWidget, "cmdStrenghtWeakSet", QStringLiteral("Marker Setup"), 200);
  QObject::connect(w.cmdStrenghtWeakSet, &KwButton::Click, &w, &frmMain::cmdStrenghtWeakSet_Click);

  auto* direction = uikit::group(QStringLiteral("Pattern"), panelWidget);
  auto* dirRow = new QHBoxLayout(direction);
  const QString optCaptions[3] = {QStringLiteral("Positive"), QStringLiteral("Negative"), QStringLiteral("Both")};
  for (int i = 0; i < 3; ++i) {
    // The object names carry the index, from optWhatPattern_0 to optWhatPattern_2.
    w.optWhatPattern[i] =
        named(new QRadioButton(optCaptions[i], direction), QStringLiteral("optWhatPattern_%1").arg(i));
    dirRow->addWidget(w.optWhatPattern[i]);
  }
  // Positive is checked before the toggled connections exist, so building never calls
  // optWhatPattern_Click.
  w.optWhatPattern[0]->setChecked(true);
  for (int i = 0; i < 3; ++i) {
    // toggled fires for the button turned off as well as the one turned on; forwarding only the
    // checked one gives one call per change, with 0 Positive, 1 Negative, 2 Both.
    QObject::connect(w.optWhatPattern[i], &QRadioButton::toggled, &w, [&w, i](bool checked) {
      if (checked) w.optWhatPattern_Click(i);
    });
  }

  auto* options = uikit::group(QStringLiteral("Options"), panelWidget);
  auto* grid = new QGridLayout(options);
  w.dtpLastDateAs = named(new QDateEdit(options), QStringLiteral("dtpLastDateAs"));
  w.dtpLastDateAs->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
  w.dtpLastDateAs->setCalendarPopup(true);
  w.cboMinVolume = named(new QComboBox(options), QStringLiteral("cboMinVolume"));
  // Editable, so a value outside the list can be typed; the entries themselves may contain a
  // thousands comma, as in "1,000".
  w.cboMinVolume->setEditable(true);
  for (const char* v : {"0", "1", "5", "10", "100", "150", "250", "500", "1,000"})
    w.cboMinVolume->addItem(QString::fromLatin1(v));
  w.chkSaveToText = named(new QCheckBox(QStringLiteral("Save to File"), options), QStringLiteral("chkSaveToText"));
  w.chkAppendMode = named(new QCheckBox(QStringLiteral("Append"), options), QStringLiteral("chkAppendMode"));
  w.chkHideZeroLevel =
      named(new QCheckBox(QStringLiteral("Hide Zero Level"), options), QStringLiteral("chkHideZeroLevel"));
  // All three boxes are ticked before chkSaveToText is connected, so the initial state does not
  // call chkSaveToText_Click.
  for (QCheckBox* c : {w.chkSaveToText, w.chkAppendMode, w.chkHideZeroLevel}) c->setChecked(true);
  QObject::connect(w.chkSaveToText, &QCheckBox::toggled, &w, &frmMain::chkSaveToText_Click);
  grid->addWidget(uikit::caption(QStringLiteral("Last Date as"), options), 0, 0);
  grid->addWidget(w.dtpLastDateAs, 0, 1);
  grid->addWidget(uikit::caption(QStringLiteral("Min. Vol (K)"), options), 1, 0);
  grid->addWidget(w.cboMinVolume, 1, 1);
  grid->addWidget(w.chkSaveToText, 2, 0);
  grid->addWidget(w.chkAppendMode, 2, 1);
  grid->addWidget(w.chkHideZeroLevel, 3, 0, 1, 2);

  panel->addWidget(w.cmdStartFinder, 0, Qt::AlignHCenter);
  panel->addWidget(w.cmdPause, 0, Qt::AlignHCenter);
  panel->addWidget(w.cmdStrenghtWeakSet, 0, Qt::AlignHCenter);
  panel->addSpacing(4);
  panel->addWidget(direction);
  panel->addWidget(options);
  panel->addStretch(1);

  // currentRowChanged fires only when the row actually changes; clicking the current row again
  // does not call lstFoundPattern_Click.
  QObject::connect(w.lstFoundPattern, &QListWidget::currentRowChanged, &w, &frmMain::lstFoundPattern_Click);
  auto* events = new FinderPanelEvents(w);
  w.lstFoundPattern->installEventFilter(events);
  // A list view's mouse presses arrive at its viewport, not at the view, so the right-button check
  // needs this second installation.
  w.lstFoundPattern->viewport()->installEventFilter(events);
  w.ssTabMainMenu->tabBar()->installEventFilter(events);

  auto* row = new QHBoxLayout(page);
  // The list side takes all the spare width, while the panel keeps its fixed 236 pixels.
  row->addLayout(left, 1);
  row->addWidget(panelWidget);
  return page;
}
