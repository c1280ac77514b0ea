#pragma once
// The global-hotkey thread: RegisterHotKey without a window, so WM_HOTKEY arrives in this
// thread's queue, and a message loop that hands each press to a callback on this thread.
#include <functional>
#include <vector>

#include "app/ports/global_hotkeys.hpp"

namespace relaydesk::win32 {

// The GlobalHotkeys port on Windows. Starting waits at most a second for the registrations; one
// hotkey failing does not stop the others. Never throws; a thread that cannot start reports an
// error text.
class Win32GlobalHotkeys final : public GlobalHotkeys {
public:
    HotkeyStart start_hotkeys(std::vector<HotkeyRegistration> hotkeys, std::function<void(int id)> on_hotkey) override;
};

}  // namespace relaydesk::win32
