#pragma once
// Remembers the last foreground window of another program: the target of sends and the source
// of captures. Polls on a UI-thread timer; the program's own windows never become the target.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ports/desktop.hpp"
#include "app/ports/scheduler.hpp"

namespace relaydesk {

inline constexpr int WINDOW_TRACKER_INTERVAL_MS = 250;

class WindowTracker {
public:
    // `main_window` gives the main window's handle at the moment it is asked.
    WindowTracker(Desktop& desktop, Scheduler& scheduler, std::function<WindowHandle()> main_window,
                  int interval_ms = WINDOW_TRACKER_INTERVAL_MS);
    ~WindowTracker();
    WindowTracker(const WindowTracker&) = delete;
    WindowTracker& operator=(const WindowTracker&) = delete;

    void start();
    void stop();
    bool running() const noexcept { return running_; }

    bool has_valid_target() { return is_valid_target(last_target_hwnd); }
    bool is_valid_target(WindowHandle hwnd);

    WindowHandle last_target_hwnd = 0;
    std::string last_target_title;

    void _poll();
    bool _is_own_window(WindowHandle hwnd);

private:
    Desktop& desktop_;
    Scheduler& scheduler_;
    std::function<WindowHandle()> main_window_;
    int interval_ms_;
    bool running_ = false;
    std::uint32_t own_pid_;
    std::optional<Scheduler::TimerId> timer_;
};

}  // namespace relaydesk
