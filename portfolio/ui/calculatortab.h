#pragma once
// The "Spread Cal." tab: the trade calculator's inputs (trade, commission, budget), its two
// commands and the ticker with the price ladder below them.
class QWidget;
class frmMain;

QWidget* BuildCalculatorTab(frmMain& w);
