#pragma once
// The identification text that Vantrel passes as a Downloader's ID and that the download
// server requires before it starts a run: 96 characters, kept as a setting whose built-in
// default is the same constant in both programs.
#include <QString>

namespace dlprotocol {

inline constexpr char kDefaultIdentificationText[] =
    "ZOVsBDqneW5lDbGj5wCFya6s9BXToNLa5mzmSjpu6ZWjIgSJKLl92QQ1sjNkU9Y5ke7jD7Br5LX5UR46dYids1CiAFfb1hRV";
static_assert(sizeof(kDefaultIdentificationText) == 96 + 1);

// Name of the setting below the settings root.
inline constexpr char kIdentificationSetting[] = "Downloader\\ID Key";

// The stored identification text, or the built-in default when none is stored. Reads the
// settings store at every call (linked from vantrel_dlidentity).
QString IdentificationText();

}  // namespace dlprotocol
