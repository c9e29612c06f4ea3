#pragma once
// The stock list's part of the "Yahoo D/L" tab: the list file's path, the check-box list and
// the count label. The download side builds the tab around it (marketdata/ui/downloadtab.h).
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class frmMain;

struct StockListPane {
  QVBoxLayout* column = nullptr;   // path row, list, count row: the tab adds its lines below
  QHBoxLayout* countRow = nullptr;  // holds lblYahooListCount; room on its right
};

// Creates lblYahooDataFolder, lstYahooSecuritiesList (with its placeholder line) and
// lblYahooListCount on `page`.
StockListPane BuildStockListPane(frmMain& w, QWidget* page);
