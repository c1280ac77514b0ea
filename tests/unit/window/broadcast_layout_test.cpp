/*
 * Tests the pixel layout of the broadcast dialog, computed from font metrics, text widths, a scale
 * factor and the number of entries. The prompt, the list and a row holding the Send and Close
 * buttons are stacked inside the padding, and the list's height follows the entry count, from one
 * row up to ten. The dialog widens to fit the widest text instead of cutting it, and the padding,
 * the gaps and the minimum button width grow with the scale.
 */
#include "core/window/broadcast_layout.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

// Builds the input at 100 % metrics; the tests change single fields of the result.
BroadcastLayoutInput sample(std::size_t entries, double scale = 1.0) {
    BroadcastLayoutInput in;
    in.scale = scale;
    in.line_height = 16;
    in.average_char_width = 7;
    in.item_height = 15;
    in.list_frame_width = 21;  // scroll bar 17 + borders 2 x 2
    in.list_frame_height = 4;
    in.prompt_width = 190;
    in.send_text_width = 90;
    in.close_text_width = 30;
    in.entry_count = entries;
    return in;
}

TEST(BroadcastLayout, ListShowsUpToTenRowsAndAtLeastOne) {
    const struct {
        std::size_t entries;
        int rows;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {10, 10}, {11, 10}, {500, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(compute_broadcast_layout(sample(c.entries)).list.height, c.rows * 15 + 4) << c.entries;
}

TEST(BroadcastLayout, StacksPromptListAndButtonsInsideThePadding) {
    const BroadcastLayout l = compute_broadcast_layout(sample(4));
    // Fifty average characters plus scroll bar and borders.
    EXPECT_EQ(l.list.width, 50 * 7 + 21);
    // The prompt is widened from its own 190 pixels to the list's 371 and sits at the 12-pixel
    // padding.
    EXPECT_EQ(l.prompt, (Rect{12, 12, 371, 16}));
    EXPECT_EQ(l.list.x, 12);
    // Padding 12, one line of prompt 16 and a 6-pixel gap put the list at 34.
    EXPECT_EQ(l.list.y, 12 + 16 + 6);
    const int buttons_y = l.list.y + l.list.height + 10;
    // Send at the left edge, Close flush with the right edge, both one line plus 10 high.
    EXPECT_EQ(l.send, (Rect{12, buttons_y, 114, 26}));
    // Close ends at the list's right edge: 12 + 371 - 80 = 303, where 80 is the minimum button
    // width.
    EXPECT_EQ(l.close, (Rect{12 + 371 - 80, buttons_y, 80, 26}));
    EXPECT_EQ(l.client.width, 371 + 24);
    // The client adds the padding on both sides: 12 on the left and right and 12 below the
    // buttons.
    EXPECT_EQ(l.client.height, buttons_y + 26 + 12);
}

TEST(BroadcastLayout, LongTextsWidenTheDialogInsteadOfBeingCut) {
    BroadcastLayoutInput in = sample(2);
    in.prompt_width = 600;
    BroadcastLayout l = compute_broadcast_layout(in);
    EXPECT_EQ(l.prompt.width, 600);
    EXPECT_EQ(l.list.width, 600);
    EXPECT_EQ(l.close.x + l.close.width, 12 + 600);

    in = sample(2);
    in.send_text_width = 250;
    in.close_text_width = 200;
    l = compute_broadcast_layout(in);
    // With wide button texts, Close is pushed right to keep at least a 6-pixel gap after Send, and
    // the client grows to match.
    EXPECT_GE(l.close.x, l.send.x + l.send.width + 6);
    EXPECT_EQ(l.client.width, l.close.x + l.close.width + 12);
}

TEST(BroadcastLayout, PaddingAndGapsFollowTheScale) {
    BroadcastLayoutInput in = sample(2, 1.5);
    in.line_height = 24;
    const BroadcastLayout l = compute_broadcast_layout(in);
    // At scale 1.5 the padding is 18, the prompt-to-list gap is 9, the gap above the buttons is 15
    // and the button height is the line height plus 15.
    EXPECT_EQ(l.prompt.x, 18);
    EXPECT_EQ(l.list.y, 18 + 24 + 9);
    EXPECT_EQ(l.send.y, l.list.y + l.list.height + 15);
    EXPECT_EQ(l.send.height, 24 + 15);
    EXPECT_EQ(l.close.width, 120);  // the 80-pixel minimum, scaled
}

}  // namespace
}  // namespace relaydesk::layout
