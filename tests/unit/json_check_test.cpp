/*
 * Checks looks_like_json, a test on the first and last character alone, and check_and_format_json,
 * which returns a JsonCheckResult holding text and an optional error. Text without the bracket
 * shape comes back unchanged and without error. Shaped valid JSON comes back pretty printed with
 * two-space indents and newlines. Shaped invalid JSON comes back unchanged with the reader's
 * message, giving line, column and char offset.
 */
#include "core/parsing/json_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk {
namespace {

// Only a matching pair counts, [ with ] or { with }; any white space at either end, a trailing CR
// LF included, fails, as does a single character.
TEST(JsonCheck, LooksLikeJsonOnlyByFirstAndLastCharacter) {
    struct Case {
        std::string_view text;
        bool shaped;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"[", false},
        {"]", false},
        {"{", false},
        {"[]", true},
        {"{}", true},
        {"[1] see [2]", true},
        {"{not json}", true},
        {"[1}", false},
        {"{1]", false},
        {" [1]", false},
        {"[1] ", false},
        {"[1]\r\n", false},
        {"x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(looks_like_json(c.text), c.shaped) << c.text;
}

// Leading spaces or trailing text keep even valid JSON from being checked at all.
TEST(JsonCheck, TextThatIsNotShapedComesBackUnchanged) {
    for (const std::string_view text : {"", "hello", "  {\"a\": 1}", "\"string\"", "42", "{\"a\":1} x"}) {
        const JsonCheckResult r = check_and_format_json(text);
        EXPECT_EQ(r.text, text);
        EXPECT_FALSE(r.error.has_value()) << text;
    }
}

TEST(JsonCheck, ValidJsonIsPrettyPrinted) {
    struct Case {
        std::string_view input;
        std::string_view pretty;
    };
    const std::vector<Case> cases = {
        {"[]", "[]"},
        {"{}", "{}"},
        {"{ }", "{}"},
        {R"({"a":1,"b":[true,false,null],"c":{}})",
         "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    false,\n    null\n  ],\n  \"c\": {}\n}"},
        {R"([{"name":"ü","list":[[]]}])",
         "[\n  {\n    \"name\": \"ü\",\n    \"list\": [\n      []\n    ]\n  }\n]"},
        // Numbers: digits kept, "-0" normalised, floats in shortest round-trip form.
        {"[123456789012345678901234567890, -0, 1e2, 1.50, 0.00001, 1e16, 1e400, 0.1]",
         "[\n  123456789012345678901234567890,\n  0,\n  100.0,\n  1.5,\n  1e-05,\n  1e+16,\n  Infinity,\n  0.1\n]"},
        {"[NaN,Infinity,-Infinity]", "[\n  NaN,\n  Infinity,\n  -Infinity\n]"},
        // Duplicate keys: first position, last value.
        {R"({"a":1,"b":2,"a":3})", "{\n  \"a\": 3,\n  \"b\": 2\n}"},
        // Strings: non-ASCII as is, escapes for the controls, other escapes decoded.
        {R"(["\u00e9\ud83d\ude00", "a\/b\u0041", "\n\t\"\\\u0001\u001F"])",
         "[\n  \"é😀\",\n  \"a/bA\",\n  \"\\n\\t\\\"\\\\\\u0001\\u001f\"\n]"},
        {"{\r\n  \"crlf\" : [ 1 ,\r\n 2 ]\r\n}", "{\n  \"crlf\": [\n    1,\n    2\n  ]\n}"},
    };
    for (const auto& c : cases) {
        const JsonCheckResult r = check_and_format_json(c.input);
        EXPECT_FALSE(r.error.has_value()) << c.input << " -> " << r.error.value_or("");
        EXPECT_EQ(r.text, c.pretty) << c.input;
    }
}

TEST(JsonCheck, InvalidJsonComesBackUnchangedWithTheReadersError) {
    struct Case {
        std::string_view input;
        std::string_view error;
    };
    const std::vector<Case> cases = {
        {"{\"a\": 1,}", "Expecting property name enclosed in double quotes: line 1 column 9 (char 8)"},
        {"[1] see [2]", "Extra data: line 1 column 5 (char 4)"},
        {"[1,\n 2\n 3]", "Expecting ',' delimiter: line 3 column 2 (char 8)"},
        {"[\"é\\q\"]", "Invalid \\escape: line 1 column 4 (char 3)"},
        {"[\"a\tb\"]", "Invalid control character at: line 1 column 4 (char 3)"},
        {"[\"open]", "Unterminated string starting at: line 1 column 2 (char 1)"},
        {"{\"k\" 1}", "Expecting ':' delimiter: line 1 column 6 (char 5)"},
        {"[\"\\u12x4\"]", "Invalid \\uXXXX escape: line 1 column 4 (char 3)"},
        {"{not json}", "Expecting property name enclosed in double quotes: line 1 column 2 (char 1)"},
        {"[,]", "Expecting value: line 1 column 2 (char 1)"},
    };
    for (const auto& c : cases) {
        const JsonCheckResult r = check_and_format_json(c.input);
        EXPECT_EQ(r.text, c.input);
        ASSERT_TRUE(r.error.has_value()) << c.input;
        EXPECT_EQ(*r.error, c.error) << c.input;
    }
}

// A hundred thousand nested brackets give an error rather than a crash, and the bad byte E2 at
// char 2 is reported as invalid UTF-8 at column 3.
TEST(JsonCheck, HostileInputFailsCleanly) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const JsonCheckResult nested = check_and_format_json(deep);
    EXPECT_EQ(nested.text, deep);
    EXPECT_TRUE(nested.error.has_value());

    const std::string bad_utf8 = "[\"\xE2\x28\xA1\"]";
    const JsonCheckResult invalid = check_and_format_json(bad_utf8);
    EXPECT_EQ(invalid.text, bad_utf8);
    ASSERT_TRUE(invalid.error.has_value());
    EXPECT_EQ(*invalid.error, "Invalid UTF-8 data: line 1 column 3 (char 2)");
}

}  // namespace
}  // namespace relaydesk
