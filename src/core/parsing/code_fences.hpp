#pragma once
// Markdown code fences in captured text: which lines open and close fenced blocks, the blocks
// taken out as rows, and the prose around them marked as skipped. Lines are cut at LF only; a
// CR before the LF stays part of its line and counts as white space.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

// The line pattern the fence matcher implements: spaces and tabs only, then a run of three or
// more backticks or tildes, then anything. (A leading underscore would be a reserved name in C++.)
inline constexpr std::string_view FENCE_LINE_RE = "^[ \\t]*(`{3,}|~{3,})(.*)$";

struct FenceRun {
    char ch = '`';            // '`' or '~'
    std::size_t length = 0;   // every consecutive copy of `ch`, at least 3
    std::string_view rest;    // the rest of the line after the run
};

// The fence run of a fence-like line (one line, without its LF); absent for any other line.
std::optional<FenceRun> match_fence_line(std::string_view line) noexcept;

enum class FenceLineKind { Prose, Delimiter, Code };

// Classifies lines from top to bottom. Outside a block a fence-like line opens one; inside, only a
// run of the same character, at least as long as the opening one and followed by nothing but
// white space closes it; every other line inside is code.
class FenceClassifier {
public:
    FenceLineKind classify(std::string_view line) noexcept;
    bool in_block() const noexcept { return in_block_; }

private:
    bool in_block_ = false;
    char open_char_ = '`';
    std::size_t open_length_ = 0;
};

// True when some line of `text` is fence-like (the first one always opens a block).
bool has_fence_line(std::string_view text) noexcept;

// The code of every fenced block in document order, each with LF removed from both ends; a block
// still open at the end of the text counts. Absent when no block was opened.
std::optional<std::vector<std::string>> extract_code_fences_as_items(std::string_view text);

// Drops the fence lines, keeps code lines and blank prose lines as they are and puts `marker`
// directly in front of every other prose line. Text without any fence comes back unchanged.
std::string mark_non_code_lines(std::string_view text, std::string_view marker);

}  // namespace relaydesk
