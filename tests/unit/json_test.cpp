/*
 * Checks the JSON reader, writer and Value type. parse gives a result with ok(), the value, and an
 * error carrying a message, line, column and an offset counted in characters. dump writes a Value,
 * either compact with ", " and ": " separators or indented per DumpOptions, and ensure_ascii
 * escapes all non-ASCII. Floats print in Python repr form, integers keep their exact digits, and
 * duplicate keys keep their first position with their last value.
 */
#include "core/json/json.hpp"
#include "core/json/plain_bytes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace relaydesk::json {
namespace {

// Records a failed expectation and returns a null Value, so the calling test goes on to its next
// check.
Value parsed(std::string_view text) {
    ParseResult r = parse(text);
    EXPECT_TRUE(r.ok()) << text << " -> " << r.error.to_string();
    return r.ok() ? *r.value : Value();
}

// Sets only indent and newline, leaving the other dump options at their defaults.
std::string pretty(const Value& v, std::string_view newline = "\n", int indent = 2) {
    DumpOptions o;
    o.indent = indent;
    o.newline = newline;
    return dump(v, o);
}

// Integer -0 prints as 0 but float -0.0 keeps its sign; out-of-range floats go to Infinity or a
// signed zero; 2.5e-324 lands on the smallest double, 5e-324; lone or doubled high surrogates
// become U+FFFD; DEL and U+2028 stay raw.
TEST(JsonParse, CompactDumpOfParsedDocuments) {
    struct Case {
        std::string_view input;
        std::string_view compact;
    };
    const std::vector<Case> cases = {
        {"null", "null"},
        {" \t\r\n true \r\n", "true"},
        {"false", "false"},
        {"[]", "[]"},
        {"{}", "{}"},
        {"[ ]", "[]"},
        {"{ }", "{}"},
        {"[1,2,3]", "[1, 2, 3]"},
        {R"({"a":1,"b":[true,null,{}],"c":"x"})", R"({"a": 1, "b": [true, null, {}], "c": "x"})"},
        {"[[[]],{\"k\":{}}]", "[[[]], {\"k\": {}}]"},
        {"-0", "0"},
        {"[-0, 0, -12, 7]", "[0, 0, -12, 7]"},
        {"123456789012345678901234567890123", "123456789012345678901234567890123"},
        {"-98765432109876543210", "-98765432109876543210"},
        {"[1e2, 1.50, 0.00001, 1e16, 1E5, 1e+5, -0.0, 0.0e-999]",
         "[100.0, 1.5, 1e-05, 1e+16, 100000.0, 100000.0, -0.0, 0.0]"},
        {"[NaN, Infinity, -Infinity]", "[NaN, Infinity, -Infinity]"},
        {"[1e400, -1e400, 1e-400, -1e-400, 1e99999999999999999999]", "[Infinity, -Infinity, 0.0, -0.0, Infinity]"},
        {"[1.7976931348623157e308, 1.7976931348623159e308, 5e-324, 2.5e-324]",
         "[1.7976931348623157e+308, Infinity, 5e-324, 5e-324]"},
        {R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
        {R"("\u0000\u001f\u007f")", "\"\\u0000\\u001f\x7f\""},
        {R"("\u00e9\u4e2d\uD83D\uDE00")", "\"é中😀\""},
        {"\"é中😀\"", "\"é中😀\""},
        {R"("\ud800")", "\"\xEF\xBF\xBD\""},               // lone high surrogate
        {R"("\udc00x")", "\"\xEF\xBF\xBDx\""},             // lone low surrogate
        {R"("\ud800\ud800")", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},  // two highs are no pair
        {R"("\ud800\n")", "\"\xEF\xBF\xBD\\n\""},
        {"\"\xE2\x80\xA8\"", "\"\xE2\x80\xA8\""},          // U+2028 is no control character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dump(parsed(c.input)), c.compact) << c.input;
    }
}

TEST(JsonParse, ErrorsCarryMessageLineColumnAndCodePointOffset) {
    struct Case {
        std::string_view input;
        std::string_view message;
        std::size_t line, column, offset;
    };
    const std::vector<Case> cases = {
        {"", "Expecting value", 1, 1, 0},
        {"   ", "Expecting value", 1, 4, 3},
        {"{", "Expecting property name enclosed in double quotes", 1, 2, 1},
        {"[", "Expecting value", 1, 2, 1},
        {"[1,]", "Expecting value", 1, 4, 3},
        {"[1,,2]", "Expecting value", 1, 4, 3},
        {"{\"a\":1,}", "Expecting property name enclosed in double quotes", 1, 8, 7},
        {"{\"a\" 1}", "Expecting ':' delimiter", 1, 6, 5},
        {"{\"a\"", "Expecting ':' delimiter", 1, 5, 4},
        {"{\"a\":}", "Expecting value", 1, 6, 5},
        {"{1:2}", "Expecting property name enclosed in double quotes", 1, 2, 1},
        {"{'a':1}", "Expecting property name enclosed in double quotes", 1, 2, 1},
        {"\"abc", "Unterminated string starting at", 1, 1, 0},
        {"[\"\\", "Unterminated string starting at", 1, 2, 1},
        {"\"\\u12\"", "Invalid \\uXXXX escape", 1, 3, 2},
        {"\"\\u1234", "Invalid \\uXXXX escape", 1, 3, 2},
        {"\"\\ud800\\uzz00\"", "Invalid \\uXXXX escape", 1, 9, 8},
        {"\"\\q\"", "Invalid \\escape", 1, 2, 1},
        {"\"\\ud800\\x\"", "Invalid \\escape", 1, 8, 7},
        {"\"a\tb\"", "Invalid control character at", 1, 3, 2},
        {"\"a\nb\"", "Invalid control character at", 1, 3, 2},
        {"[1 2]", "Expecting ',' delimiter", 1, 4, 3},
        {"{\"a\":1", "Expecting ',' delimiter", 1, 7, 6},
        {"[1", "Expecting ',' delimiter", 1, 3, 2},
        {"1 2", "Extra data", 1, 3, 2},
        {"{\"a\":1}}", "Extra data", 1, 8, 7},
        {"01", "Extra data", 1, 2, 1},
        {"1.", "Extra data", 1, 2, 1},
        {"1e", "Extra data", 1, 2, 1},
        {"NaNa", "Extra data", 1, 4, 3},
        {"-", "Expecting value", 1, 1, 0},
        {"-Inf", "Expecting value", 1, 1, 0},
        {"nul", "Expecting value", 1, 1, 0},
        {"[tru]", "Expecting value", 1, 2, 1},
        {"\xC2\xA0" "1", "Expecting value", 1, 1, 0},  // no-break space is no JSON white space
        {"\f1", "Expecting value", 1, 1, 0},
        {"\"é\\x\"", "Invalid \\escape", 1, 3, 2},
        {"[\r\n  1,\r\n  é\r\n]", "Expecting value", 3, 3, 11},
        {"{\"ключ\": 1,\n \"b\" 2}", "Expecting ':' delimiter", 2, 6, 17},
        {"[1]\n\n x", "Extra data", 3, 2, 6},
        {"\"😀😀\x01\"", "Invalid control character at", 1, 4, 3},
        {"\n\n\n]", "Expecting value", 4, 1, 3},
        {"\xEF\xBB\xBF{}", "Unexpected UTF-8 BOM (decode using utf-8-sig)", 1, 1, 0},
    };
    for (const auto& c : cases) {
        const ParseResult r = parse(c.input);
        ASSERT_FALSE(r.ok()) << c.input;
        EXPECT_EQ(r.error.message, c.message) << c.input;
        EXPECT_EQ(r.error.line, c.line) << c.input;
        EXPECT_EQ(r.error.column, c.column) << c.input;
        EXPECT_EQ(r.error.offset, c.offset) << c.input;
    }
    // to_string joins the message with its line, column and char offset.
    EXPECT_EQ(parse("[1,]").error.to_string(), "Expecting value: line 1 column 4 (char 3)");
}

// The offset counts characters before the bad byte, so in the second case é counts once and the
// lone C3 sits at 7.
TEST(JsonParse, InvalidUtf8IsAnErrorAtTheFirstBadByte) {
    struct Case {
        std::string input;
        std::size_t offset;
    };
    const std::vector<Case> cases = {
        {"\"\xFF\"", 1},
        {"[\"é\", \"\xC3\"]", 7},          // truncated sequence
        {"\"\xC0\xAF\"", 1},               // overlong "/"
        {"\"\xED\xA0\x80\"", 1},           // encoded surrogate
        {"\"\xF4\x90\x80\x80\"", 1},       // above U+10FFFF
        {"[1]\xE2\x82", 3},                // cut at the end, outside the value
        {std::string("\"abcdefghijklmnop\x80\""), 17},  // past the eight-byte fast path
    };
    for (const auto& c : cases) {
        const ParseResult r = parse(c.input);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error.message, "Invalid UTF-8 data");
        EXPECT_EQ(r.error.offset, c.offset) << r.error.to_string();
    }
}

TEST(JsonParse, DuplicateKeysKeepFirstPositionAndLastValue) {
    // A repeated object key is replaced whole, not merged, so x ends as its second object, whose
    // own k repeat keeps the last value.
    EXPECT_EQ(dump(parsed(R"({"a":1,"b":2,"a":3})")), R"({"a": 3, "b": 2})");
    EXPECT_EQ(dump(parsed(R"({"x":{"k":1,"k":[]},"y":0,"x":{"k":2,"j":1,"k":3}})")),
              R"({"x": {"k": 3, "j": 1}, "y": 0})");

    // Large objects take the hashed path; check it against a direct model of the rule.
    std::string text = "{";
    // Keys k0 to k39 come from 7i mod 40. Since 7 and 40 share no factor, the first forty members
    // visit each key once and fix the order, and each key's last value lies between 160 and 199;
    // for example, k7 first appears at 1 and last at 161.
    std::vector<std::string> order;
    std::vector<int> last(40, -1);
    for (int i = 0; i < 200; ++i) {
        const int k = (i * 7) % 40;
        if (last[static_cast<std::size_t>(k)] < 0) order.push_back("k" + std::to_string(k));
        last[static_cast<std::size_t>(k)] = i;
        text += (i ? "," : "") + std::string("\"k") + std::to_string(k) + "\":" + std::to_string(i);
    }
    text += "}";
    const Value v = parsed(text);
    ASSERT_EQ(v.as_object().size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto& [key, value] = v.as_object()[i];
        EXPECT_EQ(key, order[i]);
        // The number after k indexes the recorded last value.
        EXPECT_EQ(value.as_int64(), last[std::stoul(key.substr(1))]);
    }
}

// 7 stays an integer while 7.0 and 1e0 are floats; 2^64 keeps its digits, has no int64 and
// converts to the nearest double; the int64 limits convert exactly, and one past the top does not.
TEST(JsonParse, NumbersKeepTheirKind) {
    const Value v = parsed("[7, 7.0, 1e0, 18446744073709551616, NaN]");
    const Array& a = v.as_array();
    EXPECT_TRUE(a[0].is_integer());
    EXPECT_TRUE(a[1].is_float());
    EXPECT_TRUE(a[2].is_float());
    EXPECT_EQ(a[3].as_integer().digits, "18446744073709551616");
    EXPECT_FALSE(a[3].as_int64().has_value());
    EXPECT_DOUBLE_EQ(a[3].as_double(), 18446744073709551616.0);
    EXPECT_TRUE(std::isnan(a[4].as_double()));
    EXPECT_EQ(parsed("9223372036854775807").as_int64(), INT64_MAX);
    EXPECT_EQ(parsed("-9223372036854775808").as_int64(), INT64_MIN);
    EXPECT_FALSE(parsed("9223372036854775808").as_int64().has_value());
    // A 401-digit integer is too large for a double, so as_double gives infinity.
    EXPECT_EQ(parsed("1" + std::string(400, '0')).as_double(), std::numeric_limits<double>::infinity());
    EXPECT_FALSE(parsed("1.5").as_int64().has_value());
}

// 512 levels parse; the 513th bracket, at offset 512, fails with a message rather than a crash, as
// do two hundred thousand unclosed levels.
TEST(JsonParse, NestingIsLimitedWithoutCrashing) {
    const std::string ok = std::string(512, '[') + std::string(512, ']');
    EXPECT_TRUE(parse(ok).ok());
    const std::string deep = std::string(513, '[') + std::string(513, ']');
    const ParseResult r = parse(deep);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.message, "Maximum nesting depth exceeded");
    EXPECT_EQ(r.error.offset, 512u);

    std::string very_deep;
    for (int i = 0; i < 200000; ++i) very_deep += "{\"a\":[";
    EXPECT_FALSE(parse(very_deep).ok());
}

// Whole values below 1e16 print with .0, and from 1e16 up they switch to an exponent with sign and
// at least two digits; below 1e-4 the exponent form is used as well. 9007199254740993.0 is not a
// double, so the literal becomes 2^53 and prints as 9007199254740992.0.
TEST(JsonDump, FloatsInPythonReprForm) {
    struct Case {
        double value;
        std::string_view text;
    };
    const std::vector<Case> cases = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {100.0, "100.0"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1.5e16, "1.5e+16"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {9007199254740993.0, "9007199254740992.0"},
        {1e22, "1e+22"},
        {1e100, "1e+100"},
        {0.0001, "0.0001"},
        {0.0001234, "0.0001234"},
        {0.00001, "1e-05"},
        {1.5e-7, "1.5e-07"},
        {-2.5e-300, "-2.5e-300"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {123.456, "123.456"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_float(c.value), c.text);
        EXPECT_EQ(dump(Value(c.value)), c.text);
    }
}

TEST(JsonDump, PrettyFormWithCrLfAndIndent) {
    const Value v = parsed(R"({"tabs":[{"name":"é","rows":["a","b"],"sent":[]},{}],"n":1.0})");
    EXPECT_EQ(pretty(v, "\r\n"),
              "{\r\n"
              "  \"tabs\": [\r\n"
              "    {\r\n"
              "      \"name\": \"é\",\r\n"
              "      \"rows\": [\r\n"
              "        \"a\",\r\n"
              "        \"b\"\r\n"
              "      ],\r\n"
              "      \"sent\": []\r\n"
              "    },\r\n"
              "    {}\r\n"
              "  ],\r\n"
              "  \"n\": 1.0\r\n"
              "}");
    // With indent 0 each element gets its own line but no leading spaces; empty containers stay
    // compact.
    EXPECT_EQ(pretty(parsed("[1,[2]]"), "\n", 0), "[\n1,\n[\n2\n]\n]");
    EXPECT_EQ(pretty(Value(Array{})), "[]");
    EXPECT_EQ(pretty(Value("x")), "\"x\"");
}

// By default DEL and non-ASCII stay raw; ensure_ascii escapes them too, writing the emoji as a
// surrogate pair.
TEST(JsonDump, StringEscapes) {
    const std::string raw = std::string("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f") + "é😀";
    EXPECT_EQ(dump(Value(raw)), "\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f" "é😀\"");
    DumpOptions ascii;
    ascii.ensure_ascii = true;
    EXPECT_EQ(dump(Value(raw), ascii), R"("q\"b\\s/\b\f\n\r\t\u0001\u001f\u007f\u00e9\ud83d\ude00")");
    // Bytes that are no UTF-8 never reach the output.
    EXPECT_EQ(dump(Value(std::string("a\xFF" "b"))), "\"a\xEF\xBF\xBD" "b\"");
    EXPECT_EQ(dump(Value(std::string("\xC3"))), "\"\xEF\xBF\xBD\"");
}

// The bulk copy says "plain" exactly when the literal is the text in quotes in both modes, for a
// look-byte at every position around the 8- and 16-byte steps, and copies the text when it does.
TEST(JsonDump, CopyIfPlainAgreesWithTheLiteral) {
    // Each look-byte either needs an escape, is DEL, is é that only ensure_ascii escapes, or is a
    // byte that is not UTF-8, so each breaks plainness in at least one mode.
    const std::vector<std::string> looks = {"\"", "\\", "\n", std::string(1, '\0'), "\x1f", "\x7f", "\xc3\xa9", "\xff"};
    std::string printable;  // every byte that stays as it is in both modes
    for (char c = 0x20; c < 0x7F; ++c)
        if (c != '"' && c != '\\') printable.push_back(c);
    // Lengths sit just below, at and above multiples of 8 and 16.
    for (const std::size_t n : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 100u}) {
        std::string text;
        // Stepping by 7 through the 93 printable bytes cycles through all of them before any
        // repeats.
        for (std::size_t i = 0; i < n; ++i) text.push_back(printable[(i * 7) % printable.size()]);
        for (std::size_t at = 0; at <= n; ++at) {
            for (const std::string& look : looks) {
                // When at equals n the plain text is tested unchanged, and the break below makes
                // that happen once rather than once per look-byte.
                const std::string s = at == n ? text : text.substr(0, at) + look + text.substr(at);
                // Filling with # lets a short or missing copy show up.
                std::string copy(s.size(), '#');
                bool quoted_as_is = true;
                for (const bool ascii : {false, true}) {
                    std::string literal;
                    append_string_literal(literal, s, ascii);
                    // Plain means the literal is exactly the text in quotes, in both modes.
                    quoted_as_is = quoted_as_is && literal == '"' + s + '"';
                }
                EXPECT_EQ(copy_if_plain(s, copy.data()), quoted_as_is) << n << " " << at;
                if (quoted_as_is) {
                    EXPECT_EQ(copy, s);
                }
                if (at == n) break;
            }
        }
    }
}

TEST(JsonDump, RoundTripsThroughParse) {
    const std::vector<std::string_view> docs = {
        R"({"a": [1, 2.5, "x\ny", null, true], "b": {"c": {}}, "d": -123456789012345678901234567890})",
        R"(["\u0000", "é", "😀", "\ud83d\ude00", 1e-07, 1e+300, 0.1])",
        "[[[[[]]]], {}, \"\"]",
    };
    for (const auto doc : docs) {
        const Value v = parsed(doc);
        // Each indent, with CR LF newlines and both ASCII modes, must read back to an equal Value.
        for (const int indent : {-1, 0, 2, 4}) {
            DumpOptions o;
            o.indent = indent;
            o.newline = "\r\n";
            for (const bool ascii : {false, true}) {
                o.ensure_ascii = ascii;
                EXPECT_EQ(parsed(dump(v, o)), v) << doc;
            }
        }
    }
}

// find gives null for a missing key and on a non-object; set replaces a member in place, so a
// stays first, and appends a new key at the end.
TEST(JsonValue, FindSetAndTextForm) {
    Value v = parsed(R"({"a":1,"b":"two"})");
    ASSERT_NE(v.find("b"), nullptr);
    EXPECT_EQ(v.find("b")->as_string(), "two");
    EXPECT_EQ(v.find("z"), nullptr);
    EXPECT_EQ(Value(1).find("a"), nullptr);
    v.set("a", Value(Array{Value(true)}));
    v.set("c", Value(nullptr));
    EXPECT_EQ(dump(v), R"({"a": [true], "b": "two", "c": null})");

    // text_form gives a string's content without quotes, and the compact dump of anything else.
    EXPECT_EQ(text_form(Value("plain\ntext")), "plain\ntext");
    EXPECT_EQ(text_form(Value(true)), "true");
    EXPECT_EQ(text_form(Value()), "null");
    EXPECT_EQ(text_form(Value(2.0)), "2.0");
    EXPECT_EQ(text_form(Value(Integer{"123456789012345678901"})), "123456789012345678901");
    EXPECT_EQ(text_form(v), R"({"a": [true], "b": "two", "c": null})");
}

}  // namespace
}  // namespace relaydesk::json
