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
constexpr UINT ICON_ID = 1;
constexpr UINT CMD_RESTORE = 1001;
constexpr UINT CMD_EXIT = 1002;
constexpr DWORD ERROR_CLASS_EXISTS = 1410;
constexpr auto READY_WAIT = std::chrono::milliseconds(2000);
constexpr auto WINDOW_WAIT = std::chrono::milliseconds(1000);
constexpr auto END_WAIT = std::chrono::milliseconds(1000);
// The whole structure: NIM_SETVERSION reads uVersion, which lies past szTip.
constexpr DWORD NOTIFY_DATA_SIZE = sizeof(NOTIFYICONDATAW);

std::string coded_error(DWORD code, const char* what) { return "[Errno " + std::to_string(code) + "] " + what; }

// Everything the thread touches. Shared, so that a thread that had to be left running never
// outlives its state.
struct TrayShared : ThreadHandshake {
    TrayOptions options;  // labels guarded by `mutex`; the rest fixed
    HWND window = nullptr;
    std::optional<std::string> error;
    // The stop request. An unnamed event only we hold: no other program can end the icon, as
    // it could with a message posted to the window (or a WM_QUIT posted to the thread).
    UniqueKernelHandle quit_event{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // The icon: added by the tray thread, checked and added again by the UI thread.
    std::mutex icon_mutex;
    HICON icon = nullptr;
    bool owns_icon = false;
    bool icon_added = false;
    bool version_4 = false;  // the shell speaks NOTIFYICON_VERSION_4 to us
    // Used on the tray thread only.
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

// With `icon_mutex` held. The last error is the add's when it fails.
bool add_icon(TrayShared& s, HWND window) {
    NOTIFYICONDATAW data = notify_data(window);
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = WM_TRAY;
    data.hIcon = s.icon;
    wcsncpy(data.szTip, L"Relaydesk", std::size(data.szTip) - 1);
    SetLastError(0);
    s.icon_added = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    if (!s.icon_added) return false;
    const DWORD add_error = GetLastError();
    // Version 4 names the icon in every callback and reports a selection, not raw clicks; an
    // older shell keeps the first form, which the window procedure also reads.
    NOTIFYICONDATAW version = notify_data(window);
    version.uVersion = NOTIFYICON_VERSION_4;
    s.version_4 = Shell_NotifyIconW(NIM_SETVERSION, &version) != FALSE;
    SetLastError(add_error);
    return true;
}

// With `icon_mutex` held: whether the shell still holds our icon (modifying a missing icon fails).
bool icon_in_shell(HWND window) {
    NOTIFYICONDATAW data = notify_data(window);
    data.uFlags = NIF_TIP;
    wcsncpy(data.szTip, L"Relaydesk", std::size(data.szTip) - 1);
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

void delete_icon(TrayShared& s, HWND window) {
    std::lock_guard lock(s.icon_mutex);
    if (s.icon_added) {
        NOTIFYICONDATAW data = notify_data(window);
        Shell_NotifyIconW(NIM_DELETE, &data);
        s.icon_added = false;
    }
    if (s.owns_icon && s.icon != nullptr) DestroyIcon(s.icon);
    s.icon = nullptr;
    s.owns_icon = false;
}

// `at`: where the shell anchors the menu (version 4), else the pointer.
UINT show_menu(TrayShared& s, HWND window, std::optional<POINT> anchor) {
    const auto [restore, exit] = s.labels();
    const UniqueMenu menu(CreatePopupMenu());
    if (!menu) return 0;
    UINT chosen = 0;
    if (AppendMenuW(menu.get(), MF_STRING, CMD_RESTORE, restore.c_str()) &&
        AppendMenuW(menu.get(), MF_STRING, CMD_EXIT, exit.c_str())) {
        POINT at{};
        if (anchor) at = *anchor;
        else GetCursorPos(&at);
        // In front, or the menu would not close when the user clicks elsewhere.
        SetForegroundWindow(window);
        chosen = static_cast<UINT>(
            TrackPopupMenu(menu.get(), TPM_RIGHTBUTTON | TPM_RETURNCMD, at.x, at.y, 0, window, nullptr));
        PostMessageW(window, WM_NULL, 0, 0);
    }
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

enum class TrayAction { none, restore, menu };

// What a callback of our icon asks for; anything else, or another icon's id, asks for nothing.
// Version 4: the event in the low word of lParam, the icon id in the high word, the anchor
// point in wParam. The first form: the mouse message in lParam, the icon id in wParam.
TrayAction tray_action(bool version_4, WPARAM wp, LPARAM lp, std::optional<POINT>& anchor) {
    if (version_4) {
        if (HIWORD(lp) != ICON_ID) return TrayAction::none;
        switch (LOWORD(lp)) {
            case NIN_SELECT:
            case NIN_KEYSELECT:
                return TrayAction::restore;
            case WM_CONTEXTMENU:
                anchor = POINT{static_cast<short>(LOWORD(wp)), static_cast<short>(HIWORD(wp))};
                return TrayAction::menu;
            default:
                return TrayAction::none;
        }
    }
    if (wp != ICON_ID) return TrayAction::none;
    switch (static_cast<UINT>(lp)) {
        case WM_LBUTTONUP:
        case WM_LBUTTONDBLCLK:
            return TrayAction::restore;
        case WM_RBUTTONUP:
            return TrayAction::menu;
        default:
            return TrayAction::none;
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
            bool version_4 = false;
            {
                std::lock_guard lock(s->icon_mutex);
                version_4 = s->version_4;
            }
            std::optional<POINT> anchor;
            switch (tray_action(version_4, wp, lp, anchor)) {
                case TrayAction::restore:
                    call(s->options.on_restore);
                    break;
                case TrayAction::menu:
                    switch (show_menu(*s, hwnd, anchor)) {
                        case CMD_RESTORE: call(s->options.on_restore); break;
                        case CMD_EXIT: call(s->options.on_exit); break;
                        default: break;
                    }
                    break;
                case TrayAction::none:
                    break;
            }
            return 0;
        }
        // The window lives as long as the icon: only the stop request ends it, never a close
        // message from outside (DefWindowProc would destroy the window).
        if (msg == WM_CLOSE) return 0;
        if (s->taskbar_created != 0 && msg == s->taskbar_created) {
            // Explorer restarted: its notification area is new and empty. A failed add leaves
            // `icon_added` false, which the UI thread sees before it hides the window.
            std::lock_guard lock(s->icon_mutex);
            s->icon_added = false;
            add_icon(*s, hwnd);
            return 0;
        }
    } catch (...) {
        // No exception crosses into the system's message dispatch.
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// Until the stop request: every message is dispatched; a WM_QUIT (which any program can post to
// a thread) is not ours and changes nothing. Throws when waiting itself fails.
void run_message_loop(TrayShared& s, HWND window) {
    const HANDLE quit = s.quit_event.get();
    for (;;) {
        const DWORD woke = MsgWaitForMultipleObjectsEx(1, &quit, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return;
        if (woke != WAIT_OBJECT_0 + 1)
            throw std::runtime_error(coded_error(GetLastError(), "MsgWaitForMultipleObjectsEx failed"));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (!IsWindow(window)) throw std::runtime_error("The notification-area window was destroyed");
    }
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
        if (!s.quit_event) throw std::runtime_error(coded_error(GetLastError(), "CreateEventW failed"));
        // A top-level window, never shown: a message-only window would miss "TaskbarCreated".
        window = CreateWindowExW(0, TRAY_WINDOW_CLASS, TRAY_WINDOW_CLASS, 0, 0, 0, 0, 0, nullptr, nullptr, instance,
                                 &s);
        if (window == nullptr) throw std::runtime_error(coded_error(GetLastError(), "CreateWindowExW failed"));
        bool added = false;
        DWORD add_error = 0;
        {
            std::lock_guard lock(s.icon_mutex);
            load_icon(s);
            added = add_icon(s, window);
            add_error = GetLastError();
        }
        if (!added) {
            delete_icon(s, window);
            DestroyWindow(window);
            window = nullptr;
            throw std::runtime_error(coded_error(add_error, "Shell_NotifyIconW add failed"));
        }
        {
            std::lock_guard lock(s.mutex);
            s.window = window;
        }
        s.signal_ready();
        run_message_loop(s, window);
    } catch (const std::exception& e) {
        std::lock_guard lock(s.mutex);
        s.error = e.what();
    } catch (...) {
        std::lock_guard lock(s.mutex);
        s.error = "Unexpected failure in the tray thread";
    }
    {
        std::lock_guard lock(s.mutex);
        s.window = nullptr;
    }
    if (window != nullptr) {
        delete_icon(s, window);
        if (IsWindow(window)) DestroyWindow(window);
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
        {
            std::unique_lock lock(shared_->mutex);
            // Still starting: give the window its second to appear, so the icon is removed.
            if (!shared_->ready) shared_->changed.wait_for(lock, WINDOW_WAIT, [this] { return shared_->ready; });
        }
        if (shared_->quit_event && SetEvent(shared_->quit_event.get()) == FALSE)
            failure = "SetEvent failed: " + std::to_string(GetLastError());
        // A thread that does not end in time is left to finish on its own rather than block the
        // exit; it keeps its shared state alive.
        join_or_detach(thread_, shared_->wait_ended(END_WAIT));
        return failure;
    }

    bool icon_shown() noexcept override {
        try {
            HWND window = nullptr;
            {
                std::lock_guard lock(shared_->mutex);
                if (shared_->ended) return false;
                window = shared_->window;
            }
            if (window == nullptr) return false;
            std::lock_guard lock(shared_->icon_mutex);
            if (shared_->icon == nullptr) return false;  // being removed
            if (shared_->icon_added && icon_in_shell(window)) return true;
            // Gone behind our back (a failed add after Explorer restarted, another program): one
            // more add, so the window has a way back when it hides.
            shared_->icon_added = false;
            return add_icon(*shared_, window);
        } catch (...) {
            return false;
        }
    }

private:
    std::shared_ptr<TrayShared> shared_;
    std::thread thread_;
};

}  // namespace

TrayStart Win32NotificationArea::start_tray(TrayOptions options) {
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
