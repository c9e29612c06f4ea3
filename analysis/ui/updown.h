#pragma once
// A spinner of two arrow buttons tied to a buddy label: a click steps the whole number shown
// in the label by one within [Min, Max], writes it back and raises Change().
#include <QWidget>

class QLabel;
class QToolButton;

class UpDown : public QWidget {
  Q_OBJECT

 public:
  explicit UpDown(QWidget* parent = nullptr);

  void setBuddy(QLabel* buddy) { m_buddy = buddy; }
  int Min() const { return m_min; }
  int Max() const { return m_max; }
  void setMin(int min) { m_min = min; }
  void setMax(int max) { m_max = max; }

  // What a click on the up (+1) or down (-1) arrow does.
  void step(int direction);

 signals:
  void Change();

 private:
  QLabel* m_buddy = nullptr;
  QToolButton* m_up = nullptr;
  QToolButton* m_down = nullptr;
  int m_min = 2;
  int m_max = 180;
};
