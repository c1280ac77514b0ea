#pragma once
// The row list: an owner-data, owner-drawn list view that asks for the rows it draws only, so a
// refresh costs the same for any number of rows. Extended selection, the keyboard-active row
// framed, sent / skip / selection colours.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/ports/ui.hpp"

namespace relaydesk::win32 {

class RowList {
public:
    // Creates the control; `changed` runs once per user selection change (coalesced).
    bool create(HWND parent, int id, HFONT font);
    HWND hwnd() const noexcept { return hwnd_; }
    void set_source(const RowSource* source) { source_ = source; }
    void set_font(HFONT font);
    void move(int x, int y, int width, int height);

    void reload();
    void refresh();
    void select_only(std::size_t index);
    std::vector<std::size_t> selected() const;
    void ensure_visible(std::size_t index);
    bool is_visible(std::size_t index) const;

    // Parent notifications. True when the message was the list's.
    // `context` gets the row nearest to a right click (absent for an empty list) and the
    // pointer's screen position.
    bool on_notify(const NMHDR& header, const std::function<void()>& selection_changed,
                   const std::function<void()>& activated,
                   const std::function<void(std::optional<std::size_t>, POINT)>& context);
    // The row under the client point, or the nearest one above or below it; absent when empty.
    std::optional<std::size_t> row_nearest(POINT client) const;
    bool on_draw_item(const DRAWITEMSTRUCT& item);

private:
    HWND hwnd_ = nullptr;
    const RowSource* source_ = nullptr;
    bool programmatic_ = false;
};

}  // namespace relaydesk::win32
