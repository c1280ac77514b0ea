/*
 * Checks the Markdown export of prompt/response pairs: a heading, then one numbered, timestamped
 * section per pair, with the prompt and response each in a code fence. _fence_for returns a
 * backtick fence one longer than the longest backtick run in the text, never shorter than three,
 * so the text cannot close its own fence.
 */
#include "core/logs/pair_log.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::logs {
namespace {

TEST(PairLog, FenceIsLongerThanAnyBacktickRun) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        {"", 3},          {"plain", 3},         {"`x`", 3},       {"``", 3},
        {"```py\n```", 4}, {"a````b`", 5},      {"` `` ``` `", 4}, {std::string(10, '`'), 11},
        {"x`````", 6},
    };
    // "a````b`" has a longest run of four, giving five backticks. Texts whose runs are three or
    // fewer keep the three-backtick minimum.
    for (const auto& c : cases) EXPECT_EQ(_fence_for(c.text), std::string(c.length, '`')) << c.text;
}

TEST(PairLog, EmptyLog) {
    EXPECT_EQ(format_pairs_as_markdown({}), "# Relaydesk Prompt/Response Log\n\n(No pairs recorded this session.)\n");
}

TEST(PairLog, Sections) {
    const std::vector<PromptResponsePair> pairs{
        {{2025, 1, 31, 9, 8, 7, 500}, "Explain this", "Here:\n```py\nprint(1)\n```"},
        {{2025, 2, 1, 23, 59, 59, 0}, "line\nbreaks", "ok"},
    };
    // The timestamp is printed to the second, and the seventh field of the time value does not
    // appear. A response holding a three-backtick fence is wrapped in four backticks. Newlines
    // inside prompt and response are kept as they are.
    EXPECT_EQ(format_pairs_as_markdown(pairs),
              "# Relaydesk Prompt/Response Log\n"
              "\n"
              "## 1. 2025-01-31T09:08:07\n"
              "\n"
              "**Prompt:**\n"
              "\n"
              "```\n"
              "Explain this\n"
              "```\n"
              "\n"
              "**Response:**\n"
              "\n"
              "````\n"
              "Here:\n```py\nprint(1)\n```\n"
              "````\n"
              "\n"
              "## 2. 2025-02-01T23:59:59\n"
              "\n"
              "**Prompt:**\n"
              "\n"
              "```\n"
              "line\nbreaks\n"
              "```\n"
              "\n"
              "**Response:**\n"
              "\n"
              "```\n"
              "ok\n"
              "```\n");
}

}  // namespace
}  // namespace relaydesk::logs
