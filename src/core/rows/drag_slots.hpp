#pragma once
// Where a dragged row would land for a pointer height, and when the list scrolls by itself:
// plain arithmetic over what the list shows, so the adapter only reports heights.
#include <cstddef>
#include <optional>

namespace relaydesk {

inline constexpr double DROP_TARGET_THRESHOLD_RATIO = 0.35;
inline constexpr int DRAG_AUTOSCROLL_START_MARGIN_PX = 20;
inline constexpr int DRAG_AUTOSCROLL_STOP_MARGIN_PX = 40;
inline constexpr int DRAG_AUTOSCROLL_INTERVAL_MS = 120;
// Used when no row is on screen to measure.
inline constexpr int FALLBACK_ROW_HEIGHT_PX = 20;

// What the row list shows now, in its client coordinates.
struct RowListGeometry {
    std::size_t top_row = 0;  // first row shown
    int top_row_y = 0;        // its top edge
    int row_height = 0;       // every row has the same height; 0 when unknown
    int height = 0;           // of the client area
};

// The shown row nearest to `y` (above the list the first one shown, below the last row or the
// list the last one shown); absent when there are no rows.
std::optional<std::size_t> row_nearest_y(const RowListGeometry& g, std::size_t count, int y) noexcept;

// The insertion slot for a pointer at `y`: past the nearest row once the pointer is more than
// 35 % of a row height below the row's top, else before it; 0 to count.
std::size_t drop_slot_for_y(const RowListGeometry& g, std::size_t count, int y) noexcept;

// -1 within `margin` of the top edge (or above it), +1 within `margin` of the bottom edge (or
// below it), else 0.
int drag_scroll_direction_for_y(int y, int margin, int height) noexcept;

// Top edge of the floating label, centred on the pointer.
int drag_label_top(int y, int row_height) noexcept;

}  // namespace relaydesk
