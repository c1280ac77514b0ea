#pragma once
// Start at sign-in: the value "Relaydesk" in the current user's Run key. The registry is the only
// record; it is read afresh whenever a label or a toggle needs it.
#include <filesystem>
#include <string>
#include <string_view>

#include "app/ports/startup_entry.hpp"

namespace relaydesk {

inline constexpr std::string_view RUN_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view APP_NAME = "Relaydesk";

// The full path of the executable in double quotes, without arguments. A development build is
// started the same way: its exe keeps its data beside it like the shipped one.
std::string startup_command(const std::filesystem::path& exe_path);

// True only when the value exists and equals `command` exactly (case counts), so a value left by
// a copy in another folder does not count for this one.
bool is_startup_enabled(StartupEntry& run_key, const std::string& command);
RegistryResult enable_startup(StartupEntry& run_key, const std::string& command);
RegistryResult disable_startup(StartupEntry& run_key);

}  // namespace relaydesk
