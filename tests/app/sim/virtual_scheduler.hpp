#pragma once
// A scheduler on a virtual clock: timers fire in time order when the test advances the clock,
// so pollers, waits and animations run instantly and deterministically.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "app/ports/scheduler.hpp"

namespace relaydesk::sim {

class VirtualScheduler : public Scheduler {
public:
    TimerId after(int ms, std::function<void()> fn) override {
        const TimerId id = ++last_id_;
        timers_.emplace(std::make_pair(now_ + (ms < 0 ? 0 : ms), id), std::move(fn));
        return id;
    }

    void cancel(TimerId id) override {
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->first.second == id) {
                timers_.erase(it);
                return;
            }
        }
    }

    std::int64_t now_ms() const override { return now_; }
    // The virtual clock starts at 2026-12-16 09:00:00 local time.
    datetime::LocalDateTime local_now() const override {
        using namespace std::chrono;
        return datetime::utc_fields(datetime::UtcTime(sys_days(year{2026} / 12 / 16) + hours(9) + milliseconds(now_)));
    }

    // Runs what is due now (a delivery pumping the event loop).
    void pump_once() override { run_due(); }

    // A blocking sleep: time passes, but no timer runs until the next pump.
    void sleep_ms(int ms) override {
        if (ms > 0) now_ += ms;
        slept_ms += ms > 0 ? ms : 0;
    }

    // Moves the clock forward, firing every timer that falls due on the way, in order.
    void advance(std::int64_t ms) {
        const std::int64_t end = now_ + ms;
        while (!timers_.empty() && timers_.begin()->first.first <= end) {
            now_ = std::max(now_, timers_.begin()->first.first);
            fire_first();
        }
        now_ = std::max(now_, end);  // a blocking sleep inside a timer may have gone past the end
    }

    std::size_t pending() const { return timers_.size(); }
    std::int64_t slept_ms = 0;  // total blocking sleep, for tests of what must not block
    void clear() { timers_.clear(); }

private:
    void run_due() {
        while (!timers_.empty() && timers_.begin()->first.first <= now_) fire_first();
    }
    void fire_first() {
        auto node = timers_.extract(timers_.begin());
        node.mapped()();
    }

    std::int64_t now_ = 0;
    TimerId last_id_ = 0;
    std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers_;
};

}  // namespace relaydesk::sim
