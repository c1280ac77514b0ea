#pragma once
// Remembers the last foreground window of another program: the target of sends and the source
// of captures. Polls on a UI-thread timer; the program's own windows never become the target.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ports/desktop_windows.hpp"
#include "app/ports/scheduler.hpp"
#include "app/window_identity.hpp"

namespace relaydesk {

inline constexpr int WINDOW_TRACKER_INTERVAL_MS = 250;

class WindowTracker {
public:
    // `main_window` gives the main window's handle at the moment it is asked.
    WindowTracker(DesktopWindows& windows, Scheduler& scheduler, std::function<WindowHandle()> main_window,
                  int interval_ms = WINDOW_TRACKER_INTERVAL_MS);
    ~WindowTracker();
    WindowTracker(const WindowTracker&) = delete;
    WindowTracker& operator=(const WindowTracker&) = delete;

    void start();
    void stop();
    bool running() const noexcept { return running_; }

    // The last target is still there and still the window it was (not a reused handle).
    bool has_valid_target() { return is_valid_target(last_target_); }
    // The handle still names the noted window, of another process than ours. Every window of
    // ours has our process id, so the same window noted with another id is not ours, and the
    // window system need not be asked whether it is one of our windows on the way to every send.
    bool is_valid_target(const WindowIdentity& noted) { return noted.process_id != own_pid_ && is_same_window(windows_, noted); }
    // The last target as noted when it was last seen in the foreground.
    const WindowIdentity& last_target() const noexcept { return last_target_; }

    WindowHandle last_target_hwnd = 0;
    std::string last_target_title;

    void _poll();
    bool _is_own_window(WindowHandle hwnd);

private:
    DesktopWindows& windows_;
    Scheduler& scheduler_;
    std::function<WindowHandle()> main_window_;
    int interval_ms_;
    bool running_ = false;
    std::uint32_t own_pid_;
    WindowIdentity last_target_;
    std::optional<Scheduler::TimerId> timer_;
};

}  // namespace relaydesk
