#include "core/send/line_filter.hpp"

#include <charconv>
#include <string>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::send {
namespace {

// The directive body of a skip-marked row: leading white space and the prefix removed, then
// trimmed at both ends.
std::optional<std::string_view> directive_body(std::string_view text, std::string_view prefix) noexcept {
    if (!should_skip_line(text, prefix)) return std::nullopt;
    return text::trim(text::trim_left(text).substr(prefix.size()));
}

// Consumes the ASCII word `word` without regard to case.
bool consume_word(std::string_view s, std::size_t& pos, std::string_view word) noexcept {
    if (s.size() - pos < word.size() || !text::ascii_iequals(s.substr(pos, word.size()), word)) return false;
    pos += word.size();
    return true;
}

// Consumes one or more white-space characters; false when there is none.
bool consume_white_space(std::string_view s, std::size_t& pos) noexcept {
    std::size_t count = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        if (!text::is_white_space(text::decode_next(s, next))) break;
        pos = next;
        ++count;
    }
    return count > 0;
}

// Consumes one or more Unicode decimal digits, appending their ASCII form to `ascii`.
bool consume_digits(std::string_view s, std::size_t& pos, std::string& ascii) {
    std::size_t count = 0;
    while (pos < s.size()) {
        std::size_t next = pos;
        const int value = text::decimal_digit_value(text::decode_next(s, next));
        if (value < 0) break;
        ascii.push_back(static_cast<char>('0' + value));
        pos = next;
        ++count;
    }
    return count > 0;
}

// True when `s` holds "wait", white space, and the keyword matched by `rest`.
template <typename Rest>
bool match_wait(std::string_view s, Rest&& rest) {
    std::size_t pos = 0;
    return consume_word(s, pos, "wait") && consume_white_space(s, pos) && rest(pos);
}

}  // namespace

bool should_skip_line(std::string_view text, std::string_view prefix) noexcept {
    return !prefix.empty() && text::trim_left(text).starts_with(prefix);
}

std::optional<double> parse_wait_directive(std::string_view text, std::string_view prefix) {
    const auto body = directive_body(text, prefix);
    if (!body) return std::nullopt;
    const std::string_view s = *body;
    std::string number;
    const bool matched = match_wait(s, [&](std::size_t& pos) {
        if (!consume_digits(s, pos, number)) return false;
        if (pos < s.size() && s[pos] == '.') {
            std::size_t after_dot = pos + 1;
            number.push_back('.');
            if (!consume_digits(s, after_dot, number)) return false;
            pos = after_dot;
        }
        consume_white_space(s, pos);
        return pos == s.size();
    });
    if (!matched) return std::nullopt;
    double seconds = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;
    if (seconds < MIN_WAIT_SECONDS || seconds > MAX_WAIT_SECONDS) return std::nullopt;
    return seconds;
}

bool is_wait_for_clipboard_directive(std::string_view text, std::string_view prefix) noexcept {
    const auto body = directive_body(text, prefix);
    if (!body) return false;
    const std::string_view s = *body;
    return match_wait(s, [&](std::size_t& pos) {
        if (!consume_word(s, pos, "copy")) return false;
        consume_white_space(s, pos);
        return pos == s.size();
    });
}

}  // namespace relaydesk::send
