// Polling with deadlines: end-to-end tests wait for a state, never for a fixed time.
#pragma once

#include <windows.h>

#include <chrono>
#include <thread>
#include <utility>

namespace relaydesk::e2e {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

inline constexpr Millis kDefaultPoll = 10ms;

// Lets this thread's own windows (if any) stay responsive while a test waits.
inline void pump_own_messages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// Calls pred until it returns true or the timeout passes; true when it did.
template <class Pred>
bool wait_until(Pred&& pred, Millis timeout, Millis poll = kDefaultPoll) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pump_own_messages();
        std::this_thread::sleep_for(poll);
    }
}

// Calls f until its result tests true (an HWND, an optional, a pointer) and returns that result,
// or the last (false) result when the timeout passes.
template <class F>
auto wait_for(F&& f, Millis timeout, Millis poll = kDefaultPoll) -> decltype(f()) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        auto value = f();
        if (value) return value;
        if (std::chrono::steady_clock::now() >= deadline) return value;
        pump_own_messages();
        std::this_thread::sleep_for(poll);
    }
}

}  // namespace relaydesk::e2e
