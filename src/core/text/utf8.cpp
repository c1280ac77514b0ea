/*
 * UTF-8 decoding, encoding, and code-point-aware cutting and trimming, all built on decode_next so
 * that every helper sees malformed input the same way: each bad byte is one U+FFFD advancing one
 * byte. The trims walk code points from either end and test them with is_white_space; the ASCII
 * helpers work byte by byte and leave other bytes untouched.
 */
#include "core/text/utf8.hpp"

namespace relaydesk::text {

char32_t decode_next(std::string_view s, std::size_t& pos) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    std::size_t need = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong two-byte forms and F5..FF only values above U+10FFFF, so
    // they fail in the else branch together with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    // The sequence spans pos..pos + need, so pos + need must be a valid index.
    if (pos + need >= s.size()) {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    for (std::size_t i = 1; i <= need; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return REPLACEMENT_CHARACTER;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Catches what the lead-byte ranges miss: E0 80 80 decodes to 0, below min 0x800; F4 90 80 80
    // to 0x110000; ED A0 80 to the surrogate D800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    pos += need + 1;
    return cp;
}

void append_utf8(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string to_utf8(char32_t cp) {
    std::string out;
    append_utf8(out, cp);
    return out;
}

bool is_valid_utf8(std::string_view s) noexcept {
    std::size_t pos = 0;
    while (pos < s.size()) {
        const std::size_t before = pos;
        const char32_t cp = decode_next(s, pos);
        // A real U+FFFD in the input takes three bytes; a decoding error advances by one.
        if (cp == REPLACEMENT_CHARACTER && pos - before == 1) return false;
    }
    return true;
}

std::string sanitize_utf8(std::string_view s) {
    if (is_valid_utf8(s)) return std::string(s);
    // Each malformed byte becomes the three bytes of U+FFFD, so the output can outgrow the
    // reserve: "\xFF" becomes EF BF BD.
    std::string out;
    out.reserve(s.size());
    std::size_t pos = 0;
    while (pos < s.size()) append_utf8(out, decode_next(s, pos));
    return out;
}

std::size_t cp_length(std::string_view s) noexcept {
    // Every byte that is not a continuation byte starts a code point; malformed bytes count
    // one each, as decode_next treats them.
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        decode_next(s, pos);
        ++n;
    }
    return n;
}

std::string_view cp_prefix(std::string_view s, std::size_t n) noexcept {
    std::size_t pos = 0;
    // n = 0 gives an empty view; a valid sequence is never cut, and a malformed byte counts as one
    // code point.
    for (std::size_t i = 0; i < n && pos < s.size(); ++i) decode_next(s, pos);
    return s.substr(0, pos);
}

std::string_view trim_left(std::string_view s) noexcept {
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        // Decoding into a copy keeps pos at the start of the first non-space character.
        if (!is_white_space(decode_next(s, next))) break;
        pos = next;
    }
    return s.substr(pos);
}

namespace {
// Start of the code point that ends just before `end` (never splits a valid sequence).
std::size_t previous_start(std::string_view s, std::size_t end) noexcept {
    std::size_t start = end - 1;
    std::size_t steps = 0;
    // Example: for "é" (C3 A9) and end 2, start backs up to 0 and decoding C3 A9 ends at 2, so 0
    // is returned; a decode that falls short makes the last byte stand alone.
    while (start > 0 && steps < 3 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) {
        --start;
        ++steps;
    }
    std::size_t probe = start;
    decode_next(s, probe);
    return probe == end ? start : end - 1;
}
}  // namespace

std::string_view trim_right(std::string_view s) noexcept {
    std::size_t end = s.size();
    while (end > 0) {
        const std::size_t start = previous_start(s, end);
        std::size_t probe = start;
        if (!is_white_space(decode_next(s, probe))) break;
        end = start;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) noexcept { return trim_right(trim_left(s)); }

// trim_left alone decides it: a string that is all white space trims to empty from the left.
bool is_blank(std::string_view s) noexcept { return trim_left(s).empty(); }

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) noexcept {
    // Sizes must match; only A..Z are folded, so non-ASCII bytes must be equal byte for byte.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace relaydesk::text
