/*
 * Checks a skip prefix entered by the user before it is stored, using the shared trim and
 * code-point length helpers.
 */
#include "core/settings/app_settings.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk {

std::optional<std::string> normalize_skip_line_prefix(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty() || text::cp_length(trimmed) > MAX_SKIP_LINE_PREFIX_LENGTH) return std::nullopt;
    if (trimmed.find_first_of("\r\n\t") != std::string_view::npos) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace relaydesk
