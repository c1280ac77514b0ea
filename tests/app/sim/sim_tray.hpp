#pragma once
// The simulated notification area: the icon, its two-entry menu, and the ways it fails (the
// start, the stop request, adding the icon again after it was lost).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/notification_area.hpp"

namespace relaydesk::sim {

class SimTray : public NotificationArea {
public:
    TrayStart start_tray(TrayOptions options) override {
        ++tray_starts;
        TrayStart start;
        start.thread = std::make_unique<Icon>(*this);
        if (tray_start_error) {
            start.error = tray_start_error;
            return start;
        }
        tray = std::move(options);
        tray_shown = true;
        return start;
    }
    // The user clicks the icon (left button) or picks an entry of its menu by position.
    void click_tray_icon() {
        if (tray_shown && tray.on_restore) tray.on_restore();
    }
    // What the right-click menu shows, in order.
    std::vector<std::string> tray_menu() const {
        return tray_shown ? std::vector<std::string>{tray.restore_label, tray.exit_label} : std::vector<std::string>{};
    }
    void choose_tray_menu_entry(std::size_t index) {
        if (!tray_shown) return;
        if (index == 0 && tray.on_restore) tray.on_restore();
        if (index == 1 && tray.on_exit) tray.on_exit();
    }

    // --- state ---
    TrayOptions tray;
    bool tray_shown = false;
    std::optional<std::string> tray_start_error;  // the next start fails with it
    std::optional<std::string> tray_stop_error;   // the stop request cannot be made
    bool tray_add_fails = false;                  // adding the icon again fails (with tray_shown false)
    int tray_starts = 0, tray_stops = 0;

private:
    class Icon : public TrayThread {
    public:
        explicit Icon(SimTray& area) : area_(area) {}
        ~Icon() override { stop(); }
        void set_labels(const std::string& restore_label, const std::string& exit_label) override {
            area_.tray.restore_label = restore_label;
            area_.tray.exit_label = exit_label;
        }
        std::optional<std::string> stop() override {
            if (stopped_) return std::nullopt;
            stopped_ = true;
            ++area_.tray_stops;
            area_.tray_shown = false;
            return area_.tray_stop_error;
        }
        bool icon_shown() noexcept override {
            if (stopped_) return false;
            if (!area_.tray_shown && !area_.tray_add_fails) area_.tray_shown = true;  // added again
            return area_.tray_shown;
        }

    private:
        SimTray& area_;
        bool stopped_ = false;
    };
};

}  // namespace relaydesk::sim
