// The edge dock's place in the application: created over the built window, initialised after
// start-up and after a restore from the notification area, fed every move and resize.
#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_create_edge_dock() {
    // The controller starts from the saved dock settings, and its hooks write every change back
    // into settings_.
    edge_dock_ = std::make_unique<EdgeDockController>(
        ui_, scheduler_,
        EdgeDockState{.enabled = settings_.edge_dock_enabled,
                      .collapsed = settings_.dock_collapsed,
                      .window_geometry = settings_.window_geometry},
        switches_[&AppSettings::edge_dock_enabled], paths_.data_dir,
        EdgeDockController::Hooks{
            .enabled_changed =
                [this](bool on) {
                    settings_.edge_dock_enabled = on;
                    // The switch is set only when it differs, so a change that came from the
                    // switch itself is not applied to it again.
                    if (switches_[&AppSettings::edge_dock_enabled].get() != on)
                        switches_[&AppSettings::edge_dock_enabled].set(on);
                },
            .collapsed_changed = [this](bool collapsed) { settings_.dock_collapsed = collapsed; },
            .geometry_changed = [this](const Geometry& g) { settings_.window_geometry = g; },
            .save_settings = [this] { _save_settings_quietly(); },
            .set_status = [this](const std::string& text) { set_status(text); },
            .hide_chrome = [this] { _hide_dock_chrome(); },
            .show_chrome = [this] { _show_dock_chrome(); },
        });
}

void TrellyApp::_initialize_edge_dock() {
    if (edge_dock_) edge_dock_->initialize();
}

void TrellyApp::_on_configure() {
    // Move and resize events that arrive after the window has closed are not passed to the dock.
    if (edge_dock_ && !closed_) edge_dock_->on_configure();
}

void TrellyApp::_remember_window_geometry() {
    if (edge_dock_) edge_dock_->remember_window_geometry();
}

void TrellyApp::_toggle_dock_panel() {
    if (edge_dock_) edge_dock_->toggle_panel();
}

void TrellyApp::_apply_edge_dock_enabled() {
    if (edge_dock_) edge_dock_->set_enabled(settings_.edge_dock_enabled);
}

}  // namespace relaydesk
