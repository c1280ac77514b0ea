#include "app/startup_registration.hpp"

#include "core/files/file_io.hpp"

namespace relaydesk {

std::string startup_command(const std::filesystem::path& exe_path) {
    return "\"" + files::path_to_utf8(exe_path) + "\"";
}

bool is_startup_enabled(Desktop& desktop, const std::string& command) {
    const auto value = desktop.read_run_value(std::string(APP_NAME));
    return value && *value == command;
}

RegistryResult enable_startup(Desktop& desktop, const std::string& command) {
    return desktop.write_run_value(std::string(APP_NAME), command);
}

RegistryResult disable_startup(Desktop& desktop) { return desktop.delete_run_value(std::string(APP_NAME)); }

}  // namespace relaydesk
