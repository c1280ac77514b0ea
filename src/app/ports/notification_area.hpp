#pragma once
// The program's icon in the notification area, with its menu (restore, exit).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace relaydesk {

// The running notification-area icon. Destroying it stops the thread (bounded wait).
class TrayThread {
public:
    virtual ~TrayThread() = default;
    // Any thread: the entries of the next menu the icon opens.
    virtual void set_labels(const std::string& restore_label, const std::string& exit_label) = 0;
    // Removes the icon and ends the thread, waiting at most about a second for the window and
    // as long again for the thread. The text says why the stop request could not be made. Only
    // this call ends the icon: no message from another program does.
    virtual std::optional<std::string> stop() = 0;
    // Whether the icon is in the notification area now, asked of the shell: the thread may have
    // ended, or the icon been lost (Explorer restarted and the add failed, another program
    // removed it). A lost icon is added again once before the answer.
    virtual bool icon_shown() noexcept = 0;
};

struct TrayOptions {
    std::filesystem::path icon_path;  // the standard application icon when missing or unreadable
    std::string restore_label;
    std::string exit_label;
    // Run on the tray thread: they may only queue an event.
    std::function<void()> on_restore;
    std::function<void()> on_exit;
};

struct TrayStart {
    std::unique_ptr<TrayThread> thread;  // also set when starting failed, so it can be joined
    std::optional<std::string> error;    // why the icon could not be shown
};

class NotificationArea {
public:
    virtual ~NotificationArea() = default;

    // Starts the thread "trelly-tray" with its hidden window and icon; waits at most 2 s for the
    // icon to be added.
    virtual TrayStart start_tray(TrayOptions options) = 0;
};

}  // namespace relaydesk
