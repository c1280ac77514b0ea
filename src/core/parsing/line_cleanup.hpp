#pragma once
// Clean-ups for text copied from chat-assistant replies: prose around code fences marked as
// skipped, leading list markers and leading shell-prompt symbols removed, line by line. Lines are
// cut at LF only and joined with LF again.
#include <cstddef>
#include <string>
#include <string_view>

namespace relaydesk {

// The line patterns the matchers below implement; \s is the program's 29 white-space
// characters and \d any Unicode decimal digit. (A leading underscore would be a reserved name.)
inline constexpr std::string_view LIST_MARKER_RE = "^\\s*(?:\\d+[.)]\\s+|[-*\u2022]\\s+)";
inline constexpr std::string_view PROMPT_SYMBOL_RE = "^\\s*[$>]\\s+";

// Byte length of the list marker at the start of `line` (leading white space, digits and "." or
// ")" or one of "-", "*", "•", then all the white space after it); 0 when there is none.
std::size_t list_marker_length(std::string_view line) noexcept;

// Byte length of the prompt symbol at the start of `line` (leading white space, "$" or ">",
// then all the white space after it); 0 when there is none.
std::size_t prompt_symbol_length(std::string_view line) noexcept;

std::string strip_list_markers(std::string_view text);
std::string strip_prompt_symbols(std::string_view text);

struct CleanupOptions {
    bool mark_fences = false;  // mark prose around code fences as skipped
    std::string skip_marker = "!";
    bool strip_list_markers = false;
    bool strip_prompt_symbols = false;

    bool any() const noexcept { return mark_fences || strip_list_markers || strip_prompt_symbols; }
};

// Each step only when switched on, in this order: mark prose with the skip marker, remove list
// markers, remove prompt symbols.
std::string apply_ai_cleanup(std::string_view text, const CleanupOptions& options);

}  // namespace relaydesk
