#pragma once
// Integrity levels of processes, read from their tokens, and the class names of windows: what
// delivery asks before it injects keys into another program's window. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>

#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

// The mandatory integrity level of the process (0x2000 medium, 0x3000 high, ...); absent when
// the process or its token may not be queried.
std::optional<std::uint32_t> process_integrity_level(std::uint32_t process_id) noexcept;
// Ours, read once.
std::optional<std::uint32_t> own_integrity_level() noexcept;

// True when the window's process runs at a higher level than ours or cannot be queried.
bool window_above_own_integrity(WindowHandle window) noexcept;

// The process's creation time (FILETIME ticks); absent when it may not be queried.
std::optional<std::uint64_t> process_creation_time(std::uint32_t process_id) noexcept;

// GetClassName as UTF-8; empty when the window does not exist.
std::string get_window_class_name(WindowHandle window) noexcept;

}  // namespace relaydesk::win32
