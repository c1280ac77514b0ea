/*
 * Converts between the editor's free text and a list of rows, and keeps sent marks on rows across
 * an edit. One walker splits text at each recognised line break for both the splitter and the
 * counter. Conversion then caps the row count and each row's length. The remap carries marks
 * through the matching blocks between old and new rows.
 */
#include "core/rows/tab_text_editor.hpp"

#include <algorithm>

#include "core/rows/matching_blocks.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

// Length in bytes of the line break starting at `pos`, or 0.
std::size_t line_break_length(std::string_view text, std::size_t pos) noexcept {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char c = byte(pos);
    // CR followed by LF counts as one two-byte break.
    if (c == '\n' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E)) return 1;
    if (c == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    // Multi-byte breaks are matched on their UTF-8 bytes; a 0xC2 or 0xE2 not starting one is
    // ordinary text.
    if (c == 0xC2) return pos + 1 < text.size() && byte(pos + 1) == 0x85 ? 2 : 0;  // NEL
    if (c == 0xE2 && pos + 2 < text.size() && byte(pos + 1) == 0x80 && (byte(pos + 2) == 0xA8 || byte(pos + 2) == 0xA9))
        return 3;  // LINE SEPARATOR, PARAGRAPH SEPARATOR
    return 0;
}

}  // namespace

namespace {
// Calls `line` with each line of `text` in order; the one place the break rules are walked.
template <typename Line>
void for_each_editor_line(std::string_view text, Line&& line) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t brk = line_break_length(text, pos);
        if (brk == 0) {
            ++pos;
            continue;
        }
        line(text.substr(start, pos - start));
        pos += brk;
        start = pos;
    }
    // A trailing break adds no empty line: "a\n" gives one line, "\n\n" two empty ones, empty text
    // none.
    if (start < text.size()) line(text.substr(start));
}
}  // namespace

std::vector<std::string_view> split_editor_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    for_each_editor_line(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::size_t editor_line_count(std::string_view text) {
    std::size_t count = 0;
    for_each_editor_line(text, [&](std::string_view) { ++count; });
    return count;
}

EditorTextConversion convert_editor_text(std::string_view text, std::size_t max_items, std::size_t max_line_chars) {
    const std::vector<std::string_view> lines = split_editor_lines(text);
    EditorTextConversion result;
    // Counts every line, including those dropped by the max_items cap.
    result.raw_line_count = lines.size();
    const std::size_t kept = std::min(lines.size(), max_items);
    result.items.reserve(kept);
    for (std::size_t n = 0; n < kept; ++n) {
        const std::string_view cut = text::cp_prefix(lines[n], max_line_chars);
        // Only shortened lines count as truncated; dropped lines do not.
        if (cut.size() < lines[n].size()) ++result.truncated_count;
        result.items.emplace_back(cut);
    }
    return result;
}

std::vector<std::string> editor_text_to_items(std::string_view text, std::size_t max_items,
                                              std::size_t max_line_chars) {
    return convert_editor_text(text, max_items, max_line_chars).items;
}

std::string items_to_editor_text(std::span<const std::string> items) {
    std::string text;
    for (std::size_t n = 0; n < items.size(); ++n) {
        // No trailing break is written, so an empty last row does not survive splitting the text
        // again.
        if (n > 0) text += '\n';
        text += items[n];
    }
    return text;
}

std::vector<std::size_t> remap_sent_indices_after_text_edit(std::span<const std::string> old_items,
                                                            std::span<const std::size_t> old_sent_indices,
                                                            std::span<const std::string> new_items) {
    std::vector<bool> was_sent(old_items.size(), false);
    bool any = false;
    for (const std::size_t index : old_sent_indices) {
        if (index < old_items.size()) was_sent[index] = any = true;
    }
    // Nothing to carry when no mark names an existing old row or the new list is empty.
    if (!any || new_items.empty()) return {};

    std::vector<std::size_t> sent;
    // Blocks come in ascending order of both starts, so the marks come out ascending.
    for (const MatchingBlock& block : matching_blocks(old_items, new_items)) {
        for (std::size_t t = 0; t < block.length; ++t) {
            // A mark follows its row only inside a matching block; edited rows lose it. Example:
            // old {x, y, z} with y marked, new {w, x, y, z}: one block from 0 to 1, length 3, puts
            // the mark at 2.
            if (was_sent[block.a_start + t]) sent.push_back(block.b_start + t);
        }
    }
    return sent;
}

}  // namespace relaydesk
