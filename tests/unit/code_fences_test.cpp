/*
 * Checks the fenced code block helpers. match_fence_line reads a line's leading run of backticks
 * or tildes. extract_code_fences_as_items returns each block's body as one item.
 * mark_non_code_lines drops fence lines and prefixes prose lines. has_fence_line looks for any
 * fence line in a text. The tables pin the rules these share. A fence is at least three of one
 * character with only spaces and tabs before it. It closes on a run of the same character at least
 * as long, with only white space after.
 */
#include "core/parsing/code_fences.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace relaydesk {
namespace {

using Blocks = std::optional<std::vector<std::string>>;

TEST(CodeFencesTest, MatchFenceLine) {
    struct Case {
        const char* line;
        bool fence;
        char ch;
        std::size_t length;
        const char* rest;
    };
    // ch, length and rest are compared only for fences. rest is everything after the run, a
    // trailing CR or a second run included.
    const Case cases[] = {
        {"```", true, '`', 3, ""},
        {"```bash", true, '`', 3, "bash"},
        {"  \t~~~~ x", true, '~', 4, " x"},
        {"```\r", true, '`', 3, "\r"},
        {"````` ```", true, '`', 5, " ```"},  // the run takes every consecutive copy
        {"~~~```", true, '~', 3, "```"},
        {"``", false, 0, 0, ""},
        {"`` `", false, 0, 0, ""},
        {"~~", false, 0, 0, ""},
        {"x```", false, 0, 0, ""},
        {"\u3000```", false, 0, 0, ""},  // only spaces and tabs may precede the run
        {"\r```", false, 0, 0, ""},
        {"\u00a0```", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<FenceRun> run = match_fence_line(c.line);
        ASSERT_EQ(run.has_value(), c.fence);
        if (!run) continue;
        EXPECT_EQ(run->ch, c.ch);
        EXPECT_EQ(run->length, c.length);
        EXPECT_EQ(run->rest, c.rest);
    }
}

TEST(CodeFencesTest, ExtractBlocks) {
    struct Case {
        const char* name;
        std::string text;
        Blocks expected;
    };
    // nullopt means no fence at all, which differs from one block with an empty body. Only LF is
    // trimmed from a body's ends, so CRs and blank-space lines inside stay. In the
    // ideographic-space case the first two lines are prose, and the third opens an unclosed, empty
    // block, giving one empty item.
    const std::vector<Case> cases = {
        {"prose around one block", "Intro\n```bash\nls -la\n```\nOutro", Blocks{{"ls -la"}}},
        {"no fence", "plain\ntext ``not a fence``", std::nullopt},
        {"empty text", "", std::nullopt},
        {"unclosed block runs to the end", "```\nA\nB", Blocks{{"A\nB"}}},
        {"unclosed block ending with LF", "```\nA\nB\n", Blocks{{"A\nB"}}},
        {"opening line alone", "```", Blocks{{""}}},
        {"opening line alone with LF", "x\n```\n", Blocks{{""}}},
        {"open then close gives an empty row", "```\n```", Blocks{{""}}},
        {"four backticks hold three as code", "````\n```\nx\n````", Blocks{{"```\nx"}}},
        {"tildes are not closed by backticks", "~~~\na\n```\nb\n~~~", Blocks{{"a\n```\nb"}}},
        {"backticks are not closed by tildes", "```\na\n~~~\n```", Blocks{{"a\n~~~"}}},
        {"longer run closes", "```\na\n`````\nafter", Blocks{{"a"}}},
        {"shorter run does not close", "`````\na\n```\nb", Blocks{{"a\n```\nb"}}},
        {"run followed by text does not close", "```\na\n```python\nb\n```",
         Blocks{{"a\n```python\nb"}}},
        {"closing run may be followed by white space", "```\nA\n```  \u3000\t\r\nz",
         Blocks{{"A"}}},
        {"indented fences", "  ```\nx\n\t```", Blocks{{"x"}}},
        {"ideographic space before the run is prose", "\u3000```\nx\n```", Blocks{{""}}},
        {"indentation inside survives", "```\n    a\n\tb\n```", Blocks{{"    a\n\tb"}}},
        {"only LF is removed from the ends", "```\n\n\n  \nA\n\t\n\n```", Blocks{{"  \nA\n\t"}}},
        {"CR LF line breaks keep their CR", "```\r\nA\r\nB\r\n```\r\n", Blocks{{"A\r\nB\r"}}},
        {"CR LF empty block", "```\r\n```\r\n", Blocks{{""}}},
        {"CR-only lines stay", "```\r\n\r\nA\r\n```", Blocks{{"\r\nA\r"}}},
        {"two blocks in order", "```\na\n```\nmid\n~~~\nb\n~~~\nend", Blocks{{"a", "b"}}},
        {"second block unclosed", "```\na\n```\n````\nb\n```", Blocks{{"a", "b\n```"}}},
        {"emoji and surrogate-pair characters", "```\n\U0001F600 x \U0001F44D\n```",
         Blocks{{"\U0001F600 x \U0001F44D"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(extract_code_fences_as_items(c.text), c.expected);
    }
}

TEST(CodeFencesTest, MarkNonCodeLines) {
    struct Case {
        const char* name;
        std::string text;
        std::string marker;
        std::string expected;
    };
    // The marker goes before a prose line's indentation, and blank prose lines stay unmarked.
    // Lines inside a block pass unchanged even when blank or fence-like. Each fence line is
    // dropped together with its line break, CR LF included.
    const std::vector<Case> cases = {
        {"prose marked, fences dropped", "Intro\n```bash\nls -la\n```\nOutro", "!",
         "!Intro\nls -la\n!Outro"},
        {"no fence leaves every line unmarked", "a\n- b\n\nc\n", "!", "a\n- b\n\nc\n"},
        {"two backticks are no fence", "a\n``\nb", "!", "a\n``\nb"},
        {"marker goes before the indentation; blank prose stays",
         "  intro\n\n \t\u3000\n```\ncode\n```\r\n", "!", "!  intro\n\n \t\u3000\ncode\n"},
        {"CR LF text", "Intro\r\n```\r\nA\r\n```\r\nOutro\r\n", "!",
         "!Intro\r\nA\r\n!Outro\r\n"},
        {"a lone CR line is blank prose", "\r\n```\nA\n```", "!", "\r\nA"},
        {"unclosed block", "p\n```\nc1\n\nc2", "!", "!p\nc1\n\nc2"},
        {"code lines pass even when blank or fence-like", "```\n\n~~~\n  x\n```\nq", "#",
         "\n~~~\n  x\n#q"},
        {"longer marker, no blank after it", "t\n~~~\nc\n~~~", "SKIP", "SKIPt\nc"},
        {"empty marker only drops fences", "t\n```\nc\n```", "", "t\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mark_non_code_lines(c.text, c.marker), c.expected);
    }
}

TEST(CodeFencesTest, HasFenceLineFindsRunsAnywhere) {
    // Each line is tested on its own, so a fence on a later line counts. A run that follows other
    // text on its line does not, and a trailing space after a run still leaves a fence.
    EXPECT_TRUE(has_fence_line("a ``` b\n  ```"));  // the second line
    EXPECT_TRUE(has_fence_line("x ~~~\n\t~~~~"));
    EXPECT_FALSE(has_fence_line("a ``` b\nc ~~~ d\n``"));
    EXPECT_FALSE(has_fence_line("``\n`\n~~"));
    EXPECT_TRUE(has_fence_line("``` "));
}

}  // namespace
}  // namespace relaydesk
