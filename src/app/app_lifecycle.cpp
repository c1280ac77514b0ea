// Pollers, window events, hiding to the notification area and the orderly shutdown.
#include <exception>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

void TrellyApp::_poll_hotkey_events() {
    // Armed again before the events run: a dialog one of them opens pumps messages, and a hotkey
    // pressed meanwhile must be seen (and refused) there, not run once the dialog is gone.
    if (closed_)
        hotkey_poll_id_.reset();
    else
        hotkey_poll_id_ = scheduler_.after(HOTKEY_POLL_MS, [this] { _poll_hotkey_events(); });
    _drain_save_failures();
    _drain_hotkey_events();
}

void TrellyApp::_poll_tray_events() {
    tray_poll_id_.reset();
    if (!tray_polling_) return;
    while (auto event = tray_events_.try_get()) {
        if (*event == TrayEvent::restore) {
            try {
                restore_from_tray();
            } catch (const std::exception& e) {
                set_status(tr("status_restore_failed", {{"error", e.what()}}));
            }
        } else if (*event == TrayEvent::exit) {
            // Nothing queued after the exit is handled.
            tray_polling_ = false;
            close();
            return;
        }
    }
    if (!closed_) tray_poll_id_ = scheduler_.after(TRAY_POLL_MS, [this] { _poll_tray_events(); });
}

void TrellyApp::_on_close_request() {
    // Without a tray icon a hidden window could not be brought back: close as asked.
    if (settings_.close_to_tray && _tray_available())
        hide_to_tray();
    else
        close();
}

void TrellyApp::_on_unmap() {
    if (!settings_.minimize_to_tray || !ui_.is_minimized()) return;
    if (!_tray_available()) {
        // It stays minimised on the taskbar, where the user finds it.
        set_status(tr("status_tray_unavailable_minimized"));
        return;
    }
    scheduler_.after(100, [this] {
        if (!closed_) hide_to_tray();
    });
}

void TrellyApp::hide_to_tray() {
    _remember_window_geometry();
    _save_settings_quietly();
    if (!_tray_available()) {
        // Hidden without a tray icon, the window could only be brought back by ending the program.
        ui_.minimize();
        set_status(tr("status_tray_unavailable_minimized"));
        return;
    }
    ui_.withdraw();
    set_status(tr("status_hide_to_tray"));
}

void TrellyApp::restore_from_tray() {
    ui_.show_normal();
    ui_.raise_and_focus();
    scheduler_.after(100, [this] {
        if (!closed_) _initialize_edge_dock();
    });
}

void TrellyApp::close() {
    if (closed_) return;
    // A question open now (Exit from the notification area) must not act on its answer.
    modal_.program_closing();
    _remember_window_geometry();
    // The last change must be on disk before the process may end.
    _flush_saves(true);
    _stop_window_tracker();
    _stop_hotkeys();
    _stop_tray_icon();
    closed_ = true;
    if (hotkey_poll_id_) scheduler_.cancel(*hotkey_poll_id_);
    if (tray_poll_id_) scheduler_.cancel(*tray_poll_id_);
    if (update_check_timer_) scheduler_.cancel(*update_check_timer_);
    ui_.destroy();
}

}  // namespace relaydesk
