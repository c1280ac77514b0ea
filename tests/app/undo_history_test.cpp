// The undo history on its own: each tab keeps its own bounded steps, and a new change ends redo.
#include <gtest/gtest.h>

#include "app/undo_history.hpp"

namespace relaydesk {
namespace {

UndoSnapshot rows(std::vector<std::string> items) { return UndoSnapshot{std::move(items), {}}; }
// The way back is the rows as they are now, whatever step is restored.
UndoHistory::WayBack now(std::vector<std::string> items) {
    return [items](const UndoStep&) -> UndoStep { return rows(items); };
}
const std::vector<std::string>& items_of(const UndoStep& step) { return std::get<UndoSnapshot>(step).items; }

TEST(UndoHistory, TabsKeepTheirOwnBoundedStepsAndANewChangeEndsRedo) {
    UndoHistory history(2);
    history.record(0, rows({"a"}));
    history.record(0, rows({"a", "b"}));
    history.record(0, rows({"a", "b", "c"}));  // the oldest step ("a") falls out
    history.record(1, rows({"x"}));
    EXPECT_EQ(history.undo_depth(0), 2u);
    EXPECT_EQ(history.undo_depth(1), 1u);

    const auto back = history.undo(0, now({"a", "b", "c", "d"}));
    ASSERT_TRUE(back);
    EXPECT_EQ(items_of(*back), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(history.redo_depth(0), 1u);
    EXPECT_EQ(history.redo_depth(1), 0u);

    const auto forward = history.redo(0, now({"a", "b", "c"}));
    ASSERT_TRUE(forward);
    EXPECT_EQ(items_of(*forward), (std::vector<std::string>{"a", "b", "c", "d"}));

    ASSERT_TRUE(history.undo(0, now({"a", "b", "c", "d"})));
    history.record(0, rows({"a", "b", "c"}));
    EXPECT_EQ(history.redo_depth(0), 0u);

    // Nothing to step: nothing is kept either.
    EXPECT_FALSE(history.redo(0, now({"z"})));
    EXPECT_EQ(history.undo_depth(0), 2u);
    EXPECT_FALSE(history.undo(5, now({"z"})));
    EXPECT_EQ(history.redo_depth(5), 0u);
}

}  // namespace
}  // namespace relaydesk
