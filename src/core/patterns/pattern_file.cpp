/*
 * Turns a pattern file's bytes into a list of trimmed pattern lines, and loads such files from
 * disk. parse_pattern_lines drops a byte-order mark and rejects invalid UTF-8. It then walks byte
 * by byte, cutting wherever line_break_length reports a boundary, and hands each piece to
 * add_line, which discards blank and "#" lines. load_custom_patterns probes the file first, so
 * that a missing file and an unreadable one lead to different results for the caller.
 */
#include "core/patterns/pattern_file.hpp"

#include <cstddef>
#include <exception>

#include "core/files/file_io.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::patterns {
namespace {

// Byte length of the line boundary at `pos` (CR LF counts as one boundary), or 0.
std::size_t line_break_length(std::string_view s, std::size_t pos) {
    // Only lead bytes are tested here. CR LF returns 2 so that no empty line appears between the
    // two bytes: for "a\r\nb" the boundary at position 1 has length 2, giving the lines "a" and
    // "b".
    const auto b0 = static_cast<unsigned char>(s[pos]);
    switch (b0) {
        case '\r':
            return pos + 1 < s.size() && s[pos + 1] == '\n' ? 2 : 1;
        case '\n':
        case 0x0B:
        case 0x0C:
        case 0x1C:
        case 0x1D:
        case 0x1E:
            return 1;
        case 0xC2:  // U+0085
            // A 0xC2 followed by anything else (U+00A0, for example) returns 0, so that character
            // stays inside the line.
            return pos + 1 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x85 ? 2 : 0;
        case 0xE2:  // U+2028, U+2029
            return pos + 2 < s.size() && static_cast<unsigned char>(s[pos + 1]) == 0x80 &&
                           (static_cast<unsigned char>(s[pos + 2]) == 0xA8 ||
                            static_cast<unsigned char>(s[pos + 2]) == 0xA9)
                       ? 3
                       : 0;
        default:
            return 0;
    }
}

void add_line(std::string_view line, std::vector<std::string>& out) {
    // The trim comes before the "#" test, so "  # note" counts as a comment, and each stored
    // pattern carries no surrounding white space.
    const std::string_view trimmed = text::trim(line);
    if (trimmed.empty() || trimmed.front() == '#') return;
    out.emplace_back(trimmed);
}

}  // namespace

std::optional<std::vector<std::string>> parse_pattern_lines(std::string_view bytes) {
    try {
        bytes = files::strip_utf8_bom(bytes);
        if (!text::is_valid_utf8(bytes)) return std::nullopt;
        std::vector<std::string> found;
        std::size_t line_start = 0;
        std::size_t pos = 0;
        while (pos < bytes.size()) {
            if (const std::size_t brk = line_break_length(bytes, pos); brk != 0) {
                add_line(bytes.substr(line_start, pos - line_start), found);
                pos += brk;
                line_start = pos;
            } else {
                ++pos;
            }
        }
        // The text after the last break is always passed on; after a trailing break it is empty,
        // and add_line drops it.
        add_line(bytes.substr(line_start), found);
        // A file of only comments and blank lines gives the same absent result as undecodable
        // bytes.
        if (found.empty()) return std::nullopt;
        return found;
    } catch (const std::exception&) {  // out of memory on a huge file: treat as unreadable
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> load_pattern_lines(const std::filesystem::path& path) {
    try {
        const std::optional<std::string> bytes = files::read_file(path);
        if (!bytes) return std::nullopt;
        return parse_pattern_lines(*bytes);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

LoadedPatterns load_custom_patterns(const std::filesystem::path& path) {
    const files::FilePresence presence = files::probe_file(path);
    // A missing file leaves both fields empty, so the built-in list applies. An unknown state
    // carries only the probe's error.
    if (presence.outcome == files::FilePresence::Outcome::absent) return {};
    if (presence.outcome == files::FilePresence::Outcome::unknown) return LoadedPatterns{std::nullopt, presence.error};
    files::FileRead read = files::read_file_retrying(path);
    if (read.absent()) return {};
    if (read.failed()) return LoadedPatterns{std::nullopt, std::move(read.error)};
    // The bytes were read, so read_error stays empty even when parsing yields no patterns.
    return LoadedPatterns{parse_pattern_lines(read.bytes), std::nullopt};
}

}  // namespace relaydesk::patterns
