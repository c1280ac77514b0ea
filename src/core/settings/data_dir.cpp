/*
 * Derives where the program writes its data and where its shipped resources lie, all from the
 * executable's path and, for a package install, the environment values passed in.
 */
#include "core/settings/data_dir.hpp"

#include "core/files/file_io.hpp"

namespace relaydesk {

bool is_packaged_install(const std::filesystem::path& exe_path) {
    const std::filesystem::path dir = exe_path.parent_path();
    // Compares whole path components, so a folder such as "MyWindowsApps" does not count.
    for (const auto& part : dir)
        if (part == "WindowsApps") return true;
    return false;
}

std::filesystem::path writable_data_dir(const std::filesystem::path& exe_path, const DataDirEnvironment& env) {
    if (!is_packaged_install(exe_path)) return exe_path.parent_path();
    // Package folders are read-only. Without LOCALAPPDATA, the profile's usual place for it.
    if (env.local_app_data && !env.local_app_data->empty()) return *env.local_app_data / "Relaydesk";
    if (env.user_profile && !env.user_profile->empty())
        return *env.user_profile / "AppData" / "Local" / "Relaydesk";
    // With neither variable set, even a package install falls back to the executable's folder.
    return exe_path.parent_path();
}

std::filesystem::path resource_path(const std::filesystem::path& exe_path, std::string_view relative) {
    return exe_path.parent_path() / files::path_from_utf8(relative);
}

std::filesystem::path app_icon_path(const std::filesystem::path& exe_path) {
    return resource_path(exe_path, APP_ICON_RELATIVE_PATH);
}

std::filesystem::path tray_icon_path(const std::filesystem::path& exe_path) {
    return resource_path(exe_path, TRAY_ICON_RELATIVE_PATH);
}

}  // namespace relaydesk
