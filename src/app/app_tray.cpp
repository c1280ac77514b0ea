// The notification-area icon: started with the program, relabelled on a language switch,
// stopped on close.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/data_dir.hpp"

namespace relaydesk {

std::optional<std::string> TrellyApp::_start_tray_icon() {
    // The callbacks run on the tray thread: they only queue.
    tray_icon_ = std::make_unique<TrayIcon>(
        desktop_.tray,
        TrayIcon::Callbacks{.restore = [this] { tray_events_.put(TrayEvent::restore); },
                            .exit = [this] { tray_events_.put(TrayEvent::exit); }},
        tray_icon_path(paths_.exe_path), tr("tray_menu_show"), tr("tray_menu_exit"));
    tray_icon_->start();
    return tray_icon_->error();
}

void TrellyApp::_stop_tray_icon() {
    if (tray_icon_) tray_icon_->stop();
}

void TrellyApp::_apply_tray_menu_labels() {
    if (tray_icon_) tray_icon_->set_labels(tr("tray_menu_show"), tr("tray_menu_exit"));
}

bool TrellyApp::_tray_running() const noexcept { return tray_icon_ && tray_icon_->running(); }

}  // namespace relaydesk
