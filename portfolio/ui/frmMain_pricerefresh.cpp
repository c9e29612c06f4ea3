// The portfolio's price refresh ("Refresh Last Price"). Until the refresh of every line's last
// price and gain is built here, running it saves the portfolio as it stands, so that an Add or
// Update with "Refresh Price After Close" ticked is stored as without it.
#include "core/frmMain.h"

void frmMain::cmdRefreshLastPrice_Click() { SavePortfolio(); }
