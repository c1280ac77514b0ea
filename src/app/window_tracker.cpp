/*
 * Polls the foreground window on a self-rearming scheduler timer and notes its handle, title and
 * identity whenever it belongs neither to our process nor to our main window or its children.
 * start polls at once, each poll arms the next, and stop clears the running flag and cancels any
 * pending timer.
 */
#include "app/window_tracker.hpp"

namespace relaydesk {

WindowTracker::WindowTracker(DesktopWindows& windows, Scheduler& scheduler, std::function<WindowHandle()> main_window,
                             int interval_ms)
    : windows_(windows),
      scheduler_(scheduler),
      main_window_(std::move(main_window)),
      interval_ms_(interval_ms),
      own_pid_(windows.own_process_id()) {}

WindowTracker::~WindowTracker() { stop(); }

void WindowTracker::start() {
    if (running_) return;
    running_ = true;
    _poll();
}

void WindowTracker::stop() {
    running_ = false;
    if (timer_) scheduler_.cancel(*timer_);
    timer_.reset();
}

bool WindowTracker::_is_own_window(WindowHandle hwnd) {
    if (windows_.window_process_id(hwnd) == own_pid_) return true;
    const WindowHandle main = main_window_ ? main_window_() : 0;
    if (main == 0 || !windows_.is_window(main)) return false;
    return hwnd == main || windows_.is_child(main, hwnd);
}

void WindowTracker::_poll() {
    // The timer that ran this poll is spent, so stop must not try to cancel its id.
    timer_.reset();
    if (!running_) return;
    const WindowHandle fg = windows_.foreground_window();
    if (fg != 0 && !_is_own_window(fg)) {
        last_target_hwnd = fg;
        last_target_title = windows_.window_title(fg);
        last_target_ = identify_window(windows_, fg);
    }
    timer_ = scheduler_.after(interval_ms_, [this] { _poll(); });
}

}  // namespace relaydesk
