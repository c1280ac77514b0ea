#include "win32/window_queries.hpp"

#include <windows.h>

#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
HWND as_hwnd(WindowHandle window) noexcept { return reinterpret_cast<HWND>(window); }
// How long a busy window may take to answer each round; a paste into it waits no longer for this.
constexpr UINT POSTED_MESSAGES_WAIT_MS = 50;
}  // namespace

bool Win32Windows::is_window(WindowHandle window) noexcept { return window != 0 && IsWindow(as_hwnd(window)) != FALSE; }

WindowHandle Win32Windows::foreground_window() noexcept { return reinterpret_cast<WindowHandle>(GetForegroundWindow()); }

bool Win32Windows::set_foreground_window(WindowHandle window) noexcept {
    if (window == 0) return false;
    const HWND hwnd = as_hwnd(window);
    if (GetForegroundWindow() == hwnd) return true;
    // Windows lets us bring a window forward only while we hold the permission (our window is in
    // front, or the hotkey's press was our input). Hand it on to the target's process too: many
    // programs pass their activation on to a window of their own (an owned dialog, the last
    // active popup), which Windows would refuse them otherwise. Fails harmlessly without it.
    DWORD process = 0;
    if (GetWindowThreadProcessId(hwnd, &process) != 0 && process != 0 && process != GetCurrentProcessId())
        AllowSetForegroundWindow(process);
    return SetForegroundWindow(hwnd) != FALSE;
}

void Win32Windows::restore_window(WindowHandle window) noexcept {
    if (window != 0) ShowWindow(as_hwnd(window), SW_RESTORE);
}

bool Win32Windows::is_minimized(WindowHandle window) noexcept { return window != 0 && IsIconic(as_hwnd(window)) != FALSE; }

std::string Win32Windows::window_title(WindowHandle window) noexcept {
    if (window == 0) return {};
    try {
        const int length = GetWindowTextLengthW(as_hwnd(window));
        if (length <= 0) return {};
        std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(as_hwnd(window), buffer.data(), length + 1);
        // The title may have shrunk in between: keep what precedes the terminating zero.
        buffer.resize(buffer.find(L'\0'));
        return to_utf8(buffer);
    } catch (...) {
        return {};
    }
}

std::uint32_t Win32Windows::window_process_id(WindowHandle window) noexcept {
    if (window == 0) return 0;
    DWORD pid = 0;
    if (GetWindowThreadProcessId(as_hwnd(window), &pid) == 0) return 0;
    return pid;
}

std::uint32_t Win32Windows::own_process_id() noexcept { return GetCurrentProcessId(); }

bool Win32Windows::is_child(WindowHandle parent, WindowHandle window) noexcept {
    return parent != 0 && window != 0 && IsChild(as_hwnd(parent), as_hwnd(window)) != FALSE;
}

void Win32Windows::let_window_take_posted_messages(WindowHandle window) noexcept {
    // The first answer comes when the thread next looks at its queue, before it takes the posted
    // messages; the second once it has handled the first of them and looks again.
    for (int round = 0; round < 2; ++round) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutW(as_hwnd(window), WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT,
                                POSTED_MESSAGES_WAIT_MS, &answer) == 0)
            return;
    }
}

std::vector<TopLevelWindow> Win32Windows::top_level_windows() {
    std::vector<HWND> handles;
    EnumWindows(
        [](HWND hwnd, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
            return TRUE;  // always go on
        },
        reinterpret_cast<LPARAM>(&handles));
    std::vector<TopLevelWindow> windows;
    windows.reserve(handles.size());
    for (HWND hwnd : handles) {
        const auto handle = reinterpret_cast<WindowHandle>(hwnd);
        windows.push_back(TopLevelWindow{handle, window_title(handle), IsWindowVisible(hwnd) != FALSE,
                                         GetWindow(hwnd, GW_OWNER) != nullptr, window_process_id(handle)});
    }
    return windows;
}

}  // namespace relaydesk::win32
