#pragma once
// The in-memory prompt/response log and its Markdown export text.
#include <span>
#include <string>
#include <string_view>

#include "core/datetime/date_time.hpp"

namespace relaydesk::logs {

struct PromptResponsePair {
    datetime::LocalDateTime timestamp;  // when the response was captured
    std::string prompt;                 // as sent (masked when masking is on)
    std::string response;               // the captured rows joined by LF

    friend bool operator==(const PromptResponsePair&, const PromptResponsePair&) = default;
};

// A run of backticks one longer than the longest backtick run in `text`, at least three, so a
// fenced block inside the text cannot close the fence around it.
std::string _fence_for(std::string_view text);

// The Markdown text: a heading, then per pair a numbered section with the timestamp and the
// fenced prompt and response. Lines end with LF.
std::string format_pairs_as_markdown(std::span<const PromptResponsePair> pairs);

}  // namespace relaydesk::logs
