#pragma once
// The send-time transform as it was before its ASCII fast paths: every step a pass of its own,
// one byte at a time. Kept in the benches only, as the same-run reference the real transform is
// measured against (and compared with for equal results).
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/state/app_state.hpp"
#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "core/transform/width_conversion.hpp"

namespace relaydesk::transform::reference {

namespace width_detail {

// Narrow compatibility targets of U+FF61..U+FF9D, in code-point order.
constexpr std::u32string_view KANA_TARGETS =
    U"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホ"
    U"マミムメモヤユヨラリルレロワン";
constexpr char32_t HALFWIDTH_KANA_FIRST = 0xFF61;
constexpr char32_t HALFWIDTH_KANA_LAST = 0xFF9D;
static_assert(KANA_TARGETS.size() == HALFWIDTH_KANA_LAST - HALFWIDTH_KANA_FIRST + 1);

constexpr char32_t HALFWIDTH_VOICED_MARK = 0xFF9E;
constexpr char32_t HALFWIDTH_SEMI_VOICED_MARK = 0xFF9F;
constexpr char32_t SPACING_VOICED_MARK = 0x309B;
constexpr char32_t SPACING_SEMI_VOICED_MARK = 0x309C;

constexpr std::u32string_view VOICED_BASES = U"カキクケコサシスセソタチツテトハヒフヘホウ";
constexpr std::u32string_view VOICED_FORMS = U"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ";
static_assert(VOICED_BASES.size() == 21 && VOICED_FORMS.size() == 21);
constexpr std::u32string_view SEMI_VOICED_BASES = U"ハヒフヘホ";
constexpr std::u32string_view SEMI_VOICED_FORMS = U"パピプペポ";
static_assert(SEMI_VOICED_BASES.size() == 5 && SEMI_VOICED_FORMS.size() == 5);

// 0 when `base` has no combined form.
inline char32_t combine(char32_t base, std::u32string_view bases, std::u32string_view forms) {
    const std::size_t at = bases.find(base);
    return at == std::u32string_view::npos ? 0 : forms[at];
}

// Every character either step touches is three bytes long, lead byte 0xE3 or 0xEF; all other
// bytes are copied in runs without decoding.
constexpr bool may_start_target(unsigned char b) { return b == 0xE3 || b == 0xEF; }

// The code point of the three-byte sequence at `pos`, or 0 when there is none.
inline char32_t three_byte_at(std::string_view s, std::size_t pos) {
    if (pos + 2 >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xF0) != 0xE0) return 0;
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    const auto b2 = static_cast<unsigned char>(s[pos + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    const char32_t cp = (static_cast<char32_t>(static_cast<unsigned char>(s[pos]) & 0x0F) << 12) |
                        (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
    return cp >= 0x800 ? cp : 0;
}

}  // namespace width_detail
using namespace width_detail;

inline std::string fullwidth_ascii_to_halfwidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!may_start_target(static_cast<unsigned char>(text[pos]))) continue;
        const char32_t cp = three_byte_at(text, pos);
        char ascii = 0;
        if (cp >= FULLWIDTH_ASCII_START && cp <= FULLWIDTH_ASCII_END) {
            ascii = static_cast<char>(cp - FULLWIDTH_TO_ASCII_OFFSET);
        } else if (cp == IDEOGRAPHIC_SPACE) {
            ascii = ' ';
        } else {
            continue;
        }
        out.append(text, copied, pos - copied);
        out.push_back(ascii);
        pos += 2;
        copied = pos + 1;
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

inline std::string halfwidth_kana_to_fullwidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t pos = text.find('\xEF'); pos != std::string_view::npos;
         pos = text.find('\xEF', pos + 1)) {
        const char32_t cp = three_byte_at(text, pos);
        char32_t full = 0;
        std::size_t consumed = 3;
        if (cp >= HALFWIDTH_KANA_FIRST && cp <= HALFWIDTH_KANA_LAST) {
            full = KANA_TARGETS[cp - HALFWIDTH_KANA_FIRST];
            const char32_t next = three_byte_at(text, pos + 3);
            char32_t combined = 0;
            if (next == HALFWIDTH_VOICED_MARK) {
                combined = combine(full, VOICED_BASES, VOICED_FORMS);
            } else if (next == HALFWIDTH_SEMI_VOICED_MARK) {
                combined = combine(full, SEMI_VOICED_BASES, SEMI_VOICED_FORMS);
            }
            if (combined != 0) {
                full = combined;
                consumed = 6;
            }
        } else if (cp == HALFWIDTH_VOICED_MARK) {
            full = SPACING_VOICED_MARK;
        } else if (cp == HALFWIDTH_SEMI_VOICED_MARK) {
            full = SPACING_SEMI_VOICED_MARK;
        } else {
            continue;
        }
        out.append(text, copied, pos - copied);
        text::append_utf8(out, full);
        pos += consumed - 1;
        copied = pos + 1;
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}


namespace space_detail {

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

// Byte length of the white-space character at `pos`, or 0.
inline std::size_t white_space_length(std::string_view s, std::size_t pos) {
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

}  // namespace space_detail
using namespace space_detail;

inline std::string remove_line_breaks(std::string_view text) {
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

inline std::string collapse_white_space(std::string_view text) {
    // Written through a raw cursor: rows are short, but a pasted log can be megabytes of short
    // words, where per-word appends dominate.
    std::string out(text.size(), '\0');
    char* const begin = out.data();
    char* write = begin;
    bool pending_space = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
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

inline std::string apply_transform(std::string_view text, const TextTransform& transform) {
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


}  // namespace relaydesk::transform::reference
