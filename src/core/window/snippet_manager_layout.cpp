#include "core/window/snippet_manager_layout.hpp"

#include <algorithm>

#include "core/window/broadcast_layout.hpp"

namespace relaydesk::layout {

SnippetManagerLayout compute_snippet_manager_layout(const SnippetManagerLayoutInput& in) noexcept {
    const int margin = scaled(12, in.scale);
    const int beside_list = scaled(8, in.scale);
    const int between = scaled(6, in.scale);
    const int above_close = scaled(18, in.scale);

    int button_w = 0;
    for (const int w : in.button_text_widths) button_w = std::max(button_w, dialog_button_width(w, in.scale));
    const int button_h = dialog_button_height(in.line_height, in.scale);

    SnippetManagerLayout l;
    l.list = {margin, margin, SNIPPET_LIST_CHARACTERS * std::max(1, in.average_char_width) + in.list_frame_width,
              SNIPPET_LIST_LINES * std::max(1, in.item_height) + in.list_frame_height};
    const int x = l.list.x + l.list.width + beside_list;
    int y = margin;
    for (std::size_t i = 0; i < SNIPPET_BUTTON_COUNT; ++i) {
        if (i == SNIPPET_BUTTON_COUNT - 1) y += above_close - between;
        l.buttons[i] = {x, y, button_w, button_h};
        y += button_h + between;
    }
    const int column_bottom = l.buttons.back().y + button_h;
    l.client = {x + button_w + margin, std::max(l.list.y + l.list.height, column_bottom) + margin};
    return l;
}

}  // namespace relaydesk::layout
