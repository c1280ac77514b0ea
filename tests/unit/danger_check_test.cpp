#include "core/danger/danger_check.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace relaydesk::danger {
namespace {

struct Case {
    std::string text;
    int pattern;  // 1-based position in the built-in list, 0 when nothing may be flagged
};

void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.text << "\" -> " << c.pattern; }

class DangerCheckBuiltInTest : public ::testing::TestWithParam<Case> {};

TEST_P(DangerCheckBuiltInTest, FlagsOnlyAtLineStartOrAfterSeparator) {
    const std::optional<std::string> found = is_dangerous_line(GetParam().text);
    if (GetParam().pattern == 0) {
        EXPECT_EQ(found, std::nullopt);
    } else {
        EXPECT_EQ(found, std::string(DEFAULT_DANGER_PATTERNS[GetParam().pattern - 1]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DangerCheck, DangerCheckBuiltInTest,
    ::testing::Values(
        // 1: rm -rf, flags in exactly that order.
        Case{"rm -rf build", 1}, Case{"RM -RF /", 1}, Case{"rm\t-rf x", 1},
        Case{"   rm -rf x  ", 1}, Case{"rm -fr x", 0}, Case{"rm -r -f x", 0}, Case{"rm-rf x", 0},
        // Separators: &&, ||, ;, | with or without white space; a single & is none.
        Case{"cd /tmp && rm -rf x", 1}, Case{"x;rm -rf y", 1}, Case{"a|rm -rf b", 1},
        Case{"ls;\u3000rm -rf /", 1}, Case{"ls;\x1Crm -rf /", 1}, Case{"sleep 1 & rm -rf /", 0},
        Case{"grep rm -rf .", 0}, Case{"sudo rm -rf /", 0},
        // "^" matches after every LF.
        Case{"echo start\n    rm -rf x", 1}, Case{"echo start\r\nrm -rf x", 1},
        // 2: mkfs with or without a type suffix.
        Case{"mkfs /dev/sdb1", 2}, Case{"mkfs.ext4 /dev/sdb1", 2}, Case{"mkfsx", 0},
        // 3: dd if=.
        Case{"cat f | dd if=/dev/zero", 3}, Case{"dd of=/tmp/x", 0},
        // 4, 5: shutdown, reboot as whole words.
        Case{"ls; shutdown now", 4}, Case{"echo shutdown", 0}, Case{"shutdowns", 0},
        Case{"echo ok || reboot", 5}, Case{"rebooting", 0},
        // 6: format of a drive letter.
        Case{"format c:", 6}, Case{"FORMAT D:", 6}, Case{"format 12:", 0}, Case{"format cd:", 0},
        // 7, 8: recursive deletes on Windows.
        Case{"del /s *.tmp", 7}, Case{"DEL /S x", 7}, Case{"del /sx", 0}, Case{"del /q x", 0},
        Case{"rd /s /q dir", 8}, Case{"rd /q dir", 0},
        // 9: Remove-Item with -Recurse on the same line.
        Case{"Remove-Item C:\\x -Recurse -Force", 9}, Case{"Remove-Item C:\\x\n-Recurse", 0},
        // 10, 11: SQL.
        Case{"DROP TABLE users;", 10}, Case{"drop  database prod", 10}, Case{"dropdatabase", 0},
        Case{"drop tables", 0}, Case{"truncate table t", 11}, Case{"truncate -s 0 f", 0},
        // 12, 13: git.
        Case{"git push origin main --force", 12}, Case{"git push --force-with-lease", 12},
        Case{"git push origin main", 0}, Case{"GIT RESET --HARD HEAD~1", 13},
        Case{"git reset --soft HEAD~1", 0},
        // The first pattern in list order decides.
        Case{"shutdown; reboot", 4}, Case{"reboot; shutdown", 4},
        // Blank text is never flagged.
        Case{"", 0}, Case{" \r\n\u3000\t", 0}));

TEST(DangerCheck, UserPatternsReplaceTheBuiltInList) {
    const std::vector<std::string> user{"curl\\s+.*\\|\\s*sh"};
    EXPECT_EQ(is_dangerous_line("rm -rf x", user), std::nullopt);
    EXPECT_EQ(is_dangerous_line("curl x | sh", user), std::optional<std::string>(user[0]));
    EXPECT_EQ(is_dangerous_line("echo curl x | sh", user), std::nullopt);
}

TEST(DangerCheck, APatternThatCannotDecideCountsAsDangerous) {
    const std::string runaway = R"((?:x+x+)+y)";
    // The "y" after the run lets the search begin (the engine first looks for the letters a
    // match needs); the space before it makes the backtracking endless.
    const std::string row = std::string(32, 'x') + " y";
    const CompiledDangerPatterns alone = compile_danger_patterns({runaway});
    const std::optional<DangerFinding> found = check_danger(row, alone);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pattern, runaway);
    EXPECT_TRUE(found->undecided);
    EXPECT_NE(found->error.find("limit"), std::string::npos) << found->error;
    EXPECT_EQ(is_dangerous_line(row, std::vector<std::string>{runaway}), std::optional<std::string>(runaway));
    // A short row is decided (no match), and a later pattern that surely matches is the reason given.
    EXPECT_FALSE(check_danger("xxxx y", alone));
    const std::optional<DangerFinding> sure =
        check_danger(row + "; rm -rf /", compile_danger_patterns({runaway, R"(rm\s+-rf)"}));
    ASSERT_TRUE(sure);
    EXPECT_EQ(sure->pattern, R"(rm\s+-rf)");
    EXPECT_FALSE(sure->undecided);
}

TEST(DangerCheck, UserPatternsThatDoNotCompileAreSkipped) {
    EXPECT_EQ(is_dangerous_line("(unclosed", std::vector<std::string>{"(unclosed"}), std::nullopt);
    EXPECT_EQ(is_dangerous_line("rm -rf x", std::vector<std::string>{"(unclosed"}), std::nullopt);
    EXPECT_EQ(is_dangerous_line("wipe all", std::vector<std::string>{"(bad", "wipe\\b"}),
              std::optional<std::string>("wipe\\b"));
    // An empty user list flags nothing either: the built-in list is never a fallback.
    EXPECT_EQ(is_dangerous_line("rm -rf x", std::vector<std::string>{}), std::nullopt);
    // Invalid alone, even though wrapping it in a group would balance the parentheses.
    EXPECT_EQ(is_dangerous_line("y", std::vector<std::string>{"x)|(y"}), std::nullopt);
}

TEST(DangerCheck, UserAlternationStaysBehindTheSeparator) {
    const std::vector<std::string> user{"curl\\b|wget\\b"};
    EXPECT_EQ(is_dangerous_line("wget http://x", user), std::optional<std::string>(user[0]));
    EXPECT_EQ(is_dangerous_line("echo wget", user), std::nullopt);
    EXPECT_EQ(is_dangerous_line("echo curl", user), std::nullopt);
}

TEST(DangerCheck, ExtendedModeCommentStillCompiles) {
    const std::vector<std::string> user{"(?x) rm \\s+ -rf   # recursive delete"};
    EXPECT_EQ(is_dangerous_line("ls && rm -rf /", user), std::optional<std::string>(user[0]));
    EXPECT_EQ(is_dangerous_line("echo rm -rf /", user), std::nullopt);
}

TEST(DangerCheck, RunawayPatternCountsAsNoMatch) {
    const std::string text(64, 'a');
    const std::vector<std::string> user{"(a+)+$\\d", "a{64}"};
    EXPECT_EQ(is_dangerous_line(text + "!", user), std::optional<std::string>("a{64}"));
}

TEST(DangerCheck, CompiledListKeepsSourcesAndFailures) {
    const CompiledDangerPatterns compiled = compile_danger_patterns({"ok", "(bad"});
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0].source, "ok");
    EXPECT_TRUE(compiled[0].expression.has_value());
    EXPECT_FALSE(compiled[1].expression.has_value());
    for (const CompiledDangerPattern& p : default_compiled_danger_patterns()) {
        EXPECT_TRUE(p.expression.has_value()) << p.source;
    }
    EXPECT_EQ(default_danger_patterns_path("/data"),
              std::filesystem::path("/data") / "danger_patterns.txt");
}

}  // namespace
}  // namespace relaydesk::danger
