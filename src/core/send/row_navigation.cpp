/*
 * Computes row positions from the rows and the skip prefix alone, using should_skip_line to tell
 * skip-marked rows. Nothing is kept between calls, so the caller passes the current row each time.
 */
#include "core/send/row_navigation.hpp"

#include <algorithm>

#include "core/send/line_filter.hpp"

namespace relaydesk::send {

std::size_t next_selection_index(std::span<const std::string> rows, std::size_t current_index,
                                 std::string_view prefix, bool advance_past_skipped_lines) noexcept {
    if (rows.empty()) return 0;
    const std::size_t last = rows.size() - 1;
    // Clamps to the last row, so a current index past the end (9 in a list of 4 rows) selects row
    // 3.
    std::size_t next = current_index < last ? current_index + 1 : last;
    if (!advance_past_skipped_lines) return next;
    while (next < last && should_skip_line(rows[next], prefix)) ++next;
    return next;
}

std::optional<std::size_t> next_sendable_index(std::span<const std::string> rows, std::size_t current_index,
                                               std::string_view prefix) noexcept {
    // The i > current_index test ends the loop when current_index + 1 wraps to 0 at the largest
    // size_t.
    for (std::size_t i = current_index + 1; i > current_index && i < rows.size(); ++i) {
        if (!should_skip_line(rows[i], prefix)) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> previous_sendable_index(std::span<const std::string> rows,
                                                   std::size_t current_index,
                                                   std::string_view prefix) noexcept {
    // Clamping to the size lets an index past the end search back from the last row.
    for (std::size_t i = std::min(current_index, rows.size()); i > 0; --i) {
        if (!should_skip_line(rows[i - 1], prefix)) return i - 1;
    }
    return std::nullopt;
}

}  // namespace relaydesk::send
