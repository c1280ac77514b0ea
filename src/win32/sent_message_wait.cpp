#include "win32/sent_message_wait.hpp"

#include <chrono>

#include "win32/system_dll.hpp"

namespace relaydesk::win32 {

namespace {

using TimerPeriodFn = UINT(WINAPI*)(UINT);

// Waits this short ask Windows for 1 ms timers while they last.
constexpr DWORD FINE_TIMER_BELOW_MS = 16;

struct TimerPeriodFunctions {
    TimerPeriodFn begin = nullptr;
    TimerPeriodFn end = nullptr;
};

const TimerPeriodFunctions& timer_period_functions() noexcept {
    static const TimerPeriodFunctions functions{system_function<TimerPeriodFn>(L"winmm", "timeBeginPeriod"),
                                                system_function<TimerPeriodFn>(L"winmm", "timeEndPeriod")};
    return functions;
}

// Windows' timers tick every 15.6 ms unless a program asks for finer ones, so a wait of a few
// milliseconds (a paste looking whether the target has read the row, the pace between typed
// keys) would last a whole tick. Finer timers are asked for around such a wait only, as the
// documentation advises: they cost the whole system power while they are on.
class FineTimers {
public:
    explicit FineTimers(bool wanted) noexcept {
        const TimerPeriodFunctions& f = timer_period_functions();
        on_ = wanted && f.begin != nullptr && f.end != nullptr && f.begin(1) == 0;  // TIMERR_NOERROR
    }
    ~FineTimers() {
        if (on_) timer_period_functions().end(1);
    }
    FineTimers(const FineTimers&) = delete;
    FineTimers& operator=(const FineTimers&) = delete;

private:
    bool on_ = false;
};

}  // namespace

void prepare_short_waits() noexcept { (void)timer_period_functions(); }

void wait_answering_sent_messages(DWORD ms) noexcept {
    using Clock = std::chrono::steady_clock;
    const FineTimers fine(ms < FINE_TIMER_BELOW_MS);
    // The deadline is kept in the performance counter's time: the tick count moves in whole
    // timer ticks, and a wait of 1 ms measured by it would last until the next tick.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(ms);
    for (Clock::time_point now = Clock::now(); now < deadline; now = Clock::now()) {
        const auto left = static_cast<DWORD>(
            std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count());
        const DWORD waited = MsgWaitForMultipleObjectsEx(0, nullptr, left, QS_SENDMESSAGE, 0);
        if (waited == WAIT_FAILED) {
            Sleep(left);
            return;
        }
        // Peeking delivers the sent messages; the filter leaves every posted message where it is.
        MSG msg;
        if (waited == WAIT_OBJECT_0) PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace relaydesk::win32
