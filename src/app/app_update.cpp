// The update check: once per start, 5 s after start-up and at most once a day, a worker asks the
// manifest for the newest version; the result comes back to the UI thread, which alone changes
// the settings, the menu and the status line.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/update/check_schedule.hpp"
#include "core/update/https_url.hpp"

namespace relaydesk {

void TrellyApp::_schedule_update_check() {
    update_check_timer_ = scheduler_.after(UPDATE_CHECK_DELAY_MS, [this] {
        update_check_timer_.reset();
        _maybe_check_for_update();
    });
}

void TrellyApp::_maybe_check_for_update() {
    if (closed_ || update_check_started_) return;
    if (!settings_.update_check_enabled) return;
    if (!update::should_check_now(settings_.last_update_check, scheduler_.utc_now())) return;
    update_check_started_ = true;

    // The worker gets copies and the two thread-safe services only.
    auto post = scheduler_.ui_thread_poster();
    Network& network = desktop_.network;
    const UpdateEndpoints endpoints = update_endpoints_;
    std::weak_ptr<int> alive = life_token_;
    network.run_in_background(std::string(UPDATE_CHECK_THREAD_NAME), [this, post, &network, endpoints, alive] {
        auto latest = check_for_update(network, endpoints, APP_VERSION);
        post([this, alive, latest = std::move(latest)] {
            if (alive.lock()) _on_update_check_result(latest);
        });
    });
}

void TrellyApp::_on_update_check_result(const std::optional<update::LatestVersion>& latest) {
    if (closed_) return;
    // Also after a failure: the next attempt waits its day.
    settings_.last_update_check = datetime::format_utc_iso(scheduler_.utc_now());
    _save_settings_quietly();
    if (!latest) return;
    available_update_tag_ = latest->version;
    update_page_url_ = latest->page_url;
    _refresh_menu_states();
    set_status(tr("status_update_available", {{"version", latest->version}}));
}

std::string TrellyApp::_update_available_menu_label() const {
    return available_update_tag_ ? tr("menu_update_available", {{"version", *available_update_tag_}})
                                 : tr("menu_check_for_updates");
}

void TrellyApp::_open_update_page() {
    if (!available_update_tag_) return;
    // The page comes from the network (or a build setting): only an address that our own parser
    // takes as https, without white space or control characters, is handed to the shell.
    if (!update_page_url_.starts_with("https://") || !update::parse_https_url(update_page_url_)) {
        set_status(tr("status_update_page_refused"));
        return;
    }
    if (!desktop_.network.open_url(update_page_url_))
        set_status(tr("status_update_page_open_failed", {{"url", update_page_url_}}));
}

}  // namespace relaydesk
