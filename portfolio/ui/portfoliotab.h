#pragma once
// The "Portfolio" tab: the portfolio list and its button row (price refresh, export).
class QWidget;
class frmMain;

QWidget* BuildPortfolioTab(frmMain& w);
