/*
 * Integer geometry for top-level windows: centring on a work area, clamping to it, checking that
 * the title bar can still be grabbed, and rescaling a child rectangle between DPIs with the
 * rounding helper.
 */
#include "core/window/window_placement.hpp"

#include <algorithm>
#include <cstdint>

namespace relaydesk::layout {

namespace {
// value x to / from, rounded half away from zero (as the system's MulDiv does).
int scale(int value, int to, int from) noexcept {
    // A non-positive divisor returns the value unchanged instead of dividing by zero.
    if (from <= 0) return value;
    const std::int64_t product = static_cast<std::int64_t>(value) * to;
    const std::int64_t half = from / 2;
    // Rounds half away from zero. For example, scale(5, 144, 96) gives (720 + 48) / 96 = 8, and -5
    // gives -8.
    return static_cast<int>(product >= 0 ? (product + half) / from : -((-product + half) / from));
}
}  // namespace

Point centred_on(const ScreenRect& work, Size outer) noexcept {
    return {work.left + std::max(0, (work.width() - outer.width) / 2),
            work.top + std::max(0, (work.height() - outer.height) / 2)};
}

Point kept_inside(const ScreenRect& work, Point at, Size outer) noexcept {
    // The min is applied before the max, so the left edge wins when the window is wider than the
    // work area.
    at.x = std::max(work.left, std::min(at.x, work.right - outer.width));
    at.y = std::max(work.top, std::min(at.y, work.bottom - outer.height));
    return at;
}

bool title_reachable(const ScreenRect& work, Point at, Size outer, int grip) noexcept {
    // This is negative when the window lies wholly outside the work area. The top may sit up to
    // half a grip above the work area.
    const int visible_width = std::min(at.x + outer.width, work.right) - std::max(at.x, work.left);
    return visible_width >= grip && at.y >= work.top - grip / 2 && at.y + grip <= work.bottom;
}

Rect scaled_for_dpi(const Rect& r, int from_dpi, int to_dpi) noexcept {
    const int left = scale(r.x, to_dpi, from_dpi);
    const int top = scale(r.y, to_dpi, from_dpi);
    // The right and bottom edges are scaled instead of the size, so two rectangles sharing an edge
    // still share it.
    const int right = scale(r.x + r.width, to_dpi, from_dpi);
    const int bottom = scale(r.y + r.height, to_dpi, from_dpi);
    return {left, top, right - left, bottom - top};
}

}  // namespace relaydesk::layout
