#include "core/masking/secret_masker.hpp"

#include <algorithm>
#include <charconv>

namespace relaydesk::masking {
namespace {

const std::vector<regex::Regex>& default_compiled_secret_patterns() {
    static const std::vector<regex::Regex> compiled = [] {
        std::vector<regex::Regex> list;
        for (const std::string_view pattern : DEFAULT_SECRET_PATTERNS) {
            if (auto result = regex::Regex::compile(pattern); result.regex) {
                list.push_back(std::move(*result.regex));
            }
        }
        return list;
    }();
    return compiled;
}

struct PlaceholderSpan {
    std::size_t begin = 0, end = 0;
    std::size_t index = 0;  // into the mapping
};

// Every placeholder in `text` whose number is in 1..held (no leading zeros), left to right.
template <typename Visit>
void for_each_held_placeholder(std::string_view text, std::size_t held, Visit&& visit) {
    if (held == 0) return;
    std::size_t pos = 0;
    while ((pos = text.find(MASK_PREFIX, pos)) != std::string_view::npos) {
        const std::size_t digits = pos + MASK_PREFIX.size();
        std::size_t stop = digits;
        while (stop < text.size() && text[stop] >= '0' && text[stop] <= '9') ++stop;
        if (stop == digits || text.substr(stop, MASK_SUFFIX.size()) != MASK_SUFFIX) {
            pos = digits;
            continue;
        }
        const std::size_t end = stop + MASK_SUFFIX.size();
        std::size_t number = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + digits, text.data() + stop, number);
        if (text[digits] != '0' && ec == std::errc() && ptr == text.data() + stop && number >= 1 &&
            number <= held) {
            visit(PlaceholderSpan{pos, end, number - 1});
        }
        pos = end;
    }
}

// True when [begin, end) starts or ends strictly inside one of `spans` (sorted, disjoint).
bool cuts_through(const std::vector<PlaceholderSpan>& spans, std::size_t begin, std::size_t end) {
    const auto inside = [&](std::size_t offset) {
        const auto it =
            std::upper_bound(spans.begin(), spans.end(), offset,
                             [](std::size_t o, const PlaceholderSpan& s) { return o < s.end; });
        return it != spans.end() && it->begin < offset;
    };
    return inside(begin) || inside(end);
}

}  // namespace

std::filesystem::path default_secret_patterns_path(const std::filesystem::path& data_dir) {
    return data_dir / SECRET_PATTERNS_FILE_NAME;
}

SecretMasker::SecretMasker(const std::optional<std::vector<std::string>>& patterns) {
    if (!patterns) {
        patterns_ = default_compiled_secret_patterns();
        return;
    }
    for (const std::string& pattern : *patterns) {
        if (auto result = regex::Regex::compile(pattern); result.regex) {
            patterns_.push_back(std::move(*result.regex));
        }
    }
}

std::string SecretMasker::placeholder_for(std::string_view secret) {
    const std::string key(secret);
    if (const auto found = secret_index_.find(key); found != secret_index_.end()) {
        return mapping_[found->second].first;
    }
    std::string placeholder(MASK_PREFIX);
    placeholder.append(std::to_string(next_number_++)).append(MASK_SUFFIX);
    secret_index_.emplace(key, mapping_.size());
    mapping_.emplace_back(placeholder, key);
    return placeholder;
}

std::string SecretMasker::mask_with(const regex::Regex& pattern, const std::string& text) {
    // Placeholders already in the text are never cut apart: a later pattern that would take
    // only part of one is not applied there, so unmask always finds them whole.
    std::vector<PlaceholderSpan> held;
    for_each_held_placeholder(text, mapping_.size(),
                              [&](const PlaceholderSpan& span) { held.push_back(span); });

    std::string out;
    std::size_t copied = 0;
    bool replaced = false;
    regex::MatchScanner scanner(pattern, text);
    for (;;) {
        const regex::SearchResult found = scanner.next();
        if (found.status == regex::SearchStatus::NoMatch) break;
        // The rest of the text was never searched: it may hold exactly what this pattern hides.
        if (found.status == regex::SearchStatus::Error) throw MaskingError(pattern.pattern(), found.error);
        const std::size_t begin = found.match.begin;
        const std::size_t end = found.match.end;
        // An empty match hides nothing; replacing it would only scatter placeholders.
        if (begin == end || cuts_through(held, begin, end)) continue;
        const std::string_view matched = std::string_view(text).substr(begin, end - begin);
        // A match that encloses placeholders (a key block around an already masked token) is
        // recorded with them expanded, so one unmask pass restores the original text.
        const std::string secret = held.empty() ? std::string(matched) : unmask(matched);
        if (out.empty()) out.reserve(text.size());
        out.append(text, copied, begin - copied);
        out.append(placeholder_for(secret));
        copied = end;
        replaced = true;
    }
    if (!replaced) return text;
    out.append(text, copied, std::string::npos);
    return out;
}

std::string SecretMasker::mask(std::string_view text) {
    const std::size_t held_before = mapping_.size();
    const std::size_t next_before = next_number_;
    std::string current(text);
    try {
        for (const regex::Regex& pattern : patterns_) current = mask_with(pattern, current);
    } catch (...) {
        // Nothing was sent: forget the placeholders this call handed out, so the numbering
        // stays as the user has seen it.
        for (std::size_t i = held_before; i < mapping_.size(); ++i) secret_index_.erase(mapping_[i].second);
        mapping_.resize(held_before);
        next_number_ = next_before;
        throw;
    }
    return current;
}

std::string SecretMasker::unmask(std::string_view text) const {
    std::string out;
    std::size_t copied = 0;
    for_each_held_placeholder(text, mapping_.size(), [&](const PlaceholderSpan& span) {
        out.append(text.substr(copied, span.begin - copied));
        out.append(mapping_[span.index].second);
        copied = span.end;
    });
    out.append(text.substr(copied));
    return out;
}

std::size_t SecretMasker::clear() {
    const std::size_t forgotten = mapping_.size();
    mapping_.clear();
    secret_index_.clear();
    next_number_ = 1;
    return forgotten;
}

}  // namespace relaydesk::masking
