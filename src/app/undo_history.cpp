/*
 * Keeps two maps from tab index to stacks of steps. Recording pushes onto a tab's undo stack and
 * clears its redo stack. Undo and redo both go through step, which pops from one map and pushes
 * the caller's way back onto the other. Reordering tabs rekeys both maps together.
 */
#include "app/undo_history.hpp"

#include "core/tabs/tab_names.hpp"

#include <utility>

namespace relaydesk {

void UndoHistory::record(std::size_t tab, UndoStep before) {
    std::vector<UndoStep>& stack = undo_[tab];
    stack.push_back(std::move(before));
    // The oldest steps sit at the front: with a limit of 3 and four steps, one is erased from the
    // start.
    if (stack.size() > limit_)
        stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - limit_));
    redo_[tab].clear();
}

std::optional<UndoStep> UndoHistory::undo(std::size_t tab, const WayBack& way_back) {
    return step(undo_, redo_, tab, way_back);
}

std::optional<UndoStep> UndoHistory::redo(std::size_t tab, const WayBack& way_back) {
    return step(redo_, undo_, tab, way_back);
}

std::size_t UndoHistory::depth(const Stacks& stacks, std::size_t tab) {
    const auto it = stacks.find(tab);
    // A tab that never recorded a step counts as zero, and no entry is created for it.
    return it == stacks.end() ? 0 : it->second.size();
}

// Undo and redo are the same move between the two stacks of one tab.
std::optional<UndoStep> UndoHistory::step(Stacks& from, Stacks& to, std::size_t tab, const WayBack& way_back) {
    const auto it = from.find(tab);
    if (it == from.end() || it->second.empty()) return std::nullopt;
    UndoStep restored = std::move(it->second.back());
    it->second.pop_back();
    // The way back is built from the restored step before that step is returned, so the opposite
    // stack holds the rows as they are now.
    to[tab].push_back(way_back(restored));
    return restored;
}

void UndoHistory::move_tab(std::size_t source, std::size_t destination) {
    undo_ = rekey_after_tab_reorder(std::move(undo_), source, destination);
    redo_ = rekey_after_tab_reorder(std::move(redo_), source, destination);
}

}  // namespace relaydesk
