/*
 * Only a target level strictly above our own, or an unreadable one, blocks input; equal levels
 * pass.
 */
#include "core/send/integrity_level.hpp"

namespace relaydesk::send {

bool input_blocked_by_integrity(std::optional<std::uint32_t> target_level,
                                std::optional<std::uint32_t> own_level) noexcept {
    if (!target_level) return true;
    return *target_level > own_level.value_or(INTEGRITY_MEDIUM);
}

}  // namespace relaydesk::send
