#include "core/logs/export_text.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk::logs {

std::string export_file_bytes(std::string_view text) {
    const std::string clean = text::is_valid_utf8(text) ? std::string(text) : text::sanitize_utf8(text);
    std::string out;
    out.reserve(clean.size() + clean.size() / 16);
    for (std::size_t i = 0; i < clean.size(); ++i) {
        const char c = clean[i];
        if (c == '\n' && (i == 0 || clean[i - 1] != '\r')) out += '\r';
        out += c;
    }
    return out;
}

}  // namespace relaydesk::logs
