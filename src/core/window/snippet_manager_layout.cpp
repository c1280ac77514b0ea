/*
 * Lays out a list on the left and a column of equally wide buttons to its right, the last button
 * set further apart, and works out the client size that holds both. compute_list_buttons_layout
 * does all the arithmetic from any span of button text widths. compute_snippet_manager_layout
 * feeds it the fixed six widths and copies the resulting rectangles into its fixed array.
 */
#include "core/window/snippet_manager_layout.hpp"

#include <algorithm>

#include "core/window/broadcast_layout.hpp"

namespace relaydesk::layout {

ListButtonsLayout compute_list_buttons_layout(const SnippetManagerLayoutInput& in, std::span<const int> button_text_widths) {
    const int margin = scaled(12, in.scale);
    const int beside_list = scaled(8, in.scale);
    const int between = scaled(6, in.scale);
    const int above_close = scaled(18, in.scale);

    int button_w = 0;
    // The widest button's width is used for every button, so the column's right edge is straight.
    for (const int w : button_text_widths) button_w = std::max(button_w, dialog_button_width(w, in.scale));
    const int button_h = dialog_button_height(in.line_height, in.scale);

    ListButtonsLayout l;
    l.list = {margin, margin, SNIPPET_LIST_CHARACTERS * std::max(1, in.average_char_width) + in.list_frame_width,
              SNIPPET_LIST_LINES * std::max(1, in.item_height) + in.list_frame_height};
    const int x = l.list.x + l.list.width + beside_list;
    int y = margin;
    for (std::size_t i = 0; i < button_text_widths.size(); ++i) {
        // Only the last of two or more buttons gets the wider gap. At scale 1 the loop already
        // added 6, and this adds 18 - 6 = 12, so Close sits 18 pixels below the button above it.
        if (i > 0 && i + 1 == button_text_widths.size()) y += above_close - between;
        l.buttons.push_back({x, y, button_w, button_h});
        y += button_h + between;
    }
    // With no buttons, the column adds nothing and the list alone sets the height.
    const int column_bottom = l.buttons.empty() ? margin : l.buttons.back().y + button_h;
    l.client = {x + button_w + margin, std::max(l.list.y + l.list.height, column_bottom) + margin};
    return l;
}

SnippetManagerLayout compute_snippet_manager_layout(const SnippetManagerLayoutInput& in) {
    const ListButtonsLayout column = compute_list_buttons_layout(in, in.button_text_widths);
    SnippetManagerLayout l;
    l.list = column.list;
    // The span has SNIPPET_BUTTON_COUNT entries, so the copy fills the array exactly.
    std::copy(column.buttons.begin(), column.buttons.end(), l.buttons.begin());
    l.client = column.client;
    return l;
}

}  // namespace relaydesk::layout
