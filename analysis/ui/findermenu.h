#pragma once
// How the finder list prepares the main window's shared context menu before it opens it: the
// preparation for a mode ("FINDER") belongs to the context menu's code; the finder panel calls
// it through this one function, which that code installs.
#include <QString>
#include <functional>

class frmMain;

namespace findermenu {

using Prepare = std::function<void(frmMain& window, const QString& mode)>;

// Installs the preparation; returns the previous one. With none installed the menu opens as it
// stands.
Prepare SetPrepare(Prepare prepare);
// Prepares the menu for the mode through the installed preparation.
void PrepareMenu(frmMain& window, const QString& mode);

}  // namespace findermenu
