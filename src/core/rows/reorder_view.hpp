#pragma once
// The order a drop would give, read position by position without building it: the drag
// preview asks only for the rows on screen, so moving the pointer costs the same for ten rows
// and for a hundred thousand. Agrees with `compute_reorder` for every position.
#include <cstddef>
#include <span>
#include <vector>

namespace relaydesk {

class ReorderView {
public:
    ReorderView() = default;
    // `dragged` may be unsorted and hold duplicates or positions outside the rows.
    ReorderView(std::size_t count, std::span<const std::size_t> dragged, std::size_t slot);

    std::size_t size() const noexcept { return count_; }
    std::size_t slot() const noexcept { return slot_; }
    // The old position of the row shown at `position` (which must be below `size()`).
    std::size_t old_position(std::size_t position) const noexcept;
    // Where the row at old position `old` (below `size()`) is shown.
    std::size_t new_position(std::size_t old) const noexcept;
    // A dragged row sits at `position`.
    bool is_dragged_at(std::size_t position) const noexcept;
    // Same rows in the same order as before the drop.
    bool is_identity() const noexcept;

private:
    std::size_t remaining_at(std::size_t j) const noexcept;

    std::size_t count_ = 0;
    std::size_t slot_ = 0;
    std::vector<std::size_t> moving_;  // ascending, unique, below count
    // For moving_[i]: how many rows that stay lie before it (moving_[i] - i), non-decreasing.
    std::vector<std::size_t> staying_before_;
    std::size_t insertion_ = 0;  // where the moving block starts in the new order
};

}  // namespace relaydesk
