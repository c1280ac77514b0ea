#pragma once
// Questions about any process's windows and the few actions on them that sending needs.
// Handles are plain integers; 0 means none. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/desktop_windows.hpp"

namespace relaydesk::win32 {

// The DesktopWindows port on Windows. The questions about processes (integrity level, start
// time) and class names are answered in process_integrity.cpp.
class Win32Windows final : public DesktopWindows {
public:
    bool is_window(WindowHandle window) noexcept override;
    WindowHandle foreground_window() noexcept override;
    bool set_foreground_window(WindowHandle window) noexcept override;
    // ShowWindow(SW_RESTORE), also for a window that is not minimised.
    void restore_window(WindowHandle window) noexcept override;
    // IsIconic.
    bool is_minimized(WindowHandle window) noexcept override;
    // The title up to its terminating zero; empty when there is none or no such window.
    std::string window_title(WindowHandle window) noexcept override;
    // The owning process's id; 0 when unknown.
    std::uint32_t window_process_id(WindowHandle window) noexcept override;
    std::uint32_t own_process_id() noexcept override;
    // True when the window's process runs at a higher level than ours or cannot be queried.
    bool window_above_our_integrity(WindowHandle window) noexcept override;
    // GetClassName as UTF-8; empty when the window does not exist.
    std::string window_class_name(WindowHandle window) noexcept override;
    // The process's creation time (FILETIME ticks); absent when it may not be queried.
    std::optional<std::uint64_t> process_start_time(std::uint32_t process_id) noexcept override;
    std::string process_image_name(std::uint32_t process_id) noexcept override;
    bool is_child(WindowHandle parent, WindowHandle window) noexcept override;
    void let_window_take_posted_messages(WindowHandle window) noexcept override;
    // Every top-level window in EnumWindows order, with what broadcast needs to know of it.
    std::vector<TopLevelWindow> top_level_windows() override;
};

}  // namespace relaydesk::win32
