#pragma once
// Skip-marked rows and the two wait directives that ride on them. Directives are ordinary
// skip-marked rows, so any consumer that does not know them simply skips them.
#include <optional>
#include <string_view>

namespace relaydesk::send {

inline constexpr double MIN_WAIT_SECONDS = 0.1;
inline constexpr double MAX_WAIT_SECONDS = 3600.0;

// True when `prefix` is not empty and `text`, after leading white space, starts with it.
bool should_skip_line(std::string_view text, std::string_view prefix) noexcept;

// The wait in seconds of a timed-wait row such as "!wait 2.5" (case-insensitive, any Unicode
// decimal digits, 0.1 to 3600 seconds); absent for every other row.
std::optional<double> parse_wait_directive(std::string_view text, std::string_view prefix);

// True for a wait-for-copy row such as "! Wait  COPY ".
bool is_wait_for_clipboard_directive(std::string_view text, std::string_view prefix) noexcept;

}  // namespace relaydesk::send
