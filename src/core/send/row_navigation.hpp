#pragma once
// Where the selection goes after a send or skip, and the nearest rows that would really be sent
// (the Skip and Back commands). Pure functions of the rows, the current row and the prefix.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace relaydesk::send {

// The row to select after row `current_index` was sent or skipped: the next row, never beyond
// the last one; with `advance_past_skipped_lines`, skip-marked rows are passed over as long as
// a later row exists. An empty row list gives 0.
std::size_t next_selection_index(std::span<const std::string> rows, std::size_t current_index,
                                 std::string_view prefix, bool advance_past_skipped_lines) noexcept;

// The first row after `current_index` that is not skip-marked, or absent.
std::optional<std::size_t> next_sendable_index(std::span<const std::string> rows, std::size_t current_index,
                                               std::string_view prefix) noexcept;

// The nearest row before `current_index` that is not skip-marked, or absent.
std::optional<std::size_t> previous_sendable_index(std::span<const std::string> rows,
                                                   std::size_t current_index,
                                                   std::string_view prefix) noexcept;

}  // namespace relaydesk::send
