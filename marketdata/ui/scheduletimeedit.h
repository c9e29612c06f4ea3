#pragma once
// The schedule's time box: a time edit that tells a change made by the user (typing, the arrow
// keys, the wheel, the arrow buttons, the context menu's steps) from a change made by the
// program, which sets the time when it loads the settings or moves the schedule on.
#include <QDateTimeEdit>

class ScheduleTimeEdit : public QDateTimeEdit {
  Q_OBJECT

 public:
  explicit ScheduleTimeEdit(QWidget* parent = nullptr);

 signals:
  // The user changed the time with the keyboard, the wheel or the context menu.
  void userChanged();
  // The user changed the time with the mouse on the arrow buttons.
  void userClicked();

 protected:
  bool event(QEvent* event) override;

 private:
  enum class Input { None, Keys, Mouse };
  Input m_input = Input::None;  // the user input being handled now
};
