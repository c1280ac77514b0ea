#include "core/rows/reorder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk {
namespace {

using Positions = std::vector<std::size_t>;

TEST(Reorder, PlacesDraggedRowsAtTheSlot) {
    struct Case {
        std::size_t count;
        Positions dragged;
        std::size_t slot;
        Positions order;
    };
    const Case cases[] = {
        {5, {1}, 4, {0, 2, 3, 1, 4}},
        {5, {1}, 5, {0, 2, 3, 4, 1}},           // the end
        {5, {1}, 0, {1, 0, 2, 3, 4}},           // the top
        {5, {4}, 0, {4, 0, 1, 2, 3}},           // last row to the top
        {5, {0}, 5, {1, 2, 3, 4, 0}},           // first row to the end
        {5, {1}, 1, {0, 1, 2, 3, 4}},           // just before itself
        {5, {1}, 2, {0, 1, 2, 3, 4}},           // just after itself
        {5, {1, 3}, 0, {1, 3, 0, 2, 4}},        // non-contiguous, to the top
        {5, {0, 2}, 2, {1, 0, 2, 3, 4}},        // the slot lies between the dragged rows
        {5, {0, 2}, 5, {1, 3, 4, 0, 2}},        // non-contiguous, to the end
        {5, {3, 1}, 5, {0, 2, 4, 1, 3}},        // given out of order: old relative order is kept
        {5, {1, 1, 9}, 5, {0, 2, 3, 4, 1}},     // duplicates and stray positions ignored
        {5, {2}, 99, {0, 1, 3, 4, 2}},          // a slot beyond the end means the end
        {5, {}, 2, {0, 1, 2, 3, 4}},
        {0, {}, 0, {}},
        {3, {0, 1, 2}, 1, {0, 1, 2}},           // everything dragged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compute_reorder(c.count, c.dragged, c.slot), c.order)
            << "count " << c.count << " slot " << c.slot;
    }
}

TEST(Reorder, MarksAndSelectionTravelWithTheirRows) {
    const std::vector<std::string> rows{"r0", "r1", "r2", "r3", "r4"};
    const auto moved = reorder_rows(rows, Positions{1, 3}, Positions{1, 3}, 0);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->items, (std::vector<std::string>{"r1", "r3", "r0", "r2", "r4"}));
    EXPECT_EQ(moved->sent_indices, (Positions{0, 1}));
    EXPECT_EQ(moved->moved_indices, (Positions{0, 1}));

    const auto down = reorder_rows(rows, Positions{0, 4}, Positions{0}, 3);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->items, (std::vector<std::string>{"r1", "r2", "r0", "r3", "r4"}));
    EXPECT_EQ(down->sent_indices, (Positions{2, 4}));
    EXPECT_EQ(down->moved_indices, (Positions{2}));
}

TEST(Reorder, DropThatKeepsTheOrderChangesNothing) {
    const std::vector<std::string> rows{"a", "b", "c"};
    EXPECT_FALSE(reorder_rows(rows, Positions{1}, Positions{1}, 1).has_value());
    EXPECT_FALSE(reorder_rows(rows, Positions{1}, Positions{1}, 2).has_value());
    EXPECT_FALSE(reorder_rows(std::vector<std::string>{}, Positions{}, Positions{}, 0).has_value());
}

}  // namespace
}  // namespace relaydesk
