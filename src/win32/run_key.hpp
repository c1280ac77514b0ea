#pragma once
// The current user's Run key: one text value per program started at sign-in.
#include <optional>
#include <string>

#include "app/ports/startup_entry.hpp"

namespace relaydesk::win32 {

// The StartupEntry port on Windows.
class Win32StartupEntry final : public StartupEntry {
public:
    std::optional<std::string> read_run_value(const std::string& name) override;
    RegistryResult write_run_value(const std::string& name, const std::string& data) override;
    RegistryResult delete_run_value(const std::string& name) override;
};

}  // namespace relaydesk::win32
