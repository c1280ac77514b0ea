#pragma once
// Width normalisation for send-time transforms: explicit ranges and tables only, so characters
// outside them (circled digits, squared abbreviations, unit signs) are never touched.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk::transform {

inline constexpr char32_t FULLWIDTH_ASCII_START = 0xFF01;
inline constexpr char32_t FULLWIDTH_ASCII_END = 0xFF5E;
inline constexpr char32_t FULLWIDTH_TO_ASCII_OFFSET = 0xFEE0;
inline constexpr char32_t IDEOGRAPHIC_SPACE = 0x3000;

// U+FF01..U+FF5E become U+0021..U+007E and U+3000 becomes a space; everything else, malformed
// bytes included, is copied unchanged.
std::string fullwidth_ascii_to_halfwidth(std::string_view text);

// Half-width katakana and punctuation (U+FF61..U+FF9D) become full-width; a half-width base
// followed by a half-width voiced or semi-voiced mark combines into one character where Unicode
// has one; a mark left over becomes the full-width spacing mark.
std::string halfwidth_kana_to_fullwidth(std::string_view text);

// What the character at `pos` becomes under the switched-on conversions above, for a caller that
// converts while doing other work in the same pass: the new character and the bytes it replaces
// (3, or 6 for a kana with its voiced mark); absent when the character is not converted.
struct WidthConversion {
    char32_t to = 0;
    std::size_t length = 0;
};
std::optional<WidthConversion> convert_width_at(std::string_view text, std::size_t pos, bool fullwidth_ascii,
                                                bool halfwidth_kana) noexcept;

}  // namespace relaydesk::transform
