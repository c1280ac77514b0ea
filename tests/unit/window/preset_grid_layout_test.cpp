/*
 * Checks compute_preset_grid_layout, which lays out one row per preset: a text column, then either
 * a tag spanning both button columns for built-in presets or Edit and Remove buttons for the
 * others, with Close under the grid. Each entry gives its text width and whether it is built in.
 * The sample fixes the metrics, so every expected pixel can be worked out by hand.
 */
#include "core/window/preset_grid_layout.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

PresetGridInput sample(std::vector<PresetGridEntry> entries) {
    PresetGridInput in;
    in.line_height = 16;
    in.average_char_width = 7;
    in.entries = std::move(entries);
    in.tag_width = 100;
    in.edit_text_width = 20;
    in.remove_text_width = 35;
    in.close_text_width = 30;
    return in;
}

TEST(PresetGridLayout, BuiltInsGetTheTagAcrossBothButtonColumns) {
    const PresetGridLayout l =
        compute_preset_grid_layout(sample({{40, true}, {45, true}, {90, false}}));
    ASSERT_EQ(l.rows.size(), 3u);
    // The text column is at least 14 average characters wide, 14 × 7 = 98, which is wider than
    // these entries' 40 to 90.
    const int text_w = 14 * 7;
    const int edit_x = 12 + text_w + 6;
    for (int i = 0; i < 2; ++i) {
        // Button texts of 20 and 35 give 80-wide buttons. The tag covers both columns and the gap
        // between them: 80 + 6 + 80 = 166, at the row height of 26.
        EXPECT_EQ(l.rows[i].tag, (Rect{edit_x, l.rows[i].text.y, 80 + 6 + 80, 26})) << i;
        EXPECT_EQ(l.rows[i].edit, Rect{}) << i;
        EXPECT_EQ(l.rows[i].remove, Rect{}) << i;
    }
    const PresetGridRow& user = l.rows[2];
    EXPECT_EQ(user.tag, Rect{});
    EXPECT_EQ(user.edit, (Rect{edit_x, user.text.y, 80, 26}));
    EXPECT_EQ(user.remove, (Rect{edit_x + 86, user.text.y, 80, 26}));
    // The tag ends where the Delete column ends.
    EXPECT_EQ(l.rows[0].tag.x + l.rows[0].tag.width, user.remove.x + user.remove.width);
}

TEST(PresetGridLayout, RowsStackWithTwoPixelsAboveAndBelowAndCloseTwelveBelow) {
    const PresetGridLayout l = compute_preset_grid_layout(sample({{40, true}, {40, false}}));
    // The first row starts 2 below the 12 margin, at 14. Each row takes 2 + 26 + 2, so the second
    // row is at 44.
    EXPECT_EQ(l.rows[0].text, (Rect{12, 14, 98, 26}));
    EXPECT_EQ(l.rows[1].text.y, 14 + 26 + 4);
    const int grid_bottom = l.rows[1].text.y + 26 + 2;
    EXPECT_EQ(l.close.y, grid_bottom + 12);
    // Close at the right edge of the content; the client ends 12 below it.
    EXPECT_EQ(l.close.x + l.close.width, l.client.width - 12);
    EXPECT_EQ(l.client.height, l.close.y + l.close.height + 12);
    // 12 margin + 98 text + 6 gap + 166 button columns + 12 margin = 294.
    EXPECT_EQ(l.client.width, 12 + 98 + 6 + 166 + 12);
}

TEST(PresetGridLayout, TextColumnIsFourteenCharactersOrTheWidestPreset) {
    EXPECT_EQ(compute_preset_grid_layout(sample({{30, false}})).rows[0].text.width, 98);
    const PresetGridLayout wide = compute_preset_grid_layout(sample({{30, false}, {130, false}}));
    EXPECT_EQ(wide.rows[0].text.width, 130);
    // A 130-wide preset widens the text column for every row and pushes the buttons right with it.
    EXPECT_EQ(wide.rows[0].edit.x, 12 + 130 + 6);
}

TEST(PresetGridLayout, WideTagOrButtonTextsWidenTheColumns) {
    PresetGridInput in = sample({{40, true}, {40, false}});
    in.tag_width = 301;  // a long translation
    PresetGridLayout l = compute_preset_grid_layout(in);
    // A 301-wide tag does not fit in 166, so the button columns grow until it does. Edit and
    // Remove stay equal, and the tag still ends at the Remove column's right edge.
    EXPECT_GE(l.rows[0].tag.width, 301);
    EXPECT_EQ(l.rows[1].edit.width, l.rows[1].remove.width);
    EXPECT_EQ(l.rows[0].tag.x + l.rows[0].tag.width, l.rows[1].remove.x + l.rows[1].remove.width);

    in = sample({{40, false}});
    in.remove_text_width = 120;
    l = compute_preset_grid_layout(in);
    // Remove text 120 gives 144 with the padding of 24, and Edit takes the same width.
    EXPECT_EQ(l.rows[0].remove.width, 144);
    EXPECT_EQ(l.rows[0].edit.width, 144);
}

TEST(PresetGridLayout, NoRowsLeavesOnlyClose) {
    const PresetGridLayout l = compute_preset_grid_layout(sample({}));
    EXPECT_TRUE(l.rows.empty());
    // With no rows the grid has no height, so Close sits 12 below the 12 margin, at 24. The client
    // ends 12 below Close's 26 height, at 62.
    EXPECT_EQ(l.close.y, 12 + 12);
    EXPECT_EQ(l.client.height, 24 + 26 + 12);
}

}  // namespace
}  // namespace relaydesk::layout
