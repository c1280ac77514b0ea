#pragma once
// Operating-system services the application needs outside its own window, one port per
// capability, so that a collaborator's constructor shows what it touches. The application
// object receives them together and hands each member only the ones it uses.
#include "app/ports/clipboard.hpp"
#include "app/ports/desktop_windows.hpp"
#include "app/ports/environment.hpp"
#include "app/ports/global_hotkeys.hpp"
#include "app/ports/keyboard.hpp"
#include "app/ports/network.hpp"
#include "app/ports/notification_area.hpp"
#include "app/ports/startup_entry.hpp"

namespace relaydesk {

struct DesktopPorts {
    Clipboard& clipboard;
    Keyboard& keyboard;
    DesktopWindows& windows;
    GlobalHotkeys& hotkeys;
    NotificationArea& tray;
    StartupEntry& startup;
    Network& network;
    Environment& environment;
};

}  // namespace relaydesk
