/*
 * Rewrites UTF-8 text with two width conversions, either over a whole string or one character at a
 * time. Both whole-string functions keep `copied`, the first input byte not yet written to `out`,
 * and copy untouched bytes in runs. They decode only three-byte sequences at lead bytes a
 * conversion can start with. convert_width_at applies the same tables and the same base-plus-mark
 * combining, so a caller converting inside another pass gets the same characters as the
 * whole-string functions.
 */
#include "core/transform/width_conversion.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/text/utf8.hpp"

namespace relaydesk::transform {
namespace {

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

// Parallel tables: the base at an index combines with a voiced mark into the form at the same
// index.
constexpr std::u32string_view VOICED_BASES = U"カキクケコサシスセソタチツテトハヒフヘホウ";
constexpr std::u32string_view VOICED_FORMS = U"ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ";
static_assert(VOICED_BASES.size() == 21 && VOICED_FORMS.size() == 21);
constexpr std::u32string_view SEMI_VOICED_BASES = U"ハヒフヘホ";
constexpr std::u32string_view SEMI_VOICED_FORMS = U"パピプペポ";
static_assert(SEMI_VOICED_BASES.size() == 5 && SEMI_VOICED_FORMS.size() == 5);

// 0 when `base` has no combined form.
char32_t combine(char32_t base, std::u32string_view bases, std::u32string_view forms) {
    // A base missing from `bases` gives 0, and no entry of `forms` is 0, so callers can test the
    // result against 0.
    const std::size_t at = bases.find(base);
    return at == std::u32string_view::npos ? 0 : forms[at];
}

// Every character either step touches is three bytes long, lead byte 0xE3 or 0xEF; all other
// bytes are copied in runs without decoding.
constexpr bool may_start_target(unsigned char b) { return b == 0xE3 || b == 0xEF; }

// True when no byte of the eight at `p` has its high bit set, that is, all eight are ASCII; memcpy
// reads them without any alignment need, and the caller must have eight bytes left.
bool ascii_word(const char* p) noexcept {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return (w & 0x8080808080808080ULL) == 0;
}

// The code point of the three-byte sequence at `pos`, or 0 when there is none.
char32_t three_byte_at(std::string_view s, std::size_t pos) {
    // Needs all three bytes inside `s` and a lead of the form 1110xxxx, so a sequence cut short at
    // the end gives 0.
    if (pos + 2 >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xF0) != 0xE0) return 0;
    const auto b1 = static_cast<unsigned char>(s[pos + 1]);
    const auto b2 = static_cast<unsigned char>(s[pos + 2]);
    if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
    const char32_t cp = (static_cast<char32_t>(static_cast<unsigned char>(s[pos]) & 0x0F) << 12) |
                        (static_cast<char32_t>(b1 & 0x3F) << 6) | (b2 & 0x3F);
    // Values below 0x800 are overlong encodings and give 0, so such bytes are copied unchanged
    // rather than converted.
    return cp >= 0x800 ? cp : 0;
}

}  // namespace

std::string fullwidth_ascii_to_halfwidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        // Runs of ASCII, eight bytes at a time.
        while (pos + 8 <= text.size() && ascii_word(text.data() + pos)) pos += 8;
        if (pos >= text.size()) break;
        // Every other byte, continuation bytes of longer characters included, stays in the pending
        // run and is copied later.
        if (!may_start_target(static_cast<unsigned char>(text[pos]))) continue;
        const char32_t cp = three_byte_at(text, pos);
        char ascii = 0;
        // Example: U+FF21 minus 0xFEE0 is 0x41, 'A'; U+3000 becomes 0x20.
        if (cp >= FULLWIDTH_ASCII_START && cp <= FULLWIDTH_ASCII_END) {
            ascii = static_cast<char>(cp - FULLWIDTH_TO_ASCII_OFFSET);
        } else if (cp == IDEOGRAPHIC_SPACE) {
            ascii = ' ';
        } else {
            continue;
        }
        out.append(text, copied, pos - copied);
        out.push_back(ascii);
        // Together with the loop's ++pos this steps over all three bytes, and `copied` then points
        // just past them.
        pos += 2;
        copied = pos + 1;
    }
    // Appends what follows the last conversion, or the whole text when nothing changed.
    out.append(text, copied, std::string_view::npos);
    return out;
}

std::string halfwidth_kana_to_fullwidth(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    // Every code point handled here, the kana and both marks, lies in U+FF61..U+FF9F, whose UTF-8
    // lead byte is 0xEF, so only those bytes are examined.
    for (std::size_t pos = text.find('\xEF'); pos != std::string_view::npos;
         pos = text.find('\xEF', pos + 1)) {
        const char32_t cp = three_byte_at(text, pos);
        char32_t full = 0;
        std::size_t consumed = 3;
        if (cp >= HALFWIDTH_KANA_FIRST && cp <= HALFWIDTH_KANA_LAST) {
            full = KANA_TARGETS[cp - HALFWIDTH_KANA_FIRST];
            const char32_t next = three_byte_at(text, pos + 3);
            char32_t combined = 0;
            // Example: half-width KA followed by the half-width voiced mark becomes one full-width
            // GA and consumes six bytes. A base with no voiced form consumes only three bytes and
            // leaves the mark for the next find, where it becomes the spacing mark.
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
        // Moves to the last consumed byte, so the next find starts right after the replaced
        // sequence.
        pos += consumed - 1;
        copied = pos + 1;
    }
    out.append(text, copied, std::string_view::npos);
    return out;
}

std::optional<WidthConversion> convert_width_at(std::string_view text, std::size_t pos, bool fullwidth_ascii,
                                                bool halfwidth_kana) noexcept {
    // Expects `pos < text.size()`, because text[pos] is read before any bounds check.
    if (!may_start_target(static_cast<unsigned char>(text[pos]))) return std::nullopt;
    const char32_t cp = three_byte_at(text, pos);
    if (fullwidth_ascii) {
        if (cp >= FULLWIDTH_ASCII_START && cp <= FULLWIDTH_ASCII_END)
            return WidthConversion{cp - FULLWIDTH_TO_ASCII_OFFSET, 3};
        if (cp == IDEOGRAPHIC_SPACE) return WidthConversion{U' ', 3};
    }
    // With kana conversion off, any character that is not full-width ASCII and not the ideographic
    // space stays unconverted.
    if (!halfwidth_kana) return std::nullopt;
    if (cp >= HALFWIDTH_KANA_FIRST && cp <= HALFWIDTH_KANA_LAST) {
        const char32_t full = KANA_TARGETS[cp - HALFWIDTH_KANA_FIRST];
        const char32_t next = three_byte_at(text, pos + 3);
        char32_t combined = 0;
        if (next == HALFWIDTH_VOICED_MARK) combined = combine(full, VOICED_BASES, VOICED_FORMS);
        else if (next == HALFWIDTH_SEMI_VOICED_MARK) combined = combine(full, SEMI_VOICED_BASES, SEMI_VOICED_FORMS);
        return combined != 0 ? WidthConversion{combined, 6} : WidthConversion{full, 3};
    }
    if (cp == HALFWIDTH_VOICED_MARK) return WidthConversion{SPACING_VOICED_MARK, 3};
    if (cp == HALFWIDTH_SEMI_VOICED_MARK) return WidthConversion{SPACING_SEMI_VOICED_MARK, 3};
    return std::nullopt;
}

}  // namespace relaydesk::transform
