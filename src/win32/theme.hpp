#pragma once
// The palette in force for every window of ours, read from the user's choice and the system's
// state (high contrast, the apps' light or dark choice), with the brushes drawing needs. The main
// window owns the one Theme; dialogs get it through their host. Standard controls are recoloured
// only in the dark palette: in light and high contrast the system draws them in its own colours.
#include <windows.h>

#include <optional>

#include "core/window/palette.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

inline COLORREF colour(window::Rgb c) noexcept { return RGB(c.r, c.g, c.b); }

// High contrast on, and the apps' light/dark choice (absent where the system has none).
window::SystemLook read_system_look();

// Where high contrast is read from: the system (SPI_GETHIGHCONTRAST) unless a test build, run where
// the system cannot switch it on, names another source at start-up.
using HighContrastQuery = bool (*)();
void set_high_contrast_query(HighContrastQuery query) noexcept;
window::SystemColors read_system_colors();

// The system's messages after which the palette may differ.
bool is_theme_change(UINT msg, WPARAM wp, LPARAM lp) noexcept;

class Theme {
public:
    Theme();
    // Re-reads the system and applies `choice`; true when anything drawn may have changed.
    bool refresh(window::ThemeChoice choice);
    const window::Palette& palette() const noexcept { return palette_; }
    bool recolours_controls() const noexcept { return palette_.recolours_controls; }
    bool dark() const noexcept { return palette_.kind == window::PaletteKind::dark; }
    HBRUSH window_brush() const noexcept { return window_brush_.get(); }
    HBRUSH field_brush() const noexcept { return field_brush_.get(); }

    // WM_CTLCOLOR* of a window whose children follow the theme; absent when the system's own
    // colours apply.
    std::optional<LRESULT> control_colour(UINT msg, WPARAM wp, LPARAM lp) const;
    // Fills a background on WM_ERASEBKGND; false when the system's should be used.
    bool erase_background(HWND window, HDC dc) const;

    // A top-level window of ours: its title bar (where the system has a dark one) and its child
    // controls follow the palette.
    void apply_to_window(HWND window) const;
    // Draws a push button recoloured by apply_to_window; false for any other item.
    bool draw_button(const DRAWITEMSTRUCT& item) const;

private:
    window::ThemeChoice choice_ = window::ThemeChoice::system;
    window::Palette palette_;
    window::SystemColors system_colors_{};
    UniqueBrush window_brush_;
    UniqueBrush field_brush_;
};

// Whether a button is a push button, also while it is recoloured (drawn by us).
bool is_recoloured_push_button(HWND control) noexcept;

}  // namespace relaydesk::win32
