#pragma once
// The signed-in user's Windows display language as a locale name ("ja-JP").
#include <optional>
#include <string>

#include "app/ports/environment.hpp"

namespace relaydesk::win32 {

// The Environment port on Windows.
class Win32Environment final : public Environment {
public:
    // Absent when it cannot be determined; never fails.
    std::optional<std::string> ui_locale() noexcept override;
};

}  // namespace relaydesk::win32
