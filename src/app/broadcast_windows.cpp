#include "app/broadcast_windows.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk {

bool is_broadcastable_window(bool is_visible, bool has_owner, std::string_view title, std::uint32_t pid,
                             std::uint32_t exclude_pid) {
    if (!is_visible || has_owner || text::is_blank(title)) return false;
    return pid != exclude_pid;
}

std::vector<BroadcastWindow> list_broadcastable_windows(DesktopWindows& windows, std::uint32_t exclude_pid) {
    std::vector<BroadcastWindow> out;
    for (TopLevelWindow& w : windows.top_level_windows())
        if (is_broadcastable_window(w.visible, w.has_owner, w.title, w.process_id, exclude_pid))
            out.push_back({{w.handle, w.process_id, windows.window_class_name(w.handle), windows.process_start_time(w.process_id)},
                           std::move(w.title)});
    return out;
}

}  // namespace relaydesk
