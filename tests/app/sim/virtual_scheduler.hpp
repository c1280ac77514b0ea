#pragma once
// A scheduler on a virtual clock: timers fire in time order when the test advances the clock,
// so pollers, waits and animations run instantly and deterministically.
#include <cstdint>
#include <functional>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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

    datetime::UtcTime utc_now() const override {
        using namespace std::chrono;
        return datetime::UtcTime(sys_days(year{2026} / 12 / 16) + hours(9) + milliseconds(now_));
    }
    std::function<void(std::function<void()>)> ui_thread_poster() override {
        std::weak_ptr<Mailbox> box = mailbox_;
        return [box](std::function<void()> fn) {
            if (auto b = box.lock()) {
                std::lock_guard lock(b->mutex);
                b->posted.push_back(std::move(fn));
            }
        };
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
        run_posted();
        const std::int64_t end = now_ + ms;
        while (!timers_.empty() && timers_.begin()->first.first <= end) {
            now_ = std::max(now_, timers_.begin()->first.first);
            fire_first();
        }
        now_ = std::max(now_, end);  // a blocking sleep inside a timer may have gone past the end
    }

    std::size_t pending() const { return timers_.size(); }
    std::int64_t slept_ms = 0;  // total blocking sleep, for tests of what must not block
    void clear() {
        timers_.clear();
        std::lock_guard lock(mailbox_->mutex);
        mailbox_->posted.clear();
    }

private:
    struct Mailbox {
        std::mutex mutex;
        std::deque<std::function<void()>> posted;
    };
    void run_posted() {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lock(mailbox_->mutex);
                if (mailbox_->posted.empty()) return;
                fn = std::move(mailbox_->posted.front());
                mailbox_->posted.pop_front();
            }
            fn();
        }
    }
    void run_due() {
        run_posted();
        while (!timers_.empty() && timers_.begin()->first.first <= now_) fire_first();
    }
    void fire_first() {
        auto node = timers_.extract(timers_.begin());
        node.mapped()();
    }

    std::int64_t now_ = 0;
    TimerId last_id_ = 0;
    std::map<std::pair<std::int64_t, TimerId>, std::function<void()>> timers_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

}  // namespace relaydesk::sim
