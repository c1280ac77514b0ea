#pragma once
// A second start hands over to the running copy: it asks that copy's main window to come back
// from the notification area and to the front.
#include <windows.h>

namespace relaydesk::win32 {

// The registered message the main window answers by restoring itself; 0 when unavailable.
UINT show_running_window_message();

// Finds the running copy's main window, one whose process runs this same executable file, and
// asks it to show itself; waits up to a second for it to be visible. False when no such window
// answered. A window of our class in any other program is left alone.
bool bring_running_instance_to_front();

}  // namespace relaydesk::win32
