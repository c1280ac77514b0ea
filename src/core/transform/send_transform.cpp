#include "core/transform/send_transform.hpp"

#include <algorithm>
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

namespace {

enum class CaseMode { keep, upper, lower };

// Flips bit 0x20 of every byte of an ASCII word that lies in [first, last].
std::uint64_t map_ascii_word(std::uint64_t w, unsigned char first, unsigned char last) noexcept {
    const std::uint64_t at_least_first = w + ONES * (0x80u - first);
    const std::uint64_t above_last = w + ONES * (0x7Fu - last);
    return w ^ (((at_least_first & ~above_last) & HIGHS) >> 2);
}

// Width conversion, white-space collapsing and case mapping in one pass over the text, with the
// results of running them one after the other (the order of the steps, malformed bytes
// included): plain ASCII words are mapped and copied eight bytes at a time, and no step makes
// a copy of its own. Not for lower case with a capital sigma, whose final form depends on the
// characters around it.
std::string convert_collapse_and_map(std::string_view text, bool fullwidth, bool kana, CaseMode mode) {
    const unsigned char first = mode == CaseMode::lower ? 'A' : 'a';
    const unsigned char last = mode == CaseMode::lower ? 'Z' : 'z';
    const auto map_byte = [&](unsigned char b) {
        return static_cast<char>(mode != CaseMode::keep && b >= first && b <= last ? b ^ 0x20 : b);
    };
    std::string out(text.size() + 2 * text::MAX_CASE_MAPPING_BYTES, '\0');
    std::size_t w = 0;
    // Room for `n` more bytes and a pending space.
    const auto room = [&](std::size_t n) {
        if (out.size() - w < n + 1) out.resize(std::max(out.size() * 2, w + n + 1));
    };
    bool pending_space = false;
    const auto space_if_pending = [&] {
        if (pending_space) out[w++] = ' ';
        pending_space = false;
    };
    const bool widths = fullwidth || kana;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 8 <= text.size() && word_without_space(text.data() + pos)) {
            room(8);
            space_if_pending();
            do {
                std::uint64_t word;
                std::memcpy(&word, text.data() + pos, 8);
                if (mode != CaseMode::keep) word = map_ascii_word(word, first, last);
                room(8);
                std::memcpy(out.data() + w, &word, 8);
                w += 8;
                pos += 8;
            } while (pos + 8 <= text.size() && word_without_space(text.data() + pos));
            continue;
        }
        const auto b = static_cast<unsigned char>(text[pos]);
        if (b < 0x80) {
            if (LEAD_CLASS[b] == ASCII_SPACE) {
                pending_space = w != 0;
            } else {
                room(1);
                space_if_pending();
                out[w++] = map_byte(b);
            }
            ++pos;
            continue;
        }
        char32_t c = 0;
        std::size_t length = 0;
        bool raw = false;  // kept as it stands: neither converted nor mapped
        if (const auto converted = widths ? convert_width_at(text, pos, fullwidth, kana) : std::nullopt) {
            c = converted->to;
            length = converted->length;
            if (c == U' ') {
                pending_space = w != 0;
                pos += length;
                continue;
            }
        } else if (const std::size_t ws = white_space_length(text, pos)) {
            pending_space = w != 0;
            pos += ws;
            continue;
        } else {
            std::size_t next = pos;
            c = text::decode_next(text, next);
            length = next - pos;
            raw = mode == CaseMode::keep;
        }
        room(std::max(text::MAX_CASE_MAPPING_BYTES, length));
        space_if_pending();
        if (raw) {
            std::memcpy(out.data() + w, text.data() + pos, length);
            w += length;
        } else if (c < 0x80) {
            out[w++] = map_byte(static_cast<unsigned char>(c));
        } else if (mode == CaseMode::upper) {
            w += text::write_upper(c, out.data() + w);
        } else if (mode == CaseMode::lower) {
            w += text::write_lower(c, out.data() + w);
        } else {  // a converted kana: three bytes
            out[w++] = static_cast<char>(0xE0 | (c >> 12));
            out[w++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[w++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        pos += length;
    }
    out.resize(w);
    return out;
}

}  // namespace

std::string apply_transform(std::string_view text, const TextTransform& transform) {
    if (transform.is_identity()) return std::string(text);
    const CaseMode mode = transform.case_ == "upper"   ? CaseMode::upper
                          : transform.case_ == "lower" ? CaseMode::lower
                                                       : CaseMode::keep;
    // Collapsing already turns every line break into one space and leaves nothing to trim (line
    // breaks are white space, and no run is kept at either end): those steps change nothing
    // after it, and the rest runs in one pass.
    if (transform.collapse_whitespace && (mode != CaseMode::lower || text.find("\xCE\xA3") == std::string_view::npos))
        return convert_collapse_and_map(text, transform.fullwidth_ascii_to_halfwidth,
                                        transform.halfwidth_kana_to_fullwidth, mode);
    std::string out(text);
    if (transform.fullwidth_ascii_to_halfwidth) out = fullwidth_ascii_to_halfwidth(out);
    if (transform.halfwidth_kana_to_fullwidth) out = halfwidth_kana_to_fullwidth(out);
    if (transform.collapse_whitespace) {
        out = collapse_white_space(out);
    } else {
        if (transform.remove_line_breaks) out = remove_line_breaks(out);
        if (transform.trim) out = std::string(text::trim(out));
    }
    if (mode == CaseMode::upper) out = text::to_upper(out);
    else if (mode == CaseMode::lower) out = text::to_lower(out);
    return out;
}

}  // namespace relaydesk::transform
