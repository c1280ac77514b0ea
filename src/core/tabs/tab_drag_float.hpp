#pragma once
// The floating label of a tab drag: when the drag starts, how the label fades in and where it
// sits relative to the pointer. Plain arithmetic, so the adapter only applies it.
#include <cstdint>

namespace relaydesk {

inline constexpr int TAB_DRAG_START_DISTANCE_PX = 5;
inline constexpr int TAB_DRAG_FLOAT_ANIMATION_MS = 16;
inline constexpr double TAB_DRAG_FLOAT_ANIMATION_STEP = 0.18;
inline constexpr int TAB_DRAG_FLOAT_CURSOR_OFFSET_X = 12;
inline constexpr int TAB_DRAG_FLOAT_CURSOR_OFFSET_Y = 18;
inline constexpr int TAB_DRAG_FLOAT_LIFT_PX = 8;
inline constexpr double TAB_DRAG_FLOAT_START_OPACITY = 0.72;
inline constexpr double TAB_DRAG_FLOAT_END_OPACITY = 0.95;

struct ScreenPoint {
    std::int64_t x = 0;  // signed: monitors left of or above the primary one are negative
    std::int64_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The pointer has travelled at least TAB_DRAG_START_DISTANCE_PX (straight line) from the press.
bool tab_drag_has_started(ScreenPoint origin, ScreenPoint pointer) noexcept;

// One animation step: progress + 0.18, at most 1.0.
double next_tab_drag_float_progress(double progress) noexcept;

// Ease-out cubic: 1 - (1 - progress)^3.
double tab_drag_float_eased(double progress) noexcept;

// 0.72 at the start, 0.95 at the end.
double tab_drag_float_opacity(double progress) noexcept;

// Top-left corner of the label: 12 px right of the pointer and 18 px below it, lifted by up to
// 8 px (rounded to whole pixels) as it fades in.
ScreenPoint tab_drag_float_position(ScreenPoint pointer, double progress) noexcept;

}  // namespace relaydesk
