#pragma once
// Per-tab undo and redo of row changes: snapshots of a tab's rows and sent marks, a bounded
// number per tab. Owns only the snapshots; TrellyApp takes and restores them.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk {

// A tab's rows and sent marks as they were before a change.
struct UndoSnapshot {
    std::vector<std::string> items;
    std::vector<std::size_t> sent_indices;
};

class UndoHistory {
public:
    explicit UndoHistory(std::size_t limit) : limit_(limit) {}

    // The tab is about to change: `before` becomes its newest undo step (the oldest beyond the
    // limit is dropped) and its redo steps are gone.
    void record(std::size_t tab, UndoSnapshot before);
    // The snapshot to restore, with `current` kept for the way back; absent (and nothing kept)
    // when there is no step.
    std::optional<UndoSnapshot> undo(std::size_t tab, UndoSnapshot current);
    std::optional<UndoSnapshot> redo(std::size_t tab, UndoSnapshot current);

    // The tab at `source` moved to `destination`: every tab's steps stay with that tab.
    void move_tab(std::size_t source, std::size_t destination);

    std::size_t undo_depth(std::size_t tab) const { return depth(undo_, tab); }
    std::size_t redo_depth(std::size_t tab) const { return depth(redo_, tab); }

private:
    using Stacks = std::map<std::size_t, std::vector<UndoSnapshot>>;
    static std::size_t depth(const Stacks& stacks, std::size_t tab);
    static std::optional<UndoSnapshot> step(Stacks& from, Stacks& to, std::size_t tab, UndoSnapshot current);

    std::size_t limit_;
    Stacks undo_;
    Stacks redo_;
};

}  // namespace relaydesk
