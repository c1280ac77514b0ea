#pragma once
// Where the snippet manager's controls go, from the natural sizes of its texts and list (already
// scaled for the monitor's DPI). No window handles: tested on Linux.
#include <array>
#include <cstddef>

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
SnippetManagerLayout compute_snippet_manager_layout(const SnippetManagerLayoutInput& in) noexcept;

}  // namespace relaydesk::layout
