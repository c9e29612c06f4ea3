/*
 * Helpers for window tests: they collect message box prompts and list item texts, check that a
 * widget draws its text in equal-width columns, read and write settings under the program's root
 * key, and run the event loop in short steps.
 */
#include "common/windowfixture.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QThread>

#include "core/globals.h"
#include "platform/registry.h"

namespace testsupport {

QStringList WindowFixture::prompts() const {
  QStringList out;
  for (const auto& box : boxes.shown()) out << box.prompt;
  return out;
}

QStringList ItemTexts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

QString NotInColumns(const QWidget* widget) {
  const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  if (widget->font().family() != fixed)
    return QStringLiteral("the font is %1, not the fixed font %2").arg(widget->font().family(), fixed);
  const QFontMetrics metrics = widget->fontMetrics();
  const int width = metrics.horizontalAdvance(QLatin1Char('W'));
  // Compares each printable ASCII character, space to tilde, with 'W'; the first one of another
  // width is named in the result.
  for (char c = ' '; c <= '~'; ++c) {
    const int advance = metrics.horizontalAdvance(QLatin1Char(c));
    if (advance != width)
      return QStringLiteral("'%1' is %2 pixels wide, 'W' %3").arg(QLatin1Char(c)).arg(advance).arg(width);
  }
  return QString();
}

QString Reg(const QString& name) { return mdlGlobal::RegReadString(mdlGlobal::gstrRegistryRoot + name); }

void SetReg(const QString& name, const QString& value) {
  mdlGlobal::RegWriteString(mdlGlobal::gstrRegistryRoot + name, value);
}

void Pump(int times) {
  for (int i = 0; i < times; ++i) {
    QCoreApplication::processEvents();
    // The sleep gives other threads and processes time even when the queue is empty, so at least
    // times × 5 ms pass.
    QThread::msleep(5);
  }
}

}  // namespace testsupport
