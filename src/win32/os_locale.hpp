#pragma once
// The signed-in user's Windows display language as a locale name ("ja-JP").
#include <optional>
#include <string>

namespace relaydesk::win32 {

// Absent when it cannot be determined; never fails.
std::optional<std::string> get_os_ui_locale() noexcept;

}  // namespace relaydesk::win32
