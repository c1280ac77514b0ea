#pragma once
// Windows drops keys injected into a window whose process runs at a higher integrity level than
// the sender (an administrator window from a normal start) without any error. Deciding that
// from the two levels is kept here, apart from the token queries.
#include <cstdint>
#include <optional>

namespace relaydesk::send {

// The last sub-authority of a token's mandatory label.
inline constexpr std::uint32_t INTEGRITY_LOW = 0x1000;
inline constexpr std::uint32_t INTEGRITY_MEDIUM = 0x2000;
inline constexpr std::uint32_t INTEGRITY_HIGH = 0x3000;
inline constexpr std::uint32_t INTEGRITY_SYSTEM = 0x4000;

// True when keys we inject would not reach the target. A target whose level cannot be read
// (a process we may not even query) counts as higher; our own unknown level counts as medium,
// the level of a normal start.
bool input_blocked_by_integrity(std::optional<std::uint32_t> target_level,
                                std::optional<std::uint32_t> own_level) noexcept;

}  // namespace relaydesk::send
