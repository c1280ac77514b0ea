/*
 * Checks the Regex wrapper over UTF-8 text. It covers compiling with options, single searches,
 * scans over all matches, replacement by template or callback, named groups, error messages, match
 * limits, escaping, and sharing one compiled pattern across threads. Offsets are bytes on code
 * point boundaries, and \s means the program's white-space set. Errors come back in result
 * structs, except from matches, which throws SearchError. The helpers below compile a pattern or
 * fail the test, and collect matches as byte spans.
 */
#include "core/regex/regex.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/text/utf8.hpp"

namespace relaydesk::regex {
namespace {

// On a failed compile the test is marked failed and "(?!)", a pattern that never matches, is
// returned so the caller still gets a Regex.
Regex must_compile(std::string_view pattern, RegexOptions options = {}) {
    CompileResult r = Regex::compile(pattern, options);
    EXPECT_TRUE(r.regex.has_value()) << pattern << ": " << r.error;
    if (!r.regex) return *Regex::compile("(?!)").regex;
    return *r.regex;
}

// An Error status from find_all fails the test. Otherwise each match's begin and end are returned
// in order.
std::vector<std::pair<std::size_t, std::size_t>> spans(std::string_view pattern,
                                                       std::string_view subject) {
    const FindAllResult all = find_all(must_compile(pattern), subject);
    EXPECT_NE(all.status, SearchStatus::Error) << all.error;
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (const Match& m : all.matches) out.emplace_back(m.begin, m.end);
    return out;
}

// On an error the test fails, and the returned text is the unchanged subject, as ReplacementErrors
// shows.
std::string replaced(std::string_view pattern, std::string_view subject, std::string_view with) {
    const ReplaceResult r = replace_all(must_compile(pattern), subject, with);
    EXPECT_TRUE(r.ok) << r.error;
    return r.text;
}

// By default matching is case-sensitive, ^ and $ do not match at an inner LF, and dot does not
// match LF. Only LF ends a line, so CR neither starts a line under multiline nor stops the dot.
// Ignoring case also works beyond ASCII, as "ärger" shows.
TEST(Regex, OptionsChangeAnchorsDotAndCase) {
    const struct {
        const char* pattern;
        RegexOptions options;
        const char* subject;
        bool found;
    } rows[] = {
        {"abc", {}, "xABCx", false},
        {"abc", {.ignore_case = true}, "xABCx", true},
        {"ärger", {.ignore_case = true}, "ÄRGER", true},
        {"(?i)alpha", {}, "Alpha", true},
        {"^b", {}, "a\nb", false},
        {"^b", {.multiline = true}, "a\nb", true},
        {"a$", {.multiline = true}, "a\nb", true},
        {"a$", {}, "a\nb", false},
        {"^b", {.multiline = true}, "a\rb", false},  // only LF ends a line
        {"a.b", {}, "a\nb", false},
        {"a.b", {}, "a\rb", true},
        {"a.b", {.dot_matches_newline = true}, "a\nb", true},
    };
    for (const auto& r : rows)
        EXPECT_EQ(must_compile(r.pattern, r.options).matches(r.subject), r.found)
            << r.pattern << " on " << r.subject;
}

// Every code point below U+3100 except surrogates is tried against \s and \S alone, inside a
// class, in a negated class, and \S inside a class. Each result must agree with
// text::is_white_space. The emoji checks \S beyond that range, and the last line checks the set
// under ignore_case.
TEST(Regex, WhiteSpaceIsTheProgramsSetEverywhere) {
    const Regex space = must_compile("^\\s$");
    const Regex not_space = must_compile("^\\S$");
    const Regex in_class = must_compile("^[\\x{10ffff}\\s]$");
    const Regex negated_class = must_compile("^[^\\s]$");
    const Regex complement_in_class = must_compile("^[\\S]$");
    for (char32_t c = 0; c < 0x3100; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const std::string s = text::to_utf8(c);
        const bool ws = text::is_white_space(c);
        ASSERT_EQ(space.matches(s), ws) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(not_space.matches(s), !ws) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(in_class.matches(s), ws) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(negated_class.matches(s), !ws) << std::hex << static_cast<unsigned>(c);
        ASSERT_EQ(complement_in_class.matches(s), !ws) << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_TRUE(not_space.matches("😀"));
    EXPECT_TRUE(must_compile("^\\s+$", {.ignore_case = true}).matches("\x1c\xc2\x85 "));
}

// Only a real \s escape takes the program's set. An escaped backslash, \Q…\E text, a leading "]"
// in a class, comments, (*MARK:…) names and the letter after \c keep their meaning. A "[" inside
// them does not open a class for the \s that follows.
TEST(Regex, TranslationLeavesNonEscapesAlone) {
    const struct {
        const char* pattern;
        const char* subject;
        bool found;
    } rows[] = {
        {"a\\\\s", "a\\s", true},                 // escaped backslash, then a plain "s"
        {"\\Q\\s\\E", "\\s", true},               // quoted text stays literal
        {"\\Q\\s\\E", " ", false},
        {"[]\\s]", "]", true},                    // a leading "]" belongs to the class
        {"[]\\s]", "\xc2\x85", true},
        {"[[:alpha:]\\s]+$", "ab\x1f", true},
        {"(?x) a # [ comment \\s\n \\s b", "a\xe2\x80\xa8" "b", true},
        {"(?#[)\\sb", "\x1d" "b", true},
        {"(*MARK:[)\\sb", "\x1e" "b", true},
        {"(?x: a )#\\s", "a#\x1c", true},          // "#" is no comment once (?x:...) ends
        {"\\cs\\s", "\x13 ", true},                // \cs is control-S
    };
    for (const auto& r : rows)
        EXPECT_EQ(must_compile(r.pattern).matches(r.subject), r.found) << r.pattern;
}

// \d matches decimal digits of any script but not superscripts, fractions or Roman numerals. \w
// covers letters of any script, digits and underscore, and \b finds word edges in Cyrillic text.
TEST(Regex, DigitsWordsAndBoundariesFollowUnicode) {
    EXPECT_TRUE(must_compile("^\\d+$").matches("１２３٣"));
    EXPECT_FALSE(must_compile("\\d").matches("²½Ⅻ"));
    EXPECT_TRUE(must_compile("^\\w+$").matches("straße_日本2"));
    EXPECT_FALSE(must_compile("\\w").matches("-+ "));
    EXPECT_TRUE(must_compile("\\bшторм\\b").matches("буря шторм."));
    EXPECT_FALSE(must_compile("\\bшторм\\b").matches("буряшторм"));
    const Regex placeholder = must_compile("\\{\\{(\\w+)\\}\\}");
    const SearchResult r = placeholder.search("x {{имя}} y");
    ASSERT_EQ(r.status, SearchStatus::Match);
    EXPECT_EQ(r.match.group_text("x {{имя}} y", 1), "имя");
}

// The emoji takes 4 bytes and é takes 2, so the match "é=x" runs from byte 4 to 8. groups includes
// group 0. Group 2 did not take part, and it reads as unmatched with empty text, as does the
// missing group 9.
TEST(Regex, OffsetsAreBytesOnCodePointBoundaries) {
    const std::string subject = "😀é=x";
    const SearchResult r = must_compile("(é)=(y)?(x)").search(subject);
    ASSERT_EQ(r.status, SearchStatus::Match);
    EXPECT_EQ(r.match.begin, 4u);
    EXPECT_EQ(r.match.end, 8u);
    ASSERT_EQ(r.match.groups.size(), 4u);
    EXPECT_EQ(r.match.groups[1], std::make_pair(std::size_t{4}, std::size_t{6}));
    EXPECT_FALSE(r.match.group_matched(2));
    EXPECT_EQ(r.match.group_text(subject, 2), "");
    EXPECT_EQ(r.match.group_text(subject, 3), "x");
    EXPECT_EQ(r.match.group_text(subject, 9), "");
}

// A start offset leaves the earlier text visible to lookbehind and \b. In "abab" from 2, the "b"
// at 3 matches after the "a" at 2, and "xc" from 1 has no boundary before "c". An offset past the
// end is an error, while one equal to the length just finds nothing here.
TEST(Regex, SearchFromAnOffsetStillSeesTheTextBefore) {
    const Regex re = must_compile("(?<=a)b|\\bc");
    EXPECT_EQ(re.search("abab", 2).match.begin, 3u);
    EXPECT_EQ(re.search("xc", 1).status, SearchStatus::NoMatch);  // no boundary inside "xc"
    EXPECT_EQ(re.search("ab", 3).status, SearchStatus::Error);
    EXPECT_EQ(re.search("ab", 2).status, SearchStatus::NoMatch);
    // A start inside a code point moves to its end; a stray continuation byte is its own unit.
    EXPECT_EQ(must_compile("").search("éx", 1).match.begin, 2u);
    EXPECT_EQ(must_compile("").search("a\x80x", 1).match.begin, 1u);
    // Starting at 2, inside the 4-byte emoji, the first empty match comes at 4.
    MatchScanner scanner(must_compile(""), "😀a", 2);
    EXPECT_EQ(scanner.next().match.begin, 4u);
}

// After a non-empty match the search resumes at its end, where an empty match may follow, as at 3
// in "x*" over "abxd". After an empty match, the next match may not be empty at the same place, so
// the search steps one code point forward, 4 bytes past an emoji.
TEST(Regex, ScanAdvancesLikePythonFinditer) {
    using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(spans("x*", "abxd"), (Spans{{0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}}));
    EXPECT_EQ(spans("", "😀é"), (Spans{{0, 0}, {4, 4}, {6, 6}}));  // never inside a code point
    EXPECT_EQ(spans("a|", "baa"), (Spans{{0, 0}, {1, 2}, {2, 3}, {3, 3}}));
    EXPECT_EQ(spans("\\b", "ab cd"), (Spans{{0, 0}, {2, 2}, {3, 3}, {5, 5}}));
    EXPECT_EQ(spans("aa", "aaaaa"), (Spans{{0, 2}, {2, 4}}));
    EXPECT_EQ(spans("^", "a\nb\n"), (Spans{{0, 0}}));
    EXPECT_EQ(spans("(?m)^", "a\nb\n"), (Spans{{0, 0}, {2, 2}, {4, 4}}));
    EXPECT_EQ(spans("", "a\xff"), (Spans{{0, 0}, {1, 1}, {2, 2}}));  // malformed bytes are safe
    EXPECT_EQ(spans("b", "a\xff" "b"), (Spans{{2, 3}}));
    EXPECT_EQ(find_all(must_compile("z"), "abc").status, SearchStatus::NoMatch);

    // Once NoMatch is returned, later calls keep returning it.
    MatchScanner scanner(must_compile("\\d"), "1a2b3", 1);
    EXPECT_EQ(scanner.next().match.begin, 2u);
    EXPECT_EQ(scanner.next().match.begin, 4u);
    EXPECT_EQ(scanner.next().status, SearchStatus::NoMatch);
    EXPECT_EQ(scanner.next().status, SearchStatus::NoMatch);
}

// \N and \g<…> insert a group by number or name, and \g<0> inserts the whole match. \g<1>0
// separates a group number from a digit that follows it. Where a group exists, "\10" is group 10.
TEST(Regex, ReplacementSyntax) {
    const struct {
        const char* pattern;
        const char* subject;
        const char* replacement;
        const char* expected;
    } rows[] = {
        {"(\\w+)=(\\w+)", "a=b", "\\2 is \\1", "b is a"},
        {"x*", "abxd", "-", "-a-b--d-"},
        {"(a)", "a", "[\\g<1>0]", "[a0]"},                  // group 1, then a plain "0"
        {"(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "abcdefghij", "\\10", "j"},
        {"(?<key>\\w+):(?P<value>\\w+)", "k:v", "\\g<value>=\\g<key> (\\g<0>)", "v=k (k:v)"},
        {"b", "abc", "\\n\\t\\\\\\r", "a\n\t\\\rc"},
        {"b", "abc", "\\a\\f\\v\\b", "a\a\f\v\bc"},
        {"b", "abc", "\\&\\-\\é", "a\\&\\-\\éc"},           // other escapes keep the backslash
        {"(x)?b", "abc", "[\\1]", "a[]c"},                  // an unmatched group is empty
        {"é", "éé", "😀", "😀😀"},
        {"b", "abc", "", "ac"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(replaced(r.pattern, r.subject, r.replacement), r.expected) << r.replacement;
    // Octal escapes; NUL cannot sit in the table's C strings.
    EXPECT_EQ(replaced("b", "abc", "\\101\\0\\01x"), std::string("aA\0\1xc", 6));
    // With only one group, "\10" is still read as group 10 and fails rather than falling back to
    // group 1 followed by "0".
    EXPECT_FALSE(replace_all(must_compile("(a)"), "a", "\\10").ok);  // group 10, not 1 then 0
}

// Every error leaves the text as the subject and the count at 0. Positions count characters of the
// template, not bytes: in "é\q" the escape is at 1 although é takes two bytes.
TEST(Regex, ReplacementErrors) {
    const Regex one_group = must_compile("(?<word>a)");
    const struct {
        const char* replacement;
        const char* error;
    } rows[] = {
        {"\\9", "invalid group reference 9 at position 1"},
        {"x\\2", "invalid group reference 2 at position 2"},
        {"\\g<2>", "invalid group reference 2 at position 3"},
        {"\\g<nope>", "unknown group name 'nope' at position 3"},
        {"\\g<a-b>", "bad character in group name 'a-b' at position 3"},
        {"\\g<>", "missing group name at position 3"},
        {"\\g<1", "missing >, unterminated name at position 3"},
        {"\\g1", "missing < at position 2"},
        {"é\\q", "bad escape \\q at position 1"},
        {"abc\\", "bad escape (end of pattern) at position 3"},
        {"\\777", "octal escape value \\777 outside of range 0-0o377 at position 0"},
    };
    for (const auto& r : rows) {
        const ReplaceResult result = replace_all(one_group, "a", r.replacement);
        EXPECT_FALSE(result.ok) << r.replacement;
        EXPECT_EQ(result.error, r.error) << r.replacement;
        EXPECT_EQ(result.text, "a");
        EXPECT_EQ(result.count, 0u);
    }
    // One template can name the same group by name, by \1 and by \g<1>, so each "a" becomes "aaa".
    EXPECT_EQ(replace_all(one_group, "aa", "\\g<word>\\1\\g<1>").text, "aaaaaa");
}

// replace_all_with calls the callback once per match, in order, and counts those calls.
// expand_template applies a template to one given match and fails on a group the pattern lacks.
TEST(Regex, ReplaceCountsAndCallbacks) {
    const Regex digits = must_compile("\\d+");
    const ReplaceResult r = replace_all(digits, "a1b22c333", "#");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.text, "a#b#c#");
    EXPECT_EQ(r.count, 3u);
    const ReplaceResult none = replace_all(digits, "abc", "#");
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.text, "abc");
    EXPECT_EQ(none.count, 0u);

    int n = 0;
    const ReplaceResult numbered = replace_all_with(
        digits, "x1y22", [&](std::string_view subject, const Match& m) {
            return "[" + std::to_string(++n) + ":" + std::string(m.group_text(subject, 0)) + "]";
        });
    EXPECT_EQ(numbered.text, "x[1:1]y[2:22]");
    EXPECT_EQ(numbered.count, 2u);

    const SearchResult found = digits.search("ab12");
    const ExpandResult expanded = expand_template(digits, "ab12", found.match, "<\\g<0>>");
    EXPECT_TRUE(expanded.ok);
    EXPECT_EQ(expanded.text, "<12>");
    EXPECT_FALSE(expand_template(digits, "ab12", found.match, "\\1").ok);
}

// group_count leaves out group 0. Both (?<name>) and (?P<name>) define names, and indices also
// count unnamed groups, so "day" is group 3.
TEST(Regex, NamedGroups) {
    const Regex re = must_compile("(?<year>\\d{4})-(\\d\\d)-(?P<day>\\d\\d)");
    EXPECT_EQ(re.group_count(), 3u);
    EXPECT_EQ(re.group_index("year"), 1u);
    EXPECT_EQ(re.group_index("day"), 3u);
    EXPECT_EQ(re.group_index("month"), std::nullopt);
    const SearchResult r = re.search("on 2024-05-17.");
    ASSERT_EQ(r.status, SearchStatus::Match);
    EXPECT_EQ(r.match.group_text("on 2024-05-17.", *re.group_index("day")), "17");
}

// Positions refer to the pattern as the user wrote it, counted in characters: in "é)" the stray
// parenthesis is at 1.
TEST(Regex, InvalidPatternsReportMessageAndPosition) {
    const struct {
        const char* pattern;
        const char* error;
    } rows[] = {
        {"[unclosed", "missing terminating ] for character class at position 9"},
        {"(unclosed", "missing closing parenthesis at position 9"},
        {"é)", "unmatched closing parenthesis at position 1"},
        {"\\s\\s)", "unmatched closing parenthesis at position 4"},  // in the user's own text
        {"a{2,1}", "numbers out of order in {} quantifier at position 5"},
        {"\\C", "using \\C is disabled by the application at position 2"},
    };
    for (const auto& r : rows) {
        const CompileResult c = Regex::compile(r.pattern);
        EXPECT_FALSE(c.regex.has_value()) << r.pattern;
        EXPECT_EQ(c.error, r.error) << r.pattern;
    }
}

// Heavy backtracking and a 3,000,000-character subject must stop with an error mentioning a limit,
// and every entry point must report it. search returns Error, matches throws, replace_all fails
// and leaves the text as it was, and find_all returns Error.
TEST(Regex, RunawayPatternsStopWithAnError) {
    const struct {
        const char* pattern;
        std::string subject;
    } rows[] = {
        {"(a+)+$", std::string(40, 'a') + "b"},
        {"(\\w+\\s?)*$", "an example sentence that is long enough to blow up!"},
        {"^(\\s*\\w+)*$", std::string(60, 'x') + "!"},
        {"(?:a|b)*c", std::string(3'000'000, 'a')},
    };
    for (const auto& r : rows) {
        const Regex re = must_compile(r.pattern);
        const SearchResult s = re.search(r.subject);
        EXPECT_EQ(s.status, SearchStatus::Error) << r.pattern;
        EXPECT_NE(s.error.find("limit"), std::string::npos) << s.error;
        EXPECT_THROW(re.matches(r.subject), SearchError) << "an error is not \"no match\"";
        const ReplaceResult rep = replace_all(re, r.subject, "x");
        EXPECT_FALSE(rep.ok);
        EXPECT_EQ(rep.text, r.subject);
        EXPECT_EQ(find_all(re, r.subject).status, SearchStatus::Error);
    }
}

// The text holds metacharacters, white space, multi-byte characters and a NUL, and its escape must
// match it exactly under all options. That includes extended mode, where blanks and "#" left
// unescaped would be ignored. Spaces are escaped, while letters, digits, underscore and é are left
// as they are.
TEST(Regex, EscapeMatchesTheTextLiterally) {
    std::string text = "a.b*c?(d)[e]{f}\\^$|+ #-é😀\n\t";
    text += '\0';
    const std::string pattern = "^" + escape(text) + "$";
    for (const RegexOptions options : {RegexOptions{}, RegexOptions{true, true, true}}) {
        EXPECT_TRUE(must_compile(pattern, options).matches(text));
        EXPECT_TRUE(must_compile("(?x)" + pattern, options).matches(text));
    }
    EXPECT_FALSE(must_compile(escape("a.c")).matches("abc"));
    EXPECT_EQ(escape("snake_case 1é"), "snake_case\\ 1é");
}

// The original is destroyed after copying, so the copy must keep the compiled code on its own.
// Four threads then search with that one copy, and each must find its own number in group 2 in all
// 2000 strings.
TEST(Regex, CopiesShareCodeAndSearchConcurrently) {
    std::optional<Regex> original = must_compile("(\\d+)-(\\d+)");
    const Regex copy = *original;
    original.reset();
    std::vector<std::thread> threads;
    std::vector<int> hits(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                const std::string s = "id " + std::to_string(i) + "-" + std::to_string(t);
                const SearchResult r = copy.search(s);
                if (r.status == SearchStatus::Match && r.match.group_text(s, 2) == std::to_string(t))
                    ++hits[static_cast<std::size_t>(t)];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(hits, std::vector<int>(4, 2000));
    EXPECT_EQ(copy.pattern(), "(\\d+)-(\\d+)");
}

}  // namespace
}  // namespace relaydesk::regex
