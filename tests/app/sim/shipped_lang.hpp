#pragma once
// The translations as shipped, for scenarios that run in a language other than English.
#include <filesystem>

#include "support/source_tree.hpp"

namespace relaydesk::sim {

inline const std::filesystem::path SHIPPED_LANG = tests::source_tree() / "lang";

}  // namespace relaydesk::sim
