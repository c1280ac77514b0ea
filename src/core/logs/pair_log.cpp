#include "core/logs/pair_log.hpp"

#include <algorithm>

namespace relaydesk::logs {
namespace {

constexpr std::string_view HEADING = "# Relaydesk Prompt/Response Log\n";

void append_fenced(std::string& out, std::string_view label, std::string_view body) {
    const std::string fence = _fence_for(body);
    out += '\n';
    out += label;
    out += "\n\n";
    out += fence;
    out += '\n';
    out += body;
    out += '\n';
    out += fence;
    out += '\n';
}

}  // namespace

std::string _fence_for(std::string_view text) {
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const char c : text) {
        run = c == '`' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return std::string(std::max<std::size_t>(3, longest + 1), '`');
}

std::string format_pairs_as_markdown(std::span<const PromptResponsePair> pairs) {
    std::string out(HEADING);
    if (pairs.empty()) {
        out += "\n(No pairs recorded this session.)\n";
        return out;
    }
    std::size_t n = 0;
    for (const PromptResponsePair& pair : pairs) {
        out += "\n## ";
        out += std::to_string(++n);
        out += ". ";
        out += datetime::format_iso_seconds(pair.timestamp);
        out += '\n';
        append_fenced(out, "**Prompt:**", pair.prompt);
        append_fenced(out, "**Response:**", pair.response);
    }
    return out;
}

}  // namespace relaydesk::logs
