#pragma once
// The controls around the row list: dock handle, toolbar, tab strip and footer. Created once,
// relabelled by the application, placed by the pure layout code.
#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/ui.hpp"
#include "core/window/main_layout.hpp"
#include "core/window/palette.hpp"

namespace relaydesk::win32 {

class ContentControls {
public:
    bool create(HWND parent, HFONT font);
    void set_font(HFONT font);
    // True when the text changed.
    bool set_text(Widget widget, const std::string& text);
    void set_pressed(Widget widget, bool pressed);
    void set_enabled(Widget widget, bool enabled);
    void set_paste_shortcuts(const std::vector<std::string>& presets, const std::string& current);
    void set_tab_labels(const std::vector<std::string>& labels);
    void select_tab(std::size_t index);

    // Natural sizes of the toolbar controls and the fixed heights, for the layout.
    layout::MainLayoutInput measure(int client_width, int client_height, double scale) const;
    void apply(const layout::MainLayout& l);

    // The dock toggle button's glyph, the handle and everything right of it.
    void set_dock_glyph(const std::string& glyph);
    void set_dock_handle_visible(bool visible);
    void set_content_visible(bool visible);

    // Parent messages. Each returns true when it handled the message.
    bool on_command(WPARAM wp, LPARAM lp, const UiHandlers& handlers);
    bool on_notify(const NMHDR& header, const UiHandlers& handlers);
    // The toggles' drawing (AUTO ENTER, Lock); the result of WM_NOTIFY when the notification was theirs.
    std::optional<LRESULT> on_custom_draw(const NMHDR& header);
    void set_name(NamedControl control, const std::string& name);
    bool on_draw_item(const DRAWITEMSTRUCT& item);
    // The colours of what is drawn here (the two toggles, the dock handle, the tab strip).
    void set_palette(const window::Palette& palette);
    // Tab moves from the toolbar through the tab strip and `rows` to the footer's lock button.
    void place_footer_after(HWND rows);

    // Dragging tabs and double clicks on them: the tab strip's pointer events go to these
    // handlers (its own handling still selects the pressed tab).
    void set_tab_handlers(const UiHandlers* handlers) { tab_handlers_ = handlers; }
    HWND tab_strip() const noexcept { return tabs_; }

private:
    static LRESULT CALLBACK tab_strip_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR data);
    std::optional<LRESULT> on_tab_pointer(UINT msg, WPARAM wp, LPARAM lp);
    // The tab under a point of the tab strip's client area.
    std::optional<std::size_t> tab_at(POINT client) const;
    HWND make(const wchar_t* cls, DWORD style, int id);
    static LRESULT CALLBACK dock_button_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR self);
    void draw_dock_button(HDC dc, const RECT& rc) const;
    void paint_tab_strip() const;
    // A push-like check box in the palette's colours, its checked state kept by the button itself.
    void draw_toggle(HWND toggle, HDC dc, RECT rc, bool pushed, bool focused) const;
    std::size_t widget_index(Widget w) const { return static_cast<std::size_t>(w); }

    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
    std::array<HWND, 13> widgets_{};  // by Widget
    HWND dock_button_ = nullptr;
    HWND paste_combo_ = nullptr;
    HWND tabs_ = nullptr;
    window::Palette palette_ = window::light_palette();
    std::wstring dock_glyph_ = L">";
    bool dock_hover_ = false;
    std::vector<std::string> presets_;
    const UiHandlers* tab_handlers_ = nullptr;
    bool tab_pressed_ = false;
    // Double clicks found by hand where the tab strip's class does not report them.
    bool tab_class_has_double_clicks_ = true;
    DWORD last_tab_press_time_ = 0;
    POINT last_tab_press_{};
    std::optional<std::size_t> last_tab_pressed_;
};

}  // namespace relaydesk::win32
