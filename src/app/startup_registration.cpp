/*
 * Builds the quoted exe path that serves as the Run value, and reads, writes or deletes that value
 * through the StartupEntry port, always under the APP_NAME value name.
 */
#include "app/startup_registration.hpp"

#include "core/files/file_io.hpp"

namespace relaydesk {

std::string startup_command(const std::filesystem::path& exe_path) {
    // The quotes keep a path that contains spaces together as a single command.
    std::string command(1, '"');
    command += files::path_to_utf8(exe_path);
    command += '"';
    return command;
}

bool is_startup_enabled(StartupEntry& run_key, const std::string& command) {
    const auto value = run_key.read_run_value(std::string(APP_NAME));
    return value && *value == command;
}

RegistryResult enable_startup(StartupEntry& run_key, const std::string& command) {
    return run_key.write_run_value(std::string(APP_NAME), command);
}

RegistryResult disable_startup(StartupEntry& run_key) { return run_key.delete_run_value(std::string(APP_NAME)); }

}  // namespace relaydesk
