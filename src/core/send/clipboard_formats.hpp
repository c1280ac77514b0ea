#pragma once
// Which clipboard formats a paste send can save and give back. Formats whose data is a memory
// block are copied byte for byte; formats whose data is a GDI object or a handle only its
// owner understands cannot be copied and are left to the formats Windows synthesises from the
// others (a bitmap from the DIB, a metafile from the enhanced metafile, ...).
#include <cstddef>
#include <cstdint>

namespace relaydesk::send {

inline constexpr std::uint32_t CF_UNICODETEXT_ID = 13;
inline constexpr std::uint32_t CF_DIB_ID = 8;

// A clipboard over this size in all keeps only its text across a paste send.
inline constexpr std::size_t CLIPBOARD_SAVE_LIMIT_BYTES = std::size_t{64} << 20;

// True when the format's data is a memory block that can be copied and put back.
bool clipboard_format_copyable(std::uint32_t format) noexcept;

}  // namespace relaydesk::send
