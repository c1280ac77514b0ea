#pragma once
// Which windows of other programs a broadcast can reach.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ports/desktop_windows.hpp"
#include "app/window_identity.hpp"

namespace relaydesk {

// Visible, ownerless, titled windows of other processes can receive a broadcast.
bool is_broadcastable_window(bool is_visible, bool has_owner, std::string_view title, std::uint32_t pid,
                             std::uint32_t exclude_pid);
// A window the broadcast list offers: who it was when listed, and the title it showed.
struct BroadcastWindow {
    WindowIdentity identity;
    std::string title;
};

// The broadcastable windows in enumeration order.
std::vector<BroadcastWindow> list_broadcastable_windows(DesktopWindows& windows, std::uint32_t exclude_pid);

}  // namespace relaydesk
