#pragma once
// The JSON check of captured text: text that looks like a JSON array or object is validated and,
// when it parses, replaced by its pretty form (two-space indent, LF line breaks, non-ASCII kept
// as is, integers digit for digit, floats in shortest round-trip form, duplicate keys merged).
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk {

struct JsonCheckResult {
    std::string text;                  // the pretty form, or the input unchanged
    std::optional<std::string> error;  // e.g. "Expecting value: line 1 column 9 (char 8)"
};

// True when the text is not empty and starts with "[" and ends with "]", or starts with "{" and
// ends with "}". Nothing else is looked at.
bool looks_like_json(std::string_view text) noexcept;

// Text that does not look like JSON comes back unchanged without error. Otherwise it is parsed:
// on failure it comes back unchanged with the reader's error; on success pretty-printed.
JsonCheckResult check_and_format_json(std::string_view text);

}  // namespace relaydesk
