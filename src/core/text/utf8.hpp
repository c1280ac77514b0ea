#pragma once
// UTF-8 is the one text encoding inside the program. These helpers count, cut and walk code
// points, and hold the one white-space set that every trim and blank test uses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaydesk::text {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

// Decodes the code point at `pos` and advances `pos`. Malformed sequences (bad lead byte, bad or
// missing continuation, overlong forms, surrogates, values above U+10FFFF) yield U+FFFD and
// advance by one byte, so every byte string decodes.
char32_t decode_next(std::string_view s, std::size_t& pos) noexcept;

// Appends the UTF-8 form of `cp`; surrogates and values above U+10FFFF append U+FFFD.
void append_utf8(std::string& out, char32_t cp);
std::string to_utf8(char32_t cp);

// True when `s` is well-formed UTF-8 (no surrogates, no overlong forms).
bool is_valid_utf8(std::string_view s) noexcept;

// Replaces every malformed sequence by U+FFFD.
std::string sanitize_utf8(std::string_view s);

// Number of code points.
std::size_t cp_length(std::string_view s) noexcept;

// The first `n` code points of `s` (all of `s` when it is shorter).
std::string_view cp_prefix(std::string_view s, std::size_t n) noexcept;

// The program's white space: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085, U+00A0, U+1680,
// U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000 (29 characters).
constexpr bool is_white_space(char32_t c) noexcept {
    if (c <= 0x20) return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
    if (c < 0x85) return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trim_left(std::string_view s) noexcept;
std::string_view trim_right(std::string_view s) noexcept;
std::string_view trim(std::string_view s) noexcept;

// Empty or white space only.
bool is_blank(std::string_view s) noexcept;

// ASCII-only case helpers for names, keys and extensions (never for user text).
std::string ascii_lower(std::string_view s);
constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_alnum(char c) noexcept { return (c >= '0' && c <= '9') || is_ascii_letter(c); }
bool ascii_iequals(std::string_view a, std::string_view b) noexcept;

}  // namespace relaydesk::text
