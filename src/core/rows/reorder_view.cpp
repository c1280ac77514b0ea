/*
 * Answers position queries about a drop without building the new order. The constructor reduces
 * the dragged positions to a sorted unique list, records how many staying rows precede each, and
 * finds where the moving block starts. Each query then binary-searches these arrays.
 */
#include "core/rows/reorder_view.hpp"

#include <algorithm>

namespace relaydesk {

ReorderView::ReorderView(std::size_t count, std::span<const std::size_t> dragged, std::size_t slot)
    : count_(count), slot_(slot) {
    for (const std::size_t p : dragged)
        if (p < count) moving_.push_back(p);
    std::sort(moving_.begin(), moving_.end());
    moving_.erase(std::unique(moving_.begin(), moving_.end()), moving_.end());
    staying_before_.reserve(moving_.size());
    // moving_[i] - i counts the staying rows before moving_[i]; moving {1, 3} gives {1, 2}.
    for (std::size_t i = 0; i < moving_.size(); ++i) staying_before_.push_back(moving_[i] - i);
    const auto removed_before =
        static_cast<std::size_t>(std::lower_bound(moving_.begin(), moving_.end(), slot) - moving_.begin());
    const std::size_t remaining = count - moving_.size();
    // Same rule as compute_reorder: the slot among staying rows, clamped to their count.
    insertion_ = std::min(slot >= removed_before ? slot - removed_before : 0, remaining);
}

// The j-th row that stays (0-based): j plus the dragged rows that lie before it.
std::size_t ReorderView::remaining_at(std::size_t j) const noexcept {
    // Counts dragged rows preceded by at most j staying rows. With staying_before {1, 2}: j = 1
    // skips one, giving 2; j = 2 gives 4.
    const auto skipped = std::upper_bound(staying_before_.begin(), staying_before_.end(), j) - staying_before_.begin();
    return j + static_cast<std::size_t>(skipped);
}

std::size_t ReorderView::old_position(std::size_t position) const noexcept {
    if (position < insertion_) return remaining_at(position);
    if (position < insertion_ + moving_.size()) return moving_[position - insertion_];
    return remaining_at(position - moving_.size());
}

std::size_t ReorderView::new_position(std::size_t old) const noexcept {
    const auto it = std::lower_bound(moving_.begin(), moving_.end(), old);
    const auto moving_before = static_cast<std::size_t>(it - moving_.begin());
    if (it != moving_.end() && *it == old) return insertion_ + moving_before;
    const std::size_t rank = old - moving_before;  // among the rows that stay
    // Staying rows keep their rank before the block and shift past it after; with insertion 2 and
    // moving {1, 3}, old 4 has rank 2 and lands at 4.
    return rank < insertion_ ? rank : rank + moving_.size();
}

bool ReorderView::is_dragged_at(std::size_t position) const noexcept {
    return position >= insertion_ && position < insertion_ + moving_.size() && position < count_;
}

bool ReorderView::is_identity() const noexcept {
    // The block lands where it started exactly when it was contiguous and starts at insertion_.
    if (moving_.empty()) return true;
    return moving_.back() - moving_.front() + 1 == moving_.size() && moving_.front() == insertion_;
}

}  // namespace relaydesk
