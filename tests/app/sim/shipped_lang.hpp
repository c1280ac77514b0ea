#pragma once
// The translations as shipped, for scenarios that run in a language other than English.
#include <filesystem>

namespace relaydesk::sim {

inline const std::filesystem::path SHIPPED_LANG = std::filesystem::path(RELAYDESK_SOURCE_DIR) / "lang";

}  // namespace relaydesk::sim
