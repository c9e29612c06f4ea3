#pragma once
// The newest price of a security of the main window's current data folder, for the portfolio's
// windows.
#include <QString>

#include "portfolio/editor.h"

class frmMain;

// The newest adjusted close of the local name's price database and that row's date text; price
// 0 when the database is missing or empty.
portfolio::LastQuote GetPortfolioLastQuote(const frmMain& w, const QString& localName);
