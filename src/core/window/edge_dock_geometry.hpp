#pragma once
// The arithmetic of the edge dock: where a window goes at the right edge of a monitor's work
// area, how wide each step of the slide is, when a window is close enough to snap, and the
// geometry text the settings keep. Pixels in signed virtual-desktop coordinates.
#include <optional>
#include <string>
#include <string_view>

#include "core/window/geometry.hpp"

namespace relaydesk::dock {

inline constexpr int MIN_WINDOW_WIDTH = 480;
inline constexpr int MIN_WINDOW_HEIGHT = 320;
inline constexpr int DOCK_BAR_WIDTH = 18;
inline constexpr int DOCK_ANIMATION_STEPS = 10;
inline constexpr int DOCK_ANIMATION_DELAY_MS = 12;
inline constexpr int EDGE_SNAP_DISTANCE = 28;
inline constexpr int EDGE_SNAP_DELAY_MS = 250;
inline constexpr int GEOMETRY_SAVE_DELAY_MS = 500;
inline constexpr int DEFAULT_WIDTH = 600;
inline constexpr int DEFAULT_HEIGHT = 460;

// The sizes that follow the window's own DPI, in physical pixels: the collapsed bar (also the
// handle drawn in the expanded window) and the least expanded window.
struct DockMetrics {
    int bar_width = DOCK_BAR_WIDTH;
    int min_width = MIN_WINDOW_WIDTH;
    int min_height = MIN_WINDOW_HEIGHT;
    friend bool operator==(const DockMetrics&, const DockMetrics&) = default;
};

// `value` 96-DPI pixels at `dpi`, rounded as the system's MulDiv rounds (halves away from zero),
// so the window's own minimum size and the dock agree. A dpi of 0 or less counts as 96.
int scale_to_dpi(int value, int dpi) noexcept;

// The metrics at `dpi` (96 = 100 %).
DockMetrics dock_metrics(int dpi) noexcept;

// A monitor's work area or a window's outer frame: left and top inclusive, right and bottom not.
struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How much larger the outer frame is than the client area.
struct FramePadding {
    int width = 0, height = 0;
    friend bool operator==(const FramePadding&, const FramePadding&) = default;
};

// A client size with the outer frame's top-left corner.
struct Placement {
    int width = 0, height = 0, x = 0, y = 0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The remembered geometry: a size, and a position when one was kept.
struct GeometryParts {
    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    std::optional<int> x;
    std::optional<int> y;
    friend bool operator==(const GeometryParts&, const GeometryParts&) = default;
};

// Client geometry flush with the work area's right edge: at least the bar wide, at least the
// minimum height but no taller than the work area allows, kept inside it vertically.
Placement right_edge_geometry(int width, int height, int y, const ScreenRect& work, const FramePadding& padding,
                              const DockMetrics& metrics = {});

// Top-left corner of an outer frame of w x h flush with the work area's right edge.
std::pair<int, int> right_edge_outer_position(int w, int h, int y, const ScreenRect& work);

// Width at step `step` (1..DOCK_ANIMATION_STEPS) of a slide: exact halves go to the even neighbour.
int slide_width(int start, int target, int step);

// Gap between the window's outer right edge and the work area's right edge, either side.
int snap_distance(int client_width, int x, const ScreenRect& work, const FramePadding& padding,
                  const DockMetrics& metrics = {});

// "WxH+X+Y" with each coordinate signed: "18x900-618+40".
std::string geometry_text(int width, int height, int x, int y);

// The remembered geometry, or 600 x 460 without a position when none is remembered.
GeometryParts saved_geometry_parts(const std::optional<Geometry>& geometry);

}  // namespace relaydesk::dock
