#pragma once
// The global-hotkey thread: RegisterHotKey without a window, so WM_HOTKEY arrives in this
// thread's queue, and a message loop that hands each press to a callback on this thread.
#include <functional>
#include <vector>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

// Starts the thread and waits at most a second for its registrations. One hotkey failing does
// not stop the others. Never throws; a thread that cannot start reports an error text.
HotkeyStart start_hotkey_thread(std::vector<HotkeyRegistration> hotkeys, std::function<void(int id)> on_hotkey);

}  // namespace relaydesk::win32
