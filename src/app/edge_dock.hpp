#pragma once
// Docking the main window against the right edge of its monitor's work area: the handle with
// its toggle button, the slide in to a bar 18 pixels wide at 100 % and out again, snapping to the edge after a
// move, and remembering the window geometry (docked or not). It keeps its own copy of the three
// values it owns and hands every change back through its hooks; the application stores and saves.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/observable.hpp"
#include "app/ports/scheduler.hpp"
#include "app/ports/window_ui.hpp"
#include "core/window/geometry.hpp"
#include "core/window/edge_dock_geometry.hpp"

namespace relaydesk {

inline constexpr std::string_view EDGE_DOCK_DEBUG_MARKER = "edge_dock_debug.txt";
inline constexpr std::string_view EDGE_DOCK_DEBUG_LOG = "edge_dock_debug.log";

// What the dock owns of the user's settings, as stored at start-up.
struct EdgeDockState {
    bool enabled = true;
    bool collapsed = false;
    std::optional<Geometry> window_geometry;  // always with a position
};

class EdgeDockController {
public:
    struct Hooks {
        // Each change of an owned value, to be stored (in memory); `save_settings` writes them.
        std::function<void(bool)> enabled_changed;
        std::function<void(bool)> collapsed_changed;
        std::function<void(const Geometry&)> geometry_changed;
        std::function<void()> save_settings;
        std::function<void(const std::string&)> set_status;
        std::function<void()> hide_chrome;  // the menu bar
        std::function<void()> show_chrome;
    };

    // `enabled_switch` is the menu's check entry, read when it is taken over (`toggle_enabled`).
    EdgeDockController(WindowUi& ui, Scheduler& scheduler, EdgeDockState initial,
                       const Observable<bool>& enabled_switch, std::filesystem::path data_dir, Hooks hooks);
    ~EdgeDockController();
    EdgeDockController(const EdgeDockController&) = delete;
    EdgeDockController& operator=(const EdgeDockController&) = delete;

    // Brings the window into the state the settings ask for, placed at once.
    void initialize();
    // The window moved or was resized.
    void on_configure();
    // The menu's flag changed (or a loaded settings profile set it): docking follows the switch.
    void toggle_enabled();
    void set_enabled(bool on);
    // The toggle button.
    void toggle_panel();
    void collapse(bool animate);
    void expand(bool animate);
    // The current geometry remembered (and handed back), for a normal, not collapsed window.
    void remember_window_geometry();

    bool animating() const noexcept { return animating_; }
    const EdgeDockState& state() const noexcept { return state_; }

    // The work area of the window's monitor, or the primary screen when it cannot be read.
    dock::ScreenRect _current_monitor_bounds();
    dock::FramePadding _window_frame_padding();
    bool _move_window_to_right_edge(std::optional<dock::ScreenRect> work = std::nullopt);
    bool _debug_enabled() const;
    void _debug_log(const std::string& message) const;

private:
    dock::DockMetrics _metrics();
    dock::Placement _current_geometry_parts();
    void _set_right_edge_geometry(int width, int height, int y, std::optional<dock::ScreenRect> work = std::nullopt);
    void _mark_programmatic_move();
    void _clear_programmatic_move();
    void _schedule_snap();
    void _snap_to_right_edge();
    void _animate(int start, int target, int height, int y, dock::ScreenRect work, std::function<void()> done);
    void _animation_step(int step, int start, int target, int height, int y, dock::ScreenRect work,
                         std::function<void()> done);
    void _finish_expand();
    void _show_content();
    void _hide_content();
    void _cancel(std::optional<Scheduler::TimerId>& id);
    void _store_enabled(bool on);
    void _store_collapsed(bool collapsed);

    WindowUi& ui_;
    Scheduler& scheduler_;
    EdgeDockState state_;
    const Observable<bool>& enabled_switch_;
    std::filesystem::path data_dir_;
    Hooks hooks_;

    std::optional<Scheduler::TimerId> geometry_save_after_id;
    std::optional<Scheduler::TimerId> edge_snap_after_id;
    std::optional<Scheduler::TimerId> animation_after_id_;
    bool animating_ = false;
    bool _hide_during_reshow = false;
    bool _programmatic_move = false;
    bool decorations_off_ = false;
    std::optional<dock::Placement> _last_configure_geometry;
};

}  // namespace relaydesk
