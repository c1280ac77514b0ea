/*
 * Searches a tab's rows, either for the next matching row or to replace every occurrence, as plain
 * text or through the regex engine. Both entry points share the optional deadline: `past` reads
 * the clock only on every 64th row. `find_next_index` walks the rows cyclically through
 * `first_from`, lower-casing each row with `lower_into` for plain text. `replace_all` works on a
 * copy of the rows and rebuilds each one with `replace_plain` or the compiled template. A timeout
 * or an engine failure part-way through throws away all partial work and returns an unchanged copy
 * of the rows.
 */
#include "core/find/find_replace.hpp"

#include "core/regex/regex.hpp"
#include "core/text/unicode.hpp"

namespace relaydesk::find {
namespace {

// The clock is read once per this many rows: cheap enough for plain text, often enough that a
// slow expression overshoots the deadline by little.
constexpr std::size_t DEADLINE_STRIDE = 64;

bool past(const Deadline& deadline, std::size_t row) {
    // Callers pass a row counted from 1, so the clock is first read on the 64th row, then on the
    // 128th, and so on; even a deadline already past at the start lets 63 rows be tested.
    return deadline && row % DEADLINE_STRIDE == 0 && std::chrono::steady_clock::now() >= *deadline;
}

// Calls `test` on the rows from `start` round to the one before it; the first true wins.
template <typename Test>
std::optional<std::size_t> first_from(std::size_t count, std::size_t start, const Deadline& deadline,
                                      bool& timed_out, Test&& test) {
    // Each row is tested at most once, so a search with no match ends after `count` tests.
    for (std::size_t offset = 0; offset < count; ++offset) {
        if (past(deadline, offset + 1)) {
            timed_out = true;
            return std::nullopt;
        }
        // Reducing `start` first keeps the sum from overflowing for a huge `start`; with count 5
        // and start 7 the rows go 2, 3, 4, 0, 1.
        const std::size_t index = (start % count + offset) % count;
        if (test(index)) return index;
    }
    return std::nullopt;
}

// The row in lower case, written into `out`. ASCII rows, the common case, skip the Unicode
// mapping and reuse the buffer.
void lower_into(std::string_view row, std::string& out) {
    // Resizing instead of reallocating keeps the buffer's capacity from one row to the next.
    out.resize(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const auto c = static_cast<unsigned char>(row[i]);
        // At the first non-ASCII byte the whole row is redone by the Unicode mapping, which may
        // change its length, and the ASCII work done so far is discarded.
        if (c >= 0x80) {
            out = text::to_lower(row);
            return;
        }
        out[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
}

// The query must not be empty: an empty query would be found at the same position forever. Returns
// the number of occurrences replaced.
std::size_t replace_plain(std::string& row, std::string_view query, std::string_view replacement) {
    std::size_t count = 0;
    std::size_t pos = row.find(query);
    // A row without the query is left untouched and nothing is allocated.
    if (pos == std::string::npos) return 0;
    std::string out;
    std::size_t copied = 0;
    while (pos != std::string::npos) {
        out.append(row, copied, pos - copied).append(replacement);
        // Searching resumes after the whole occurrence, so matches never overlap: "aaaa" with
        // query "aa" is replaced at offsets 0 and 2, a count of 2.
        copied = pos + query.size();
        ++count;
        pos = row.find(query, copied);
    }
    out.append(row, copied, std::string::npos);
    row = std::move(out);
    return count;
}

}  // namespace

FindResult find_next_index(const std::vector<std::string>& items, std::string_view query,
                           std::size_t start, bool use_regex, Deadline deadline) {
    FindResult result;
    // Checked before anything else, so an empty expression is not compiled and reports no error.
    if (query.empty()) return result;
    if (!use_regex) {
        if (items.empty()) return result;
        // The needle is lowered once with the full Unicode mapping; each row is lowered as it is
        // tested.
        const std::string needle = text::to_lower(query);
        std::string lowered;
        result.index = first_from(items.size(), start, deadline, result.timed_out, [&](std::size_t i) {
            lower_into(items[i], lowered);
            return lowered.find(needle) != std::string::npos;
        });
        return result;
    }
    auto compiled = regex::Regex::compile(query);
    if (!compiled.regex) {
        result.error = compiled.error;
        return result;
    }
    // This comes after compiling, so a bad expression is reported even when there are no rows.
    if (items.empty()) return result;
    result.index = first_from(items.size(), start, deadline, result.timed_out, [&](std::size_t i) {
        // Once an engine error is recorded, the remaining rows are passed over without searching
        // them.
        if (result.error) return false;
        const regex::SearchResult found = compiled.regex->search(items[i]);
        if (found.status == regex::SearchStatus::Error) result.error = found.error;
        return found.status == regex::SearchStatus::Match;
    });
    // An engine error means no row is reported as found.
    if (result.error) result.index.reset();
    return result;
}

ReplaceAllResult replace_all(const std::vector<std::string>& items, std::string_view query,
                             std::string_view replacement, bool use_regex, Deadline deadline) {
    ReplaceAllResult result;
    // The copy is made first so that every early return below hands back the rows unchanged.
    result.items = items;
    if (query.empty()) return result;
    // On timeout the result is rebuilt from scratch, so counts and the rows changed so far are
    // dropped.
    const auto stopped = [&](std::size_t row) {
        if (!past(deadline, row)) return false;
        result = ReplaceAllResult{};
        result.items = items;
        result.timed_out = true;
        return true;
    };
    if (!use_regex) {
        for (std::size_t n = 0; n < result.items.size(); ++n) {
            if (stopped(n + 1)) return result;
            std::string& row = result.items[n];
            const std::size_t count = replace_plain(row, query, replacement);
            result.occurrence_count += count;
            // Equal texts leave the row as it was; otherwise every occurrence changes it.
            if (count != 0 && query != replacement) ++result.changed_count;
        }
        return result;
    }
    const auto compiled = regex::Regex::compile(query);
    if (!compiled.regex) {
        result.error = compiled.error;
        return result;
    }
    // The replacement is checked once, up front, so a bad group reference is reported even
    // when no row matches.
    const auto parsed = regex::ReplacementTemplate::parse(*compiled.regex, replacement);
    if (!parsed.replacement) {
        result.error = parsed.error;
        return result;
    }
    const regex::ReplacementTemplate& tmpl = *parsed.replacement;
    for (std::size_t n = 0; n < result.items.size(); ++n) {
        if (stopped(n + 1)) return result;
        std::string& row = result.items[n];
        regex::ReplaceResult replaced = regex::replace_all_with(
            *compiled.regex, row, [&](std::string_view subject, const regex::Match& match) {
                return tmpl.expand(subject, match);
            });
        // A failure on any row discards earlier rows' replacements as well: the rows come back as
        // they were, with no counts.
        if (!replaced.ok) {
            ReplaceAllResult failed;
            failed.items = items;
            failed.error = replaced.error;
            return failed;
        }
        result.occurrence_count += replaced.count;
        // A match whose expansion equals the matched text counts as an occurrence, but it does not
        // count as a changed row.
        if (replaced.text != row) {
            ++result.changed_count;
            row = std::move(replaced.text);
        }
    }
    return result;
}

}  // namespace relaydesk::find
