#include "win32/hotkey_thread.hpp"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "win32/system_dll.hpp"
#include "win32/thread_handshake.hpp"

namespace relaydesk::win32 {

namespace {

constexpr auto READY_WAIT = std::chrono::milliseconds(1000);
constexpr auto END_WAIT = std::chrono::milliseconds(1000);

// Everything the thread touches. Shared, so that a thread that had to be detached never
// outlives its state.
struct HotkeyShared : ThreadHandshake {
    std::vector<HotkeyRegistration> hotkeys;
    std::function<void(int)> on_hotkey;

    DWORD thread_id = 0;  // known once the thread has a message queue
    bool stop_requested = false;
    std::vector<int> failed_ids;
    std::vector<std::string> errors;

    bool stopping() {
        std::lock_guard lock(mutex);
        return stop_requested;
    }
    void add_error(std::string text) {
        std::lock_guard lock(mutex);
        errors.push_back(std::move(text));
    }
};

void name_this_thread() {
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto fn = system_function<SetThreadDescriptionFn>(L"kernel32", "SetThreadDescription");
    if (fn != nullptr) fn(GetCurrentThread(), L"trelly-hotkeys");
}

void pump(HotkeyShared& shared, const std::vector<int>& registered) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {  // 0 on WM_QUIT, -1 on failure
        if (msg.message != WM_HOTKEY || shared.stopping()) continue;
        const int id = static_cast<int>(msg.wParam);
        bool known = false;
        for (const int r : registered) known = known || r == id;
        if (!known || !shared.on_hotkey) continue;
        try {
            shared.on_hotkey(id);
        } catch (const std::exception& e) {
            shared.add_error(e.what());
        } catch (...) {
            shared.add_error("Unexpected failure in a hotkey callback");
        }
    }
}

void run(const std::shared_ptr<HotkeyShared>& state) {
    HotkeyShared& shared = *state;
    std::vector<int> registered;
    try {
        name_this_thread();
        // The queue must exist before RegisterHotKey (and before anyone may post WM_QUIT to it).
        MSG peek;
        PeekMessageW(&peek, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
        {
            std::lock_guard lock(shared.mutex);
            shared.thread_id = GetCurrentThreadId();
            if (shared.stop_requested) {
                shared.ready = shared.ended = true;
                shared.changed.notify_all();
                return;
            }
        }
        std::vector<int> failed;
        for (const HotkeyRegistration& hotkey : shared.hotkeys) {
            if (RegisterHotKey(nullptr, hotkey.id, hotkey.modifiers, hotkey.virtual_key))
                registered.push_back(hotkey.id);
            else
                failed.push_back(hotkey.id);
        }
        {
            std::lock_guard lock(shared.mutex);
            shared.failed_ids = std::move(failed);
        }
        shared.signal_ready();
        pump(shared, registered);
    } catch (const std::exception& e) {
        shared.add_error(e.what());
    } catch (...) {
        shared.add_error("Unexpected failure in the hotkey thread");
    }
    for (const int id : registered) UnregisterHotKey(nullptr, id);
    shared.signal_ended();
}

class Win32HotkeyThread final : public HotkeyThread {
public:
    explicit Win32HotkeyThread(std::shared_ptr<HotkeyShared> shared) : shared_(std::move(shared)) {}
    ~Win32HotkeyThread() override { stop(); }
    Win32HotkeyThread(const Win32HotkeyThread&) = delete;
    Win32HotkeyThread& operator=(const Win32HotkeyThread&) = delete;

    // Throws when the thread cannot be created; then there is nothing to stop.
    void launch() {
        thread_ = std::thread([shared = shared_] { run(shared); });
    }

    void stop() override {
        if (!thread_.joinable()) return;
        DWORD id = 0;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stop_requested = true;
            id = shared_->thread_id;
        }
        // Without an id the thread has no queue yet; it sees stop_requested before registering.
        if (id != 0) PostThreadMessageW(id, WM_QUIT, 0, 0);
        // A thread that does not end in time is left to finish on its own rather than block
        // the exit; it keeps its shared state alive.
        join_or_detach(thread_, shared_->wait_ended(END_WAIT));
    }

private:
    std::shared_ptr<HotkeyShared> shared_;
    std::thread thread_;
};

}  // namespace

HotkeyStart Win32GlobalHotkeys::start_hotkeys(std::vector<HotkeyRegistration> hotkeys, std::function<void(int id)> on_hotkey) {
    HotkeyStart result;
    try {
        auto shared = std::make_shared<HotkeyShared>();
        shared->hotkeys = std::move(hotkeys);
        shared->on_hotkey = std::move(on_hotkey);
        auto thread = std::make_unique<Win32HotkeyThread>(shared);
        thread->launch();
        result.thread = std::move(thread);

        std::unique_lock lock(shared->mutex);
        if (shared->changed.wait_for(lock, READY_WAIT, [&shared] { return shared->ready; }))
            result.failed_ids = shared->failed_ids;
        result.errors = shared->errors;
    } catch (const std::exception& e) {
        result.errors.emplace_back(e.what());
    } catch (...) {
        result.errors.emplace_back("The hotkey thread could not be started");
    }
    return result;
}

}  // namespace relaydesk::win32
