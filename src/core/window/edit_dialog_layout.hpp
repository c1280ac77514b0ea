// Where the controls of the editing dialogs go: the small forms (Find, Find & Replace, template
// variables) and the resizable tab text editor. Sizes come in already scaled for the monitor's
// DPI. No window handles: tested on Linux.
#pragma once
#include <array>
#include <vector>

#include "core/window/main_layout.hpp"

namespace relaydesk::layout {

// A form from top to bottom: an optional prompt across the whole width; one line per field with
// its label on the left (a zero width means no label: the entry takes the line); an optional
// check box; an optional message line of two text lines (hidden while empty, its room kept so
// the dialog does not jump); a button at the left and one at the right.
struct FormLayoutInput {
    double scale = 1.0;
    int line_height = 16;
    int average_char_width = 7;
    int prompt_width = 0;  // 0: no prompt
    std::vector<int> label_widths;
    int entry_chars = 28;
    int entry_height = 22;
    int check_width = 0;  // 0: no check box
    bool message_line = false;
    int left_button_text_width = 0;
    int right_button_text_width = 0;
};

struct FormLayout {
    Rect prompt;
    std::vector<Rect> labels;
    std::vector<Rect> entries;
    Rect check;
    Rect message;
    Rect left_button;
    Rect right_button;
    Size client;
};

FormLayout compute_form_layout(const FormLayoutInput& in);

// The tab editor inside a 12-pixel margin: the prompt, 6 pixels below it the text area taking
// all the room left, 8 pixels below that the footer with the count at the left and the buttons
// Apply, Apply & Close, Close and Reload at the right, 6 pixels apart.
struct TabEditorLayoutInput {
    double scale = 1.0;
    int line_height = 16;
    Size client;
    std::array<int, 4> button_text_widths{};  // Apply, Apply & Close, Close, Reload
};

struct TabEditorLayout {
    Rect prompt;
    Rect text;
    Rect count;
    std::array<Rect, 4> buttons;  // Apply, Apply & Close, Close, Reload
    Size min_client;              // the smallest client area that keeps every control usable
};

TabEditorLayout compute_tab_editor_layout(const TabEditorLayoutInput& in) noexcept;

}  // namespace relaydesk::layout
