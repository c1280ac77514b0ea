// Pattern files: any bytes parse without failing, every pattern obeys the format, and the danger
// check compiles and runs the patterns (runaway ones included) against the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/danger/danger_check.hpp"
#include "core/patterns/pattern_file.hpp"
#include "core/text/utf8.hpp"

namespace {

bool holds_line_break(std::string_view s) {
    for (const char c : s) {
        if (c == '\n' || c == '\r' || c == '\x0B' || c == '\x0C' || c == '\x1C' || c == '\x1D' ||
            c == '\x1E') {
            return true;
        }
    }
    return s.find("\u0085") != std::string_view::npos ||
           s.find("\u2028") != std::string_view::npos || s.find("\u2029") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto patterns = relaydesk::patterns::parse_pattern_lines(bytes);
    if (!patterns) return 0;
    if (patterns->empty()) std::abort();  // absent, never an empty list
    for (const std::string& pattern : *patterns) {
        if (pattern.empty() || pattern.front() == '#' || holds_line_break(pattern) ||
            relaydesk::text::trim(pattern) != pattern || !relaydesk::text::is_valid_utf8(pattern)) {
            std::abort();
        }
    }
    const auto compiled = relaydesk::danger::compile_danger_patterns(*patterns);
    if (compiled.size() != patterns->size()) std::abort();
    const auto found = relaydesk::danger::is_dangerous_line(bytes, compiled);
    if (found) {
        bool listed = false;
        for (const std::string& pattern : *patterns) listed = listed || pattern == *found;
        if (!listed) std::abort();
    }
    return 0;
}
