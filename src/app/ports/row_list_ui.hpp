#pragma once
// The row list: it reads its rows on demand from a RowSource; the selection, scrolling and the
// pieces a row drag needs.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/rows/drag_slots.hpp"

namespace relaydesk {

// How one row is drawn when it is not selected.
struct RowStyle {
    bool sent = false;  // grey text
    bool skip = false;  // light grey background
    bool preview = false;  // shown by a drag preview: drawn without the selection
};

// The rows the list shows, read on demand: the list asks only for the rows it draws, so a
// refresh costs the same for ten rows and for a hundred thousand.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual std::size_t row_count() const = 0;
    virtual std::string_view row_text(std::size_t index) const = 0;
    virtual RowStyle row_style(std::size_t index) const = 0;
    // The row's state in words, in the current language ("sent", "skip", "next to send"), for
    // assistive technology, which reads no colours.
    virtual std::string row_state_text(std::size_t index) const = 0;
};

class RowListUi {
public:
    virtual ~RowListUi() = default;

    // The number or the texts of the rows changed: the list is rebuilt and nothing is selected.
    virtual void reload_rows() = 0;
    // Colours changed (sent marks, skip prefix).
    virtual void refresh_row_styles() = 0;
    // Exactly this row selected and keyboard-active.
    virtual void select_only_row(std::size_t index) = 0;
    // Ascending.
    virtual std::vector<std::size_t> selected_rows() = 0;
    // Scrolls the least amount that shows the whole row.
    virtual void ensure_row_visible(std::size_t index) = 0;
    virtual bool is_row_visible(std::size_t index) = 0;

    // --- dragging rows ---
    // What the row list shows now, for placing a drop.
    virtual RowListGeometry row_list_geometry() = 0;
    // Exactly these rows selected (ascending), the first one keyboard-active; nothing scrolls.
    virtual void select_rows(const std::vector<std::size_t>& rows) = 0;
    // Scrolls the list by whole rows (negative: up), as far as it goes.
    virtual void scroll_rows(int rows) = 0;
    // The list gets the pointer's events until released, wherever the pointer goes; false when
    // the capture was refused.
    virtual bool capture_row_pointer() = 0;
    virtual void release_row_pointer() = 0;
    // The floating label of a row drag: across the list's width, `top` in list coordinates.
    virtual void show_row_drag_label(const std::string& text, int top, int height) = 0;
    virtual void move_row_drag_label(int top, int height) = 0;
    virtual void hide_row_drag_label() = 0;
};

}  // namespace relaydesk
