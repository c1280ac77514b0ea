#include "win32/tray_thread.hpp"

#include <windows.h>

#include <shellapi.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>

#include "win32/handles.hpp"
#include "win32/system_dll.hpp"
#include "win32/thread_handshake.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {

constexpr UINT WM_TRAY = WM_USER + 20;
constexpr UINT WM_TRAY_QUIT = WM_USER + 21;
constexpr UINT ICON_ID = 1;
constexpr UINT CMD_RESTORE = 1001;
constexpr UINT CMD_EXIT = 1002;
constexpr DWORD ERROR_CLASS_EXISTS = 1410;
constexpr auto READY_WAIT = std::chrono::milliseconds(2000);
constexpr auto WINDOW_WAIT = std::chrono::milliseconds(1000);
constexpr auto END_WAIT = std::chrono::milliseconds(1000);
// The leading members up to szTip: the layout every version of the shell accepts.
constexpr DWORD NOTIFY_DATA_SIZE = offsetof(NOTIFYICONDATAW, szTip) + sizeof(NOTIFYICONDATAW::szTip);

std::string coded_error(DWORD code, const char* what) { return "[Errno " + std::to_string(code) + "] " + what; }

// Everything the thread touches. Shared, so that a thread that had to be left running never
// outlives its state.
struct TrayShared : ThreadHandshake {
    TrayOptions options;  // labels guarded by `mutex`; the rest fixed
    HWND window = nullptr;
    std::optional<std::string> error;
    // Used on the tray thread only.
    HICON icon = nullptr;
    bool owns_icon = false;
    bool icon_added = false;
    UINT taskbar_created = 0;

    std::pair<std::wstring, std::wstring> labels() {
        std::lock_guard lock(mutex);
        return {to_wide(options.restore_label), to_wide(options.exit_label)};
    }
};

void name_this_thread() {
    using SetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PCWSTR);
    static const auto fn = system_function<SetThreadDescriptionFn>(L"kernel32", "SetThreadDescription");
    if (fn != nullptr) fn(GetCurrentThread(), L"trelly-tray");
}

void load_icon(TrayShared& s) {
    const std::filesystem::path& path = s.options.icon_path;
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) {
        const int cx = std::max(1, GetSystemMetrics(SM_CXSMICON));
        const int cy = std::max(1, GetSystemMetrics(SM_CYSMICON));
        if (auto icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, cx, cy, LR_LOADFROMFILE))) {
            s.icon = icon;
            s.owns_icon = true;
            return;
        }
    }
    s.icon = LoadIconW(nullptr, IDI_APPLICATION);  // shared: never destroyed
    s.owns_icon = false;
}

NOTIFYICONDATAW notify_data(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFY_DATA_SIZE;
    data.hWnd = window;
    data.uID = ICON_ID;
    return data;
}

bool add_icon(TrayShared& s, HWND window) {
    NOTIFYICONDATAW data = notify_data(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY;
    data.hIcon = s.icon;
    wcsncpy(data.szTip, L"Relaydesk", std::size(data.szTip) - 1);
    SetLastError(0);
    s.icon_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return s.icon_added;
}

void delete_icon(TrayShared& s, HWND window) {
    if (s.icon_added) {
        NOTIFYICONDATAW data = notify_data(window);
        Shell_NotifyIconW(NIM_DELETE, &data);
        s.icon_added = false;
    }
    if (s.owns_icon && s.icon != nullptr) DestroyIcon(s.icon);
    s.icon = nullptr;
    s.owns_icon = false;
}

UINT show_menu(TrayShared& s, HWND window) {
    const auto [restore, exit] = s.labels();
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return 0;
    UINT chosen = 0;
    if (AppendMenuW(menu, MF_STRING, CMD_RESTORE, restore.c_str()) &&
        AppendMenuW(menu, MF_STRING, CMD_EXIT, exit.c_str())) {
        POINT at{};
        GetCursorPos(&at);
        // In front, or the menu would not close when the user clicks elsewhere.
        SetForegroundWindow(window);
        chosen = static_cast<UINT>(
            TrackPopupMenu(menu, TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
        PostMessageW(window, WM_NULL, 0, 0);
    }
    DestroyMenu(menu);
    return chosen;
}

void call(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (...) {
        // A callback only queues an event; nothing to report from this thread.
    }
}

LRESULT CALLBACK tray_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<const CREATESTRUCTW*>(lp)->lpCreateParams));
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    auto* s = reinterpret_cast<TrayShared*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s == nullptr) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        if (msg == WM_TRAY) {
            switch (static_cast<UINT>(lp)) {
                case WM_LBUTTONUP:
                case WM_LBUTTONDBLCLK:
                    call(s->options.on_restore);
                    return 0;
                case WM_RBUTTONUP:
                    switch (show_menu(*s, hwnd)) {
                        case CMD_RESTORE: call(s->options.on_restore); break;
                        case CMD_EXIT: call(s->options.on_exit); break;
                        default: break;
                    }
                    return 0;
                default:
                    return DefWindowProcW(hwnd, msg, wp, lp);
            }
        }
        if (msg == WM_TRAY_QUIT) {
            delete_icon(*s, hwnd);
            DestroyWindow(hwnd);
            return 0;
        }
        if (msg == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        if (s->taskbar_created != 0 && msg == s->taskbar_created) {
            // Explorer restarted: its notification area is new and empty.
            s->icon_added = false;
            add_icon(*s, hwnd);
            return 0;
        }
    } catch (...) {
        // No exception crosses into the system's message dispatch.
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

void run(const std::shared_ptr<TrayShared>& state) {
    TrayShared& s = *state;
    HWND window = nullptr;
    try {
        name_this_thread();
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &tray_window_proc;
        wc.hInstance = instance;
        wc.lpszClassName = TRAY_WINDOW_CLASS;
        SetLastError(0);
        if (RegisterClassW(&wc) == 0 && GetLastError() != ERROR_CLASS_EXISTS)
            throw std::runtime_error(coded_error(GetLastError(), "RegisterClassW failed"));
        s.taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
        // A top-level window, never shown: a message-only window would miss "TaskbarCreated".
        window = CreateWindowExW(0, TRAY_WINDOW_CLASS, TRAY_WINDOW_CLASS, 0, 0, 0, 0, 0, nullptr, nullptr, instance,
                                 &s);
        if (window == nullptr) throw std::runtime_error(coded_error(GetLastError(), "CreateWindowExW failed"));
        load_icon(s);
        if (!add_icon(s, window)) {
            const DWORD code = GetLastError();
            delete_icon(s, window);
            DestroyWindow(window);
            window = nullptr;
            throw std::runtime_error(coded_error(code, "Shell_NotifyIconW add failed"));
        }
        {
            std::lock_guard lock(s.mutex);
            s.window = window;
        }
        s.signal_ready();
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {  // 0 on WM_QUIT, -1 on failure
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    } catch (const std::exception& e) {
        std::lock_guard lock(s.mutex);
        s.error = e.what();
    } catch (...) {
        std::lock_guard lock(s.mutex);
        s.error = "Unexpected failure in the tray thread";
    }
    // A loop that ended without the quit request (GetMessage failed) still removes the icon.
    if (window != nullptr && IsWindow(window)) {
        delete_icon(s, window);
        DestroyWindow(window);
    }
    {
        std::lock_guard lock(s.mutex);
        s.window = nullptr;
    }
    s.signal_ended();
}

class Win32TrayThread final : public TrayThread {
public:
    explicit Win32TrayThread(std::shared_ptr<TrayShared> shared) : shared_(std::move(shared)) {}
    ~Win32TrayThread() override { stop(); }
    Win32TrayThread(const Win32TrayThread&) = delete;
    Win32TrayThread& operator=(const Win32TrayThread&) = delete;

    // Throws when the thread cannot be created; then there is nothing to stop.
    void launch() {
        thread_ = std::thread([shared = shared_] { run(shared); });
    }

    void set_labels(const std::string& restore_label, const std::string& exit_label) override {
        std::lock_guard lock(shared_->mutex);
        shared_->options.restore_label = restore_label;
        shared_->options.exit_label = exit_label;
    }

    std::optional<std::string> stop() override {
        if (!thread_.joinable()) return std::nullopt;
        std::optional<std::string> failure;
        HWND window = nullptr;
        {
            std::unique_lock lock(shared_->mutex);
            // Still starting: give the window its second to appear, so the icon is removed.
            if (!shared_->ready) shared_->changed.wait_for(lock, WINDOW_WAIT, [this] { return shared_->ready; });
            window = shared_->window;
        }
        if (window != nullptr) {
            SetLastError(0);
            if (!PostMessageW(window, WM_TRAY_QUIT, 0, 0))
                failure = "PostMessageW failed: " + std::to_string(GetLastError());
        }
        // A thread that does not end in time is left to finish on its own rather than block the
        // exit; it keeps its shared state alive.
        join_or_detach(thread_, shared_->wait_ended(END_WAIT));
        return failure;
    }

private:
    std::shared_ptr<TrayShared> shared_;
    std::thread thread_;
};

}  // namespace

TrayStart start_tray_thread(TrayOptions options) {
    TrayStart result;
    try {
        auto shared = std::make_shared<TrayShared>();
        shared->options = std::move(options);
        auto thread = std::make_unique<Win32TrayThread>(shared);
        thread->launch();
        result.thread = std::move(thread);
        std::unique_lock lock(shared->mutex);
        if (!shared->changed.wait_for(lock, READY_WAIT, [&shared] { return shared->ready; }))
            result.error = "the notification area did not answer within 2 seconds";
        else if (shared->error)
            result.error = shared->error;
    } catch (const std::exception& e) {
        result.error = e.what();
    } catch (...) {
        result.error = "The tray thread could not be started";
    }
    return result;
}

}  // namespace relaydesk::win32
