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

    // Runs what is due now (a delivery pumping the event loop).
    void pump_once() override { run_due(); }

    // Moves the clock forward, firing every timer that falls due on the way, in order.
    void advance(std::int64_t ms) {
        const std::int64_t end = now_ + ms;
        while (!timers_.empty() && timers_.begin()->first.first <= end) {
            now_ = std::max(now_, timers_.begin()->first.first);
            fire_first();
        }
        now_ = end;
    }

    std::size_t pending() const { return timers_.size(); }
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
