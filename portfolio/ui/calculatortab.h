#pragma once
// The "Spread Cal." tab: the trade calculator's inputs (trade, commission, budget) and the
// frame that holds its results.
class QWidget;
class frmMain;

QWidget* BuildCalculatorTab(frmMain& w);
