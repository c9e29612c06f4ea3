#pragma once
// The "Pattern Finder" tab: the list of hits with its status line, and the finder panel
// (start, pause and marker setup buttons, the pattern direction, the run's options).
class QWidget;
class frmMain;

QWidget* BuildFinderTab(frmMain& w);
