#pragma once
// The row list: an owner-data, owner-drawn list view that asks for the rows it draws only, so a
// refresh costs the same for any number of rows. Extended selection, the keyboard-active row
// framed, sent / skip / selection colours from the palette, with a mark for sent rows and struck-
// through text for skipped ones.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "app/ports/ui.hpp"
#include "core/window/palette.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

class RowList {
public:
    // Creates the control; `changed` runs once per user selection change (coalesced).
    bool create(HWND parent, int id, HFONT font);
    HWND hwnd() const noexcept { return hwnd_; }
    void set_source(const RowSource* source) { source_ = source; }
    void set_font(HFONT font);
    void set_palette(const window::Palette& palette);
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

    // Dragging rows: plain left presses, the motion and the release go to these handlers
    // instead of the list's own handling (which would run a drag loop of its own); Ctrl and
    // Shift presses keep the list's toggle and range selection.
    void set_drag_handlers(const UiHandlers* handlers) { handlers_ = handlers; }
    RowListGeometry geometry() const;
    void select_rows(const std::vector<std::size_t>& rows);
    void scroll_rows(int rows);
    bool capture_pointer();
    void release_pointer();

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    std::optional<LRESULT> on_pointer(UINT msg, WPARAM wp, LPARAM lp);
    void clear_selection();
    bool many_selected() const;

    HWND hwnd_ = nullptr;
    WNDPROC list_proc_ = nullptr;  // the control's own procedure, which ours passes messages on to
    const RowSource* source_ = nullptr;
    bool programmatic_ = false;
    const UiHandlers* handlers_ = nullptr;
    bool pressed_ = false;  // a plain left press is being followed
    window::Palette palette_ = window::light_palette();
    UniqueFont skip_font_;
};

}  // namespace relaydesk::win32
