#include "core/window/geometry.hpp"

#include <charconv>

namespace relaydesk {

std::optional<Geometry> parse_geometry(std::string_view s) {
    Geometry g;
    std::size_t i = 0;
    const auto number = [&](int& out) {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start || i - start > 7) return false;
        std::from_chars(s.data() + start, s.data() + i, out);
        return true;
    };
    if (!number(g.width) || i >= s.size() || s[i] != 'x') return std::nullopt;
    ++i;
    if (!number(g.height)) return std::nullopt;
    if (i == s.size()) return g;
    for (int k = 0; k < 2; ++k) {
        if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return std::nullopt;
        const bool from_far_edge = s[i] == '-';
        ++i;
        if (!number(k == 0 ? g.x : g.y)) return std::nullopt;
        (k == 0 ? g.x_from_right : g.y_from_bottom) = from_far_edge;
    }
    if (i != s.size()) return std::nullopt;
    g.has_position = true;
    return g;
}

int geometry_left(const Geometry& g, int outer_width, int screen_width) {
    return g.x_from_right ? screen_width - outer_width - g.x : g.x;
}

int geometry_top(const Geometry& g, int outer_height, int screen_height) {
    return g.y_from_bottom ? screen_height - outer_height - g.y : g.y;
}

std::string format_geometry(int width, int height, int left, int top) {
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(left) + "+" +
           std::to_string(top);
}

}  // namespace relaydesk
