#pragma once
// Placement of dragged rows: one rule shared by the drag preview and the commit, so both agree.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace relaydesk {

// The arrangement after dropping the rows at `dragged` into insertion slot `slot` (the place
// just before the row at that position; `count` is the end). Entry n is the old position of
// the row that ends up at position n. The dragged rows end up together in their old relative
// order, even when they were not contiguous. Duplicates and positions outside the rows are
// ignored; a slot beyond the end means the end.
std::vector<std::size_t> compute_reorder(std::size_t count, std::span<const std::size_t> dragged, std::size_t slot);

struct ReorderedRows {
    std::vector<std::string> items;
    std::vector<std::size_t> sent_indices;   // each mark on its row's new position, ascending
    std::vector<std::size_t> moved_indices;  // the dragged rows' new positions, ascending
};

// The rows and marks after the drop, or nothing when the order stays as it was.
std::optional<ReorderedRows> reorder_rows(std::span<const std::string> items, std::span<const std::size_t> sent_indices,
                                          std::span<const std::size_t> dragged, std::size_t slot);

// The same drop done in place, moving the texts rather than copying them: the rows and marks
// are rearranged and the dragged rows' new positions returned, ascending. Nothing changes and
// nothing is returned when the order stays as it was.
std::optional<std::vector<std::size_t>> reorder_rows_in_place(std::vector<std::string>& items,
                                                              std::vector<std::size_t>& sent_indices,
                                                              std::span<const std::size_t> dragged, std::size_t slot);

}  // namespace relaydesk
