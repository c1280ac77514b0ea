#include "app/undo_history.hpp"

#include "core/tabs/tab_names.hpp"

#include <utility>

namespace relaydesk {

void UndoHistory::record(std::size_t tab, UndoSnapshot before) {
    std::vector<UndoSnapshot>& stack = undo_[tab];
    stack.push_back(std::move(before));
    if (stack.size() > limit_)
        stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - limit_));
    redo_[tab].clear();
}

std::optional<UndoSnapshot> UndoHistory::undo(std::size_t tab, UndoSnapshot current) {
    return step(undo_, redo_, tab, std::move(current));
}

std::optional<UndoSnapshot> UndoHistory::redo(std::size_t tab, UndoSnapshot current) {
    return step(redo_, undo_, tab, std::move(current));
}

std::size_t UndoHistory::depth(const Stacks& stacks, std::size_t tab) {
    const auto it = stacks.find(tab);
    return it == stacks.end() ? 0 : it->second.size();
}

// Undo and redo are the same move between the two stacks of one tab.
std::optional<UndoSnapshot> UndoHistory::step(Stacks& from, Stacks& to, std::size_t tab, UndoSnapshot current) {
    const auto it = from.find(tab);
    if (it == from.end() || it->second.empty()) return std::nullopt;
    UndoSnapshot restored = std::move(it->second.back());
    it->second.pop_back();
    to[tab].push_back(std::move(current));
    return restored;
}

void UndoHistory::move_tab(std::size_t source, std::size_t destination) {
    undo_ = rekey_after_tab_reorder(std::move(undo_), source, destination);
    redo_ = rekey_after_tab_reorder(std::move(redo_), source, destination);
}

}  // namespace relaydesk
