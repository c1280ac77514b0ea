/*
 * Tests find_next_index, which returns the first row at or after a start index that matches,
 * wrapping to the top, and replace_all, which rewrites every occurrence and counts changed rows
 * and occurrences. Plain search ignores case, while regex search and plain replace do not. Bad
 * expressions, runaway matching and a passed deadline come back in the error and timed_out fields
 * with nothing changed.
 */
#include "core/find/find_replace.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace relaydesk::find {
namespace {

using Rows = std::vector<std::string>;
// "Alpha" and "ALPHABET" contain the same word in different case; "beta" contains neither.
const Rows ROWS{"Alpha", "beta", "ALPHABET"};

struct FindCase {
    const char* name;
    Rows rows;
    std::string query;
    std::size_t start;
    bool use_regex;
    // nullopt means that no row matches.
    std::optional<std::size_t> expected;
};

class FindNextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindNextTest, FindsTheNextMatchingRowWithWrapAround) {
    const FindCase& c = GetParam();
    const FindResult result = find_next_index(c.rows, c.query, c.start, c.use_regex);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.index, c.expected);
}

// The start index wraps: 3 equals the row count and goes back to 0, and 7 mod 3 = 1 finds row 2.
// "Straße" is not matched by "STRASSE", so only character-by-character lowercasing is applied,
// while "Ä" does lower to "ä".
INSTANTIATE_TEST_SUITE_P(
    FindReplace, FindNextTest,
    ::testing::Values(
        FindCase{"PlainIgnoresCase", ROWS, "alpha", 0, false, 0},
        FindCase{"PlainNextFromAfterLast", ROWS, "alpha", 1, false, 2},
        FindCase{"PlainWrapsAround", ROWS, "alpha", 3, false, 0},
        FindCase{"StartBeyondCountIsTakenModulo", ROWS, "alpha", 7, false, 2},
        FindCase{"PlainFullLowerCase", Rows{"x", "ÄPFEL Straße"}, "äpfel STRASSE", 0, false,
                 std::nullopt},
        FindCase{"PlainNonAsciiLowerCase", Rows{"x", "ÄPFEL"}, "äpfel", 0, false, 1},
        FindCase{"PlainMiss", ROWS, "gamma", 0, false, std::nullopt},
        FindCase{"EmptyQuery", ROWS, "", 0, false, std::nullopt},
        FindCase{"NoRows", Rows{}, "a", 0, false, std::nullopt},
        FindCase{"RegexCaseSensitive", ROWS, "ALPHA", 0, true, 2},
        FindCase{"RegexInlineFlag", ROWS, "(?i)ALPHA", 0, true, 0},
        FindCase{"RegexNoMatch", Rows{"Alpha", "beta"}, "ALPHA", 0, true, std::nullopt},
        FindCase{"RegexUnicodeDigit", Rows{"a", "第１章"}, "\\d", 0, true, 1},
        FindCase{"RegexFoundAnywhere", Rows{"one", "two words"}, "\\bwor", 0, true, 1}),
    [](const ::testing::TestParamInfo<FindCase>& param_info) {
        // The case name becomes the test name's suffix, so each one must be unique and made of
        // identifier characters.
        return std::string(param_info.param.name);
    });

TEST(FindReplace, FindReportsRegexErrors) {
    const FindResult bad = find_next_index(ROWS, "[unclosed", 0, true);
    EXPECT_EQ(bad.index, std::nullopt);
    ASSERT_TRUE(bad.error.has_value());
    EXPECT_FALSE(bad.error->empty());
    // Even with no rows to search.
    EXPECT_TRUE(find_next_index({}, "(", 0, true).error.has_value());
    // Plain text is never an expression.
    EXPECT_EQ(find_next_index(Rows{"a [unclosed b"}, "[UNCLOSED", 0, false).index, 0u);
}

TEST(FindReplace, FindReportsARunawayExpression) {
    // Nested repetition against 64 "a"s followed by "!" backtracks without end; the search must
    // stop with an error instead.
    const FindResult runaway = find_next_index(Rows{std::string(64, 'a') + "!"}, "(a+)+$", 0, true);
    EXPECT_EQ(runaway.index, std::nullopt);
    EXPECT_TRUE(runaway.error.has_value());
}

struct ReplaceCase {
    const char* name;
    Rows rows;
    std::string query;
    std::string replacement;
    bool use_regex;
    Rows expected;
    std::size_t changed;
    std::size_t occurrences;
};

class ReplaceAllTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllTest, ReplacesEveryOccurrence) {
    const ReplaceCase& c = GetParam();
    const ReplaceAllResult result = replace_all(c.rows, c.query, c.replacement, c.use_regex);
    EXPECT_EQ(result.error, std::nullopt);
    EXPECT_EQ(result.items, c.expected);
    EXPECT_EQ(result.changed_count, c.changed);
    EXPECT_EQ(result.occurrence_count, c.occurrences);
}

INSTANTIATE_TEST_SUITE_P(
    FindReplace, ReplaceAllTest,
    ::testing::Values(
        // Plain replace is case-sensitive although plain find is not.
        ReplaceCase{"PlainCaseSensitive", ROWS, "alpha", "x", false, ROWS, 0, 0},
        ReplaceCase{"PlainCounts", Rows{"a-a", "b", "xa"}, "a", "Z", false, Rows{"Z-Z", "b", "xZ"},
                    2, 3},
        ReplaceCase{"PlainNonOverlapping", Rows{"aaa"}, "aa", "b", false, Rows{"ba"}, 1, 1},
        ReplaceCase{"PlainLiteralReplacement", Rows{"a"}, "a", "\\1$0\\n", false, Rows{"\\1$0\\n"},
                    1, 1},
        ReplaceCase{"PlainEmptyReplacementDeletes", Rows{"a b a"}, "a", "", false, Rows{" b "}, 1,
                    2},
        ReplaceCase{"PlainSameTextChangesNothing", Rows{"a a"}, "a", "a", false, Rows{"a a"}, 0, 2},
        ReplaceCase{"EmptyQuery", ROWS, "", "x", true, ROWS, 0, 0},
        ReplaceCase{"RegexGroups", Rows{"a=b", "none"}, "(\\w+)=(\\w+)", "\\2 is \\1", true,
                    Rows{"b is a", "none"}, 1, 1},
        ReplaceCase{"RegexNamedAndNumberedGroups", Rows{"k:v"}, "(?<key>\\w):(\\w)",
                    "\\g<2>\\g<key>", true, Rows{"vk"}, 1, 1},
        ReplaceCase{"RegexEscapes", Rows{"a,b"}, ",", "\\n\\t\\\\", true, Rows{"a\n\t\\b"}, 1, 1},
        ReplaceCase{"RegexTwoRows", Rows{"cat cat", "dog", "cat"}, "c(a)t", "\\1", true,
                    Rows{"a a", "dog", "a"}, 2, 3},
        ReplaceCase{"RegexUnmatchedGroupIsEmpty", Rows{"b"}, "(a)?b", "[\\1]", true, Rows{"[]"}, 1,
                    1}),
    [](const ::testing::TestParamInfo<ReplaceCase>& param_info) {
        return std::string(param_info.param.name);
    });

TEST(FindReplace, ReplaceReportsInvalidExpressionOrReplacement) {
    for (const auto& [query, replacement] : std::vector<std::pair<std::string, std::string>>{
             {"[unclosed", "x"}, {"(a)", "\\9"}, {"(a)", "\\g<nope>"}, {"z(a)", "\\2"}}) {
        const ReplaceAllResult result = replace_all(ROWS, query, replacement, true);
        ASSERT_TRUE(result.error.has_value()) << query << " -> " << replacement;
        EXPECT_FALSE(result.error->empty());
        EXPECT_EQ(result.items, ROWS);
        EXPECT_EQ(result.changed_count, 0u);
        EXPECT_EQ(result.occurrence_count, 0u);
    }
}

TEST(FindReplace, ReplaceReportsARunawayExpressionAndChangesNothing) {
    const Rows rows{"a", std::string(64, 'a') + "!"};
    // Row "a" alone would be replaced, but the runaway on the second row leaves every row as it
    // was.
    const ReplaceAllResult result = replace_all(rows, "(a+)+$", "x", true);
    EXPECT_TRUE(result.error.has_value());
    EXPECT_EQ(result.items, rows);
    EXPECT_EQ(result.changed_count, 0u);
}

TEST(FindReplace, APassedDeadlineStopsTheSearchAndChangesNothing) {
    // The clock is read every few dozen rows, so the guard needs more rows than that.
    const Rows rows(200, "row");
    // A deadline one second in the past.
    const Deadline gone = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    for (const bool regex : {false, true}) {
        const FindResult found = find_next_index(rows, "missing", 0, regex, gone);
        EXPECT_TRUE(found.timed_out);
        EXPECT_EQ(found.index, std::nullopt);
        const ReplaceAllResult replaced = replace_all(rows, "row", "x", regex, gone);
        EXPECT_TRUE(replaced.timed_out);
        EXPECT_EQ(replaced.items, rows);
        EXPECT_EQ(replaced.changed_count + replaced.occurrence_count, 0u);
        // A hit before the first check is still found, and a future deadline changes nothing.
        EXPECT_EQ(find_next_index(rows, "row", 0, regex, gone).index, std::optional<std::size_t>{0});
        const Deadline later = std::chrono::steady_clock::now() + std::chrono::hours(1);
        // A deadline an hour away lets all 200 rows be replaced.
        EXPECT_EQ(replace_all(rows, "row", "x", regex, later).changed_count, 200u);
    }
}

}  // namespace
}  // namespace relaydesk::find
