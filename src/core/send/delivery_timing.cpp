/*
 * Turns a pasted text's length in code points into the seconds before the clipboard is put back.
 */
#include "core/send/delivery_timing.hpp"

#include <algorithm>

#include "core/text/utf8.hpp"

namespace relaydesk::send {

double clipboard_restore_delay_s(std::string_view text) noexcept {
    const std::size_t length = text::cp_length(text);
    const std::size_t extra = length > LONG_TEXT_DELAY_START_CHARS ? length - LONG_TEXT_DELAY_START_CHARS : 0;
    // Example: 3000 code points give 2500 extra, 0.2 + 0.5 = 0.7 s; 12000 give 2.5, cut to 2.0.
    return std::min(MAX_CLIPBOARD_RESTORE_DELAY_S,
                    CLIPBOARD_RESTORE_DELAY_S + static_cast<double>(extra) / LONG_TEXT_DELAY_CHARS_PER_SECOND);
}

}  // namespace relaydesk::send
