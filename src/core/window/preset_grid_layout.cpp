#include "core/window/preset_grid_layout.hpp"

#include <algorithm>

#include "core/window/broadcast_layout.hpp"

namespace relaydesk::layout {

PresetGridLayout compute_preset_grid_layout(const PresetGridInput& in) {
    const int pad = scaled(12, in.scale);
    const int row_pad = scaled(2, in.scale);  // above and below every row
    const int column_gap = scaled(6, in.scale);
    const int above_close = scaled(12, in.scale);
    const int row_h = dialog_button_height(in.line_height, in.scale);

    // Fourteen characters, or more when a preset needs it, so no text is ever cut.
    int text_w = PRESET_TEXT_CHARACTERS * std::max(1, in.average_char_width);
    for (const PresetGridEntry& e : in.entries) text_w = std::max(text_w, e.text_width);
    // Edit and Delete share one width so the columns line up; the tag may widen both.
    int button_w = std::max(dialog_button_width(in.edit_text_width, in.scale),
                            dialog_button_width(in.remove_text_width, in.scale));
    button_w = std::max(button_w, (in.tag_width - column_gap + 1) / 2);
    const int span_w = 2 * button_w + column_gap;
    const int close_w = dialog_button_width(in.close_text_width, in.scale);
    const int content = std::max(text_w + column_gap + span_w, close_w);
    const int edit_x = pad + text_w + column_gap;
    const int remove_x = edit_x + button_w + column_gap;

    PresetGridLayout l;
    l.rows.reserve(in.entries.size());
    int y = pad;
    for (const PresetGridEntry& e : in.entries) {
        const int row_y = y + row_pad;
        PresetGridRow row;
        row.text = {pad, row_y, text_w, row_h};
        if (e.builtin) {
            row.tag = {edit_x, row_y, span_w, row_h};
        } else {
            row.edit = {edit_x, row_y, button_w, row_h};
            row.remove = {remove_x, row_y, button_w, row_h};
        }
        l.rows.push_back(row);
        y = row_y + row_h + row_pad;
    }
    const int close_y = y + above_close;
    l.close = {pad + content - close_w, close_y, close_w, row_h};
    l.client = {content + 2 * pad, close_y + row_h + pad};
    return l;
}

}  // namespace relaydesk::layout
