// frmMain's pattern finder side: the finder panel's handlers (and, as they come, the finder run).
#include "core/frmMain.h"

void frmMain::optWhatPattern_Click(int Index) {
  // Selecting a direction shows the stored results of that direction; the finder run keeps
  // those results and fills this in.
  Q_UNUSED(Index);
}
