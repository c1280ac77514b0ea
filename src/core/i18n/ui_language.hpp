#pragma once
// The first-run language: the user's Windows display language when a translation for it exists.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

// One of `available_codes` (as spelled there) or "en". A locale name such as "ja-JP" matches a
// code exactly or by its primary subtag ("ja"), ignoring letter case; only "-" separates
// subtags. An absent or blank name gives "en". Of two codes that differ only in letter case the
// later one wins.
std::string resolve_ui_language(std::optional<std::string_view> locale_name,
                                const std::vector<std::string>& available_codes);

}  // namespace relaydesk
