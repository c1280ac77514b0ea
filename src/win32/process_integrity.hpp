#pragma once
// Integrity levels of processes, read from their tokens: what delivery asks before it injects
// keys into another program's window. Nothing here throws.
#include <cstdint>
#include <optional>

namespace relaydesk::win32 {

// The mandatory integrity level of the process (0x2000 medium, 0x3000 high, ...); absent when
// the process or its token may not be queried.
std::optional<std::uint32_t> process_integrity_level(std::uint32_t process_id) noexcept;
// Ours, read once.
std::optional<std::uint32_t> own_integrity_level() noexcept;

}  // namespace relaydesk::win32
