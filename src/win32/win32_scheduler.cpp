/*
 * Runs one-shot timers and work handed over from other threads on the UI thread, through a hidden
 * message-only window whose procedure finds the scheduler through its user data. after stores the
 * callback in timers_ under a fresh id and starts a system timer with that same id; WM_TIMER then
 * reaches fire, which runs the callback once. Workers get a poster holding only a weak reference
 * to the shared mailbox: each post queues the function and posts WM_RUN_POSTED, and run_posted
 * drains the queue. The destructor nulls the mailbox window, so posts arriving later are dropped.
 */
#include "win32/win32_scheduler.hpp"

#include "win32/sent_message_wait.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* SCHEDULER_CLASS = L"RelaydeskScheduler";
constexpr UINT WM_RUN_POSTED = WM_APP + 1;
}

Win32Scheduler::Win32Scheduler() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Win32Scheduler::window_proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = SCHEDULER_CLASS;
    RegisterClassExW(&wc);  // a second registration fails harmlessly
    // Passing this as the creation parameter lets WM_NCCREATE store it in the window's user data;
    // HWND_MESSAGE keeps the window invisible and off the screen.
    window_.reset(CreateWindowExW(0, SCHEDULER_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), this));
    prepare_short_waits();
    // The window is published under the mutex only once it exists, so a poster on another thread
    // sees either null and drops its item, or a usable window.
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->window = window_.get();
}

Win32Scheduler::~Win32Scheduler() {
    cancel_all();
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->window = nullptr;
    mailbox_->posted.clear();
}

LRESULT CALLBACK Win32Scheduler::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
        // Messages that arrive before this find null user data and fall through to DefWindowProcW.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    } else if (msg == WM_RUN_POSTED) {
        if (auto* self = reinterpret_cast<Win32Scheduler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            self->run_posted();
            return 0;
        }
    } else if (msg == WM_TIMER) {
        if (auto* self = reinterpret_cast<Win32Scheduler*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
            try {
                self->fire(wp);
            } catch (...) {
                // A timer callback never takes the event loop down, nor fails unseen.
                report_current_exception();
            }
            return 0;
        }
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

Scheduler::TimerId Win32Scheduler::after(int ms, std::function<void()> fn) {
    // Ids start at 1 and only grow, so 0 stays free to mean failure, which after returns when
    // SetTimer refuses.
    const TimerId id = next_id_++;
    timers_.emplace(id, std::move(fn));
    // USER_TIMER_MINIMUM is 10 ms; a zero delay still goes through the message queue.
    if (SetTimer(window_.get(), static_cast<UINT_PTR>(id), static_cast<UINT>(ms < 0 ? 0 : ms), nullptr) == 0) {
        timers_.erase(id);
        return 0;
    }
    return id;
}

void Win32Scheduler::cancel(TimerId id) {
    // KillTimer runs only when the id was still pending; an id that already fired or is unknown
    // does nothing.
    if (timers_.erase(id) != 0) KillTimer(window_.get(), static_cast<UINT_PTR>(id));
}

void Win32Scheduler::cancel_all() {
    for (const auto& [id, fn] : timers_) KillTimer(window_.get(), static_cast<UINT_PTR>(id));
    timers_.clear();
    std::lock_guard lock(mailbox_->mutex);
    mailbox_->posted.clear();
}

std::function<void(std::function<void()>)> Win32Scheduler::ui_thread_poster() {
    std::weak_ptr<Mailbox> weak = mailbox_;
    return [weak](std::function<void()> fn) {
        const auto box = weak.lock();
        if (!box) return;
        std::lock_guard lock(box->mutex);
        if (box->window == nullptr) return;
        box->posted.push_back(std::move(fn));
        // One message per item; a lost message is made up for by the next one.
        PostMessageW(box->window, WM_RUN_POSTED, 0, 0);
    };
}

void Win32Scheduler::run_posted() {
    // Each item is popped under the lock but run outside it, so a callback may post more work
    // without deadlocking; that work is picked up by this same loop.
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard lock(mailbox_->mutex);
            if (mailbox_->posted.empty()) return;
            fn = std::move(mailbox_->posted.front());
            mailbox_->posted.pop_front();
        }
        try {
            fn();
        } catch (...) {
            // Like a timer callback: never takes the event loop down.
        }
    }
}

std::int64_t Win32Scheduler::now_ms() const { return static_cast<std::int64_t>(GetTickCount64()); }

void Win32Scheduler::fire(UINT_PTR raw_id) {
    // System timers repeat, so killing the timer first is what makes it one-shot, even when the id
    // was already cancelled.
    KillTimer(window_.get(), raw_id);
    const auto it = timers_.find(static_cast<TimerId>(raw_id));
    if (it == timers_.end()) return;
    // Moving the callback out and erasing its entry before the call lets it schedule or cancel
    // timers, and leaves no stale entry if it throws.
    std::function<void()> fn = std::move(it->second);
    timers_.erase(it);
    fn();
}

void Win32Scheduler::pump_once() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // leave it for the main loop
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

datetime::LocalDateTime Win32Scheduler::local_now() const {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // The sub-second field gets milliseconds times 1000, for example 250 ms becomes 250000.
    return datetime::LocalDateTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds * 1000};
}

datetime::UtcTime Win32Scheduler::utc_now() const {
    FILETIME ft{};
    GetSystemTimePreciseAsFileTime(&ft);
    const std::uint64_t ticks = (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // FILETIME counts 100 ns from 1601-01-01; the Unix epoch is 11644473600 s later.
    constexpr std::uint64_t EPOCH_DIFFERENCE_US = 11644473600ULL * 1000000ULL;
    // Dividing by 10 turns 100 ns ticks into microseconds; at the Unix epoch the ticks are
    // 116444736000000000, giving exactly EPOCH_DIFFERENCE_US and a result of 0.
    const std::uint64_t us = ticks / 10;
    return datetime::UtcTime(std::chrono::microseconds(static_cast<std::int64_t>(us - EPOCH_DIFFERENCE_US)));
}

void Win32Scheduler::sleep_ms(int ms) {
    // A zero or negative delay returns at once without waiting.
    if (ms > 0) wait_answering_sent_messages(static_cast<DWORD>(ms));
}

}  // namespace relaydesk::win32
