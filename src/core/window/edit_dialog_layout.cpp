/*
 * Lays out the dialogs from measurements that are already scaled. Each function first derives its
 * spacings and button sizes through the scaled and dialog_button_* helpers. compute_form_layout
 * then stacks rows downward from the top pad and returns the client size that fits them.
 * compute_tab_editor_layout anchors the prompt to the top and the footer to the bottom, lets the
 * text area take the space in between, and reports the minimum client size.
 */
#include "core/window/edit_dialog_layout.hpp"

#include <algorithm>

#include "core/window/broadcast_layout.hpp"

namespace relaydesk::layout {

FormLayout compute_form_layout(const FormLayoutInput& in) {
    const int pad = scaled(12, in.scale);
    const int gap = scaled(6, in.scale);
    const int column_gap = scaled(8, in.scale);
    const int check_size = scaled(20, in.scale);
    const int button_h = dialog_button_height(in.line_height, in.scale);
    const int left_w = dialog_button_width(in.left_button_text_width, in.scale);
    const int right_w = dialog_button_width(in.right_button_text_width, in.scale);
    // The average width is floored at 1, so a zero measurement still gives some width. For
    // example, 28 characters at width 7 plus 8 gives 204 at scale 1.
    const int entry_w = in.entry_chars * std::max(1, in.average_char_width) + scaled(8, in.scale);
    const int label_w = in.label_widths.empty() ? 0 : *std::max_element(in.label_widths.begin(), in.label_widths.end());
    // The label column is as wide as the widest label. If every label width is 0, there is no
    // column and no column gap.
    const int field_w = (label_w > 0 ? label_w + column_gap : 0) + entry_w;
    // Long translations widen the form; nothing is cut off.
    const int content = std::max({field_w, in.prompt_width, in.check_width + check_size, left_w + gap + right_w});

    FormLayout l;
    int y = pad;
    if (in.prompt_width > 0) {
        l.prompt = {pad, y, content, in.line_height};
        y += in.line_height + gap;
    }
    const int row_h = std::max(in.entry_height, in.line_height);
    for (const int width : in.label_widths) {
        // Labels are centred on the row height. Without a label column each label still gets an
        // empty rect, so labels and entries keep the same indexes as label_widths.
        if (label_w > 0) l.labels.push_back({pad, y + (row_h - in.line_height) / 2, width, in.line_height});
        else l.labels.push_back({pad, y, 0, 0});
        const int entry_x = label_w > 0 ? pad + label_w + column_gap : pad;
        // Each entry stretches to the right edge of the content, so every entry ends at the same
        // x.
        l.entries.push_back({entry_x, y + (row_h - in.entry_height) / 2, pad + content - entry_x, in.entry_height});
        y += row_h + gap;
    }
    if (in.check_width > 0) {
        l.check = {pad, y, in.check_width + check_size, std::max(in.line_height, check_size)};
        y += l.check.height + gap;
    }
    if (in.message_line) {
        // Two lines are always reserved when message_line is set, whatever text it holds.
        l.message = {pad, y, content, 2 * in.line_height};
        y += l.message.height + gap;
    }
    // Adds 4 extra scaled pixels above the buttons on top of the usual gap.
    y += scaled(4, in.scale);
    l.left_button = {pad, y, left_w, button_h};
    // The right button is right-aligned to the content edge, so any slack goes between the two
    // buttons.
    l.right_button = {pad + content - right_w, y, right_w, button_h};
    // The width is the content plus a pad on each side; the height runs to the bottom of the
    // buttons plus a pad.
    l.client = {content + 2 * pad, y + button_h + pad};
    return l;
}

TabEditorLayout compute_tab_editor_layout(const TabEditorLayoutInput& in) noexcept {
    const int margin = scaled(12, in.scale);
    const int below_prompt = scaled(6, in.scale);
    const int above_footer = scaled(8, in.scale);
    const int between = scaled(6, in.scale);
    const int button_h = dialog_button_height(in.line_height, in.scale);
    const int min_text_h = scaled(60, in.scale);

    std::array<int, 4> widths{};
    int buttons_total = 0;
    for (std::size_t n = 0; n < widths.size(); ++n) {
        widths[n] = dialog_button_width(in.button_text_widths[n], in.scale);
        buttons_total += widths[n] + (n > 0 ? between : 0);
    }
    const int count_min_w = scaled(100, in.scale);

    TabEditorLayout l;
    // The minimum width holds the margins, a count at least 100 wide, a gap and all four buttons.
    // The minimum height stacks the prompt, a 60-pixel text area and the footer. At scale 1 with a
    // line height of 16 this is 114 plus the button height.
    l.min_client = {2 * margin + count_min_w + between + buttons_total,
                    2 * margin + in.line_height + below_prompt + min_text_h + above_footer + button_h};
    // A client smaller than the minimum is laid out at the minimum, so no rect gets a negative
    // size; controls then reach past the real client area.
    const int width = std::max(in.client.width, l.min_client.width);
    const int height = std::max(in.client.height, l.min_client.height);
    const int inner_w = width - 2 * margin;

    l.prompt = {margin, margin, inner_w, in.line_height};
    const int text_y = margin + in.line_height + below_prompt;
    const int footer_y = height - margin - button_h;
    l.text = {margin, text_y, inner_w, footer_y - above_footer - text_y};
    // Buttons are right-aligned, so the last one ends exactly at width - margin.
    int x = width - margin - buttons_total;
    for (std::size_t n = 0; n < widths.size(); ++n) {
        l.buttons[n] = {x, footer_y, widths[n], button_h};
        x += widths[n] + between;
    }
    // The count runs from the margin to one gap before the first button and is centred on the
    // button row.
    l.count = {margin, footer_y + (button_h - in.line_height) / 2, l.buttons[0].x - between - margin, in.line_height};
    return l;
}

}  // namespace relaydesk::layout
