#pragma once
// The tab text editor's conversions: its text to rows (one row per line, within the item and
// length limits), rows to its text, and which sent marks survive an edit.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

// The lines of `text`, cut at LF, CR, CR LF, VT, FF, U+001C..U+001E, NEL, U+2028 and U+2029.
// A break at the very end starts no further line; an empty text has no lines.
std::vector<std::string_view> split_editor_lines(std::string_view text);
// How many lines split_editor_lines would give, without building them (the live count).
std::size_t editor_line_count(std::string_view text);

struct EditorTextConversion {
    std::vector<std::string> items;    // the rows the text gives
    std::size_t raw_line_count = 0;    // lines before the item limit
    std::size_t truncated_count = 0;   // lines among the kept ones that were cut
};

// The first `max_items` lines, each cut to its first `max_line_chars` code points; blank lines
// become empty rows and nothing is trimmed.
EditorTextConversion convert_editor_text(std::string_view text, std::size_t max_items, std::size_t max_line_chars);
std::vector<std::string> editor_text_to_items(std::string_view text, std::size_t max_items,
                                              std::size_t max_line_chars);

// The text the editor shows for `items`: the rows joined by LF.
std::string items_to_editor_text(std::span<const std::string> items);

// The sent marks after the rows changed from `old_items` to `new_items`: a mark survives, moved
// to the row's new position, exactly when its row lies in a matching block of the two sequences
// (core/rows/matching_blocks.hpp). Ascending. Marks outside `old_items` are ignored.
std::vector<std::size_t> remap_sent_indices_after_text_edit(std::span<const std::string> old_items,
                                                            std::span<const std::size_t> old_sent_indices,
                                                            std::span<const std::string> new_items);

}  // namespace relaydesk
