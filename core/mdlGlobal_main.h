#pragma once
// The program's start procedure and its single-copy guard.

#include <QString>

class frmMain;

namespace mdlGlobal {

// Starts the program: refuses a second running copy ("Software is already running!", then the
// program ends), shows the splash window, sets the globals, loads the main window, places it,
// marks the menu items, keeps the splash up for a while and shows the main window. Returns
// true once the main window is shown, false when the start was refused.
bool Main();

// Closes the main window and the splash window and releases the single-copy lock, so that a
// later Main() starts afresh (tests; the real program ends through platform::EndProgram).
void UnloadProgram();

// The lock file that marks a running copy: beside the settings file.
QString SingleCopyLockPath();
// Releases the lock that Main() took, removing its file; the program ends right after (ending
// at once runs no destructor that would do it). Nothing when this copy holds no lock.
void ReleaseSingleCopyLock();

// Marks the main window's menu items for the context menu: every "mnu..." object gets the Tag
// "1", the menu's root the Tag "".
void MarkMenuItems(frmMain& w);

}  // namespace mdlGlobal
