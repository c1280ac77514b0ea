#include "core/parsing/line_cleanup.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parsing/code_fences.hpp"

namespace relaydesk {
namespace {

struct LineCase {
    std::string in;
    std::string out;
};

TEST(LineCleanupTest, StripListMarkers) {
    const std::vector<LineCase> cases = {
        {"1. a", "a"},
        {"2) b", "b"},
        {"- c", "c"},
        {"* d", "d"},
        {"\u2022 e", "e"},
        {"  10.  f", "f"},
        {"1)\tx", "x"},
        {"\uFF11. a", "a"},                    // full-width digit
        {"\u0663) a", "a"},                    // Arabic-Indic digit
        {"\uFF11\uFF12\uFF13.\u3000a", "a"},   // several full-width digits, ideographic space
        {"12345678901234567890) y", "y"},
        {"\u3000- x", "x"},
        {"-\u00a0x", "x"},
        {"-\u2028x", "x"},
        {"- \r", ""},                          // CR is white space
        {"- - x", "- x"},                      // the first match only
        {"1.5 kg", "1.5 kg"},
        {"-x", "-x"},
        {"--- x", "--- x"},
        {"a. b", "a. b"},
        {"\u2022e", "\u2022e"},
        {"-", "-"},
        {"1.", "1."},
        {"1 . x", "1 . x"},
        {". x", ". x"},
        {"\u00b9. x", "\u00b9. x"},          // superscript one is no decimal digit
        {"\u2163. x", "\u2163. x"},          // Roman numeral four neither
        {"\u2023 x", "\u2023 x"},            // triangular bullet is not a marker
        {"\u200b- x", "\u200b- x"},          // zero-width space is no white space
        {"+ x", "+ x"},
        {"\xE2\x80 x", "\xE2\x80 x"},        // malformed bytes are left alone
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(strip_list_markers(c.in), c.out);
    }
}

TEST(LineCleanupTest, StripPromptSymbols) {
    const std::vector<LineCase> cases = {
        {"$ ls", "ls"},
        {"> quote", "quote"},
        {"  $   ls", "ls"},
        {"$\u3000ls -la", "ls -la"},
        {"\t>\tx", "x"},
        {"$ $ x", "$ x"},
        {"$ls", "$ls"},
        {">>x", ">>x"},
        {">> x", ">> x"},
        {"# x", "# x"},
        {"$", "$"},
        {"% x", "% x"},
        {"PS> x", "PS> x"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(strip_prompt_symbols(c.in), c.out);
    }
}

TEST(LineCleanupTest, StepsWorkLineByLineAndNeverCrossALineFeed) {
    EXPECT_EQ(strip_list_markers("1. a\n2. b\r\nplain\n\n- c\n"), "a\nb\r\nplain\n\nc\n");
    // The white space after a marker stops at the LF: the empty line stays a line of its own.
    EXPECT_EQ(strip_list_markers("-  \n- x"), "\nx");
    EXPECT_EQ(strip_list_markers("-\n x"), "-\n x");
    EXPECT_EQ(strip_prompt_symbols("$\nls\n$ \n> y"), "$\nls\n\ny");
    EXPECT_EQ(strip_list_markers(""), "");
}

TEST(LineCleanupTest, CleanupOrder) {
    CleanupOptions both;
    both.strip_list_markers = true;
    both.strip_prompt_symbols = true;
    EXPECT_EQ(apply_ai_cleanup("- $ ls", both), "ls");
    EXPECT_EQ(apply_ai_cleanup("$ - x", both), "- x");

    CleanupOptions all = both;
    all.mark_fences = true;
    const std::string reply = "Run this:\n- first\n```sh\n$ make\n- item\n```\n1. done";
    EXPECT_EQ(apply_ai_cleanup(reply, all), "!Run this:\n!- first\nmake\nitem\n!1. done");

    // A marker that looks like a list marker is itself removed by the next step.
    all.skip_marker = "- ";
    EXPECT_EQ(apply_ai_cleanup(reply, all), "Run this:\n- first\nmake\nitem\n1. done");

    EXPECT_EQ(apply_ai_cleanup("- a\n```\n", CleanupOptions{}), "- a\n```\n");
}

// The one-pass clean-up must equal the three steps run one after the other.
TEST(LineCleanupTest, OnePassEqualsStepByStep) {
    const std::vector<std::string> texts = {
        "Intro\n- a\n```\n$ ls\n1. x\n```\n> q\n\n",
        "no fence\n- a\n$ b",
        "```\n- unclosed\n$ x",
        "\r\n- a\r\n```\r\n> b\r\n```\r\n",
        "",
    };
    const std::vector<std::string> markers = {"!", "- ", "$ ", "!\n- ", "\n", ""};
    for (const std::string& text : texts) {
        for (const std::string& marker : markers) {
            for (int flags = 0; flags < 8; ++flags) {
                CleanupOptions o;
                o.mark_fences = flags & 1;
                o.strip_list_markers = flags & 2;
                o.strip_prompt_symbols = flags & 4;
                o.skip_marker = marker;
                std::string expected = o.mark_fences ? mark_non_code_lines(text, marker) : text;
                if (o.strip_list_markers) expected = strip_list_markers(expected);
                if (o.strip_prompt_symbols) expected = strip_prompt_symbols(expected);
                SCOPED_TRACE(testing::Message() << "text=" << testing::PrintToString(text)
                                                << " marker=" << testing::PrintToString(marker)
                                                << " flags=" << flags);
                EXPECT_EQ(apply_ai_cleanup(text, o), expected);
            }
        }
    }
}

}  // namespace
}  // namespace relaydesk
