#pragma once
// Per-tab undo and redo of row changes, a bounded number per tab. A step is either a whole
// snapshot of a tab's rows and sent marks or, for a change that keeps the row count (a move, an
// edit, a mark taken off), only the rows it touched, so undoing a one-row change in a big tab
// costs a row, not the tab. Owns only the steps; TrellyApp takes and restores them.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace relaydesk {

// A tab's rows and sent marks as they were before a change.
struct UndoSnapshot {
    std::vector<std::string> items;
    std::vector<std::size_t> sent_indices;
};

// Some rows of a tab as they were before a change that kept the row count: each row's text and
// whether it was marked sent. Every other row and mark was left as it is.
struct RowPatch {
    struct Row {
        std::size_t index = 0;
        std::string text;
        bool sent = false;
    };
    std::vector<Row> rows;
};

using UndoStep = std::variant<UndoSnapshot, RowPatch>;

class UndoHistory {
public:
    // Given the step about to be restored, what brings the rows back to how they are now.
    using WayBack = std::function<UndoStep(const UndoStep&)>;

    explicit UndoHistory(std::size_t limit) : limit_(limit) {}

    // The tab is about to change: `before` becomes its newest undo step (the oldest beyond the
    // limit is dropped) and its redo steps are gone.
    void record(std::size_t tab, UndoStep before);
    // The step to restore, with its way back kept for the other direction; absent (and nothing
    // kept) when there is no step.
    std::optional<UndoStep> undo(std::size_t tab, const WayBack& way_back);
    std::optional<UndoStep> redo(std::size_t tab, const WayBack& way_back);

    // The tab at `source` moved to `destination`: every tab's steps stay with that tab.
    void move_tab(std::size_t source, std::size_t destination);

    std::size_t undo_depth(std::size_t tab) const { return depth(undo_, tab); }
    std::size_t redo_depth(std::size_t tab) const { return depth(redo_, tab); }

private:
    using Stacks = std::map<std::size_t, std::vector<UndoStep>>;
    static std::size_t depth(const Stacks& stacks, std::size_t tab);
    static std::optional<UndoStep> step(Stacks& from, Stacks& to, std::size_t tab, const WayBack& way_back);

    std::size_t limit_;
    Stacks undo_;
    Stacks redo_;
};

}  // namespace relaydesk
