#include "core/find/find_replace.hpp"

#include "core/regex/regex.hpp"
#include "core/text/unicode.hpp"

namespace relaydesk::find {
namespace {

// Calls `test` on the rows from `start` round to the one before it; the first true wins.
template <typename Test>
std::optional<std::size_t> first_from(std::size_t count, std::size_t start, Test&& test) {
    for (std::size_t offset = 0; offset < count; ++offset) {
        const std::size_t index = (start % count + offset) % count;
        if (test(index)) return index;
    }
    return std::nullopt;
}

std::size_t replace_plain(std::string& row, std::string_view query, std::string_view replacement) {
    std::size_t count = 0;
    std::size_t pos = row.find(query);
    if (pos == std::string::npos) return 0;
    std::string out;
    std::size_t copied = 0;
    while (pos != std::string::npos) {
        out.append(row, copied, pos - copied).append(replacement);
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
                           std::size_t start, bool use_regex) {
    FindResult result;
    if (query.empty()) return result;
    if (!use_regex) {
        if (items.empty()) return result;
        const std::string needle = text::to_lower(query);
        result.index = first_from(items.size(), start, [&](std::size_t i) {
            return text::to_lower(items[i]).find(needle) != std::string::npos;
        });
        return result;
    }
    auto compiled = regex::Regex::compile(query);
    if (!compiled.regex) {
        result.error = compiled.error;
        return result;
    }
    if (items.empty()) return result;
    result.index = first_from(items.size(), start, [&](std::size_t i) {
        if (result.error) return false;
        const regex::SearchResult found = compiled.regex->search(items[i]);
        if (found.status == regex::SearchStatus::Error) result.error = found.error;
        return found.status == regex::SearchStatus::Match;
    });
    if (result.error) result.index.reset();
    return result;
}

ReplaceAllResult replace_all(const std::vector<std::string>& items, std::string_view query,
                             std::string_view replacement, bool use_regex) {
    ReplaceAllResult result;
    result.items = items;
    if (query.empty()) return result;
    if (!use_regex) {
        for (std::string& row : result.items) {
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
    for (std::string& row : result.items) {
        regex::ReplaceResult replaced = regex::replace_all_with(
            *compiled.regex, row, [&](std::string_view subject, const regex::Match& match) {
                return tmpl.expand(subject, match);
            });
        if (!replaced.ok) {
            ReplaceAllResult failed;
            failed.items = items;
            failed.error = replaced.error;
            return failed;
        }
        result.occurrence_count += replaced.count;
        if (replaced.text != row) {
            ++result.changed_count;
            row = std::move(replaced.text);
        }
    }
    return result;
}

}  // namespace relaydesk::find
