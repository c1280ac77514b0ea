/*
 * Table-driven checks of three line classifiers on the send path: whether a line is skip-marked by
 * a prefix, whether a skip-marked line is a timed wait and for how many seconds, and whether it is
 * a wait-for-clipboard line. Each case passes a text and a prefix to one free function and
 * compares the result, printing the inputs on failure.
 */
#include "core/send/line_filter.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace relaydesk::send {
namespace {

// Leading white space may come before the prefix, but any other character may not. An empty prefix
// marks no line, not even an empty one. A prefix of several characters must match whole, so "/
// comment" fails against "//".
TEST(LineFilter, SkipMarkedRows) {
    struct Case {
        std::string text;
        std::string prefix;
        bool skipped;
    };
    const Case cases[] = {
        {"!note", "!", true},
        {"   !note", "!", true},
        {"!", "!", true},
        {"\t\u3000!note", "!", true},  // any of the white-space characters before the prefix
        {"a!note", "!", false},
        {"", "!", false},
        {"note", "", false},  // an empty prefix marks nothing
        {"", "", false},
        {"// comment", "//", true},
        {"/ comment", "//", false},
        {"#wait 2", "#", true},
        {"!wait 2", "#", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(should_skip_line(c.text, c.prefix), c.skipped) << c.text << " / " << c.prefix;
    }
}

// Accepted waits run from 0.1 to 3600 seconds inclusive: "0.1" and "3600" pass, while "0.05",
// "0.0999", "3600.5" and "3601" give no value. The number needs digits on both sides of any dot
// and a blank before it. It may not carry a sign, exponent, comma or unit. The word matches in any
// case, and any Unicode decimal digits count. Leading zeros are ignored even in a long digit
// string, while a 44-digit value still fails.
TEST(LineFilter, TimedWaits) {
    struct Case {
        std::string text;
        std::string prefix;
        std::optional<double> seconds;
    };
    const Case cases[] = {
        {"!wait 5", "!", 5.0},
        {"! WAIT 2.5", "!", 2.5},
        {"  !wait   0.1  ", "!", 0.1},
        {"!wait 3600", "!", 3600.0},
        {"!Wait\t7", "!", 7.0},
        {"#wait 2", "#", 2.0},
        {"!wait 0005", "!", 5.0},
        {"!wait \uFF13", "!", 3.0},             // full-width digit three
        {"!wait \u0661.\u0665", "!", 1.5},      // Arabic-Indic digits
        {"!wait\u30005", "!", 5.0},             // ideographic space between word and number
        {"!!wait 2", "!!", 2.0},
        {"!wait5", "!", std::nullopt},          // no blank
        {"!wait .5", "!", std::nullopt},
        {"!wait 1.", "!", std::nullopt},
        {"!wait 0.05", "!", std::nullopt},
        {"!wait 3600.5", "!", std::nullopt},
        {"!wait 3601", "!", std::nullopt},
        {"!wait -1", "!", std::nullopt},
        {"!wait 1e2", "!", std::nullopt},
        {"!wait 1,5", "!", std::nullopt},
        {"!wait 2 s", "!", std::nullopt},
        {"!wait", "!", std::nullopt},
        {"!waiting 2", "!", std::nullopt},
        {"wait 2", "!", std::nullopt},          // not skip-marked
        {"!wait 2", "#", std::nullopt},
        {"!wait 2", "", std::nullopt},
        {"!wait 0000000000000000000000000000000000000002", "!", 2.0},
        {"!wait 99999999999999999999999999999999999999999999", "!", std::nullopt},
        {"!wait 0.0999", "!", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_wait_directive(c.text, c.prefix), c.seconds) << c.text;
    }
}

// The word after "wait" must be exactly "copy" in any case, with trailing blanks allowed. Extra
// words, a joined "waitcopy" or a longer word such as "copying" do not count. As with timed waits,
// the line must be skip-marked with a non-empty prefix.
TEST(LineFilter, WaitForCopy) {
    struct Case {
        std::string text;
        std::string prefix;
        bool waits;
    };
    const Case cases[] = {
        {"!wait copy", "!", true},
        {"! Wait  COPY ", "!", true},
        {"!WAIT COPY", "!", true},
        {"   !wait\tcopy", "!", true},
        {"#wait copy", "#", true},
        {"!wait copy now", "!", false},
        {"!waitcopy", "!", false},
        {"!wait copying", "!", false},
        {"!wait 5", "!", false},
        {"wait copy", "!", false},
        {"!wait copy", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_wait_for_clipboard_directive(c.text, c.prefix), c.waits) << c.text;
    }
}

}  // namespace
}  // namespace relaydesk::send
