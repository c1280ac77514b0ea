/*
 * Recognises Markdown fence lines with match_fence_line and tracks open blocks with
 * FenceClassifier, which extract_code_fences_as_items and mark_non_code_lines both feed line by
 * line through for_each_line. The classifier's state carries from one line to the next, so it must
 * see every line in order from the start of the text. has_fence_line is a quick pre-check: it
 * jumps between runs of three fence characters with memchr and only matches the lines that hold
 * such a run.
 */
#include "core/parsing/code_fences.hpp"

#include <algorithm>
#include <cstring>

#include "core/parsing/line_walk.hpp"
#include "core/parsing/utf8_scan.hpp"

namespace relaydesk {

namespace {

// Start of the first run of three `ch` at or after `from`; npos when there is none.
std::size_t find_run(std::string_view text, std::size_t from, char ch) noexcept {
    // When the two bytes after a hit are not also `ch`, the search resumes one byte later, so
    // "``x```" skips the first two hits and returns 3.
    while (from + 3 <= text.size()) {
        const void* hit = std::memchr(text.data() + from, ch, text.size() - from);
        if (hit == nullptr) return std::string_view::npos;
        const std::size_t p = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        if (p + 3 > text.size()) return std::string_view::npos;
        if (text[p + 1] == ch && text[p + 2] == ch) return p;
        from = p + 1;
    }
    return std::string_view::npos;
}

bool has_fence_run_line(std::string_view text, char ch) noexcept {
    std::size_t from = 0;
    for (;;) {
        const std::size_t p = find_run(text, from, ch);
        if (p == std::string_view::npos) return false;
        const std::size_t line_begin = text.rfind('\n', p) + 1;  // npos + 1 == 0
        std::size_t line_end = text.find('\n', p);
        if (line_end == std::string_view::npos) line_end = text.size();
        // A run that does not start its line, as in "a ```", fails the match, and the search
        // continues from the end of that line.
        if (match_fence_line(text.substr(line_begin, line_end - line_begin))) return true;
        from = line_end;
    }
}

}  // namespace

std::optional<FenceRun> match_fence_line(std::string_view line) noexcept {
    std::size_t pos = 0;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos == line.size() || (line[pos] != '`' && line[pos] != '~')) return std::nullopt;
    const char ch = line[pos];
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] == ch) ++pos;
    // Fewer than three characters is not a fence, so "``" and "~~x" give nothing.
    if (pos - start < 3) return std::nullopt;
    // For "```cpp" this gives length 3 and rest "cpp".
    return FenceRun{ch, pos - start, line.substr(pos)};
}

FenceLineKind FenceClassifier::classify(std::string_view line) noexcept {
    const std::optional<FenceRun> run = match_fence_line(line);
    // Outside a block any fence line opens one, even with text after its run. Its character and
    // length are kept for the closing test.
    if (!in_block_) {
        if (!run) return FenceLineKind::Prose;
        in_block_ = true;
        open_char_ = run->ch;
        open_length_ = run->length;
        return FenceLineKind::Delimiter;
    }
    // A tilde run never closes a backtick block, and "```" cannot close a block opened with
    // "````"; such lines, like "```cpp" inside a block, count as code.
    if (run && run->ch == open_char_ && run->length >= open_length_ && scan::is_blank(run->rest)) {
        in_block_ = false;
        return FenceLineKind::Delimiter;
    }
    return FenceLineKind::Code;
}

bool has_fence_line(std::string_view text) noexcept {
    return has_fence_run_line(text, '`') || has_fence_run_line(text, '~');
}

std::optional<std::vector<std::string>> extract_code_fences_as_items(std::string_view text) {
    // The code lines of one block are consecutive lines of the text, so the block joined with LF
    // is exactly the stretch of text from its first code line to its last.
    std::vector<std::string> blocks;
    bool opened = false;
    FenceClassifier classifier;
    std::size_t block_begin = 0;
    std::size_t block_end = 0;  // end of the last code line seen, or block_begin when none
    const auto finish_block = [&] {
        // Only LF is trimmed, so empty code lines at either end vanish but a line of spaces keeps
        // its spaces.
        std::string_view code = text.substr(block_begin, block_end - block_begin);
        while (!code.empty() && code.front() == '\n') code.remove_prefix(1);
        while (!code.empty() && code.back() == '\n') code.remove_suffix(1);
        blocks.emplace_back(code);
    };
    for_each_line(text, [&](std::string_view line, std::size_t begin) {
        const bool was_in_block = classifier.in_block();
        const FenceLineKind kind = classifier.classify(line);
        if (kind == FenceLineKind::Delimiter) {
            if (was_in_block) {
                finish_block();
            } else {
                opened = true;
                // The code starts after this line's LF. When the opener is the last line without
                // an LF, this lies one past the end of the text.
                block_begin = block_end = begin + line.size() + 1;
            }
        } else if (kind == FenceLineKind::Code) {
            // Only code lines move block_end, so a block with no code lines stays empty.
            block_end = begin + line.size();
        }
    });
    // Text without any opened block gives nothing, and the clipboard parser then falls back to
    // ordinary splitting.
    if (!opened) return std::nullopt;
    if (classifier.in_block()) {
        // An opening line that is the last line of the text leaves an empty block.
        block_begin = std::min(block_begin, text.size());
        // For "a\n```", block_begin is 6 and block_end 6; both are clamped to 5, the text size,
        // which gives an empty block.
        block_end = std::min(std::max(block_begin, block_end), text.size());
        finish_block();
    }
    return blocks;
}

std::string mark_non_code_lines(std::string_view text, std::string_view marker) {
    if (!has_fence_line(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    FenceClassifier classifier;
    bool first = true;
    for_each_line(text, [&](std::string_view line, std::size_t) {
        const FenceLineKind kind = classifier.classify(line);
        // LF is written only between kept lines, so dropped fence lines leave no empty line
        // behind.
        if (kind == FenceLineKind::Delimiter) return;
        if (!first) out.push_back('\n');
        first = false;
        if (kind == FenceLineKind::Prose && !scan::is_blank(line)) out.append(marker);
        out.append(line);
    });
    return out;
}

}  // namespace relaydesk
