/*
 * Turns a pointer's y in the row list into the nearest shown row, an insertion slot, an autoscroll
 * direction and a label position. Every height goes through effective_height, so an unknown height
 * of 0 becomes FALLBACK_ROW_HEIGHT_PX, and the arithmetic widens to long long before subtracting.
 * drop_slot_for_y builds on row_nearest_y.
 */
#include "core/rows/drag_slots.hpp"

#include <algorithm>
#include <cmath>

namespace relaydesk {

namespace {
int effective_height(const RowListGeometry& g) noexcept { return g.row_height > 0 ? g.row_height : FALLBACK_ROW_HEIGHT_PX; }

// Floor division, so heights above the first shown row count as rows above it.
long long rows_from_top(const RowListGeometry& g, int y) noexcept {
    const long long offset = static_cast<long long>(y) - g.top_row_y;
    const long long h = effective_height(g);
    // With h = 20 and top_row_y = 0, y = -1 gives -((1+19)/20) = -1, whereas plain division would
    // give row 0.
    return offset >= 0 ? offset / h : -((-offset + h - 1) / h);
}
}  // namespace

std::optional<std::size_t> row_nearest_y(const RowListGeometry& g, std::size_t count, int y) noexcept {
    if (count == 0) return std::nullopt;
    // Only rows on screen count: above the list that is the first one shown, below it the last.
    const long long h = effective_height(g);
    const long long first = std::min<long long>(static_cast<long long>(g.top_row), static_cast<long long>(count) - 1);
    // Rows that fit below top_row_y, rounded up, at least 1: height 100 and top_row_y -5 give
    // (105+19)/20 = 6.
    const long long shown = std::max<long long>(1, (static_cast<long long>(g.height) - g.top_row_y + h - 1) / h);
    const long long last = std::min<long long>(first + shown - 1, static_cast<long long>(count) - 1);
    const long long row = static_cast<long long>(g.top_row) + rows_from_top(g, y);
    return static_cast<std::size_t>(std::clamp<long long>(row, first, last));
}

std::size_t drop_slot_for_y(const RowListGeometry& g, std::size_t count, int y) noexcept {
    const auto row = row_nearest_y(g, count, y);
    if (!row) return 0;
    const int h = effective_height(g);
    const long long top = g.top_row_y + (static_cast<long long>(*row) - static_cast<long long>(g.top_row)) * h;
    const bool visible = top < g.height && top + h > 0;
    std::size_t slot = *row;
    // For a row top of 40 and h = 20 the cut is 47: y = 48 gives the slot after the row. A row
    // clamped off screen keeps the slot before it.
    if (visible && static_cast<double>(y) > static_cast<double>(top) + h * DROP_TARGET_THRESHOLD_RATIO) slot = *row + 1;
    return std::min(slot, count);
}

int drag_scroll_direction_for_y(int y, int margin, int height) noexcept {
    if (y < margin) return -1;
    if (y > height - margin) return 1;
    return 0;
}

int drag_label_top(int y, int row_height) noexcept { return y - (row_height > 0 ? row_height : FALLBACK_ROW_HEIGHT_PX) / 2; }

}  // namespace relaydesk
