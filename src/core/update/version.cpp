/*
 * Turns version tags into lists of canonical decimal strings and compares them part by part. Parts
 * are compared first by length and then by text, so numbers longer than any integer type still
 * order correctly.
 */
#include "core/update/version.hpp"

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::update {
namespace {

// One part: decimal digits (any script, by their values) without leading zeros.
std::optional<std::string> parse_part(std::string_view piece) {
    std::string digits;
    std::size_t pos = 0;
    while (pos < piece.size()) {
        const int value = text::decimal_digit_value(text::decode_next(piece, pos));
        if (value < 0) return std::nullopt;
        // Leading zeros are dropped: "007" gives "7", and "000" gives "0" after the loop.
        if (value == 0 && digits.empty()) continue;
        digits.push_back(static_cast<char>('0' + value));
    }
    // An empty piece is refused, as from "1..2", a trailing "." or an empty tag.
    if (piece.empty()) return std::nullopt;
    if (digits.empty()) digits.push_back('0');
    return digits;
}

// Compares two canonical decimal numbers.
int compare_numbers(const std::string& a, const std::string& b) noexcept {
    // With no leading zeros, the longer string is always the larger number; equal lengths compare
    // digit by digit.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

std::optional<std::vector<std::string>> parse_version(std::string_view tag) {
    std::string_view s = text::trim(tag);
    if (!s.empty() && (s.front() == 'v' || s.front() == 'V')) s.remove_prefix(1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = s.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? s.size() : dot;
        auto part = parse_part(s.substr(start, end - start));
        if (!part) return std::nullopt;
        parts.push_back(std::move(*part));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::optional<bool> is_newer(std::string_view latest, std::string_view current) {
    const auto a = parse_version(latest);
    const auto b = parse_version(current);
    if (!a || !b) return std::nullopt;
    for (std::size_t i = 0; i < a->size() && i < b->size(); ++i) {
        const int c = compare_numbers((*a)[i], (*b)[i]);
        if (c != 0) return c > 0;
    }
    return a->size() > b->size();
}

}  // namespace relaydesk::update
