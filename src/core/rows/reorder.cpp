/*
 * Carries out a drop of dragged rows at an insertion slot. compute_reorder builds the new order as
 * a list of old positions, and reorder_rows copies the texts along it. reorder_rows_in_place reads
 * the same order from a ReorderView and moves the texts instead. Both invert the order into new
 * positions to carry the marks and dragged rows over.
 */
#include "core/rows/reorder.hpp"

#include <algorithm>

#include "core/rows/reorder_view.hpp"

namespace relaydesk {

std::vector<std::size_t> compute_reorder(std::size_t count, std::span<const std::size_t> dragged, std::size_t slot) {
    // A flag per row makes duplicate dragged positions count once and drops those at or past
    // count.
    std::vector<bool> is_moving(count, false);
    for (const std::size_t p : dragged) {
        if (p < count) is_moving[p] = true;
    }
    std::vector<std::size_t> moving, remaining;
    std::size_t removed_before = 0;
    // Walking positions in order keeps both lists ascending, so dragged rows keep their relative
    // order. Example: count 5, dragged {3, 1}, slot 4 gives moving {1, 3}, remaining {0, 2, 4},
    // removed_before 2.
    for (std::size_t p = 0; p < count; ++p) {
        if (is_moving[p]) {
            moving.push_back(p);
            if (p < slot) ++removed_before;
        } else {
            remaining.push_back(p);
        }
    }
    // Subtracting the dragged rows before the slot gives the slot among staying rows (4 - 2 = 2
    // above, order 0, 2, 1, 3, 4); min clamps a slot past the end.
    const std::size_t insertion = std::min(slot - removed_before, remaining.size());

    std::vector<std::size_t> order;
    order.reserve(count);
    order.insert(order.end(), remaining.begin(), remaining.begin() + static_cast<std::ptrdiff_t>(insertion));
    order.insert(order.end(), moving.begin(), moving.end());
    order.insert(order.end(), remaining.begin() + static_cast<std::ptrdiff_t>(insertion), remaining.end());
    return order;
}

std::optional<ReorderedRows> reorder_rows(std::span<const std::string> items, std::span<const std::size_t> sent_indices,
                                          std::span<const std::size_t> dragged, std::size_t slot) {
    const std::vector<std::size_t> order = compute_reorder(items.size(), dragged, slot);
    bool unchanged = true;
    // Unchanged only if every entry equals its index, which also holds for no rows or no valid
    // dragged rows.
    for (std::size_t n = 0; n < order.size() && unchanged; ++n) unchanged = order[n] == n;
    if (unchanged) return std::nullopt;

    std::vector<std::size_t> new_position(items.size());
    for (std::size_t n = 0; n < order.size(); ++n) new_position[order[n]] = n;
    const auto moved_to = [&](std::span<const std::size_t> old_positions) {
        std::vector<std::size_t> out;
        for (const std::size_t p : old_positions) {
            // Positions outside the old rows are dropped; sorting and removing repeats gives
            // ascending, unique lists.
            if (p < items.size()) out.push_back(new_position[p]);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };

    ReorderedRows result;
    result.items.reserve(items.size());
    for (const std::size_t old : order) result.items.push_back(items[old]);
    result.sent_indices = moved_to(sent_indices);
    result.moved_indices = moved_to(dragged);
    return result;
}

std::optional<std::vector<std::size_t>> reorder_rows_in_place(std::vector<std::string>& items,
                                                              std::vector<std::size_t>& sent_indices,
                                                              std::span<const std::size_t> dragged, std::size_t slot) {
    // Each old row is read exactly once, since the view's mapping is a permutation, so moving
    // texts out is sound.
    const ReorderView view(items.size(), dragged, slot);
    if (view.is_identity()) return std::nullopt;
    std::vector<std::string> arranged;
    arranged.reserve(items.size());
    std::vector<std::size_t> new_position(items.size());
    for (std::size_t n = 0; n < items.size(); ++n) {
        const std::size_t old = view.old_position(n);
        new_position[old] = n;
        arranged.push_back(std::move(items[old]));
    }
    items = std::move(arranged);
    const auto moved_to = [&](std::span<const std::size_t> old_positions) {
        std::vector<std::size_t> out;
        for (const std::size_t p : old_positions)
            if (p < new_position.size()) out.push_back(new_position[p]);
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    sent_indices = moved_to(sent_indices);
    return moved_to(dragged);
}

}  // namespace relaydesk
