#pragma once
// Who a window handle stood for when we noted it. Windows reuses handles: after a window
// closes, another program's window may get the same number, and a row sent "to the handle"
// would reach a stranger. The process and the class are noted with the handle and checked
// again before every use.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ports/desktop_windows.hpp"

namespace relaydesk {

struct WindowIdentity {
    WindowHandle handle = 0;
    std::uint32_t process_id = 0;
    std::string class_name;
    std::optional<std::uint64_t> process_started;  // absent when the process could not be queried
};

// The window as the desktop describes it now (process id 0 and no class when it does not exist).
WindowIdentity identify_window(DesktopWindows& windows, WindowHandle handle);

// True while the handle still names the window that was noted: it exists and belongs to the
// same process (same id and, when it was known, the same start time) with the same class. A
// window noted without a process id never matches.
bool is_same_window(DesktopWindows& windows, const WindowIdentity& noted);

}  // namespace relaydesk
