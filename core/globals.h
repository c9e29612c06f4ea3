#pragma once
// Module globals shared by all windows of the main program. The widget-free libraries never
// read them: they get what they need through marketdata::Context (core/maincontext.h) or a
// parameter.
// None is saved; each lives for the whole run.
#include <QString>
#include <QStringList>
#include <array>

namespace mdlGlobal {

extern bool gIsStarting;             // start-up in progress
extern QString gstrRegistryRoot;     // root of every saved setting
extern QString gstrSoftwareTitle;    // application title ("Vantrel")
extern QString gstrIndexName;        // local name of the loaded list's index entry
extern std::array<QString, 6> gstrSmaName;  // "SMA(10)" ... "SMA(180)"
extern QStringList gstrStrengthMarker;      // strength marker rules in memory
extern QStringList gstrWeakMarker;          // weak marker rules in memory
extern QString gstrDefaultStrengthMarker;
extern QString gstrDefaultWeakMarker;
extern long glngTimeZoneHours;       // local zone offset in whole hours

inline constexpr const char* kRegistryRoot = "HKLM\\SOFTWARE\\Harnwick\\Vantrel\\Saved Data\\";

// Sets the globals that never change after start-up (title, root, SMA names). Used by Main
// and by tests that need the globals without starting the program.
void InitGlobals();

}  // namespace mdlGlobal
