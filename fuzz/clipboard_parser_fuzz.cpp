// Random bytes as captured text, with random options and limits. Checks that the parser keeps
// its limits and counts consistent, keeps valid UTF-8 valid, that the one-pass clean-up equals
// its steps run one by one, and that limits only cut down what the unlimited parse gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/parsing/clipboard_parser.hpp"
#include "core/parsing/code_fences.hpp"
#include "core/parsing/item_split.hpp"
#include "core/parsing/line_cleanup.hpp"
#include "core/text/utf8.hpp"

namespace {

using namespace relaydesk;

void check(bool ok) {
    if (!ok) std::abort();
}

constexpr std::string_view DELIMITERS[] = {"\n", ",", "\t", ";"};
constexpr std::string_view MARKERS[] = {"!", "# ", "- ", "\u3000", "\n", ""};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    const std::uint8_t flags = data[0];
    ParseOptions o;
    o.delimiter = std::string(DELIMITERS[flags & 3]);
    o.mark_fences = flags & 4;
    o.strip_list_markers = flags & 8;
    o.strip_prompt_symbols = flags & 16;
    o.fences_as_items = flags & 32;
    o.validate_json = flags & 64;
    if (data[1] != 0) o.max_items = data[1] - 1u;
    if (data[2] != 0) o.max_line_chars = data[2] - 1u;
    o.warning_items = data[3] % 32;
    o.warning_line_chars = data[4] % 64;
    o.skip_marker = std::string(MARKERS[data[5] % std::size(MARKERS)]);
    const std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);

    const ParseResult r = parse_clipboard_lines_with_limits(text, o);

    // Limits and counts.
    const std::size_t rows = r.lines.size();
    if (o.max_items) {
        check(rows <= *o.max_items);
        if (r.dropped_lines > 0) check(rows == *o.max_items);
    } else {
        check(r.dropped_lines == 0);
    }
    if (!o.max_line_chars) check(r.truncated_lines == 0);
    check(r.truncated_lines + r.over_line_warning <= rows);
    check(r.over_item_warning == (rows > o.warning_items ? rows - o.warning_items : 0));
    std::size_t over = 0;
    for (const std::string& row : r.lines) {
        const std::size_t length = text::cp_length(row);
        if (o.max_line_chars) check(length <= *o.max_line_chars);
        over += length > o.warning_line_chars;
    }
    check(over >= r.over_line_warning);
    if (text::is_valid_utf8(text)) {
        for (const std::string& row : r.lines) check(text::is_valid_utf8(row));
    }

    // The limits only drop and cut: the limited rows are the first rows of the unlimited parse,
    // each cut to its first max_line_chars characters.
    ParseOptions unlimited = o;
    unlimited.max_items.reset();
    unlimited.max_line_chars.reset();
    const ParseResult u = parse_clipboard_lines_with_limits(text, unlimited);
    check(u.json_error == r.json_error);
    check(u.lines.size() == rows + r.dropped_lines);
    std::size_t truncated = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        std::string_view expected = u.lines[i];
        if (o.max_line_chars) expected = text::cp_prefix(expected, *o.max_line_chars);
        truncated += expected.size() != u.lines[i].size();
        check(r.lines[i] == expected);
    }
    check(truncated == r.truncated_lines);

    // Plain split: trimmed rows, no line boundary inside, single paragraph breaks in between.
    const bool plain = !o.mark_fences && !o.strip_list_markers && !o.strip_prompt_symbols &&
                       !o.fences_as_items && !o.validate_json;
    if (plain) {
        const std::vector<std::string> parts = split_items(text, o.delimiter);
        check(parts == u.lines);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            check(text::trim(parts[i]).size() == parts[i].size());
            if (o.delimiter == "\n") {
                if (parts[i].empty()) check(i > 0 && i + 1 < parts.size() && !parts[i - 1].empty());
                check(parts[i].find_first_of("\n\r\v\f\x1c\x1d\x1e") == std::string::npos);
                for (std::string_view boundary : {"\u0085", "\u2028", "\u2029"})
                    check(parts[i].find(boundary) == std::string::npos);
            } else {
                check(!parts[i].empty());
                check(parts[i].find(o.delimiter) == std::string::npos);
            }
        }
    }

    // The one-pass clean-up against its steps.
    CleanupOptions c{o.mark_fences, o.skip_marker, o.strip_list_markers, o.strip_prompt_symbols};
    std::string stepwise = c.mark_fences ? mark_non_code_lines(text, c.skip_marker)
                                         : std::string(text);
    if (c.strip_list_markers) stepwise = strip_list_markers(stepwise);
    if (c.strip_prompt_symbols) stepwise = strip_prompt_symbols(stepwise);
    check(apply_ai_cleanup(text, c) == stepwise);

    // Fenced blocks never hold more than the text.
    if (const auto blocks = extract_code_fences_as_items(text)) {
        std::size_t total = 0;
        for (const std::string& b : *blocks) total += b.size();
        check(total <= text.size());
        check(has_fence_line(text));
    } else {
        check(!has_fence_line(text));
    }
    return 0;
}
