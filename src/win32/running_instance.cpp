#include "win32/running_instance.hpp"

#include "win32/control_ids.hpp"

namespace relaydesk::win32 {

UINT show_running_window_message() {
    static const UINT message = RegisterWindowMessageW(L"Relaydesk.ShowRunningWindow");
    return message;
}

bool bring_running_instance_to_front() {
    const UINT message = show_running_window_message();
    HWND window = FindWindowW(MAIN_WINDOW_CLASS, nullptr);
    if (message == 0 || window == nullptr) return false;
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    // The running copy may take the foreground: this start came from the user.
    if (pid != 0) AllowSetForegroundWindow(pid);
    if (!PostMessageW(window, message, 0, 0)) return false;
    for (int waited = 0; waited < 1000; waited += 20) {
        if (IsWindowVisible(window) && !IsIconic(window)) return true;
        Sleep(20);
    }
    return false;
}

}  // namespace relaydesk::win32
