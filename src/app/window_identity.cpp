#include "app/window_identity.hpp"

namespace relaydesk {

WindowIdentity identify_window(Desktop& desktop, WindowHandle handle) {
    if (handle == 0 || !desktop.is_window(handle)) return WindowIdentity{handle, 0, {}, std::nullopt};
    const std::uint32_t pid = desktop.window_process_id(handle);
    return WindowIdentity{handle, pid, desktop.window_class_name(handle), desktop.process_start_time(pid)};
}

bool is_same_window(Desktop& desktop, const WindowIdentity& noted) {
    if (noted.handle == 0 || noted.process_id == 0 || !desktop.is_window(noted.handle)) return false;
    if (desktop.window_process_id(noted.handle) != noted.process_id ||
        desktop.window_class_name(noted.handle) != noted.class_name)
        return false;
    // The id may have gone to a later process: one that could be timed then must time the same now.
    return !noted.process_started || desktop.process_start_time(noted.process_id) == noted.process_started;
}

}  // namespace relaydesk
