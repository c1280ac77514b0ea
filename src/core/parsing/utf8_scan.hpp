#pragma once
// Byte-level matchers for the parser's fixed patterns. The clipboard parser walks megabytes of
// text line by line, so these test the program's white space and decimal digits directly on
// UTF-8 with an ASCII fast path instead of decoding every character. Each matcher agrees with
// text::decode_next: a malformed byte is never white space or a digit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::scan {

inline constexpr std::array<bool, 128> ASCII_WHITE_SPACE = [] {
    std::array<bool, 128> t{};
    for (char32_t c = 0; c < 128; ++c) t[c] = text::is_white_space(c);
    return t;
}();

inline unsigned char byte_at(std::string_view s, std::size_t i) noexcept {
    return static_cast<unsigned char>(s[i]);
}

// Byte length of the white-space character starting at `pos`, 0 when there is none.
inline std::size_t white_space_length(std::string_view s, std::size_t pos) noexcept {
    const unsigned char b0 = byte_at(s, pos);
    if (b0 < 0x80) return ASCII_WHITE_SPACE[b0] ? 1 : 0;
    const std::size_t left = s.size() - pos;
    if (b0 == 0xC2) {
        if (left < 2) return 0;
        const unsigned char b1 = byte_at(s, pos + 1);
        return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;  // U+0085, U+00A0
    }
    if (b0 < 0xE1 || b0 > 0xE3 || left < 3) return 0;
    const unsigned char b1 = byte_at(s, pos + 1);
    const unsigned char b2 = byte_at(s, pos + 2);
    if (b0 == 0xE1) return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;  // U+1680
    if (b0 == 0xE3) return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;  // U+3000
    if (b1 == 0x80)                                             // U+2000..U+203F
        return ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) ? 3 : 0;
    if (b1 == 0x81) return b2 == 0x9F ? 3 : 0;  // U+205F
    return 0;
}

// Byte length of the white-space character that ends just before `end`, 0 when there is none.
// A complete multi-byte sequence at the end always decodes as itself when read from the left,
// because lead bytes are never swallowed by an earlier malformed sequence.
inline std::size_t white_space_length_before(std::string_view s, std::size_t end) noexcept {
    const unsigned char last = byte_at(s, end - 1);
    if (last < 0x80) return ASCII_WHITE_SPACE[last] ? 1 : 0;
    if (end >= 2 && byte_at(s, end - 2) == 0xC2 && (last == 0x85 || last == 0xA0)) return 2;
    if (end >= 3 && white_space_length(s, end - 3) == 3) return 3;
    return 0;
}

// Position of the first character at or after `pos` that is not white space.
inline std::size_t skip_white_space(std::string_view s, std::size_t pos) noexcept {
    while (pos < s.size()) {
        const unsigned char b = byte_at(s, pos);
        if (b < 0x80) {
            if (!ASCII_WHITE_SPACE[b]) break;
            ++pos;
            continue;
        }
        const std::size_t n = white_space_length(s, pos);
        if (n == 0) break;
        pos += n;
    }
    return pos;
}

inline std::string_view trim(std::string_view s) noexcept {
    const std::size_t begin = skip_white_space(s, 0);
    std::size_t end = s.size();
    while (end > begin) {
        const std::size_t n = white_space_length_before(s, end);
        if (n == 0) break;
        end -= n;
    }
    return s.substr(begin, end - begin);
}

inline bool is_blank(std::string_view s) noexcept { return skip_white_space(s, 0) == s.size(); }

// Byte length of the decimal digit (general category Nd) at `pos`, 0 when there is none.
inline std::size_t decimal_digit_length(std::string_view s, std::size_t pos) noexcept {
    const unsigned char b0 = byte_at(s, pos);
    if (b0 < 0x80) return (b0 >= '0' && b0 <= '9') ? 1 : 0;
    if (b0 < 0xC2) return 0;
    std::size_t next = pos;
    const char32_t c = text::decode_next(s, next);
    if (next - pos == 1) return 0;  // malformed
    return text::is_decimal_digit(c) ? next - pos : 0;
}

}  // namespace relaydesk::scan
