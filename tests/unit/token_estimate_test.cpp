#include "core/tokens/token_estimate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::tokens {
namespace {

TEST(TokenEstimate, CountsCjkAndOtherCharacters) {
    struct Case {
        std::string text;
        std::size_t tokens;
    };
    const Case cases[] = {
        {"", 0},
        {"a", 1},
        {"abcd", 1},
        {"abcde", 2},
        {"\u65E5\u672C\u8A9E", 3},
        {"\u65E5\u672C\u8A9Eabc", 4},
        {"\uC548\uB155\uD558\uC138\uC694", 5},  // Hangul syllables
        {"\uFF71\uFF72\uFF73", 1},              // half-width katakana counts as other
        {"\uFF21\uFF22\uFF23\uFF24\uFF25", 2},  // full-width Latin counts as other
        {"\u3042\u30A2\u30FC", 3},              // hiragana, katakana, prolonged sound mark
        {"\u3400\u4DBF\uF900\uFAFF\uD7A3", 5},  // range ends
        {"\u303F\u3100\u4DC0\uA000\uD7A4\u1100", 2},  // just outside the ranges
        {"\U00020000", 1},                      // extension B is outside the ranges: other
        {"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600", 2},
        {"a b\n", 1},
        {"\xFF\xFE", 1},                        // malformed bytes count one character each
    };
    for (const auto& c : cases) EXPECT_EQ(estimate_tokens(c.text), c.tokens) << c.text;
}

TEST(TokenEstimate, TabTotalRoundsEachRow) {
    EXPECT_EQ(estimate_tokens_total(std::vector<std::string>{"a", "b"}), 2u);
    EXPECT_EQ(estimate_tokens_total(std::vector<std::string>{"abcde", "\u65E5"}), 3u);
    EXPECT_EQ(estimate_tokens_total(std::vector<std::string>{}), 0u);
}

}  // namespace
}  // namespace relaydesk::tokens
