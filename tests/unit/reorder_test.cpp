#include "core/rows/reorder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/rows/drag_slots.hpp"
#include "core/rows/reorder_view.hpp"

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

// The preview reads the order position by position; it must show exactly what the drop commits.
TEST(Reorder, PreviewViewAgreesWithThePlacement) {
    std::mt19937 random(15);
    for (int round = 0; round < 400; ++round) {
        const std::size_t count = random() % 12;
        Positions dragged;
        for (std::size_t n = random() % 6; n > 0; --n) dragged.push_back(random() % (count + 2));
        const std::size_t slot = random() % (count + 3);
        const Positions order = compute_reorder(count, dragged, slot);
        const ReorderView view(count, dragged, slot);
        Positions shown;
        for (std::size_t n = 0; n < count; ++n) {
            shown.push_back(view.old_position(n));
            EXPECT_EQ(view.new_position(order[n]), n) << "round " << round << " position " << n;
            const bool dragged_here = std::find(dragged.begin(), dragged.end(), order[n]) != dragged.end();
            EXPECT_EQ(view.is_dragged_at(n), dragged_here) << "round " << round << " position " << n;
        }
        EXPECT_EQ(shown, order) << "round " << round;
        bool identity = true;
        for (std::size_t n = 0; n < count; ++n) identity = identity && order[n] == n;
        EXPECT_EQ(view.is_identity(), identity) << "round " << round;
    }
}

TEST(Reorder, InPlaceDropMovesRowsAndMarks) {
    std::vector<std::string> rows{"r0", "r1", "r2", "r3", "r4"};
    Positions sent{1, 4};
    const auto moved = reorder_rows_in_place(rows, sent, Positions{3, 1}, 0);
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(rows, (std::vector<std::string>{"r1", "r3", "r0", "r2", "r4"}));
    EXPECT_EQ(sent, (Positions{0, 4}));
    EXPECT_EQ(*moved, (Positions{0, 1}));

    EXPECT_FALSE(reorder_rows_in_place(rows, sent, Positions{0, 1}, 2).has_value());
    EXPECT_EQ(rows, (std::vector<std::string>{"r1", "r3", "r0", "r2", "r4"}));  // untouched
}

TEST(DragSlots, SlotForPointerHeight) {
    // Rows 20 px high; row 10 is shown at the top, 5 px scrolled out of view; 100 px of list.
    const RowListGeometry g{.top_row = 10, .top_row_y = -5, .row_height = 20, .height = 100};
    struct Case {
        int y;
        std::size_t slot;
    };
    const Case cases[] = {
        {-5, 10},   // the top of row 10
        {2, 10},    // 7 px into it: 35 % is 7 px, so still before it
        {3, 11},    // just past 35 %
        {15, 11},   // the top of row 11
        {-60, 10},  // above the list: the first row shown
        {94, 15},   // in row 14, past 35 %
        {500, 16},  // below the list: the last row shown (15, partly), past its 35 %
    };
    for (const Case& c : cases) EXPECT_EQ(drop_slot_for_y(g, 100, c.y), c.slot) << "y " << c.y;

    // Below the last row of a short tab the slot is the end.
    EXPECT_EQ(drop_slot_for_y({.top_row = 0, .top_row_y = 0, .row_height = 20, .height = 200}, 3, 150), 3u);
    EXPECT_EQ(drop_slot_for_y({.top_row = 0, .top_row_y = 0, .row_height = 20, .height = 200}, 0, 150), 0u);
    EXPECT_FALSE(row_nearest_y({}, 0, 10).has_value());
}

TEST(DragSlots, AutoscrollDirection) {
    EXPECT_EQ(drag_scroll_direction_for_y(10, DRAG_AUTOSCROLL_START_MARGIN_PX, 300), -1);
    EXPECT_EQ(drag_scroll_direction_for_y(-50, DRAG_AUTOSCROLL_START_MARGIN_PX, 300), -1);
    EXPECT_EQ(drag_scroll_direction_for_y(20, DRAG_AUTOSCROLL_START_MARGIN_PX, 300), 0);
    EXPECT_EQ(drag_scroll_direction_for_y(39, DRAG_AUTOSCROLL_STOP_MARGIN_PX, 300), -1);
    EXPECT_EQ(drag_scroll_direction_for_y(40, DRAG_AUTOSCROLL_STOP_MARGIN_PX, 300), 0);
    EXPECT_EQ(drag_scroll_direction_for_y(281, DRAG_AUTOSCROLL_START_MARGIN_PX, 300), 1);
    EXPECT_EQ(drag_scroll_direction_for_y(900, DRAG_AUTOSCROLL_STOP_MARGIN_PX, 300), 1);
}

}  // namespace
}  // namespace relaydesk
