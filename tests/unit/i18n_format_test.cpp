// Filling message fields: named values, literal braces, and every way a text can fail to fill.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/i18n/message_format.hpp"

namespace relaydesk {
namespace {

std::optional<std::string> fill(std::string_view text, std::initializer_list<TrArg> values) {
    return format_message(text, std::span<const TrArg>(values.begin(), values.size()));
}

TEST(I18nFormat, FillsNamedFields) {
    EXPECT_EQ(fill("Found ({index}/{count})", {{"index", 2}, {"count", 5}}), "Found (2/5)");
    EXPECT_EQ(fill("{count}/{index}", {{"index", 2}, {"count", 5}}), "5/2");  // order free
    EXPECT_EQ(fill("{a}{a}", {{"a", "x"}}), "xx");
    EXPECT_EQ(fill("Ready", {{"count", 3}}), "Ready");  // unneeded values are ignored
    EXPECT_EQ(fill("{{x}} {count}", {{"count", 2}}), "{x} 2");
    EXPECT_EQ(fill("}}{{", {{"count", 2}}), "}{");
    EXPECT_EQ(fill("{{{count}}}", {{"count", 2}}), "{2}");
    EXPECT_EQ(fill("", {{"count", 2}}), "");
    EXPECT_EQ(fill("{v} → {w}", {{"v", "Ctrl+V"}, {"w", "日本"}}), "Ctrl+V → 日本");
    // A value's own braces are not formatted again.
    EXPECT_EQ(fill("Not found: {query}", {{"query", "{0} }{"}}), "Not found: {0} }{");
    // Of two values with one name the later counts.
    EXPECT_EQ(fill("{n}", {{"n", 1}, {"n", 2}}), "2");
}

TEST(I18nFormat, ValueKinds) {
    const std::string owned = "owned";
    const std::string_view view = "view";
    const std::int64_t big = -9'223'372'036'854'775'807 - 1;
    const std::size_t size = 18'446'744'073'709'551'615u;
    const std::runtime_error error("Access is denied.");
    EXPECT_EQ(fill("{a}|{b}|{c}|{d}|{e}|{f}", {{"a", owned}, {"b", view}, {"c", big}, {"d", size}, {"e", error},
                                               {"f", short{-7}}}),
              "owned|view|-9223372036854775808|18446744073709551615|Access is denied.|-7");
}

TEST(I18nFormat, FailsOnBadFieldsOrBraces) {
    const std::vector<std::string_view> cases = {
        "Found ({index}/{total})",  // names a value that was not supplied
        "{}",                       // empty field
        "{0}",                      // numbered field
        "a {12} b",
        "{",                        // unpaired braces
        "}",
        "x { y",
        "x } y",
        "{count",
        "count}",
        "{{count}",
        "{count}}",
        "{co{unt}",
        "{ count }",                // names " count ", which was not supplied
        "{count:d}",
    };
    for (std::string_view text : cases) {
        EXPECT_EQ(fill(text, {{"index", 1}, {"count", 2}}), std::nullopt) << text;
    }
}

TEST(I18nFormat, JoinedMessagesSkipEmptyParts) {
    const struct {
        std::vector<std::string> parts;
        std::string joined;
    } cases[] = {
        {{}, ""},
        {{"one"}, "one"},
        {{"one", "two", "three"}, "one / two / three"},
        {{"", "two", ""}, "two"},  // no separator before, between or after nothing
    };
    for (const auto& c : cases) EXPECT_EQ(join_messages(c.parts), c.joined);
}

}  // namespace
}  // namespace relaydesk
