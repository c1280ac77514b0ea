#pragma once
// The window a send goes to: the tracker's last outside window, or the one the Lock button
// froze; and the footer's target label and Lock caption that show it. A locked window is kept
// with its process and class (handles are reused), so a window that closed is not replaced and
// one whose handle now names another program's window is not followed: sends report no target
// until the lock is released.
#include <functional>
#include <optional>
#include <string>

#include "app/observable.hpp"
#include "app/ports/scheduler.hpp"
#include "app/window_identity.hpp"
#include "app/window_tracker.hpp"

namespace relaydesk {

inline constexpr int TARGET_LABEL_REFRESH_MS = 500;

class TargetLock {
public:
    enum class Toggle { released, engaged, no_target };

    TargetLock(WindowTracker& tracker, Scheduler& scheduler) : tracker_(tracker), scheduler_(scheduler) {}
    ~TargetLock() { stop_label_refresh(); }
    TargetLock(const TargetLock&) = delete;
    TargetLock& operator=(const TargetLock&) = delete;

    // Locks the tracker's current target, or releases the lock; `no_target` changes nothing.
    Toggle toggle();
    bool locked() const noexcept { return locked_; }
    // The target as noted when it became the target (the lock's, or the tracker's last one).
    std::optional<WindowIdentity> target();

    // What the footer shows; the widgets subscribe.
    Observable<std::string>& label() noexcept { return label_; }
    Observable<std::string>& lock_text() noexcept { return lock_text_; }
    const Observable<std::string>& label() const noexcept { return label_; }
    const Observable<std::string>& lock_text() const noexcept { return lock_text_; }
    // The footer also names the delivery profile the target gets.
    void set_profile_label(std::function<std::string(const WindowIdentity&)> profile_label) {
        profile_label_ = std::move(profile_label);
    }
    // The caption and the label in the current language.
    void retranslate();
    void update_label();
    // Shows the label now and again every TARGET_LABEL_REFRESH_MS until stopped.
    void start_label_refresh();
    void stop_label_refresh();

private:
    void _refresh_label();

    WindowTracker& tracker_;
    Scheduler& scheduler_;
    bool locked_ = false;
    WindowIdentity locked_target_;
    std::string locked_title_;
    Observable<std::string> label_;
    Observable<std::string> lock_text_;
    std::optional<Scheduler::TimerId> label_timer_;
    std::function<std::string(const WindowIdentity&)> profile_label_;
};

}  // namespace relaydesk
