#pragma once
// One-shot timers on the UI thread, carried by a message-only window so they work whether or
// not the main window exists yet.
#include <windows.h>

#include <functional>
#include <unordered_map>

#include "app/ports/scheduler.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

class Win32Scheduler : public Scheduler {
public:
    Win32Scheduler();
    ~Win32Scheduler() override;

    TimerId after(int ms, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    std::int64_t now_ms() const override;
    void pump_once() override;
    void sleep_ms(int ms) override;
    datetime::LocalDateTime local_now() const override;

    // Drops every pending timer (the main window is gone).
    void cancel_all();

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void fire(UINT_PTR id);

    UniqueWindow window_;
    TimerId next_id_ = 1;
    std::unordered_map<TimerId, std::function<void()>> timers_;
};

}  // namespace relaydesk::win32
