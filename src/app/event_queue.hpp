#pragma once
// The FIFO through which worker threads hand event names to the UI thread. Producers may also
// ring a wake-up so the UI thread drains at once instead of at its next poll.
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace relaydesk {

class EventQueue {
public:
    void put(std::string event) {
        std::function<void()> wake;
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
            wake = wake_;
        }
        if (wake) wake();
    }

    // Never waits.
    std::optional<std::string> try_get() {
        std::lock_guard lock(mutex_);
        if (events_.empty()) return std::nullopt;
        std::string e = std::move(events_.front());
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
    std::deque<std::string> events_;
    std::function<void()> wake_;
};

}  // namespace relaydesk
