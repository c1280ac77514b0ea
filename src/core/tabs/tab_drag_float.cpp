/*
 * Does the arithmetic for a dragged tab's floating label. A press turns into a drag once the
 * pointer is far enough away. From then on a progress value, advanced by the caller with
 * next_tab_drag_float_progress, is eased to drive both the label's opacity and its upward lift.
 */
#include "core/tabs/tab_drag_float.hpp"

#include <algorithm>
#include <cmath>

namespace relaydesk {

bool tab_drag_has_started(ScreenPoint origin, ScreenPoint pointer) noexcept {
    // Squares in double: coordinates are screen pixels, far from any precision limit.
    const double dx = static_cast<double>(pointer.x - origin.x);
    const double dy = static_cast<double>(pointer.y - origin.y);
    // Compares squared lengths, so no square root is needed; with 5 px, a move of (3, 4) gives 25
    // >= 25 and starts the drag.
    return dx * dx + dy * dy >= static_cast<double>(TAB_DRAG_START_DISTANCE_PX) * TAB_DRAG_START_DISTANCE_PX;
}

double next_tab_drag_float_progress(double progress) noexcept {
    return std::min(1.0, progress + TAB_DRAG_FLOAT_ANIMATION_STEP);
}

double tab_drag_float_eased(double progress) noexcept {
    const double rest = 1.0 - std::clamp(progress, 0.0, 1.0);
    return 1.0 - rest * rest * rest;
}

double tab_drag_float_opacity(double progress) noexcept {
    return TAB_DRAG_FLOAT_START_OPACITY +
           (TAB_DRAG_FLOAT_END_OPACITY - TAB_DRAG_FLOAT_START_OPACITY) * tab_drag_float_eased(progress);
}

ScreenPoint tab_drag_float_position(ScreenPoint pointer, double progress) noexcept {
    // Example: progress 0.18 eases to 1 - 0.82^3 ≈ 0.449, a lift of round(3.59) = 4 px.
    const auto lift = static_cast<std::int64_t>(std::lround(TAB_DRAG_FLOAT_LIFT_PX * tab_drag_float_eased(progress)));
    return {pointer.x + TAB_DRAG_FLOAT_CURSOR_OFFSET_X, pointer.y + TAB_DRAG_FLOAT_CURSOR_OFFSET_Y - lift};
}

}  // namespace relaydesk
