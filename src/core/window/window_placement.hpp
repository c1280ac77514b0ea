#pragma once
// Where a top-level window goes on a desktop of several monitors, and how a window's children
// follow a change of its DPI. Screen rectangles are in the desktop's coordinates (a monitor
// left of or above the primary one has negative ones).
#include "core/window/dialog_placement.hpp"
#include "core/window/main_layout.hpp"

namespace relaydesk::layout {

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const noexcept { return right - left; }
    int height() const noexcept { return bottom - top; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Top-left corner of a window of `outer` size centred on `work` (a larger window starts at the
// work area's top-left corner, so its title bar stays reachable).
Point centred_on(const ScreenRect& work, Size outer) noexcept;

// `at` moved the least distance that puts the window inside `work`; when the window is larger,
// its top-left corner goes to the work area's.
Point kept_inside(const ScreenRect& work, Point at, Size outer) noexcept;

// True when a window at `at` of `outer` size shows at least `grip` pixels of its top edge on
// `work` both ways: enough of the title bar to be grabbed and dragged.
bool title_reachable(const ScreenRect& work, Point at, Size outer, int grip) noexcept;

// A child's rectangle after its window moved from `from_dpi` to `to_dpi`: the corners scale,
// so neighbours that touched still touch.
Rect scaled_for_dpi(const Rect& r, int from_dpi, int to_dpi) noexcept;

}  // namespace relaydesk::layout
