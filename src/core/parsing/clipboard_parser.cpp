#include "core/parsing/clipboard_parser.hpp"

#include <utility>

#include "core/parsing/code_fences.hpp"
#include "core/parsing/json_check.hpp"
#include "core/parsing/line_cleanup.hpp"
#include "core/parsing/utf8_scan.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// More than `n` code points. Only the first n + 1 are walked, and a text of at most n bytes
// never is, so ordinary rows cost nothing.
bool longer_than(std::string_view s, std::size_t n) noexcept {
    return s.size() > n && text::cp_prefix(s, n).size() < s.size();
}

// Applies the row-count and row-length limits to the parts in order and counts what exceeds
// them and the recommended thresholds.
class RowCollector {
public:
    RowCollector(const ParseOptions& options, ParseResult& result) noexcept
        : options_(options), result_(result) {}

    template <class Part>  // std::string_view, or a std::string that may be moved from
    void add(Part&& part) {
        if (options_.max_items && result_.lines.size() >= *options_.max_items) {
            ++result_.dropped_lines;
            return;
        }
        const std::string_view view(part);
        if (options_.max_line_chars && longer_than(view, *options_.max_line_chars)) {
            result_.lines.emplace_back(text::cp_prefix(view, *options_.max_line_chars));
            ++result_.truncated_lines;
            return;
        }
        if (longer_than(view, options_.warning_line_chars)) ++result_.over_line_warning;
        result_.lines.emplace_back(std::forward<Part>(part));
    }

    void finish() noexcept {
        const std::size_t kept = result_.lines.size();
        result_.over_item_warning = kept > options_.warning_items ? kept - options_.warning_items : 0;
    }

private:
    const ParseOptions& options_;
    ParseResult& result_;
};

// Fenced blocks as rows: prose outside the blocks is dropped, and the delimiter and the marking
// of prose play no part.
void collect_fenced_blocks(std::vector<std::string>& blocks, const ParseOptions& options,
                           ParseResult& result, RowCollector& rows) {
    for (std::string& block : blocks) {
        if (options.strip_list_markers) block = strip_list_markers(block);
        if (options.strip_prompt_symbols) block = strip_prompt_symbols(block);
        if (options.validate_json) {
            auto [formatted, error] = check_and_format_json(block);
            if (error) {
                result.json_error = std::move(error);  // the last failing block's error wins
            } else {
                block = std::move(formatted);
            }
        }
        rows.add(std::move(block));
    }
}

}  // namespace

ParseResult parse_clipboard_lines_with_limits(std::string_view text, const ParseOptions& options) {
    ParseResult result;
    RowCollector rows(options, result);

    if (options.fences_as_items) {
        if (std::optional<std::vector<std::string>> blocks = extract_code_fences_as_items(text)) {
            collect_fenced_blocks(*blocks, options, result, rows);
            rows.finish();
            return result;
        }
    }

    const CleanupOptions cleanup{options.mark_fences, options.skip_marker,
                                 options.strip_list_markers, options.strip_prompt_symbols};
    std::string cleaned;
    std::string_view body = text;
    if (cleanup.any()) {
        cleaned = apply_ai_cleanup(text, cleanup);
        body = cleaned;
    }

    if (options.validate_json) {
        const std::string_view trimmed = scan::trim(body);
        if (looks_like_json(trimmed)) {
            auto [formatted, error] = check_and_format_json(trimmed);
            if (!error) {
                // One multi-line row; the delimiter does not apply to it.
                rows.add(std::move(formatted));
                rows.finish();
                return result;
            }
            result.json_error = std::move(error);
        }
    }

    ItemSplitter splitter(body, options.delimiter);
    std::string_view part;
    while (splitter.next(part)) rows.add(part);
    rows.finish();
    return result;
}

}  // namespace relaydesk
