#pragma once
// The notification-area icon on its own thread "trelly-tray": a hidden window that owns the
// icon, its menu and a message loop.
#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

inline constexpr wchar_t TRAY_WINDOW_CLASS[] = L"RelaydeskTrayWindow";

// Waits at most 2 s for the icon. The thread is returned also when starting failed.
TrayStart start_tray_thread(TrayOptions options);

}  // namespace relaydesk::win32
