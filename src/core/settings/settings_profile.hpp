#pragma once
// A settings profile: a settings file the user saved elsewhere and loads again.
#include <cstddef>
#include <optional>
#include <string_view>

#include "core/settings/app_settings.hpp"

namespace relaydesk {

// A settings file is a few kilobytes; a larger file is certainly something else.
inline constexpr std::size_t MAX_SETTINGS_PROFILE_BYTES = 1024 * 1024;

// The settings a profile holds, read exactly as the program's own settings file. Absent when the
// bytes are not a settings file at all: not UTF-8, not INI, or INI without any of the settings
// file's sections (another program's file), so a wrong pick cannot reset every preference.
std::optional<AppSettings> read_settings_profile(std::string_view bytes);

}  // namespace relaydesk
