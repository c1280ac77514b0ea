#pragma once
// Questions about any process's windows and the few actions on them that sending needs.
// Handles are plain integers; 0 means none. Nothing here throws.
#include <cstdint>
#include <string>
#include <vector>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

bool is_window(WindowHandle window) noexcept;
WindowHandle foreground_window() noexcept;
bool set_foreground_window(WindowHandle window) noexcept;
// ShowWindow(SW_RESTORE), also for a window that is not minimised.
void restore_window(WindowHandle window) noexcept;
// IsIconic.
bool is_minimized(WindowHandle window) noexcept;
// The title up to its terminating zero; empty when there is none or no such window.
std::string get_window_title(WindowHandle window) noexcept;
// The owning process's id; 0 when unknown.
std::uint32_t get_window_process_id(WindowHandle window) noexcept;
std::uint32_t current_process_id() noexcept;
bool is_child_window(WindowHandle parent, WindowHandle window) noexcept;
// Every top-level window in EnumWindows order, with what broadcast needs to know of it.
std::vector<TopLevelWindow> enumerate_top_level_windows();

}  // namespace relaydesk::win32
