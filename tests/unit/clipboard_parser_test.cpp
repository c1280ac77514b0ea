/*
 * Checks parse_clipboard_lines_with_limits, which turns clipboard text into rows to send. It can
 * clean up code fences, list markers and prompt symbols, then splits on the delimiter with
 * trimming. An optional JSON check may replace the text with one formatted row. Row and length
 * limits then apply, each with its counters. Each test sets ParseOptions and compares ParseResult
 * fields. The helpers repeat and lines_of build large inputs whose length is counted in code
 * points, not bytes.
 */
#include "core/parsing/clipboard_parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parsing/json_check.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {
namespace {

using Rows = std::vector<std::string>;

// One bash block between two prose lines, shared by the fence option cases so their results can be
// compared.
const std::string FENCED = "Intro\n```bash\nls -la\n```\nOutro";

// Builds the unit repeated n times. With a multi-byte unit, this gives lines whose byte length
// differs from their character count.
std::string repeat(std::string_view unit, std::size_t n) {
    std::string out;
    out.reserve(unit.size() * n);
    for (std::size_t i = 0; i < n; ++i) out.append(unit);
    return out;
}

// `n` lines, each `chars` code points long.
std::string lines_of(std::size_t n, std::size_t chars, std::string_view unit = "x") {
    // Every line ends in LF, and the final break adds no row, so lines_of(5, 3) parses to exactly
    // five rows.
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += repeat(unit, chars);
        out += '\n';
    }
    return out;
}

TEST(ClipboardParserTest, EmptyTextGivesNothing) {
    // Empty or blank input gives a default ParseResult under every option, even with limits of one
    // item and one character, so no counter moves. The ideographic space counts as blank here.
    EXPECT_EQ(parse_clipboard_lines_with_limits(""), ParseResult{});
    ParseOptions all;
    all.mark_fences = all.strip_list_markers = all.strip_prompt_symbols = true;
    all.fences_as_items = all.validate_json = true;
    all.max_items = 1;
    all.max_line_chars = 1;
    EXPECT_EQ(parse_clipboard_lines_with_limits("", all), ParseResult{});
    EXPECT_EQ(parse_clipboard_lines_with_limits(" \r\n\u3000", all), ParseResult{});
}

TEST(ClipboardParserTest, CleanupOptions) {
    struct Case {
        const char* name;
        std::string text;
        ParseOptions options;
        Rows expected;
    };
    // The strip cases show the order: a list marker comes off before a prompt symbol, each only
    // once. So '- $ ls' gives 'ls', but '$ - x' keeps '- x'. Stripping runs per line before the
    // delimiter split, as the tab case shows.
    ParseOptions fences_as_items;
    fences_as_items.fences_as_items = true;
    ParseOptions mark;
    mark.mark_fences = true;
    ParseOptions mark_hash = mark;
    mark_hash.skip_marker = "# ";
    ParseOptions items_and_strips = fences_as_items;
    items_and_strips.strip_list_markers = items_and_strips.strip_prompt_symbols = true;
    items_and_strips.mark_fences = true;  // plays no part when blocks are rows
    ParseOptions items_comma = fences_as_items;
    items_comma.delimiter = ",";
    ParseOptions strips;
    strips.strip_list_markers = strips.strip_prompt_symbols = true;
    ParseOptions strips_tab = strips;
    strips_tab.delimiter = "\t";

    // With fences_as_items, only block bodies become rows and the prose around them is dropped. An
    // unclosed block runs to the end, and an empty block still gives an empty row. With
    // mark_fences, prose lines get the skip marker ('!' when none is set) and fence lines vanish.
    // Blank prose lines stay as paragraph breaks.
    const std::vector<Case> cases = {
        {"fences as rows", FENCED, fences_as_items, {"ls -la"}},
        {"marking", FENCED, mark, {"!Intro", "ls -la", "!Outro"}},
        {"both off", FENCED, {}, {"Intro", "```bash", "ls -la", "```", "Outro"}},
        {"unclosed fence as rows", "```\nA\nB", fences_as_items, {"A\nB"}},
        {"empty block is an empty row", "a\n```\n```\nb\n```\nc\n```", fences_as_items,
         {"", "c"}},
        {"indentation inside a block survives", "```py\n  if x:\n      y()\n```",
         fences_as_items, {"  if x:\n      y()"}},
        {"CR LF block keeps CRs", "```\r\nA\r\nB\r\n```\r\n", fences_as_items, {"A\r\nB\r"}},
        {"blocks are not cut by the delimiter", "```\na,b\nc\n```", items_comma, {"a,b\nc"}},
        {"strips run inside blocks", "- intro\n```\n- a\n$ b\n  1. c\n```", items_and_strips,
         {"a\nb\nc"}},
        {"no block: fences as rows falls back to the split", "- a\n\n- b", items_and_strips,
         {"a", "", "b"}},
        {"multi-character marker", "Intro\n```\nx\n```", mark_hash, {"# Intro", "x"}},
        {"marked blank lines stay paragraph breaks", "a\n\nb\n```\nc\n```", mark,
         {"!a", "", "!b", "c"}},
        {"list and prompt order", "- $ ls\n$ - x\n1. > q", strips, {"ls", "- x", "q"}},
        {"strips before a tab split", "- a\tb\n$ c", strips_tab, {"a", "b\nc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ParseResult r = parse_clipboard_lines_with_limits(c.text, c.options);
        EXPECT_EQ(r.lines, c.expected);
        // None of these cases turns the JSON check on, so json_error must stay empty.
        EXPECT_FALSE(r.json_error);
    }
}

TEST(ClipboardParserTest, Delimiters) {
    struct Case {
        std::string text;
        std::string delimiter;
        Rows expected;
    };
    // With the newline delimiter, U+2028 and U+0085 also split the text, parts are trimmed, and a
    // run of blank lines becomes one empty row. With any other delimiter, blank parts are dropped,
    // and a newline stays inside a part, as in 'x\ny'.
    const std::vector<Case> cases = {
        {"  a  \r\n\r\n\r\n  b \r\n\r\n", "\n", {"a", "", "b"}},
        {"a\u2028b\u0085c", "\n", {"a", "b", "c"}},
        {"a, ,b,,c", ",", {"a", "b", "c"}},
        {"x\ny,z", ",", {"x\ny", "z"}},
        {"a\tb\n\tc", "\t", {"a", "b", "c"}},
        {"a;b ;\n\n; c", ";", {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        ParseOptions o;
        o.delimiter = c.delimiter;
        EXPECT_EQ(parse_clipboard_lines_with_limits(c.text, o).lines, c.expected);
    }
}

TEST(ClipboardParserTest, JsonCheck) {
    ParseOptions json;
    json.validate_json = true;
    ParseOptions json_comma = json;
    json_comma.delimiter = ",";

    // A valid object is one pretty row whatever the delimiter.
    const std::string object = "  {\"a\": 1, \"b\": [true, null]}\r\n";
    // The expected row is the two-space indented form that check_and_format_json gives for the
    // trimmed text.
    const std::string pretty = check_and_format_json("{\"a\": 1, \"b\": [true, null]}").text;
    EXPECT_EQ(pretty, "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}");
    // Surrounding white space and the CR LF are trimmed before the check, and a valid result is
    // one row with either delimiter.
    for (const ParseOptions& o : {json, json_comma}) {
        const ParseResult r = parse_clipboard_lines_with_limits(object, o);
        EXPECT_EQ(r.lines, Rows{pretty});
        EXPECT_FALSE(r.json_error);
    }
    // Off: the same text is split as usual.
    EXPECT_EQ(parse_clipboard_lines_with_limits(object, ParseOptions{.delimiter = ","}).lines,
              (Rows{"{\"a\": 1", "\"b\": [true", "null]}"}));

    // Failures keep the normal rows and report the reader's error.
    const std::string trailing = "{\"a\": 1,}";
    // The trailing comma fails the check. The rows fall back to the comma split of the original
    // text, and json_error carries the same message as a direct check.
    const ParseResult failed = parse_clipboard_lines_with_limits(trailing, json_comma);
    EXPECT_EQ(failed.lines, (Rows{"{\"a\": 1", "}"}));
    EXPECT_EQ(failed.json_error, check_and_format_json(trailing).error);
    ASSERT_TRUE(failed.json_error);

    // '[1] see [2]' starts and ends like an array, so it is checked and fails. '[1]\nx' ends in
    // 'x', so it is never checked.
    const ParseResult shaped = parse_clipboard_lines_with_limits("[1] see [2]", json);
    EXPECT_EQ(shaped.lines, Rows{"[1] see [2]"});
    EXPECT_TRUE(shaped.json_error);

    // Text that is not JSON-shaped is left alone without an error.
    const ParseResult plain = parse_clipboard_lines_with_limits("[1]\nx", json);
    EXPECT_EQ(plain.lines, (Rows{"[1]", "x"}));
    EXPECT_FALSE(plain.json_error);

    // The check sees the cleaned text: a list marker in front hides the JSON shape only when
    // it is not stripped.
    ParseOptions json_strip = json;
    json_strip.strip_list_markers = true;
    EXPECT_EQ(parse_clipboard_lines_with_limits("- [1,2]", json_strip).lines,
              Rows{check_and_format_json("[1,2]").text});
}

TEST(ClipboardParserTest, JsonCheckOnFencedBlocks) {
    ParseOptions o;
    o.fences_as_items = true;
    o.validate_json = true;
    const std::string first_bad = "[1,]";
    const std::string second_bad = "{\"a\" 1}";
    // The two bad inputs must give different errors, or the later assertion could not tell which
    // block's error was kept.
    ASSERT_NE(check_and_format_json(first_bad).error, check_and_format_json(second_bad).error);
    const std::string text = "```json\n{\"k\":[1]}\n```\n```\n" + first_bad + "\n```\nprose\n```\n" +
                             second_bad + "\n```\n```\n  [1]\n```\n```\n[1,\n```";
    // Prose between blocks is dropped. The '[1,' block does not end like an array, so it is not
    // checked and cannot overwrite the error from second_bad.
    const ParseResult r = parse_clipboard_lines_with_limits(text, o);
    EXPECT_EQ(r.lines, (Rows{check_and_format_json("{\"k\":[1]}").text, first_bad, second_bad,
                             "  [1]", "[1,"}));
    // The last failing block's error wins; the indented block is checked untrimmed, so it is
    // not JSON-shaped and neither fails nor is reformatted.
    EXPECT_EQ(r.json_error, check_and_format_json(second_bad).error);

    // A block dropped by the row limit still had its check.
    o.max_items = 1;
    // With max_items 1, only the formatted first block is kept and the other four blocks count as
    // dropped. The error still comes from the third block, which was checked before the limit
    // removed it.
    const ParseResult limited = parse_clipboard_lines_with_limits(text, o);
    EXPECT_EQ(limited.lines.size(), 1u);
    EXPECT_EQ(limited.dropped_lines, 4u);
    EXPECT_EQ(limited.json_error, check_and_format_json(second_bad).error);
}

TEST(ClipboardParserTest, Limits) {
    struct Case {
        const char* name;
        std::string text;
        // The two limits come first (empty means none), then the two warning thresholds. Last come
        // the expected row count and the dropped, truncated, over-item-warning and
        // over-line-warning counters.
        std::optional<std::size_t> max_items, max_line_chars;
        std::size_t warning_items, warning_line_chars;
        std::size_t rows, dropped, truncated, over_items, over_lines;
    };
    const std::string emoji = "\U0001F600";
    // A row longer than max_line_chars is cut and counted only as truncated, never also warned.
    // over_line_warning counts kept rows strictly longer than warning_line_chars.
    // over_item_warning is the number of kept rows past warning_items, so 8000 kept rows against
    // 5000 give 3000. When each limit equals its warning threshold, nothing can warn: 5502 rows
    // give 5000 kept, 502 dropped and 2 cut. Rows dropped by max_items are neither measured nor
    // cut. A limit of 0 empties every row but keeps it.
    const std::vector<Case> cases = {
        {"no limits", lines_of(5, 3), {}, {}, 5000, 5000, 5, 0, 0, 0, 0},
        {"max_items 3 of five", lines_of(5, 3), 3, {}, 5000, 5000, 3, 2, 0, 0, 0},
        {"max_items exactly the count", lines_of(5, 3), 5, {}, 5000, 5000, 5, 0, 0, 0, 0},
        {"max_items 0 drops all", lines_of(5, 3), 0, {}, 5000, 5000, 0, 5, 0, 0, 0},
        {"cut rows count only as truncated", lines_of(2, 8), {}, 5, 5000, 3, 2, 0, 2, 0, 0},
        {"length exactly at the limit", lines_of(2, 5), {}, 5, 5000, 4, 2, 0, 0, 0, 2},
        {"length exactly at the warning", lines_of(2, 5), {}, 6, 5000, 5, 2, 0, 0, 0, 0},
        {"6000 warns, 9000 is cut", lines_of(1, 6000) + lines_of(1, 9000), {}, 8000, 5000, 5000,
         2, 0, 1, 0, 1},
        {"8000 of 9000 rows", lines_of(9000, 1), 8000, {}, 5000, 5000, 8000, 1000, 0, 3000, 0},
        {"rows exactly at the warning", lines_of(5000, 1), {}, {}, 5000, 5000, 5000, 0, 0, 0, 0},
        {"one row over the warning", lines_of(5001, 1), {}, {}, 5000, 5000, 5001, 0, 0, 1, 0},
        {"defaults never warn", lines_of(2, 5500) + lines_of(5500, 1), 5000, 5000, 5000, 5000,
         5000, 502, 2, 0, 0},
        {"dropped parts are not measured", "a\n" + repeat("y", 50), 1, 10, 5000, 5, 1, 1, 0, 0,
         0},
        {"paragraph breaks count as rows", "a\n\nb\n\nc", 2, {}, 5000, 5000, 2, 3, 0, 0, 0},
        {"5000 emoji are 5000 characters", lines_of(1, 5000, emoji), 5000, 5000, 5000, 5000, 1,
         0, 0, 0, 0},
        {"5001 emoji are cut", lines_of(1, 5001, emoji), {}, 5000, 5000, 5000, 1, 0, 1, 0, 0},
        {"5001 emoji warn", lines_of(1, 5001, emoji), {}, {}, 5000, 5000, 1, 0, 0, 0, 1},
        {"max_line_chars 0", "ab\ncd", {}, 0, 5000, 5000, 2, 0, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParseOptions o;
        o.max_items = c.max_items;
        o.max_line_chars = c.max_line_chars;
        o.warning_items = c.warning_items;
        o.warning_line_chars = c.warning_line_chars;
        const ParseResult r = parse_clipboard_lines_with_limits(c.text, o);
        EXPECT_EQ(r.lines.size(), c.rows);
        EXPECT_EQ(r.dropped_lines, c.dropped);
        EXPECT_EQ(r.truncated_lines, c.truncated);
        EXPECT_EQ(r.over_item_warning, c.over_items);
        EXPECT_EQ(r.over_line_warning, c.over_lines);
        // Every kept row must fit the limit in code points and remain valid UTF-8, so a cut never
        // splits a multi-byte sequence.
        for (const std::string& row : r.lines) {
            if (c.max_line_chars) {
                EXPECT_LE(text::cp_length(row), *c.max_line_chars);
            }
            EXPECT_TRUE(text::is_valid_utf8(row));
        }
    }
}

TEST(ClipboardParserTest, CutsKeepTheFirstCharactersWhole) {
    ParseOptions o;
    o.max_line_chars = 3;
    const ParseResult r =
        parse_clipboard_lines_with_limits("a\U0001F600\u00e9\u4e2dz\n\U0001F44D\U0001F3FDxyz", o);
    // With a limit of 3, the first line keeps 'a', U+1F600 and U+00E9, which take 1, 4 and 2
    // bytes. The second line keeps U+1F44D, U+1F3FD and 'x', since each code point counts as one.
    EXPECT_EQ(r.lines, (Rows{"a\U0001F600\u00e9", "\U0001F44D\U0001F3FDx"}));
    EXPECT_EQ(r.truncated_lines, 2u);
}

TEST(ClipboardParserTest, PrettyJsonRowIsLimitedLikeAnyOther) {
    ParseOptions o;
    o.validate_json = true;
    o.max_line_chars = 5;
    const ParseResult r = parse_clipboard_lines_with_limits("[1, 2]", o);
    // The cut applies after formatting: '[1, 2]' becomes '[\n  1,\n  2\n]', and its first five
    // code points, newline and spaces included, are '[\n  1'.
    EXPECT_EQ(r.lines, Rows{"[\n  1"});
    EXPECT_EQ(r.truncated_lines, 1u);
}

}  // namespace
}  // namespace relaydesk
