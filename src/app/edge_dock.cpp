/*
 * Keeps the main window either as a normal frame or as a thin bar against the right edge of its
 * monitor's work area, and snaps it back to that edge when the user moves it close. Every
 * placement made here is bracketed by the programmatic-move flag, so on_configure ignores the
 * window's reports of those moves and reacts only to the user's. Collapse and expand either place
 * at once or slide over DOCK_ANIMATION_STEPS scheduled steps; animating_ makes both refuse
 * meanwhile. Each change of the enabled flag, collapsed flag or remembered geometry goes out
 * through the hooks, and save_settings writes them when a change is finished. Diagnostics are
 * appended to a log in the data directory only while a marker file exists there.
 */
#include "app/edge_dock.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk {

using dock::DOCK_BAR_WIDTH;
using dock::FramePadding;
using dock::MIN_WINDOW_HEIGHT;
using dock::MIN_WINDOW_WIDTH;
using dock::Placement;
using dock::ScreenRect;

namespace {

// Formats a rectangle as "(left, top, right, bottom)" for the debug log.
std::string rect_text(const ScreenRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

std::string placement_text(const Placement& p) { return dock::geometry_text(p.width, p.height, p.x, p.y); }

// Runs `fn` when the scope ends, also by an exception.
template <typename Fn>
struct Finally {
    Fn fn;
    // Used by _finish_expand, so the window's opacity comes back even when placing throws.
    ~Finally() { fn(); }
};
template <typename Fn>
Finally(Fn) -> Finally<Fn>;

}  // namespace

EdgeDockController::EdgeDockController(WindowUi& ui, Scheduler& scheduler, EdgeDockState initial,
                                       const Observable<bool>& enabled_switch, std::filesystem::path data_dir,
                                       Hooks hooks)
    : ui_(ui),
      scheduler_(scheduler),
      state_(std::move(initial)),
      enabled_switch_(enabled_switch),
      data_dir_(std::move(data_dir)),
      hooks_(std::move(hooks)) {}

// Each pending timer captures this, so all three are cancelled before the controller goes away.
EdgeDockController::~EdgeDockController() {
    _cancel(geometry_save_after_id);
    _cancel(edge_snap_after_id);
    _cancel(animation_after_id_);
}

// The id is cleared whether or not a timer was pending, so the field alone tells whether one is.
void EdgeDockController::_cancel(std::optional<Scheduler::TimerId>& id) {
    if (id) scheduler_.cancel(*id);
    id.reset();
}

void EdgeDockController::_store_enabled(bool on) {
    state_.enabled = on;
    hooks_.enabled_changed(on);
}

void EdgeDockController::_store_collapsed(bool collapsed) {
    state_.collapsed = collapsed;
    hooks_.collapsed_changed(collapsed);
}

// --- queries, each with its fallback ---

ScreenRect EdgeDockController::_current_monitor_bounds() {
    // A work area is used only when it has positive width and height; otherwise the primary
    // screen, taken as starting at 0,0, stands in.
    if (const auto work = ui_.monitor_work_area(); work && work->right > work->left && work->bottom > work->top)
        return *work;
    const auto [width, height] = ui_.primary_screen_size();
    return ScreenRect{0, 0, width, height};
}

// Padding is the outer size minus the client size, never negative: an outer frame 1000 wide around
// a client 984 wide gives 16. If either size cannot be read, the padding is zero.
FramePadding EdgeDockController::_window_frame_padding() {
    const auto outer = ui_.outer_frame();
    const auto client = ui_.client_size();
    if (!outer || !client) return {};
    return FramePadding{std::max(0, (outer->right - outer->left) - client->first),
                        std::max(0, (outer->bottom - outer->top) - client->second)};
}

dock::DockMetrics EdgeDockController::_metrics() { return dock::dock_metrics(ui_.dpi()); }

// The client size, raised to at least the bar width and least height, with the outer frame's
// top-left as position. Unreadable parts count as zero, so the size then falls to those minimums.
Placement EdgeDockController::_current_geometry_parts() {
    const dock::DockMetrics m = _metrics();
    const auto client = ui_.client_size().value_or(std::make_pair(0, 0));
    const auto outer = ui_.outer_frame().value_or(ScreenRect{});
    return Placement{std::max(client.first, m.bar_width), std::max(client.second, m.min_height), outer.left,
                     outer.top};
}

// --- placing ---

void EdgeDockController::_mark_programmatic_move() {
    _programmatic_move = true;
}

void EdgeDockController::_clear_programmatic_move() {
    // The window reports our own moves while they are made, so once a move has returned its
    // notifications are behind us; a late one of the same geometry is a no-op.
    _last_configure_geometry = _current_geometry_parts();
    _programmatic_move = false;
}

// A given work area is passed by the animation so all its steps stay on the monitor measured at
// the start.
void EdgeDockController::_set_right_edge_geometry(int width, int height, int y, std::optional<ScreenRect> given) {
    _mark_programmatic_move();
    const ScreenRect work = given ? *given : _current_monitor_bounds();
    const FramePadding padding = _window_frame_padding();
    Placement p = dock::right_edge_geometry(width, height, y, work, padding, _metrics());
    if (_debug_enabled())
        _debug_log("place " + placement_text(p) + " work=" + rect_text(work) + " padding=(" +
                   std::to_string(padding.width) + ", " + std::to_string(padding.height) + ")");
    ui_.place_window(p.width, p.height, p.x, p.y);
    // The frame may come out wider or narrower than measured (DPI, menu bar wrapping): correct
    // until its right edge meets the work area's.
    for (int pass = 1; pass <= 3; ++pass) {
        const auto outer = ui_.outer_frame();
        if (!outer) break;
        const int overflow = outer->right - work.right;
        if (_debug_enabled())
            _debug_log("correct pass=" + std::to_string(pass) + " outer=" + rect_text(*outer) +
                       " overflow=" + std::to_string(overflow) + " x=" + std::to_string(p.x));
        if (overflow == 0) break;
        const int x = std::max(p.x - overflow, work.left);
        if (x == p.x) break;  // pinned at the left edge: another pass changes nothing
        p.x = x;
        ui_.place_window(p.width, p.height, p.x, p.y);
    }
    // Also records the geometry just reached, so the window's report of it is skipped in
    // on_configure.
    _clear_programmatic_move();
}

// Returns false when the outer frame cannot be read, otherwise what the move reports; the caller
// then falls back to a full placement.
bool EdgeDockController::_move_window_to_right_edge(std::optional<ScreenRect> given) {
    const auto outer = ui_.outer_frame();
    if (!outer) return false;
    const ScreenRect work = given ? *given : _current_monitor_bounds();
    // The frame keeps the size the system gave it: after a move between monitors of different
    // DPI, reapplying our width would resize the window on every snap.
    const auto [x, y] =
        dock::right_edge_outer_position(outer->right - outer->left, outer->bottom - outer->top, outer->top, work);
    return ui_.move_outer_frame(x, y);
}

// --- following the user's moves ---

void EdgeDockController::on_configure() {
    // Moves made by this controller, the slide and the collapsed bar are never remembered as the
    // user's geometry.
    if (animating_ || state_.collapsed || _programmatic_move) {
        if (_debug_enabled())
            _debug_log(std::string("configure ignored animating=") + (animating_ ? "1" : "0") +
                       " collapsed=" + (state_.collapsed ? "1" : "0") +
                       " programmatic=" + (_programmatic_move ? "1" : "0"));
        return;
    }
    const Placement g = _current_geometry_parts();
    // An unchanged geometry is skipped; this also swallows late reports of a placement already
    // recorded by _clear_programmatic_move.
    if (_last_configure_geometry && g == *_last_configure_geometry) {
        if (_debug_enabled()) _debug_log("configure unchanged " + placement_text(g));
        return;
    }
    if (_debug_enabled())
        _debug_log("configure " + placement_text(g) + " was " +
                   (_last_configure_geometry ? placement_text(*_last_configure_geometry) : std::string("none")));
    _last_configure_geometry = g;
    remember_window_geometry();
    _schedule_snap();
    _cancel(geometry_save_after_id);
    // The timer restarts on each report, so a drag writes settings once, GEOMETRY_SAVE_DELAY_MS
    // after its last move.
    geometry_save_after_id = scheduler_.after(dock::GEOMETRY_SAVE_DELAY_MS, [this] {
        geometry_save_after_id.reset();
        remember_window_geometry();
        hooks_.save_settings();
    });
}

void EdgeDockController::_schedule_snap() {
    // Snapping happens only while docking is on and the window is expanded.
    if (!state_.enabled || state_.collapsed) return;
    const Placement g = _current_geometry_parts();
    const ScreenRect work = _current_monitor_bounds();
    const FramePadding padding = _window_frame_padding();
    const int distance = dock::snap_distance(g.width, g.x, work, padding, _metrics());
    if (_debug_enabled())
        _debug_log("snap check width=" + std::to_string(g.width) + " x=" + std::to_string(g.x) +
                   " work=" + rect_text(work) + " extra_width=" + std::to_string(padding.width) +
                   " distance=" + std::to_string(distance));
    // Farther away: a snap already pending (the drag passed the edge) still runs.
    if (distance > dock::EDGE_SNAP_DISTANCE) return;
    // Each report within EDGE_SNAP_DISTANCE pushes the snap back, so it runs EDGE_SNAP_DELAY_MS
    // after the moves stop.
    _cancel(edge_snap_after_id);
    edge_snap_after_id = scheduler_.after(dock::EDGE_SNAP_DELAY_MS, [this] { _snap_to_right_edge(); });
}

void EdgeDockController::_snap_to_right_edge() {
    // The state may have changed while the timer waited, so it is checked again before moving.
    edge_snap_after_id.reset();
    if (!state_.enabled || state_.collapsed || animating_) return;
    _mark_programmatic_move();
    // The native move keeps the frame's size; only if it fails is the window placed again at its
    // current size.
    const bool moved = _move_window_to_right_edge();
    if (_debug_enabled()) _debug_log(std::string("snap native=") + (moved ? "ok" : "failed"));
    if (!moved) {
        const Placement g = _current_geometry_parts();
        _set_right_edge_geometry(g.width, g.height, g.y);
    }
    _clear_programmatic_move();
    remember_window_geometry();
    hooks_.save_settings();
}

void EdgeDockController::remember_window_geometry() {
    // Only a normal window, and never the collapsed bar, so the remembered geometry stays the
    // expanded one; a geometry without position is ignored.
    if (!ui_.is_normal()) return;
    if (state_.enabled && state_.collapsed) return;
    if (const std::optional<Geometry> g = ui_.geometry(); g && g->has_position) {
        state_.window_geometry = *g;
        hooks_.geometry_changed(*g);
    }
}

// --- collapse and expand ---

void EdgeDockController::_hide_content() {
    ui_.set_dock_content_visible(false);
    hooks_.hide_chrome();
    ui_.set_decorations(false);
    // Noted so _show_content gives the frame back only when it was taken away here.
    decorations_off_ = true;
}

void EdgeDockController::_show_content() {
    if (decorations_off_) {
        ui_.set_decorations(true);
        decorations_off_ = false;
        // Giving the frame back can reset the transparency.
        if (_hide_during_reshow) ui_.set_opacity(0.0);
    }
    ui_.set_dock_content_visible(true);
    hooks_.show_chrome();
}

void EdgeDockController::collapse(bool animate) {
    // While a slide runs, a second collapse or expand is refused.
    if (animating_) return;
    const ScreenRect work = _current_monitor_bounds();
    remember_window_geometry();  // the expanded geometry: not collapsed yet
    _store_collapsed(true);
    ui_.set_dock_button_text("<");
    // The least size drops to the bar width before shrinking, so the window may become that
    // narrow.
    ui_.set_min_size(DOCK_BAR_WIDTH, MIN_WINDOW_HEIGHT);
    // The bar is as wide as the handle drawn at this window's DPI.
    const dock::DockMetrics m = _metrics();
    const Placement g = _current_geometry_parts();
    const int height = std::max(g.height, m.min_height);
    _hide_content();
    if (animate) {
        // The slide starts at the current width, never below the bar's; settings are saved after
        // the last step.
        _animate(std::max(g.width, m.bar_width), m.bar_width, height, g.y, work, [this] { hooks_.save_settings(); });
    } else {
        _set_right_edge_geometry(m.bar_width, height, g.y, work);
        hooks_.save_settings();
    }
}

void EdgeDockController::expand(bool animate) {
    if (animating_) return;
    const ScreenRect work = _current_monitor_bounds();
    // Unlike collapse, the geometry is not remembered here: the window is still the bar.
    _store_collapsed(false);
    ui_.set_dock_button_text(">");
    ui_.set_min_size(DOCK_BAR_WIDTH, MIN_WINDOW_HEIGHT);
    // The remembered geometry is in physical pixels, so the least size is too.
    const dock::DockMetrics m = _metrics();
    const Placement g = _current_geometry_parts();
    dock::GeometryParts saved = dock::saved_geometry_parts(state_.window_geometry);
    // Nothing (readable) remembered: the default size, as large on screen at this DPI as at 100 %.
    if (!state_.window_geometry) {
        const int dpi = ui_.dpi();
        saved.width = dock::scale_to_dpi(dock::DEFAULT_WIDTH, dpi);
        saved.height = dock::scale_to_dpi(dock::DEFAULT_HEIGHT, dpi);
    }
    // The remembered size is raised to the least size at this DPI; without a remembered top, the
    // current one is kept.
    const int width = std::max(saved.width, m.min_width);
    const int height = std::max(saved.height, m.min_height);
    const int y = saved.y.value_or(g.y);
    if (animate) {
        _animate(std::max(g.width, m.bar_width), width, height, y, work, [this] { _finish_expand(); });
    } else {
        _set_right_edge_geometry(width, height, y, work);
        _finish_expand();
    }
}

void EdgeDockController::_finish_expand() {
    // The window stays invisible while its frame comes back and it is placed again;
    // _hide_during_reshow lets _show_content hide it again if restoring the frame resets the
    // opacity.
    _hide_during_reshow = true;
    ui_.set_opacity(0.0);
    const Finally reveal{[this] {
        _hide_during_reshow = false;
        ui_.set_opacity(1.0);
    }};
    _show_content();
    // The frame came back, so the outer size changed: place again.
    const Placement g = _current_geometry_parts();
    _set_right_edge_geometry(g.width, g.height, g.y);
    // The normal least size returns only after the window is placed at its full width.
    ui_.set_min_size(MIN_WINDOW_WIDTH, MIN_WINDOW_HEIGHT);
    remember_window_geometry();
    hooks_.save_settings();
}

void EdgeDockController::_animate(int start, int target, int height, int y, ScreenRect work,
                                  std::function<void()> done) {
    // Set before the first step, so collapse, expand, the toggle, on_configure and the snap all
    // hold off until the last step.
    animating_ = true;
    _animation_step(1, start, target, height, y, work, std::move(done));
}

void EdgeDockController::_animation_step(int step, int start, int target, int height, int y, ScreenRect work,
                                         std::function<void()> done) {
    // This step's timer has fired, so its id is dropped.
    animation_after_id_.reset();
    try {
        _set_right_edge_geometry(dock::slide_width(start, target, step), height, y, work);
    } catch (...) {
        animating_ = false;  // never leave the button dead
        throw;
    }
    // Steps run from 1 to DOCK_ANIMATION_STEPS; animating_ is cleared before done, so done's own
    // calls are not refused.
    if (step >= dock::DOCK_ANIMATION_STEPS) {
        animating_ = false;
        done();
        return;
    }
    animation_after_id_ = scheduler_.after(dock::DOCK_ANIMATION_DELAY_MS,
                                           [this, step, start, target, height, y, work, done = std::move(done)] {
                                               _animation_step(step + 1, start, target, height, y, work, done);
                                           });
}

// --- the states ---

void EdgeDockController::initialize() {
    // With docking off, the handle is hidden and the content shown; with it on, the saved state is
    // applied without a slide.
    if (!state_.enabled) {
        ui_.set_dock_handle_visible(false);
        _show_content();
        return;
    }
    ui_.set_dock_handle_visible(true);
    if (state_.collapsed)
        collapse(false);
    else
        expand(false);
}

// Reads the switch's current value instead of flipping the stored flag, so both always agree.
void EdgeDockController::toggle_enabled() { set_enabled(enabled_switch_.get()); }

void EdgeDockController::set_enabled(bool on) {
    _store_enabled(on);
    if (on) {
        initialize();
        hooks_.set_status(tr("status_edge_dock_enabled"));
    } else {
        // A collapsed window is expanded at once first, or it would stay a bar with no handle.
        if (state_.collapsed) expand(false);
        ui_.set_dock_handle_visible(false);
        hooks_.set_status(tr("status_edge_dock_disabled"));
    }
    hooks_.save_settings();
}

void EdgeDockController::toggle_panel() {
    if (animating_) return;
    // Pressing the toggle while docking is off turns docking on before sliding.
    if (!state_.enabled) {
        _store_enabled(true);
        ui_.set_dock_handle_visible(true);
    }
    if (state_.collapsed)
        expand(true);
    else
        collapse(true);
}

// --- diagnostics ---

bool EdgeDockController::_debug_enabled() const {
    std::error_code ec;
    // Checked on every call, so creating or deleting the marker file takes effect while the
    // program runs; a failed check counts as absent.
    return !data_dir_.empty() && std::filesystem::exists(data_dir_ / files::path_from_utf8(EDGE_DOCK_DEBUG_MARKER), ec);
}

void EdgeDockController::_debug_log(const std::string& message) const {
    if (!_debug_enabled()) return;
    try {
        const datetime::LocalDateTime t = scheduler_.local_now();
        char stamp[40];
        // Milliseconds come from the microseconds: 123456 gives "123".
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second, t.microsecond / 1000);
        // Appended in binary mode with explicit CRLF line ends.
        std::ofstream out(data_dir_ / files::path_from_utf8(EDGE_DOCK_DEBUG_LOG), std::ios::binary | std::ios::app);
        out << stamp << ' ' << message << "\r\n";
    } catch (...) {
        // Diagnostics never disturb the dock.
    }
}

}  // namespace relaydesk
