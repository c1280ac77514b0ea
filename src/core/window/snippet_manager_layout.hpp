#pragma once
// Where the snippet manager's controls go, from the natural sizes of its texts and list (already
// scaled for the monitor's DPI). No window handles: tested on Linux.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/window/main_layout.hpp"

namespace relaydesk::layout {

inline constexpr int SNIPPET_LIST_LINES = 10;
inline constexpr int SNIPPET_LIST_CHARACTERS = 40;
// Insert, Rename..., Move Up, Move Down, Delete, Close: the column's order.
inline constexpr std::size_t SNIPPET_BUTTON_COUNT = 6;

struct SnippetManagerLayoutInput {
    double scale = 1.0;          // DPI / 96
    int line_height = 16;        // one line of the dialog font
    int average_char_width = 7;  // of the dialog font
    int item_height = 16;        // one line of the list
    int list_frame_width = 0;    // the list's borders plus its vertical scroll bar
    int list_frame_height = 0;   // the list's borders
    std::array<int, SNIPPET_BUTTON_COUNT> button_text_widths{};
};

struct SnippetManagerLayout {
    Rect list;
    std::array<Rect, SNIPPET_BUTTON_COUNT> buttons;
    Size client;
};

// A 12-pixel margin; the list at the left; 8 pixels to its right a column of equally wide
// buttons 6 pixels apart, Close 18 pixels below Delete.
SnippetManagerLayout compute_snippet_manager_layout(const SnippetManagerLayoutInput& in);

// The same arrangement for another manager's column of buttons (`button_text_widths`, the last
// one Close, set apart); `in.button_text_widths` is not used.
struct ListButtonsLayout {
    Rect list;
    std::vector<Rect> buttons;
    Size client;
};
ListButtonsLayout compute_list_buttons_layout(const SnippetManagerLayoutInput& in, std::span<const int> button_text_widths);

}  // namespace relaydesk::layout
