// The target window and the footer's label and Lock button that show it (target_lock.hpp); the
// application keeps the operations the keys, menus and scenarios reach.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

void TrellyApp::_start_window_tracker() { window_tracker_.start(); }
void TrellyApp::_stop_window_tracker() {
    window_tracker_.stop();
    target_lock_.stop_label_refresh();
}

void TrellyApp::toggle_target_lock() {
    switch (target_lock_.toggle()) {
        case TargetLock::Toggle::released: set_status(tr("status_lock_released")); break;
        case TargetLock::Toggle::engaged: set_status(tr("status_lock_engaged")); break;
        case TargetLock::Toggle::no_target: set_status(tr("status_lock_no_target")); break;
    }
}

void TrellyApp::_toggle_target_lock() { toggle_target_lock(); }

std::optional<WindowIdentity> TrellyApp::_target_window() { return target_lock_.target(); }

std::intptr_t TrellyApp::_target_hwnd() {
    const std::optional<WindowIdentity> target = _target_window();
    return target ? target->handle : 0;
}

void TrellyApp::_start_target_label_refresh() { target_lock_.start_label_refresh(); }

}  // namespace relaydesk
