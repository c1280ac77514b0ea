#pragma once
// Timing constants of a delivery and how long a pasted text stays on the clipboard.
#include <cstddef>
#include <string_view>

namespace relaydesk::send {

inline constexpr double CLIPBOARD_RESTORE_DELAY_S = 0.2;
inline constexpr double MAX_CLIPBOARD_RESTORE_DELAY_S = 2.0;
inline constexpr std::size_t LONG_TEXT_DELAY_START_CHARS = 500;
inline constexpr double LONG_TEXT_DELAY_CHARS_PER_SECOND = 5000.0;
inline constexpr double PROGRESS_PUMP_INTERVAL_S = 0.05;
inline constexpr std::size_t PROGRESS_CALLBACK_INTERVAL = 15;

inline constexpr std::string_view DEFAULT_PASTE_SHORTCUT = "Ctrl+V";

// Seconds the pasted text stays on the clipboard before the previous content is put back:
// 0.2 s up to 500 characters, growing by 1 s per 5000 further characters, at most 2.0 s, so
// slow targets can still read a long text.
double clipboard_restore_delay_s(std::string_view text) noexcept;

}  // namespace relaydesk::send
