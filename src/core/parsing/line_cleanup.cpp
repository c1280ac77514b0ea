#include "core/parsing/line_cleanup.hpp"

#include "core/parsing/code_fences.hpp"
#include "core/parsing/line_walk.hpp"
#include "core/parsing/utf8_scan.hpp"

namespace relaydesk {

namespace {

constexpr std::string_view BULLET = "\u2022";

// End of the white-space run that starts at `pos`; 0 when no white space starts there.
std::size_t required_white_space_end(std::string_view line, std::size_t pos) noexcept {
    if (pos >= line.size() || scan::white_space_length(line, pos) == 0) return 0;
    return scan::skip_white_space(line, pos);
}

template <class Matcher>
std::string strip_each_line(std::string_view text, Matcher&& match_length) {
    std::string out;
    out.reserve(text.size());
    bool first = true;
    for_each_line(text, [&](std::string_view line, std::size_t) {
        if (!first) out.push_back('\n');
        first = false;
        out.append(line.substr(match_length(line)));
    });
    return out;
}

}  // namespace

std::size_t list_marker_length(std::string_view line) noexcept {
    std::size_t pos = scan::skip_white_space(line, 0);
    if (pos == line.size()) return 0;
    const char c = line[pos];
    if (c == '-' || c == '*') {
        ++pos;
    } else if (line.substr(pos, BULLET.size()) == BULLET) {
        pos += BULLET.size();
    } else {
        std::size_t digit = scan::decimal_digit_length(line, pos);
        if (digit == 0) return 0;
        do {
            pos += digit;
        } while (pos < line.size() && (digit = scan::decimal_digit_length(line, pos)) != 0);
        if (pos == line.size() || (line[pos] != '.' && line[pos] != ')')) return 0;
        ++pos;
    }
    return required_white_space_end(line, pos);
}

std::size_t prompt_symbol_length(std::string_view line) noexcept {
    const std::size_t pos = scan::skip_white_space(line, 0);
    if (pos == line.size() || (line[pos] != '$' && line[pos] != '>')) return 0;
    return required_white_space_end(line, pos + 1);
}

std::string strip_list_markers(std::string_view text) {
    return strip_each_line(text, list_marker_length);
}

std::string strip_prompt_symbols(std::string_view text) {
    return strip_each_line(text, prompt_symbol_length);
}

std::string apply_ai_cleanup(std::string_view text, const CleanupOptions& options) {
    if (!options.any()) return std::string(text);
    const bool marking = options.mark_fences && has_fence_line(text);
    const std::string_view marker = options.skip_marker;
    if (marking && marker.find('\n') != std::string_view::npos) {
        // A marker holding a line feed adds lines of its own, which the later steps must see as
        // separate lines, so run the steps one after the other.
        std::string out = mark_non_code_lines(text, marker);
        if (options.strip_list_markers) out = strip_list_markers(out);
        if (options.strip_prompt_symbols) out = strip_prompt_symbols(out);
        return out;
    }
    // All steps work line by line, so one pass over the lines gives the same result as three.
    // Each line is copied once; a marker or symbol found at its start is then cut off in place.
    std::string out;
    out.reserve(text.size() + (marking ? text.size() / 8 : 0));
    FenceClassifier classifier;
    bool first = true;
    for_each_line(text, [&](std::string_view line, std::size_t) {
        bool mark = false;
        if (marking) {
            const FenceLineKind kind = classifier.classify(line);
            if (kind == FenceLineKind::Delimiter) return;
            mark = kind == FenceLineKind::Prose && !scan::is_blank(line);
        }
        if (!first) out.push_back('\n');
        first = false;
        const std::size_t start = out.size();
        if (mark) out.append(marker);
        out.append(line);
        if (options.strip_list_markers) {
            const std::size_t n = list_marker_length(std::string_view(out).substr(start));
            if (n != 0) out.erase(start, n);
        }
        if (options.strip_prompt_symbols) {
            const std::size_t n = prompt_symbol_length(std::string_view(out).substr(start));
            if (n != 0) out.erase(start, n);
        }
    });
    return out;
}

}  // namespace relaydesk
