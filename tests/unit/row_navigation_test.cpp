#include "core/send/row_navigation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::send {
namespace {

TEST(RowNavigation, NextSelectionAfterSendOrSkip) {
    struct Case {
        std::vector<std::string> rows;
        std::size_t current;
        bool advance;
        std::size_t expected;
    };
    const std::vector<std::string> mixed{"a", "!x", "!y", "b"};
    const Case cases[] = {
        {mixed, 0, false, 1},
        {mixed, 0, true, 3},
        {{"a", "!x"}, 0, true, 1},          // the last row is never passed
        {{"a", "!x", "!y"}, 0, true, 2},
        {mixed, 3, false, 3},               // sending the last row keeps it selected
        {mixed, 3, true, 3},
        {{"a"}, 0, true, 0},
        {mixed, 1, true, 3},                // skipping a marked row also advances past the next
        {{"a", "!wait 5", "b"}, 0, true, 2},  // directive rows are passed over too
        {{"a", "!wait 5", "b"}, 0, false, 1},
        {mixed, 99, false, 3},              // an index beyond the rows clamps to the last
        {{}, 0, true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_selection_index(c.rows, c.current, "!", c.advance), c.expected)
            << "current " << c.current << " advance " << c.advance << " rows " << c.rows.size();
    }
}

TEST(RowNavigation, NearestSendableRows) {
    const std::vector<std::string> rows{"!head", "a", "  !x", "!wait 2", "b", "!tail"};
    EXPECT_EQ(next_sendable_index(rows, 1, "!"), 4u);
    EXPECT_EQ(next_sendable_index(rows, 0, "!"), 1u);
    EXPECT_EQ(next_sendable_index(rows, 4, "!"), std::nullopt);  // only a skip-marked row below
    EXPECT_EQ(next_sendable_index(rows, 5, "!"), std::nullopt);
    EXPECT_EQ(previous_sendable_index(rows, 4, "!"), 1u);
    EXPECT_EQ(previous_sendable_index(rows, 5, "!"), 4u);
    EXPECT_EQ(previous_sendable_index(rows, 1, "!"), std::nullopt);
    EXPECT_EQ(previous_sendable_index(rows, 0, "!"), std::nullopt);
    EXPECT_EQ(previous_sendable_index(rows, 100, "!"), 4u);
    EXPECT_EQ(next_sendable_index(rows, static_cast<std::size_t>(-1), "!"), std::nullopt);
    // The prefix decides: with "#" every row is sendable.
    EXPECT_EQ(next_sendable_index(rows, 1, "#"), 2u);
    EXPECT_EQ(previous_sendable_index(rows, 1, "#"), 0u);
    EXPECT_EQ(next_sendable_index({}, 0, "!"), std::nullopt);
    EXPECT_EQ(previous_sendable_index({}, 0, "!"), std::nullopt);
}

}  // namespace
}  // namespace relaydesk::send
