#pragma once
// One-shot timers and time on the UI thread. The Windows side uses window timers; tests use a
// virtual clock so waits and pollers run instantly and deterministically.
#include <cstdint>
#include <functional>

#include "core/datetime/date_time.hpp"

namespace relaydesk {

class Scheduler {
public:
    using TimerId = std::uint64_t;  // 0 is never a valid id

    virtual ~Scheduler() = default;
    // Runs `fn` once on the UI thread after at least `ms` milliseconds.
    virtual TimerId after(int ms, std::function<void()> fn) = 0;
    // Cancelling an unknown or already fired timer does nothing.
    virtual void cancel(TimerId id) = 0;
    // Monotonic milliseconds.
    virtual std::int64_t now_ms() const = 0;
    // Handles the pending window messages and due timers once, without waiting.
    virtual void pump_once() = 0;
    // Blocks the UI thread: nothing is pumped meanwhile.
    virtual void sleep_ms(int ms) = 0;
    // The local date and time of day (wall clock), for log entries.
    virtual datetime::LocalDateTime local_now() const = 0;
    // The current time in UTC (wall clock), for stored timestamps.
    virtual datetime::UtcTime utc_now() const = 0;
    // A function any thread may call to have `fn` run on the UI thread soon. Once the scheduler
    // is gone, calls do nothing.
    virtual std::function<void(std::function<void()>)> ui_thread_poster() = 0;
};

}  // namespace relaydesk
