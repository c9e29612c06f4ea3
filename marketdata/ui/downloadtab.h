#pragma once
// The "Yahoo D/L" tab: the stock list pane with the download's progress lines below it, and
// the download panel (start and browse buttons, history host, hi-speed mode, schedule, temporary
// folders) beside it.
class QWidget;
class frmMain;

// Builds the tab, and the clock labels lblDateTime(0..4) of the five tabs beside the tab bar
// (each shown with its own tab).
QWidget* BuildDownloadTab(frmMain& w);
