#pragma once
// Find and replace over a tab's rows: the pure search behind the Find and Find & Replace
// dialogs.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk::find {

// A search over many rows stops at this point in time and reports `timed_out`, so an expression
// that is slow on every row cannot freeze the window; absent means no limit.
using Deadline = std::optional<std::chrono::steady_clock::time_point>;

struct FindResult {
    std::optional<std::size_t> index;  // the matching row, absent when none matches
    std::optional<std::string> error;  // the engine's message for an unusable expression
    bool timed_out = false;            // the deadline passed first; `index` is absent
};

// The first row at or after `start` (taken modulo the row count), wrapping past the end, that
// matches. Plain text matches case-insensitively (full Unicode lower case); an expression matches
// when found anywhere in the row, case-sensitive unless it says otherwise. Absent for an empty
// query or no rows. An expression that does not compile, or a search that hits the engine's
// limits, gives `error`.
FindResult find_next_index(const std::vector<std::string>& items, std::string_view query,
                           std::size_t start, bool use_regex, Deadline deadline = {});

struct ReplaceAllResult {
    std::vector<std::string> items;    // the new rows (an unchanged copy on error)
    std::size_t changed_count = 0;     // rows whose text changed
    std::size_t occurrence_count = 0;  // occurrences replaced
    std::optional<std::string> error;  // invalid expression, replacement or limit hit
    bool timed_out = false;            // the deadline passed first; `items` is an unchanged copy
};

// Replaces every non-overlapping occurrence in every row. Plain text is exact and
// case-sensitive and the replacement is literal; with `use_regex` the replacement may hold
// \1..\99, \g<number>, \g<name>, \n, \t and \\. An empty query changes nothing.
ReplaceAllResult replace_all(const std::vector<std::string>& items, std::string_view query,
                             std::string_view replacement, bool use_regex, Deadline deadline = {});

}  // namespace relaydesk::find
