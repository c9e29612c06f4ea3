/*
 * Builds the main window's shared controls. button() names each KwButton through named() so
 * lookups by objectName find it, fixes its height at 27 pixels and uses the width that the caller
 * passes.
 */
#include "core/uikit.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>

#include "button/kwbutton.h"

namespace uikit {

KwButton* button(QWidget* parent, const char* name, const QString& caption, int widthPx) {
  auto* b = named(new KwButton(parent), QString::fromLatin1(name));
  b->setCaption(caption);
  b->setFixedSize(widthPx, 27);
  return b;
}

QLabel* caption(const QString& text, QWidget* parent) { return new QLabel(text, parent); }

QGroupBox* group(const QString& title, QWidget* parent) { return new QGroupBox(title, parent); }

QFont fixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace uikit
