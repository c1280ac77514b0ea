#pragma once
// Window geometry text "WxH" or "WxH+X+Y", as the settings store it: the client size and the
// outer frame's top-left corner in signed virtual-desktop coordinates, so "600x460-1200+80" is
// a window on a monitor left of the primary one.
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
};

std::optional<Geometry> parse_geometry(std::string_view text);

// "WxH+X+Y", each coordinate with its sign.
std::string format_geometry(int width, int height, int left, int top);

}  // namespace relaydesk
