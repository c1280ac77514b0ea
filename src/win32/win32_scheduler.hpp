#pragma once
// One-shot timers on the UI thread, carried by a message-only window so they work whether or
// not the main window exists yet.
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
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
    datetime::UtcTime utc_now() const override;
    std::function<void(std::function<void()>)> ui_thread_poster() override;

    // Drops every pending timer (the main window is gone).
    void cancel_all();

private:
    // What workers hand to the UI thread; outlives the scheduler while a worker holds it.
    struct Mailbox {
        std::mutex mutex;
        HWND window = nullptr;  // null once the scheduler is gone
        std::deque<std::function<void()>> posted;
    };
    void run_posted();

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void fire(UINT_PTR id);

    UniqueWindow window_;
    TimerId next_id_ = 1;
    std::unordered_map<TimerId, std::function<void()>> timers_;
    std::shared_ptr<Mailbox> mailbox_ = std::make_shared<Mailbox>();
};

}  // namespace relaydesk::win32
