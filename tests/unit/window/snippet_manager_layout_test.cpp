/*
 * Checks compute_snippet_manager_layout, which puts a list on the left and a column of six equal
 * buttons to its right, with the last one set apart. It also checks compute_list_buttons_layout,
 * which applies the same arrangement to any number of button texts. Gaps, margins and padding
 * scale with scale, and the client is as tall as the list or the button column, whichever is
 * taller.
 */
#include "core/window/snippet_manager_layout.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

TEST(SnippetManagerLayout, ListBesideAColumnOfEqualButtonsWithCloseSetApart) {
    SnippetManagerLayoutInput in;
    in.line_height = 15;
    in.average_char_width = 7;
    in.item_height = 16;
    in.list_frame_width = 21;
    in.list_frame_height = 4;
    in.button_text_widths = {30, 60, 50, 70, 40, 35};
    const SnippetManagerLayout l = compute_snippet_manager_layout(in);

    // The list is 40 characters plus its frame wide and 10 items plus its frame high: 280 + 21 =
    // 301 by 160 + 4 = 164.
    EXPECT_EQ(l.list, (Rect{12, 12, 40 * 7 + 21, 10 * 16 + 4}));
    const int x = 12 + 301 + 8;
    const int w = 70 + 24;  // the widest text decides every width
    // Buttons are 10 taller than a line. Each one sits 6 below the last, but Close sits 18 below
    // the one before it.
    const int h = 15 + 10;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(l.buttons[static_cast<std::size_t>(i)], (Rect{x, 12 + i * (h + 6), w, h})) << i;
    EXPECT_EQ(l.buttons[5], (Rect{x, l.buttons[4].y + h + 18, w, h}));
    EXPECT_EQ(l.client.width, x + w + 12);
    EXPECT_EQ(l.client.height, l.buttons[5].y + h + 12);  // the column is taller than the list here

    in.item_height = 30;  // a taller list sets the height instead
    // The list grows to 30 × 10 + 4 = 304, which outgrows the button column ending at 204.
    EXPECT_EQ(compute_snippet_manager_layout(in).client.height, 12 + 304 + 12);
}

TEST(SnippetManagerLayout, ALongerColumnKeepsItsSpacingAndCloseSetApart) {
    SnippetManagerLayoutInput in;
    in.line_height = 15;
    in.item_height = 16;
    const int widths[] = {30, 60, 50, 70, 40, 45, 35, 20};  // the delivery-profile manager's eight
    const ListButtonsLayout l = compute_list_buttons_layout(in, widths);
    ASSERT_EQ(l.buttons.size(), 8u);
    const int h = 15 + 10;
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(l.buttons[i].y, 12 + static_cast<int>(i) * (h + 6)) << i;
    EXPECT_EQ(l.buttons[7].y, l.buttons[6].y + h + 18);
    EXPECT_EQ(l.client.height, l.buttons[7].y + h + 12);  // eight buttons are taller than the list
}

TEST(SnippetManagerLayout, LargeTextAndHighDpiGrowTheWindowSoNothingIsCut) {
    SnippetManagerLayoutInput in;
    in.scale = 2.0;
    in.line_height = 40;
    in.item_height = 10;
    in.button_text_widths = {300, 0, 0, 0, 0, 0};
    const SnippetManagerLayout l = compute_snippet_manager_layout(in);
    // At scale 2 the padding, gaps and margins double: text 300 gets 48 of padding, the list gap
    // becomes 16 and the bottom margin 24.
    EXPECT_EQ(l.buttons[0].width, 300 + 48);
    EXPECT_EQ(l.buttons[0].x, l.list.x + l.list.width + 16);
    EXPECT_EQ(l.client.height, l.buttons[5].y + l.buttons[5].height + 24);
}

}  // namespace
}  // namespace relaydesk::layout
