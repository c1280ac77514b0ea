#pragma once
// The main window itself: its place, size and state on the desktop, and the pieces the edge
// dock moves and hides.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "app/ports/desktop_windows.hpp"
#include "core/window/edge_dock_geometry.hpp"
#include "core/window/geometry.hpp"
#include "core/window/palette.hpp"

namespace relaydesk {

class WindowUi {
public:
    virtual ~WindowUi() = default;

    virtual void set_title(const std::string& title) = 0;
    // The client size, and the place when the geometry has one (else centred on its monitor).
    virtual void set_geometry(const Geometry& geometry) = 0;
    // The first-start size (its position is not used), given for 96 DPI and scaled to the
    // monitor's DPI, so the window opens as large on a 150% display as on a 100% one.
    virtual void set_default_geometry(const Geometry& geometry) = 0;
    // The normal (not minimised, not maximised) client size and place; nothing without a window.
    virtual std::optional<Geometry> geometry() = 0;
    virtual void set_min_size(int width, int height) = 0;
    // 0.0 fully transparent .. 1.0 opaque.
    virtual void set_opacity(double alpha) = 0;
    // A missing or unreadable icon file keeps the default icon.
    virtual void apply_window_icon(const std::filesystem::path& icon_path) = 0;
    // The user's theme choice; every window of ours follows it (and the system's high-contrast
    // state, which wins) at once and whenever the system's state changes.
    virtual void set_theme(window::ThemeChoice choice) = 0;

    virtual bool is_minimized() = 0;
    // Visible and in its normal state (neither withdrawn, minimised nor maximised).
    virtual bool is_normal() = 0;
    virtual void show() = 0;
    // Hidden without a taskbar button.
    virtual void withdraw() = 0;
    // Minimised to its taskbar button.
    virtual void minimize() = 0;
    // From withdrawn or minimised back to the normal state.
    virtual void show_normal() = 0;
    virtual void raise_and_focus() = 0;
    // Ends the event loop; pending timers are dropped.
    virtual void destroy() = 0;
    // The main window, for telling the program's own windows from others.
    virtual WindowHandle window_handle() = 0;

    // --- edge dock: the window's monitor and outer frame, in signed virtual-desktop pixels ---
    // Work area of the monitor nearest to the outer frame; absent when it cannot be read.
    virtual std::optional<dock::ScreenRect> monitor_work_area() = 0;
    // (width, height) of the primary screen: the work area when the monitor cannot be read.
    virtual std::pair<int, int> primary_screen_size() = 0;
    // The outer frame (title bar, borders and the resize margin); absent when it cannot be read.
    virtual std::optional<dock::ScreenRect> outer_frame() = 0;
    // (width, height) of the client area; absent when it cannot be read.
    virtual std::optional<std::pair<int, int>> client_size() = 0;
    virtual int dpi() = 0;  // the window's own DPI (96 = 100 %): the bar's width follows it
    // Client area width x height with the outer frame's top-left corner at (x, y).
    virtual void place_window(int width, int height, int x, int y) = 0;
    // Moves the outer frame keeping the size the system gave it; false when refused.
    virtual bool move_outer_frame(int x, int y) = 0;
    // Title bar and borders taken away (the collapsed bar) or given back.
    virtual void set_decorations(bool shown) = 0;
    // The bar at the window's left with the toggle button.
    virtual void set_dock_handle_visible(bool visible) = 0;
    // Everything right of the handle: toolbar, tabs, rows and footer.
    virtual void set_dock_content_visible(bool visible) = 0;
    // The toggle button's glyph: ">" expanded, "<" collapsed.
    virtual void set_dock_button_text(const std::string& text) = 0;
};

}  // namespace relaydesk
