// The target window: the tracker's last outside window, or the one frozen by the lock, and the
// footer's label and Lock button that show it.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
constexpr int TARGET_LABEL_REFRESH_MS = 500;
}

void TrellyApp::_start_window_tracker() { window_tracker_.start(); }
void TrellyApp::_stop_window_tracker() { window_tracker_.stop(); }

void TrellyApp::toggle_target_lock() {
    if (target_locked_) {
        target_locked_ = false;
        locked_target_ = {};
        locked_target_title.clear();
        target_lock_text_.set(tr("lock_button_unlocked"));
        _update_target_label_once();
        set_status(tr("status_lock_released"));
        return;
    }
    if (!window_tracker_.has_valid_target()) {
        set_status(tr("status_lock_no_target"));
        return;
    }
    target_locked_ = true;
    locked_target_ = window_tracker_.last_target();
    locked_target_title = window_tracker_.last_target_title;
    target_lock_text_.set(tr("lock_button_locked"));
    _update_target_label_once();
    set_status(tr("status_lock_engaged"));
}

void TrellyApp::_toggle_target_lock() { toggle_target_lock(); }

std::optional<WindowIdentity> TrellyApp::_target_window() {
    // A locked window that closed is not replaced: sends report no target until unlocked. Nor is
    // it followed when its handle now names another program's window.
    if (target_locked_) {
        if (window_tracker_.is_valid_target(locked_target_)) return locked_target_;
        return std::nullopt;
    }
    if (window_tracker_.has_valid_target()) return window_tracker_.last_target();
    return std::nullopt;
}

std::intptr_t TrellyApp::_target_hwnd() {
    const std::optional<WindowIdentity> target = _target_window();
    return target ? target->handle : 0;
}

void TrellyApp::_update_target_label_once() {
    const std::string& title = target_locked_ ? locked_target_title : window_tracker_.last_target_title;
    target_.set(title.empty() ? tr("target_not_found") : title);
}

void TrellyApp::_start_target_label_refresh() { _refresh_target_label(); }

void TrellyApp::_refresh_target_label() {
    target_label_id_.reset();
    if (closed_) return;
    _update_target_label_once();
    target_label_id_ = scheduler_.after(TARGET_LABEL_REFRESH_MS, [this] { _refresh_target_label(); });
}

}  // namespace relaydesk
