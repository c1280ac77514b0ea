/*
 * Checks JSON with the project's json library. looks_like_json gates on the first and last
 * character only. check_and_format_json parses only text that passes that gate, returning the
 * input with the parser's error on failure or a two-space-indented dump on success.
 */
#include "core/parsing/json_check.hpp"

#include "core/json/json.hpp"

namespace relaydesk {

bool looks_like_json(std::string_view text) noexcept {
    if (text.empty()) return false;
    const char first = text.front();
    const char last = text.back();
    // Surrounding white space fails this test; the clipboard parser trims the whole text before
    // calling it.
    return (first == '[' && last == ']') || (first == '{' && last == '}');
}

JsonCheckResult check_and_format_json(std::string_view text) {
    JsonCheckResult result;
    if (!looks_like_json(text)) {
        result.text = std::string(text);
        return result;
    }
    const json::ParseResult parsed = json::parse(text);
    if (!parsed.ok()) {
        result.text = std::string(text);
        result.error = parsed.error.to_string();
        return result;
    }
    json::DumpOptions options;
    options.indent = 2;
    options.newline = "\n";
    options.ensure_ascii = false;
    result.text = json::dump(*parsed.value, options);
    return result;
}

}  // namespace relaydesk
