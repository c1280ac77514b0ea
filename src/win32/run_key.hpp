#pragma once
// The current user's Run key: one text value per program started at sign-in.
#include <optional>
#include <string>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

std::optional<std::string> read_run_key_value(const std::string& name);
RegistryResult write_run_key_value(const std::string& name, const std::string& data);
RegistryResult delete_run_key_value(const std::string& name);

}  // namespace relaydesk::win32
