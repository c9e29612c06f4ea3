#include "core/uikit.h"

#include <QEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>

#include "button/kwbutton.h"

namespace uikit {

namespace {

class ListEvents : public QObject {
 public:
  ListEvents(QObject* parent, std::function<void(int, int)> keyDown,
             std::function<void(int, int, double, double)> rightButtonDown)
      : QObject(parent), m_keyDown(std::move(keyDown)), m_rightButtonDown(std::move(rightButtonDown)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      m_keyDown(key->key(), int(key->modifiers()));
    } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        m_rightButtonDown(int(mouse->button()), int(mouse->modifiers()), mouse->position().x(), mouse->position().y());
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int, int)> m_keyDown;
  std::function<void(int, int, double, double)> m_rightButtonDown;
};

}  // namespace

KwButton* button(QWidget* parent, const char* name, const QString& caption, int widthPx) {
  auto* b = named(new KwButton(parent), QString::fromLatin1(name));
  b->setCaption(caption);
  b->setFixedSize(widthPx, 27);
  return b;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QGroupBox* group(const QString& title, QWidget* parent) { return new QGroupBox(title, parent); }

QFont fixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

void forwardListEvents(QListWidget* list, std::function<void(int key, int shift)> keyDown,
                       std::function<void(int button, int shift, double x, double y)> rightButtonDown) {
  // Key presses arrive at the list, mouse presses at its viewport.
  auto* events = new ListEvents(list, std::move(keyDown), std::move(rightButtonDown));
  list->installEventFilter(events);
  list->viewport()->installEventFilter(events);
}

}  // namespace uikit
