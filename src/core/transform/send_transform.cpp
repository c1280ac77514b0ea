#include "core/transform/send_transform.hpp"

#include <cstddef>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "core/transform/width_conversion.hpp"

namespace relaydesk::transform {
namespace {

// Byte length of the white-space character at `pos`, or 0. Works on the bytes directly: every
// member of the set is ASCII or one of a handful of two- and three-byte sequences.
std::size_t white_space_length(std::string_view s, std::size_t pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) return text::is_white_space(b0) ? 1 : 0;
    if (b0 != 0xC2 && (b0 < 0xE1 || b0 > 0xE3)) return 0;
    std::size_t next = pos;
    const char32_t cp = text::decode_next(s, next);
    return cp != text::REPLACEMENT_CHARACTER && text::is_white_space(cp) ? next - pos : 0;
}

}  // namespace

std::string remove_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '\r') {
            out.push_back(' ');
            if (pos + 1 < text.size() && text[pos + 1] == '\n') ++pos;
        } else if (c == '\n') {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string collapse_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (const std::size_t ws = white_space_length(text, pos); ws != 0) {
            pending_space = !out.empty();
            pos += ws;
            continue;
        }
        if (pending_space) {
            out.push_back(' ');
            pending_space = false;
        }
        out.push_back(text[pos]);
        ++pos;
    }
    return out;
}

std::string apply_transform(std::string_view text, const TextTransform& transform) {
    std::string out(text);
    if (transform.is_identity()) return out;
    if (transform.fullwidth_ascii_to_halfwidth) out = fullwidth_ascii_to_halfwidth(out);
    if (transform.halfwidth_kana_to_fullwidth) out = halfwidth_kana_to_fullwidth(out);
    if (transform.remove_line_breaks) out = remove_line_breaks(out);
    if (transform.collapse_whitespace) out = collapse_white_space(out);
    if (transform.trim) out = std::string(text::trim(out));
    if (transform.case_ == "upper") {
        out = text::to_upper(out);
    } else if (transform.case_ == "lower") {
        out = text::to_lower(out);
    }
    return out;
}

}  // namespace relaydesk::transform
