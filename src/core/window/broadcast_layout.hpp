#pragma once
// Where the broadcast dialog's controls go, from the natural sizes of its texts and list (already
// scaled for the monitor's DPI). No window handles: tested on Linux.
#include <cstddef>

#include "core/window/main_layout.hpp"

namespace relaydesk::layout {

inline constexpr std::size_t BROADCAST_MAX_VISIBLE_ROWS = 10;
inline constexpr int BROADCAST_LIST_CHARACTERS = 50;

struct BroadcastLayoutInput {
    double scale = 1.0;           // DPI / 96
    int line_height = 16;         // one line of the dialog font
    int average_char_width = 7;   // of the dialog font
    int item_height = 16;         // one entry of the list
    int list_frame_width = 0;     // the list's borders plus its vertical scroll bar
    int list_frame_height = 0;    // the list's borders
    int prompt_width = 0;         // the prompt on one line
    int send_text_width = 0;
    int close_text_width = 0;
    std::size_t entry_count = 0;
};

struct BroadcastLayout {
    Rect prompt;
    Rect list;
    Rect send;
    Rect close;
    Size client;
};

BroadcastLayout compute_broadcast_layout(const BroadcastLayoutInput& in) noexcept;

// A push button's width for its text: at least 80 pixels (scaled), else the text plus padding.
int dialog_button_width(int text_width, double scale) noexcept;
// A push button's height for one line of text.
int dialog_button_height(int line_height, double scale) noexcept;
// `v` pixels at 96 DPI, scaled and rounded.
int scaled(int v, double scale) noexcept;

}  // namespace relaydesk::layout
