#pragma once
// Where the paste-shortcut manager's grid goes: one row per preset (its text, then either the
// built-in tag across both button columns or Edit and Delete), and Close below. Sizes are already
// scaled for the monitor's DPI. No window handles: tested on Linux.
#include <vector>

#include "core/window/main_layout.hpp"

namespace relaydesk::layout {

inline constexpr int PRESET_TEXT_CHARACTERS = 14;

struct PresetGridEntry {
    int text_width = 0;  // the preset's text on one line
    bool builtin = false;
};

struct PresetGridInput {
    double scale = 1.0;
    int line_height = 16;
    int average_char_width = 7;
    std::vector<PresetGridEntry> entries;
    int tag_width = 0;
    int edit_text_width = 0;
    int remove_text_width = 0;
    int close_text_width = 0;
};

// A built-in row has `tag` and empty `edit` / `remove`; any other row the reverse.
struct PresetGridRow {
    Rect text;
    Rect tag;
    Rect edit;
    Rect remove;
};

struct PresetGridLayout {
    std::vector<PresetGridRow> rows;
    Rect close;
    Size client;
};

PresetGridLayout compute_preset_grid_layout(const PresetGridInput& in);

}  // namespace relaydesk::layout
