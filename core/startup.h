#pragma once
// Small start-up and frame rules that need no window: where the main window goes, the
// time-zone hours, the finder's default date, the command line and the progress caption.
#include <QDate>
#include <QPoint>
#include <QString>
#include <optional>

namespace mdlGlobal {

// Top-left corner of the main window in twips. SavedX and SavedY are the saved texts;
// when both are numeric each is clamped to 0 and to the screen's far edge, otherwise the
// window is centred on the screen.
QPoint PlaceWindow(const QString& SavedX, const QString& SavedY, int ScreenWidth, int ScreenHeight,
                   int WindowWidth, int WindowHeight);

// Whole hours of a zone bias in minutes, halves to the even number (-330 -> -6, 210 -> 4).
long TimeZoneHours(long BiasMinutes);

// The finder's date for a given day: the Friday before on a Saturday or a Sunday, else the day.
QDate FinderLastDate(const QDate& Today);

// The program's command line after its name, arguments joined by blanks.
QString Command();
// Test seam: replaces what Command() returns; std::nullopt goes back to the real command line.
void SetCommand(std::optional<QString> CommandLine);

// Caption of the minimized window during a download: the part of Status between its first
// "(" and ")", " is ", Status1 without dots and trimmed, "...".
QString ProgressCaption(const QString& Status, const QString& Status1);

// "<title> Ver. <major>.<minor>.<revision>" from the application name and version.
QString VersionLine();

}  // namespace mdlGlobal
