// Files as the program leaves them: raw UTF-8 bytes, read while the program may be replacing them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "harness/wait.hpp"

namespace relaydesk::e2e {

// The whole file, or nothing when it is missing or cannot be opened.
std::optional<std::string> read_file(const std::filesystem::path& path);
// Creates the parent folders; true when every byte was written.
bool write_file(const std::filesystem::path& path, std::string_view bytes);
// The first content of the file for which accept returns true (any content when accept is empty).
std::optional<std::string> wait_for_file(const std::filesystem::path& path, Millis timeout,
                                         const std::function<bool(const std::string&)>& accept = {});

}  // namespace relaydesk::e2e
