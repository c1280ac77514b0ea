/*
 * Reads and writes the settings' geometry text. parse_geometry moves one index through the string,
 * using a digit-reading lambda for each number, and refuses any deviation. format_geometry writes
 * exactly the form that parse_geometry reads back.
 */
#include "core/window/geometry.hpp"

#include <charconv>

namespace relaydesk {

std::optional<Geometry> parse_geometry(std::string_view s) {
    Geometry g;
    std::size_t i = 0;
    const auto number = [&](int& out) {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        // Zero digits fail the parse. The 7-digit cap keeps every value at or below 9999999, well
        // inside int, so from_chars cannot overflow.
        if (i == start || i - start > 7) return false;
        std::from_chars(s.data() + start, s.data() + i, out);
        return true;
    };
    if (!number(g.width) || i >= s.size() || s[i] != 'x') return std::nullopt;
    ++i;
    if (!number(g.height)) return std::nullopt;
    // Text that ends after the height gives a size-only geometry with has_position false.
    if (i == s.size()) return g;
    for (int k = 0; k < 2; ++k) {
        if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return std::nullopt;
        const bool negative = s[i] == '-';
        ++i;
        int& value = k == 0 ? g.x : g.y;
        if (!number(value)) return std::nullopt;
        // Negation happens after the digits are read, so "-0" reads as 0.
        if (negative) value = -value;
    }
    // Any trailing character, including a blank, refuses the whole text.
    if (i != s.size()) return std::nullopt;
    g.has_position = true;
    return g;
}

std::string format_geometry(const Geometry& g) {
    // Appended rather than "literal" + std::string: GCC 12 warns falsely (-Wrestrict) about the
    // latter once inlined into a larger translation unit.
    const auto signed_text = [](int v) {
        std::string out(1, v < 0 ? '-' : '+');
        // The value is widened before negation, so the most negative int does not overflow.
        out += std::to_string(v < 0 ? -static_cast<long long>(v) : v);
        return out;
    };
    std::string text = std::to_string(g.width) + "x" + std::to_string(g.height);
    if (g.has_position) text += signed_text(g.x) + signed_text(g.y);
    return text;
}

}  // namespace relaydesk
