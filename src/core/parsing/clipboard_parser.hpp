#pragma once
// Turns one block of captured text into the rows of a tab: optional clean-ups (code fences, list
// markers, prompt symbols, JSON), the split by the item delimiter, then the row-count and
// row-length limits. Pure and never fails: whatever exceeds a limit is counted in the result.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parsing/item_split.hpp"

namespace relaydesk {

inline constexpr std::size_t WARNING_ITEMS = 5000;       // recommended most rows (warning only)
inline constexpr std::size_t WARNING_LINE_CHARS = 5000;  // recommended most characters per row

struct ParseResult {
    std::vector<std::string> lines;       // the rows in order; "" is a paragraph break
    std::size_t dropped_lines = 0;        // parts not kept because the row limit was reached
    std::size_t truncated_lines = 0;      // rows cut down to the length limit
    std::size_t over_item_warning = 0;    // by how many the rows exceed the recommended count
    std::size_t over_line_warning = 0;    // rows kept whole though longer than recommended
    std::optional<std::string> json_error;  // the reader's error when a JSON check failed

    friend bool operator==(const ParseResult&, const ParseResult&) = default;
};

struct ParseOptions {
    std::optional<std::size_t> max_items;       // absent: no limit
    std::optional<std::size_t> max_line_chars;  // code points; absent: no limit
    std::size_t warning_items = WARNING_ITEMS;
    std::size_t warning_line_chars = WARNING_LINE_CHARS;
    std::string delimiter = std::string(NEWLINE_DELIMITER);  // "\n", ",", "\t" or ";"
    bool mark_fences = false;
    std::string skip_marker = "!";
    bool strip_list_markers = false;
    bool strip_prompt_symbols = false;
    bool fences_as_items = false;
    bool validate_json = false;
};

ParseResult parse_clipboard_lines_with_limits(std::string_view text,
                                              const ParseOptions& options = {});

}  // namespace relaydesk
