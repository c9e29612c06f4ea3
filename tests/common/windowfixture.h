#pragma once
// The surroundings of a window test: a temporary data folder and settings file (TestEnv), and
// scripts for every seam a window reaches: message and input boxes, the file dialog, the page
// and editor opener, and the program's end. Everything is restored when the fixture goes.
//
//   testsupport::WindowFixture f;
//   f.boxes.answer(platform::vbYes);            // answers, in order; then the default button
//   f.dialogs.answer(f.env.path("data/x.txt"));  // or f.dialogs.cancel(), f.dialogs.fail("text")
//   ... create the window, act on it ...
//   QCOMPARE(f.prompts(), QStringList{...});     // f.boxes.shown() has icons, buttons, titles
//   QCOMPARE(f.pages.opened().size(), 1);
//   QCOMPARE(f.ends.calls(), 0);
#include <QString>
#include <QStringList>

#include "common/testenv.h"
#include "platform/desktop.h"
#include "platform/events.h"
#include "platform/msgbox.h"

class QListWidget;
class QWidget;

namespace testsupport {

struct WindowFixture {
  TestEnv env;
  platform::MsgBoxScript boxes;
  platform::FileDialogScript dialogs;
  platform::PageOpenerScript pages;
  platform::EndProgramRecorder ends;

  // The texts of the message boxes shown so far, in order.
  QStringList prompts() const;
};

// The texts of a list's items, in order.
QStringList ItemTexts(const QListWidget* list);

// Why `widget` does not show its text in columns, or "" when it does: its font is the system's
// fixed font and every printable ASCII character of it has the same width. What the font calls
// itself does not count: Qt reports some fonts whose characters all have one width as not of
// fixed pitch (Noto Sans Mono, the monospace font of many desktops).
QString NotInColumns(const QWidget* widget);

// A setting below the program's root ("Main\\Last Tab"), read or written without error box.
QString Reg(const QString& name);
void SetReg(const QString& name, const QString& value);

// Lets the event queue run `times` times with a short sleep after each, so that timers, other
// threads and other processes get on (for the screenshot programs).
void Pump(int times);

}  // namespace testsupport
