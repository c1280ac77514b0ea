/*
 * Pixel arithmetic for the edge dock, with no state of its own. dock_metrics scales the 96-DPI
 * constants to a window's DPI, and its result feeds right_edge_geometry and snap_distance.
 * right_edge_outer_position does the same right-edge clamping on an outer frame size. slide_width
 * gives the width for each frame of the slide animation. geometry_text and saved_geometry_parts
 * convert to and from the Geometry record kept in the settings.
 */
#include "core/window/edge_dock_geometry.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/window/geometry.hpp"

namespace relaydesk::dock {

int scale_to_dpi(int value, int dpi) noexcept {
    // A dpi of 0 or less becomes 96, so the value comes back unchanged.
    if (dpi <= 0) dpi = 96;
    const long long product = static_cast<long long>(value) * dpi;
    // Rounds halves away from zero on both signs. For example, 18 at 120 DPI gives 2160, then
    // (2160 + 48) / 96 = 23 where the exact value is 22.5; -18 gives -23.
    const long long rounded = product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
    return static_cast<int>(rounded);
}

DockMetrics dock_metrics(int dpi) noexcept {
    return DockMetrics{scale_to_dpi(DOCK_BAR_WIDTH, dpi), scale_to_dpi(MIN_WINDOW_WIDTH, dpi),
                       scale_to_dpi(MIN_WINDOW_HEIGHT, dpi)};
}

Placement right_edge_geometry(int width, int height, int y, const ScreenRect& work, const FramePadding& padding,
                              const DockMetrics& metrics) {
    Placement p;
    p.width = std::max(width, metrics.bar_width);
    // The upper bound is applied last, so a work area shorter than the minimum plus padding yields
    // a height below min_height.
    p.height = std::min(std::max(height, metrics.min_height), (work.bottom - work.top) - padding.height);
    // The inner max pins y to work.top when the window is taller than the room below it, so the
    // top edge is never pushed above the area.
    p.y = std::min(std::max(y, work.top), std::max(work.bottom - p.height - padding.height, work.top));
    // Puts the outer right edge, x + width + padding.width, on work.right, but never left of
    // work.left.
    p.x = std::max(work.right - p.width - padding.width, work.left);
    return p;
}

std::pair<int, int> right_edge_outer_position(int w, int h, int y, const ScreenRect& work) {
    return {std::max(work.right - w, work.left), std::min(std::max(y, work.top), std::max(work.bottom - h, work.top))};
}

int slide_width(int start, int target, int step) {
    // delta * step / steps, rounded half to even, in integers so no step drifts.
    const long long numerator = static_cast<long long>(target - start) * step;
    const long long steps = DOCK_ANIMATION_STEPS;
    long long quotient = numerator / steps;
    long long remainder = numerator % steps;
    // C++ division truncates toward zero, so a negative numerator is shifted to the floor quotient
    // with the remainder in [0, steps). For example, -15 gives -1 remainder -5, which becomes -2
    // remainder 5, and the even -2 is kept.
    if (remainder < 0) {
        quotient -= 1;
        remainder += steps;
    }
    if (2 * remainder > steps || (2 * remainder == steps && quotient % 2 != 0)) quotient += 1;
    return start + static_cast<int>(quotient);
}

int snap_distance(int client_width, int x, const ScreenRect& work, const FramePadding& padding,
                  const DockMetrics& metrics) {
    return std::abs(work.right - padding.width - (x + std::max(client_width, metrics.bar_width)));
}

std::string geometry_text(int width, int height, int x, int y) {
    return format_geometry(placed_geometry(width, height, x, y));
}

GeometryParts saved_geometry_parts(const std::optional<Geometry>& g) {
    // Nothing remembered gives the defaults, 600 x 460, with no position.
    if (!g) return GeometryParts{};
    GeometryParts parts{g->width, g->height, std::nullopt, std::nullopt};
    if (g->has_position) {
        parts.x = g->x;
        parts.y = g->y;
    }
    return parts;
}

}  // namespace relaydesk::dock
