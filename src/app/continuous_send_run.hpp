#pragma once
// One continuous-send run: the tab it belongs to, the one step it has scheduled, what that step
// waits for (a countdown or a new copy on the clipboard), and the request to stop a delivery
// under way. Choosing and sending the rows stays with TrellyApp; this keeps the run's own
// state consistent: stopping cancels the pending step and forgets every wait.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/ports/scheduler.hpp"

namespace relaydesk {

class ContinuousSendRun {
public:
    explicit ContinuousSendRun(Scheduler& scheduler) noexcept : scheduler_(scheduler) {}
    ContinuousSendRun(const ContinuousSendRun&) = delete;
    ContinuousSendRun& operator=(const ContinuousSendRun&) = delete;
    // A step left pending must not run into a destroyed owner.
    ~ContinuousSendRun() { cancel_step(); }

    bool active() const noexcept { return active_; }
    std::size_t tab() const noexcept { return tab_; }
    // Set by stop() until the next start(): a delivery under way polls it to end early.
    bool stop_requested() const noexcept { return stop_requested_; }

    void start(std::size_t tab) noexcept;
    // Ends the run: the pending step is cancelled, the waits are forgotten and a delivery
    // under way is asked to stop.
    void stop();
    // Tabs were reordered: the run stays with its tab.
    void follow_tab_move(std::size_t source, std::size_t destination) noexcept;

    // The next step: `step` runs after `ms` milliseconds (replacing a pending one) and is no
    // longer pending once it runs.
    void schedule(int ms, std::function<void()> step);
    bool step_pending() const noexcept { return step_.has_value(); }

    // A wait of `ms` milliseconds, shown as a countdown of whole seconds; its first step comes
    // a full step after it begins.
    static constexpr int COUNTDOWN_STEP_MS = 1000;
    void begin_countdown(std::int64_t ms);
    bool counting_down() const noexcept { return deadline_.has_value(); }
    // Milliseconds left, never below 0; 0 without a countdown.
    std::int64_t countdown_left_ms() const;
    // The whole seconds to show: rounded up, so "1" stays until the wait is over.
    std::int64_t countdown_seconds_shown() const { return (countdown_left_ms() + 999) / 1000; }
    // When the countdown next changes what it shows: the next second, or just past the end.
    int countdown_step_ms() const;
    void end_countdown() noexcept { deadline_.reset(); }

    // A wait until the clipboard's sequence number moves on from `sequence`.
    void begin_clipboard_wait(std::uint32_t sequence) noexcept { clipboard_baseline_ = sequence; }
    bool waiting_for_clipboard() const noexcept { return clipboard_baseline_.has_value(); }
    bool clipboard_changed(std::uint32_t sequence) const noexcept {
        return clipboard_baseline_ && sequence != *clipboard_baseline_;
    }
    void end_clipboard_wait() noexcept { clipboard_baseline_.reset(); }

private:
    void cancel_step();

    Scheduler& scheduler_;
    bool active_ = false;
    bool stop_requested_ = false;
    std::size_t tab_ = 0;
    std::optional<Scheduler::TimerId> step_;
    std::optional<std::int64_t> deadline_;
    std::optional<std::uint32_t> clipboard_baseline_;
};

}  // namespace relaydesk
