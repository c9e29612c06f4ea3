#pragma once
// Small helpers for building the main window's tabs: every control gets its objectName (tests
// and other windows find controls by it), command buttons are KwButtons of one height.
#include <QFont>
#include <QString>

class KwButton;
class QGroupBox;
class QLabel;
class QWidget;

namespace uikit {

// Sets the objectName and returns the widget, so that a control is made and named in one line.
template <typename T>
T* named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// A command button with its objectName and caption, 27 pixels high.
KwButton* button(QWidget* parent, const char* name, const QString& caption, int widthPx = 132);
// A plain caption label (no objectName: nothing reads it).
QLabel* caption(const QString& text, QWidget* parent);
// A titled frame around a group of controls.
QGroupBox* group(const QString& title, QWidget* parent);
// The system's fixed-pitch font, for lists whose columns are padded with blanks.
QFont fixedFont();

}  // namespace uikit
