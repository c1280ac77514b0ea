#pragma once
// The desktop ports on Windows: one object per capability, each implemented in the file of its
// concern, held together for the life of the program.
#include "app/ports/desktop.hpp"
#include "win32/clipboard.hpp"
#include "win32/hotkey_thread.hpp"
#include "win32/keyboard_injection.hpp"
#include "win32/network.hpp"
#include "win32/os_locale.hpp"
#include "win32/run_key.hpp"
#include "win32/tray_thread.hpp"
#include "win32/window_queries.hpp"

namespace relaydesk::win32 {

struct Win32Desktop {
    Win32Clipboard clipboard;
    Win32Keyboard keyboard;
    Win32Windows windows;
    Win32GlobalHotkeys hotkeys;
    Win32NotificationArea tray;
    Win32StartupEntry startup;
    Win32Network network;
    Win32Environment environment;

    DesktopPorts ports() { return DesktopPorts{clipboard, keyboard, windows, hotkeys, tray, startup, network, environment}; }
};

}  // namespace relaydesk::win32
