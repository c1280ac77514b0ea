#pragma once
// Version tags such as "1.9.3" or "v1.10": compared part by part as numbers of any size.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk::update {

// The parts of a version tag as decimal numbers without leading zeros ("0" for zero), so that
// numbers of any size compare exactly. The tag is optional white space, an optional "v" or "V",
// then parts of one or more decimal digits separated by "."; absent for anything else.
std::optional<std::vector<std::string>> parse_version(std::string_view tag);

// True when `latest` is a newer version than `current`; absent when either does not parse.
// At the first differing part the larger number wins; a longer tag that extends the other
// (1.9.2.0 against 1.9.2) is newer.
std::optional<bool> is_newer(std::string_view latest, std::string_view current);

}  // namespace relaydesk::update
