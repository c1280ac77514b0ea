#pragma once
// The FIFO through which worker threads hand events to the UI thread. Producers may also ring a
// wake-up so the UI thread drains at once instead of at its next poll.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace relaydesk {

// The global hotkeys; the settings file stores them under "capture" and "send".
enum class Hotkey { capture, send };
inline const char* hotkey_setting_key(Hotkey hotkey) noexcept { return hotkey == Hotkey::capture ? "capture" : "send"; }

// What the tray icon asks of the UI thread.
enum class TrayEvent { restore, exit };

template <typename Event>
class EventQueue {
public:
    void put(Event event) {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(event);
            wake = wake_;
        }
        if (wake) wake();
    }

    // Never waits.
    std::optional<Event> try_get() {
        std::lock_guard lock(mutex_);
        if (events_.empty()) return std::nullopt;
        const Event e = events_.front();
        events_.pop_front();
        return e;
    }

    // Called (on the producer's thread) after each put; must only post a message.
    void set_wake(std::function<void()> wake) {
        std::lock_guard lock(mutex_);
        wake_ = std::move(wake);
    }

private:
    std::mutex mutex_;
    std::deque<Event> events_;
    std::function<void()> wake_;
};

}  // namespace relaydesk
