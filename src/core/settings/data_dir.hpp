#pragma once
// Where the program keeps its files: the data directory beside the executable (a copied
// program folder carries its data with it), or under LOCALAPPDATA for a read-only app-package
// install; shipped resources beside the executable.
#include <filesystem>
#include <optional>
#include <string_view>

namespace relaydesk {

inline constexpr std::string_view APP_ICON_RELATIVE_PATH = "trelly_app/assets/relaydesk.ico";
inline constexpr std::string_view TRAY_ICON_RELATIVE_PATH = "trelly_app/assets/relaydesk_tray.ico";

// True when a directory component of the executable's path is exactly "WindowsApps".
bool is_packaged_install(const std::filesystem::path& exe_path);

struct DataDirEnvironment {
    std::optional<std::filesystem::path> local_app_data;  // LOCALAPPDATA
    std::optional<std::filesystem::path> user_profile;    // USERPROFILE, the fallback for a package
};

std::filesystem::path writable_data_dir(const std::filesystem::path& exe_path, const DataDirEnvironment& env);

// A shipped file's path, relative to the directory holding the executable.
std::filesystem::path resource_path(const std::filesystem::path& exe_path, std::string_view relative);
std::filesystem::path app_icon_path(const std::filesystem::path& exe_path);
std::filesystem::path tray_icon_path(const std::filesystem::path& exe_path);

}  // namespace relaydesk
