/*
 * Marks each change of the time as the user's or the program's. event() records which kind of user
 * input is being handled while the base class processes it, and the dateTimeChanged handler, which
 * runs during that processing, emits userChanged or userClicked according to that mark. A change
 * made outside event() finds the mark at None and emits nothing.
 */
#include "marketdata/ui/scheduletimeedit.h"

#include <QApplication>
#include <QEvent>

ScheduleTimeEdit::ScheduleTimeEdit(QWidget* parent) : QDateTimeEdit(parent) {
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    if (m_input == Input::Keys) emit userChanged();
    if (m_input == Input::Mouse) emit userClicked();
  });
}

bool ScheduleTimeEdit::event(QEvent* event) {
  Input input = Input::None;
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::FocusOut:  // typed text is taken when the box is left
      input = Input::Keys;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      input = Input::Mouse;
      break;
    case QEvent::Timer:  // the arrow buttons repeat while the mouse holds them
      if (QApplication::mouseButtons() != Qt::NoButton) input = Input::Mouse;
      break;
    default:
      break;
  }
  // An event sent while another is still being handled keeps the outer mark, so the outermost
  // input decides the signal.
  if (input == Input::None || m_input != Input::None) return QDateTimeEdit::event(event);
  m_input = input;
  const bool handled = QDateTimeEdit::event(event);
  // Reset once the base class returns, so a later setDateTime from the program emits nothing.
  m_input = Input::None;
  return handled;
}
