/*
 * Builds a margin-free column of two auto-repeating arrow buttons that take no focus, and turns
 * each click into step(+1) or step(-1) on the buddy label's number.
 */
#include "updown.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_up = new QToolButton(this);
  m_up->setObjectName(QStringLiteral("up"));
  m_up->setArrowType(Qt::UpArrow);
  m_down = new QToolButton(this);
  m_down->setObjectName(QStringLiteral("down"));
  m_down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {m_up, m_down}) {
    b->setFixedSize(16, 11);
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
  connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDown::step(int direction) {
  if (!m_buddy) return;
  bool ok = false;
  const int now = m_buddy->text().trimmed().toInt(&ok);
  // An unreadable label restarts at Min, and the upper bound is never below Min. For example,
  // "180" stepped up with Max 180 clamps 181 back to 180.
  const int next = std::clamp(ok ? now + direction : m_min, m_min, std::max(m_min, m_max));
  if (ok && next == now) return;
  m_buddy->setText(QString::number(next));
  emit Change();
}
