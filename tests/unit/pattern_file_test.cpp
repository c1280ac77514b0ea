/*
 * Checks reading a user pattern file. parse_pattern_lines splits the bytes into trimmed lines and
 * drops blanks and lines whose first non-blank character is "#". It returns no value when nothing
 * remains or the bytes are not valid UTF-8. The load functions read from disk, and
 * load_custom_patterns also reports a read error, which the tests expect for a directory but not
 * for a missing or pattern-free file. Each load test works in its own temporary directory.
 */
#include "core/patterns/pattern_file.hpp"
#include "core/files/file_io.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk::patterns {
namespace {

using Patterns = std::optional<std::vector<std::string>>;

// The name becomes the test's suffix, so it must be a valid test name: letters, digits and
// underscores only.
struct Case {
    const char* name;
    std::string bytes;
    Patterns expected;
};

class PatternFileParseTest : public ::testing::TestWithParam<Case> {};

TEST_P(PatternFileParseTest, ReadsOnePatternPerLine) {
    EXPECT_EQ(parse_pattern_lines(GetParam().bytes), GetParam().expected);
}

// Per the cases, a CR before LF forms a single break, and the other boundaries each end a line on
// their own. A "#" starts a comment only as the first non-blank character. Invalid bytes anywhere
// reject the whole file rather than one line.
INSTANTIATE_TEST_SUITE_P(
    PatternFile, PatternFileParseTest,
    ::testing::Values(
        Case{"CommentBlankAndTrimmedPattern", "# my patterns\n\n  curl\\s+.*\\|\\s*sh  \n",
             std::vector<std::string>{"curl\\s+.*\\|\\s*sh"}},
        Case{"KeepsFileOrderAndLaterHash", "b\r\na#b\n  # indented comment\n\tc # not a comment",
             std::vector<std::string>{"b", "a#b", "c # not a comment"}},
        Case{"EveryLineBoundary",
             "a\rb\r\nc\x0B"
             "d\x0C"
             "e\x1C"
             "f\x1D"
             "g\x1E"
             "h\u0085i\u2028j\u2029k",
             std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}},
        // U+001F is white space but no line boundary; U+3000 is trimmed.
        Case{"UnitSeparatorStaysInsideLine",
             "a\x1F"
             "b\n\u3000x\u3000",
             std::vector<std::string>{"a\x1F"
                                      "b",
                                      "x"}},
        Case{"OnlyCommentsAndBlanks", "# a\n\n   \n\u3000\n#b", std::nullopt},
        Case{"Empty", "", std::nullopt}, Case{"InvalidUtf8", "rm\n\xFF\n", std::nullopt},
        Case{"EncodedSurrogate", "rm\n\xED\xA0\x80\n", std::nullopt},
        // An editor's byte-order mark must neither hide the first pattern nor turn a comment
        // into a pattern (which would switch the built-in list off).
        Case{"ByteOrderMarkBeforePattern", "\xEF\xBB\xBFrm\\s+-rf\n",
             std::vector<std::string>{"rm\\s+-rf"}},
        Case{"ByteOrderMarkBeforeComment", "\xEF\xBB\xBF# only a comment\n", std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& param_info) {
        return std::string(param_info.param.name);
    });

class PatternFileLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory name joins the run's random seed and the test name, so separate runs and
        // tests use separate folders. Any leftover from an earlier run is removed before the
        // folder is created.
        dir_ = std::filesystem::temp_directory_path() /
               ("relaydesk_pattern_file_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path write(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        // Binary mode keeps "\r\n" exactly as written. The stream is a temporary that is closed at
        // the end of the statement, before the test reads the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};

TEST_F(PatternFileLoadTest, ReadsAFile) {
    // CRLF line ends read from disk split the same way as in memory.
    const auto path = write("danger_patterns.txt", "# mine\r\n\r\ncurl\\s+x\r\n");
    EXPECT_EQ(load_pattern_lines(path), (std::vector<std::string>{"curl\\s+x"}));
    EXPECT_EQ(load_custom_patterns(path).patterns, (std::vector<std::string>{"curl\\s+x"}));
}

// The built-in list may stand in only for a file that is missing or holds no pattern: one that
// could not be read says so, or the user's own patterns would silently not apply.
TEST_F(PatternFileLoadTest, OnlyAnUnreadableFileReportsAReadError) {
    const LoadedPatterns missing = load_custom_patterns(dir_ / "missing.txt");
    EXPECT_EQ(missing.patterns, std::nullopt);
    EXPECT_EQ(missing.read_error, std::nullopt);
    const LoadedPatterns empty = load_custom_patterns(write("empty.txt", "# nothing\n"));
    EXPECT_EQ(empty.patterns, std::nullopt);
    EXPECT_EQ(empty.read_error, std::nullopt);
    // Passing the directory itself makes the read fail. The error text must contain the path as
    // converted by files::path_to_utf8.
    const LoadedPatterns folder = load_custom_patterns(dir_);
    EXPECT_EQ(folder.patterns, std::nullopt);
    ASSERT_TRUE(folder.read_error);
    EXPECT_NE(folder.read_error->find(files::path_to_utf8(dir_)), std::string::npos) << *folder.read_error;
}

// load_pattern_lines gives no value on every failure: a missing file, a directory and undecodable
// bytes all look alike to its caller.
TEST_F(PatternFileLoadTest, MissingOrUnreadableGivesAbsent) {
    EXPECT_EQ(load_pattern_lines(dir_ / "missing.txt"), std::nullopt);
    EXPECT_EQ(load_pattern_lines(dir_), std::nullopt);  // a directory, not a file
    EXPECT_EQ(load_pattern_lines(write("undecodable.txt", "\xC3\x28")), std::nullopt);
}

}  // namespace
}  // namespace relaydesk::patterns
