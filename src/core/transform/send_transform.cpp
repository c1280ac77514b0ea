#include "core/transform/send_transform.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "core/transform/width_conversion.hpp"

namespace relaydesk::transform {
namespace {

// What a lead byte says about white space: never, a one-byte member, or a possible start of a
// two- or three-byte member (U+0085, U+00A0, U+1680, U+2000 block, U+3000).
enum : unsigned char { NOT_SPACE, ASCII_SPACE, MAYBE_SPACE };

constexpr std::array<unsigned char, 256> LEAD_CLASS = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned c = 0; c < 0x80; ++c)
        table[c] = text::is_white_space(c) ? ASCII_SPACE : NOT_SPACE;
    table[0xC2] = table[0xE1] = table[0xE2] = table[0xE3] = MAYBE_SPACE;
    return table;
}();

constexpr std::uint64_t ONES = 0x0101010101010101ULL;
constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;

// True when none of the eight bytes at `p` can be or start white space: all ASCII above the
// space character. Most of a large text is such words and is copied without a look per byte.
bool word_without_space(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const std::uint64_t space_or_below = (w - ONES * 0x21) & ~w & HIGHS;
    return ((w & HIGHS) | space_or_below) == 0;
}

// Byte length of the white-space character at `pos`, or 0.
std::size_t white_space_length(std::string_view s, std::size_t pos) {
    switch (LEAD_CLASS[static_cast<unsigned char>(s[pos])]) {
        case NOT_SPACE:
            return 0;
        case ASCII_SPACE:
            return 1;
        default: {
            std::size_t next = pos;
            const char32_t cp = text::decode_next(s, next);
            return cp != text::REPLACEMENT_CHARACTER && text::is_white_space(cp) ? next - pos : 0;
        }
    }
}

}  // namespace

std::string remove_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    std::size_t next_cr = text.find('\r');
    std::size_t next_lf = text.find('\n');
    while (pos < text.size()) {
        const std::size_t brk = next_cr < next_lf ? next_cr : next_lf;
        if (brk == std::string_view::npos) break;
        out.append(text.substr(pos, brk - pos)).push_back(' ');
        pos = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
        if (next_cr < pos) next_cr = text.find('\r', pos);
        if (next_lf < pos) next_lf = text.find('\n', pos);
    }
    if (pos < text.size()) out.append(text.substr(pos));
    return out;
}

std::string collapse_white_space(std::string_view text) {
    // Written through a raw cursor: rows are short, but a pasted log can be megabytes of short
    // words, where per-word appends dominate.
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* write = begin;
    bool pending_space = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 8 <= text.size() && word_without_space(text.data() + pos)) {
            if (pending_space) {
                *write++ = ' ';
                pending_space = false;
            }
            do {
                std::memcpy(write, text.data() + pos, 8);
                write += 8;
                pos += 8;
            } while (pos + 8 <= text.size() && word_without_space(text.data() + pos));
            continue;
        }
        const std::size_t ws = white_space_length(text, pos);
        if (ws != 0) {
            pending_space = write != begin;
            pos += ws;
            continue;
        }
        if (pending_space) {
            *write++ = ' ';
            pending_space = false;
        }
        *write++ = text[pos++];
    }
    out.resize(static_cast<std::size_t>(write - begin));
    return out;
}

std::string apply_transform(std::string_view text, const TextTransform& transform) {
    std::string out(text);
    if (transform.is_identity()) return out;
    if (transform.fullwidth_ascii_to_halfwidth) out = fullwidth_ascii_to_halfwidth(out);
    if (transform.halfwidth_kana_to_fullwidth) out = halfwidth_kana_to_fullwidth(out);
    // Collapsing already turns every line break into one space and leaves nothing to trim (line
    // breaks are white space, and no run is kept at either end): those passes would change
    // nothing after it.
    if (transform.collapse_whitespace) {
        out = collapse_white_space(out);
    } else {
        if (transform.remove_line_breaks) out = remove_line_breaks(out);
        if (transform.trim) out = std::string(text::trim(out));
    }
    if (transform.case_ == "upper") {
        out = text::to_upper(out);
    } else if (transform.case_ == "lower") {
        out = text::to_lower(out);
    }
    return out;
}

}  // namespace relaydesk::transform
