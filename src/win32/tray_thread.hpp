#pragma once
// The notification-area icon on its own thread "trelly-tray": a hidden window that owns the
// icon, its menu and a message loop.
#include "app/ports/notification_area.hpp"

namespace relaydesk::win32 {

inline constexpr wchar_t TRAY_WINDOW_CLASS[] = L"RelaydeskTrayWindow";

// The NotificationArea port on Windows. Starting waits at most 2 s for the icon; the thread is
// returned also when starting failed.
class Win32NotificationArea final : public NotificationArea {
public:
    TrayStart start_tray(TrayOptions options) override;
};

}  // namespace relaydesk::win32
