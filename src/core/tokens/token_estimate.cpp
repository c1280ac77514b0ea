/*
 * Estimates tokens by counting code points in two classes, with each malformed byte counting as
 * one non-CJK character.
 */
#include "core/tokens/token_estimate.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk::tokens {

std::size_t estimate_tokens(std::string_view text) noexcept {
    std::size_t cjk = 0;
    std::size_t other = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_cjk_token_char(text::decode_next(text, pos))) {
            ++cjk;
        } else {
            ++other;
        }
    }
    // Example: "ab漢" has one CJK and two others, giving 1 + (2 + 3) / 4 = 2.
    return cjk + (other + CHARS_PER_TOKEN_OTHER - 1) / CHARS_PER_TOKEN_OTHER;
}

std::size_t estimate_tokens_total(std::span<const std::string> rows) noexcept {
    std::size_t total = 0;
    for (const std::string& row : rows) total += estimate_tokens(row);
    return total;
}

}  // namespace relaydesk::tokens
