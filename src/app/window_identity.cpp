#include "app/window_identity.hpp"

namespace relaydesk {

WindowIdentity identify_window(DesktopWindows& windows, WindowHandle handle) {
    if (handle == 0 || !windows.is_window(handle)) return WindowIdentity{handle, 0, {}, std::nullopt};
    const std::uint32_t pid = windows.window_process_id(handle);
    return WindowIdentity{handle, pid, windows.window_class_name(handle), windows.process_start_time(pid)};
}

bool is_same_window(DesktopWindows& windows, const WindowIdentity& noted) {
    if (noted.handle == 0 || noted.process_id == 0 || !windows.is_window(noted.handle)) return false;
    if (windows.window_process_id(noted.handle) != noted.process_id ||
        windows.window_class_name(noted.handle) != noted.class_name)
        return false;
    // The id may have gone to a later process: one that could be timed then must time the same now.
    return !noted.process_started || windows.process_start_time(noted.process_id) == noted.process_started;
}

}  // namespace relaydesk
