#pragma once
// The settings store: named text values below one root, each kept with its type
// (plain or expandable string). The only way in and out of saved settings.
#include <QString>

namespace mdlGlobal {

// The stored text of a value, or "" when it cannot be read (missing, unreadable
// or corrupt store). With ShowError true a failure shows the settings error box.
QString RegReadString(const QString& ValueName, bool ShowError = false);
// Stores Value as a plain string (REG_SZ). True on success.
bool RegWriteString(const QString& ValueName, const QString& Value, bool ShowError = false);
// Stores Value as an expandable string (REG_EXPAND_SZ). True on success.
bool RegWriteExpandString(const QString& ValueName, const QString& Value, bool ShowError = false);

}  // namespace mdlGlobal

namespace platform {

// Path of the settings file: $VANTREL_REGISTRY_FILE, else <user config folder>/Vantrel/settings.json.
QString SettingsFilePath();
// The stored type of a value: "REG_SZ", "REG_EXPAND_SZ", or "" when it is not stored.
QString RegValueType(const QString& ValueName);
// The text of the settings error box (both lines).
QString RegistryErrorText();
// Replaces %NAME% references by environment values, as expandable strings are read back.
QString ExpandEnvironmentReferences(const QString& text);

}  // namespace platform
