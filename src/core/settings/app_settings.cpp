#include "core/settings/app_settings.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk {

std::optional<std::string> normalize_skip_line_prefix(std::string_view text) {
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty() || text::cp_length(trimmed) > MAX_SKIP_LINE_PREFIX_LENGTH) return std::nullopt;
    if (trimmed.find_first_of("\r\n\t") != std::string_view::npos) return std::nullopt;
    return std::string(trimmed);
}

bool is_valid_geometry(std::string_view s) noexcept {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        return i > start;
    };
    if (!digits()) return false;
    if (i >= s.size() || s[i] != 'x') return false;
    ++i;
    if (!digits()) return false;
    for (int offset = 0; offset < 2; ++offset) {
        if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
        ++i;
        if (!digits()) return false;
    }
    return i == s.size();
}

}  // namespace relaydesk
