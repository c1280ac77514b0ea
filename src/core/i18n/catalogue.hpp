#pragma once
// The built-in English message catalogue and the names of the known languages.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace relaydesk {

inline constexpr std::string_view DEFAULT_LANGUAGE = "en";

struct CatalogueEntry {
    std::string_view key;
    std::string_view text;  // English; named fields {name}, literal braces doubled
};

inline constexpr std::size_t STRING_COUNT = 434;

// Every message key with its English text, grouped by kind in a fixed order.
extern const std::array<CatalogueEntry, STRING_COUNT> STRINGS;

// The English text of `key`, or empty when the catalogue has no such key.
std::optional<std::string_view> english_text(std::string_view key) noexcept;

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> LANGUAGE_DISPLAY_NAMES{{
    {"en", "English"},
    {"ja", "日本語"},
    {"zh", "简体中文"},
    {"es", "Español"},
    {"ko", "한국어"},
    {"pt-BR", "Português (Brasil)"},
    {"de", "Deutsch"},
}};

// The name the Language menu shows for `code`: its known display name, or the code itself.
std::string_view language_display_name(std::string_view code) noexcept;

}  // namespace relaydesk
