#pragma once
// A window's geometry: the client size and, when known, the outer frame's top-left corner in
// signed virtual-desktop coordinates. The settings keep it as the text "WxH" or "WxH+X+Y", so
// "600x460-1200+80" is a window on a monitor left of the primary one.
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk {

struct Geometry {
    int width = 0;
    int height = 0;
    bool has_position = false;
    int x = 0;
    int y = 0;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// A size and a corner: the geometry of a placed window.
constexpr Geometry placed_geometry(int width, int height, int x, int y) noexcept {
    return {.width = width, .height = height, .has_position = true, .x = x, .y = y};
}

// Reads "WxH" or "WxH+X+Y" (each offset "+" or "-" and up to 7 ASCII digits); anything else,
// including surrounding blanks, is refused.
std::optional<Geometry> parse_geometry(std::string_view text);

// The text parse_geometry reads back to the same geometry: "WxH", or "WxH" and each coordinate
// with its sign.
std::string format_geometry(const Geometry& geometry);

}  // namespace relaydesk
