/*
 * Lays out the broadcast dialog from measured text and list sizes. It stacks a prompt line, the
 * list, then Send on the left and Close on the right, all sharing one content width inside a
 * scaled padding.
 */
#include "core/window/broadcast_layout.hpp"

#include <algorithm>
#include <cmath>

namespace relaydesk::layout {

// A scale of zero or less counts as 1.0; for example, 12 at scale 1.5 gives 18.
int scaled(int v, double scale) noexcept { return static_cast<int>(std::lround(v * (scale > 0 ? scale : 1.0))); }

int dialog_button_width(int text_width, double scale) noexcept {
    // At scale 1.0, a 40-pixel text gives max(80, 64) = 80 and a 70-pixel text gives 94.
    return std::max(scaled(80, scale), text_width + scaled(24, scale));
}

int dialog_button_height(int line_height, double scale) noexcept { return line_height + scaled(10, scale); }

BroadcastLayout compute_broadcast_layout(const BroadcastLayoutInput& in) noexcept {
    const int pad = scaled(12, in.scale);
    const int below_prompt = scaled(6, in.scale);
    const int above_buttons = scaled(10, in.scale);
    const int between_buttons = scaled(6, in.scale);
    // An empty list still shows one row rather than collapsing to its borders.
    const auto rows = static_cast<int>(std::clamp<std::size_t>(in.entry_count, 1, BROADCAST_MAX_VISIBLE_ROWS));

    // Metrics below 1 count as 1, so the list is never narrower than 50 pixels plus its frame.
    const int list_width = BROADCAST_LIST_CHARACTERS * std::max(1, in.average_char_width) + in.list_frame_width;
    const int list_height = rows * std::max(1, in.item_height) + in.list_frame_height;
    const int button_h = dialog_button_height(in.line_height, in.scale);
    const int send_w = dialog_button_width(in.send_text_width, in.scale);
    const int close_w = dialog_button_width(in.close_text_width, in.scale);
    // A long translated prompt or long button texts widen the dialog; nothing is cut off.
    const int content = std::max({list_width, in.prompt_width, send_w + between_buttons + close_w});

    BroadcastLayout l;
    l.prompt = {pad, pad, content, in.line_height};
    // At scale 1.0 with a 16-pixel line, the list starts at y = 12 + 16 + 6 = 34.
    l.list = {pad, pad + in.line_height + below_prompt, content, list_height};
    const int buttons_y = l.list.y + list_height + above_buttons;
    l.send = {pad, buttons_y, send_w, button_h};
    // Close is right-aligned to the content edge, so any extra width opens up between the two
    // buttons.
    l.close = {pad + content - close_w, buttons_y, close_w, button_h};
    l.client = {content + 2 * pad, buttons_y + button_h + pad};
    return l;
}

}  // namespace relaydesk::layout
