#pragma once
// The program's icon in the notification area, for the whole run. The desktop runs it on a
// thread of its own; its two callbacks only queue an event for the UI thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ports/notification_area.hpp"

namespace relaydesk {

class TrayIcon {
public:
    struct Callbacks {
        std::function<void()> restore;
        std::function<void()> exit;
    };

    TrayIcon(NotificationArea& tray, Callbacks callbacks, std::filesystem::path icon_path, std::string restore_label,
             std::string exit_label);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Does nothing while the icon runs. Afterwards `error` says whether it failed.
    void start();
    // Removes the icon; a failure to ask the thread to end lands in `error`.
    void stop();
    // The entries of the next menu; safe while the menu thread runs.
    void set_labels(std::string restore_label, std::string exit_label);

    // The icon is really there now (see TrayThread::icon_shown): what a hide to the notification
    // area needs, or the window would have no way back.
    bool running() const noexcept { return thread_ != nullptr && !error_ && thread_->icon_shown(); }
    const std::optional<std::string>& error() const noexcept { return error_; }

private:
    NotificationArea& tray_;
    Callbacks callbacks_;
    std::filesystem::path icon_path_;
    std::string restore_label_;
    std::string exit_label_;
    std::unique_ptr<TrayThread> thread_;
    std::optional<std::string> error_;
};

}  // namespace relaydesk
