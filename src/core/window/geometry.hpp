#pragma once
// Window geometry text "WxH", "WxH+X+Y" or with negative offsets "WxH-X-Y", as the settings
// store it. A negative offset counts from the right or bottom edge of the screen.
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk {

struct Geometry {
    int width = 0;
    int height = 0;
    bool has_position = false;
    int x = 0;  // offset as written, without its sign
    int y = 0;
    bool x_from_right = false;
    bool y_from_bottom = false;
};

std::optional<Geometry> parse_geometry(std::string_view text);

// Left/top position for a window of the geometry's size on a screen of the given size.
int geometry_left(const Geometry& g, int outer_width, int screen_width);
int geometry_top(const Geometry& g, int outer_height, int screen_height);

// "WxH+X+Y". A position left of or above the screen is written as 0, so the text always
// has the stored form (two offsets, each a sign and digits).
std::string format_geometry(int width, int height, int left, int top);

}  // namespace relaydesk
