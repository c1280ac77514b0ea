/*
 * Checks compute_tab_editor_layout, which places a prompt, a text box, a count label and four
 * footer buttons in a client area from a line height and the buttons' text widths. The first case
 * pins exact pixels for a 900x500 client. The second gives a client too small for any control and
 * checks that every control still gets a usable size inside the minimum client the layout reports.
 */
#include "core/window/edit_dialog_layout.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

TEST(TabEditorLayout, MarginsGapsAndButtonOrderAtTheRightOfTheFooter) {
    TabEditorLayoutInput in;
    in.line_height = 16;
    in.client = {900, 500};
    in.button_text_widths = {40, 100, 40, 50};
    const TabEditorLayout l = compute_tab_editor_layout(in);
    EXPECT_EQ(l.prompt, (Rect{12, 12, 876, 16}));
    EXPECT_EQ(l.text.x, 12);
    EXPECT_EQ(l.text.y, 12 + 16 + 6);
    EXPECT_EQ(l.text.width, 876);
    // The footer row is 26 high and sits 12 above the bottom edge, so it starts at 500 - 12 - 26 =
    // 462. The text box reaches down to 8 above it.
    const int footer_y = 500 - 12 - 26;
    EXPECT_EQ(l.text.y + l.text.height + 8, footer_y);
    // Apply, Apply & Close, Close, Reload from left to right, 6 apart, the last at the margin.
    EXPECT_EQ(l.buttons[0].width, 80);
    EXPECT_EQ(l.buttons[1].width, 124);
    for (std::size_t n = 1; n < 4; ++n) EXPECT_EQ(l.buttons[n].x, l.buttons[n - 1].x + l.buttons[n - 1].width + 6);
    EXPECT_EQ(l.buttons[3].x + l.buttons[3].width, 900 - 12);
    for (const Rect& b : l.buttons) EXPECT_EQ(b.y, footer_y);
    // The count label fills the footer from the left margin up to 6 before the first button.
    EXPECT_EQ(l.count.x, 12);
    EXPECT_EQ(l.count.x + l.count.width + 6, l.buttons[0].x);
}

TEST(TabEditorLayout, ATinyWindowKeepsEveryControlAtItsMinimum) {
    TabEditorLayoutInput in;
    in.client = {50, 40};
    in.button_text_widths = {40, 100, 40, 50};
    const TabEditorLayout l = compute_tab_editor_layout(in);
    // A 50x40 client cannot hold the controls, so the button edges are checked against min_client
    // rather than the given client.
    EXPECT_GT(l.text.height, 0);
    EXPECT_GT(l.count.width, 0);
    EXPECT_GE(l.buttons[0].x, 12);
    EXPECT_LE(l.buttons[3].x + l.buttons[3].width, l.min_client.width - 12);
}

TEST(FormLayout, FieldsLineUpAfterTheWidestLabelAndButtonsSitAtBothEdges) {
    FormLayoutInput in;
    in.line_height = 16;
    in.average_char_width = 7;
    in.label_widths = {30, 90};
    in.entry_chars = 28;
    in.check_width = 120;
    in.message_line = true;
    in.left_button_text_width = 70;
    in.right_button_text_width = 40;
    const FormLayout l = compute_form_layout(in);
    ASSERT_EQ(l.entries.size(), 2u);
    EXPECT_EQ(l.entries[0].x, l.entries[1].x);
    EXPECT_EQ(l.entries[0].x, 12 + 90 + 8);
    EXPECT_EQ(l.entries[0].width, 28 * 7 + 8);
    EXPECT_GT(l.entries[1].y, l.entries[0].y + l.entries[0].height);
    EXPECT_GT(l.check.y, l.entries[1].y + l.entries[1].height - 1);
    EXPECT_GT(l.message.y, l.check.y);
    EXPECT_EQ(l.left_button.x, 12);
    EXPECT_EQ(l.right_button.x + l.right_button.width, l.client.width - 12);
    EXPECT_EQ(l.client.height, l.left_button.y + l.left_button.height + 12);
}

TEST(FormLayout, ALongPromptWidensTheFormAndAnUnlabelledEntryTakesTheLine) {
    FormLayoutInput in;
    in.prompt_width = 600;
    in.label_widths = {0};
    const FormLayout l = compute_form_layout(in);
    EXPECT_EQ(l.client.width, 600 + 24);
    EXPECT_EQ(l.entries[0].x, 12);
    EXPECT_EQ(l.entries[0].width, 600);
    EXPECT_GT(l.entries[0].y, l.prompt.y + l.prompt.height - 1);
}

}  // namespace
}  // namespace relaydesk::layout
