#pragma once
// The settings file: INI text read value by value with defaults and clamps, written in one
// fixed layout.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/settings/app_settings.hpp"

namespace relaydesk {

inline constexpr std::string_view SETTINGS_FILE_NAME = "Relaydesk.ini";

// The settings from the bytes of an existing settings file; never fails. `unreadable` is set
// when the bytes are not UTF-8 or not INI (all defaults, language "en").
struct LoadedSettings {
    AppSettings settings;
    bool unreadable = false;
    std::string read_error;  // the system's reason when the file could not be read at all
};
LoadedSettings settings_from_bytes(std::string_view bytes);

// The file's text exactly as written (CR LF, " = ", one empty line after each section).
std::string settings_to_bytes(const AppSettings& settings);

// Never fails. A missing file gives the defaults with the language from `first_run_language`
// (called only then); an unusable one gives the defaults with "en".
LoadedSettings load_settings_file(const std::filesystem::path& path,
                                  const std::function<std::string()>& first_run_language);
AppSettings load_settings(const std::filesystem::path& path, const std::function<std::string()>& first_run_language);

// Writes atomically; throws files::FileError on failure.
void save_settings(const AppSettings& settings, const std::filesystem::path& path);

}  // namespace relaydesk
