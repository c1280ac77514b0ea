#include "app/continuous_send_run.hpp"

#include <algorithm>

#include "core/tabs/tab_names.hpp"

namespace relaydesk {

void ContinuousSendRun::start(std::size_t tab) noexcept {
    active_ = true;
    stop_requested_ = false;
    tab_ = tab;
}

void ContinuousSendRun::stop() {
    stop_requested_ = true;
    active_ = false;
    deadline_.reset();
    clipboard_baseline_.reset();
    cancel_step();
}

void ContinuousSendRun::follow_tab_move(std::size_t source, std::size_t destination) noexcept {
    tab_ = tab_index_after_reorder(tab_, source, destination);
}

void ContinuousSendRun::schedule(int ms, std::function<void()> step) {
    cancel_step();
    step_ = scheduler_.after(ms, [this, step = std::move(step)] {
        step_.reset();
        step();
    });
}

void ContinuousSendRun::cancel_step() {
    if (step_) scheduler_.cancel(*step_);
    step_.reset();
}

void ContinuousSendRun::begin_countdown(std::int64_t ms) { deadline_ = scheduler_.now_ms() + ms; }

std::int64_t ContinuousSendRun::countdown_left_ms() const {
    return deadline_ ? std::max<std::int64_t>(0, *deadline_ - scheduler_.now_ms()) : 0;
}

int ContinuousSendRun::countdown_step_ms() const {
    return static_cast<int>(std::min<std::int64_t>(COUNTDOWN_STEP_MS, countdown_left_ms() + 1));
}

}  // namespace relaydesk
