/*
 * Answers per-code-point Unicode queries from generated two-stage tables and maps whole UTF-8
 * strings to upper case, lower case or case folding. properties and case_record index the tables,
 * and encode_mapping turns a record's mapping into UTF-8 bytes. map_case copies ASCII eight bytes
 * at a time, decodes everything else, and writes into a stack chunk that is flushed whenever it
 * might not hold one more mapping. Only lower casing looks at neighbouring characters, for the
 * final-sigma rule.
 */
#include "core/text/unicode.hpp"

#include <algorithm>
#include <cstring>

#include "core/text/unicode_tables.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::text {

namespace {

namespace ut = unicode_tables;

constexpr std::uint8_t CATEGORY_Nd = 9;
static_assert(ut::CATEGORY_NAMES[CATEGORY_Nd] == "Nd");
constexpr std::uint8_t CATEGORY_Lu = 1;
constexpr std::uint8_t CATEGORY_Lo = 5;
constexpr std::uint8_t CATEGORY_No = 11;
static_assert(ut::CATEGORY_NAMES[CATEGORY_Lu] == "Lu" && ut::CATEGORY_NAMES[CATEGORY_Lo] == "Lo");
static_assert(ut::CATEGORY_NAMES[CATEGORY_No] == "No");
constexpr char32_t SIGMA_CAPITAL = 0x03A3;
constexpr char32_t SIGMA_FINAL = 0x03C2;

std::uint8_t properties(char32_t c) noexcept {
    // Values at or above U+110000 get byte 0: category Cn, neither cased nor case-ignorable.
    // Example: U+00E9 reads PROPERTY_STAGE1[1], then entry 0x69 of that block.
    if (c >= ut::CODE_POINT_COUNT) return 0;
    const std::size_t block = ut::PROPERTY_STAGE1[c >> ut::BLOCK_SHIFT];
    return ut::PROPERTY_STAGE2[block * ut::BLOCK_SIZE + (c & (ut::BLOCK_SIZE - 1))];
}

std::uint8_t category_index(char32_t c) noexcept { return properties(c) & ut::CATEGORY_MASK; }

const ut::CaseRecord& case_record(char32_t c) noexcept {
    // Out of range, record 0 is used, which carries no mappings, so the code point maps to itself.
    if (c >= ut::CODE_POINT_COUNT) return ut::CASE_RECORDS[0];
    const std::size_t block = ut::CASE_STAGE1[c >> ut::BLOCK_SHIFT];
    return ut::CASE_RECORDS[ut::CASE_STAGE2[block * ut::BLOCK_SIZE + (c & (ut::BLOCK_SIZE - 1))]];
}

// Writes the UTF-8 form of a scalar value (the tables hold no surrogates); returns its length.
std::size_t encode(char* p, char32_t c) noexcept {
    if (c < 0x80) {
        p[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        p[0] = static_cast<char>(0xC0 | (c >> 6));
        p[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        p[0] = static_cast<char>(0xE0 | (c >> 12));
        p[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        p[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    p[0] = static_cast<char>(0xF0 | (c >> 18));
    p[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    p[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    p[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// decode_next with the two-byte forms (Latin, Greek, Cyrillic, ...) inline.
char32_t decode(std::string_view s, std::size_t& pos) noexcept {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    // Lead bytes C2..DF cannot start an overlong form, so only the continuation byte needs
    // checking; anything else, including a lead at the last byte, goes to decode_next.
    if (b0 >= 0xC2 && b0 <= 0xDF && pos + 1 < s.size()) {
        const auto b1 = static_cast<unsigned char>(s[pos + 1]);
        if ((b1 & 0xC0) == 0x80) {
            pos += 2;
            return (static_cast<char32_t>(b0 & 0x1F) << 6) | (b1 & 0x3F);
        }
    }
    return decode_next(s, pos);
}

// Writes the mapping of `c`; returns the number of bytes (at most MAX_MAPPED_BYTES).
std::size_t encode_mapping(char* p, char32_t c, std::uint16_t mapping) noexcept {
    const ut::CaseMapping& m = ut::CASE_MAPPINGS[mapping];
    // Length 0 means one code point at c + delta, computed signed because delta can be negative;
    // otherwise the expansion's code points are encoded one after another, as for ß -> SS.
    if (m.length == 0) return encode(p, static_cast<char32_t>(static_cast<std::int32_t>(c) + m.delta));
    std::size_t n = 0;
    for (std::size_t i = 0; i < m.length; ++i) n += encode(p + n, ut::CASE_EXPANSIONS[m.offset + i]);
    return n;
}

// Worst case for one mapped code point: three code points of four bytes each, 12. map_case flushes
// its buffer when less than this remains.
constexpr std::size_t MAX_MAPPED_BYTES = ut::MAX_MAPPING_LENGTH * 4;

enum class Mapping { Upper, Lower, Fold };

std::uint16_t mapping_of(const ut::CaseRecord& r, Mapping kind) noexcept {
    switch (kind) {
        case Mapping::Upper: return r.upper;
        case Mapping::Lower: return r.lower;
        case Mapping::Fold: return r.fold;
    }
    return 0;
}

bool is_cased(char32_t c) noexcept { return (properties(c) & ut::CASED_BIT) != 0; }
bool is_case_ignorable(char32_t c) noexcept {
    return (properties(c) & ut::CASE_IGNORABLE_BIT) != 0;
}

// The code point that ends just before `end`, and where it starts. A malformed tail counts as
// one U+FFFD byte, as it does when decoding forwards.
char32_t decode_previous(std::string_view s, std::size_t& end) noexcept {
    // Steps back over at most three continuation bytes, then decodes forwards; only a decode
    // ending exactly at `end` is accepted. Example: "a\x80" with end 2 backs up to 0, decodes "a"
    // ending at 1, so the stray byte alone is returned as U+FFFD and end becomes 1. Needs end > 0.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80)
        --start;
    std::size_t pos = start;
    const char32_t c = decode_next(s, pos);
    if (pos == end) {
        end = start;
        return c;
    }
    end -= 1;
    return REPLACEMENT_CHARACTER;
}

// Final_Sigma: the capital sigma at [at, after) follows a cased letter and precedes none, with
// case-ignorable characters skipped on both sides.
bool is_final_sigma(std::string_view s, std::size_t at, std::size_t after) noexcept {
    // Example: in "ΑΣ" the sigma follows a cased Α and nothing follows it, so it is final; in "ΣΑ"
    // nothing cased precedes it, so it is not.
    bool cased_before = false;
    while (at > 0) {
        const char32_t c = decode_previous(s, at);
        if (!is_case_ignorable(c)) {
            cased_before = is_cased(c);
            break;
        }
    }
    if (!cased_before) return false;
    while (after < s.size()) {
        const char32_t c = decode_next(s, after);
        if (!is_case_ignorable(c)) return !is_cased(c);
    }
    return true;
}

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;
constexpr std::uint64_t repeat_byte(unsigned b) { return 0x0101010101010101ULL * b; }

// Maps eight ASCII bytes at once: flips bit 0x20 of every byte in [first, last].
std::uint64_t map_ascii_word(std::uint64_t w, unsigned char first, unsigned char last) noexcept {
    // Per byte b < 0x80: b + (0x80 - first) sets the high bit exactly when b >= first, and b +
    // (0x7F - last) exactly when b > last; no sum passes 0xFF, so no carry reaches the next byte.
    // The surviving high bit shifted right by two is 0x20. Example, upper: 'a' = 0x61 gives 0x80
    // and 0x66, so it becomes 0x41.
    const std::uint64_t at_least_first = w + repeat_byte(0x80u - first);
    const std::uint64_t above_last = w + repeat_byte(0x7Fu - last);
    const std::uint64_t in_range = at_least_first & ~above_last & HIGH_BITS;
    return w ^ (in_range >> 2);
}

std::string map_case(std::string_view s, Mapping kind) {
    const unsigned char first = kind == Mapping::Upper ? 'a' : 'A';
    const unsigned char last = kind == Mapping::Upper ? 'z' : 'Z';
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    // Output goes through a small buffer: no zero-filled string, no per-byte appends.
    constexpr std::size_t CHUNK = 1024;
    char buffer[CHUNK];
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
        // Flushing before anything is written, once fewer than MAX_MAPPED_BYTES remain, keeps
        // every later write inside the buffer.
        if (used + MAX_MAPPED_BYTES > CHUNK) {
            out.append(buffer, used);
            used = 0;
        }
        // ASCII, eight bytes at a time.
        while (pos + 8 <= s.size() && used + 8 <= CHUNK) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + pos, 8);
            if (w & HIGH_BITS) break;
            w = map_ascii_word(w, first, last);
            std::memcpy(buffer + used, &w, 8);
            used += 8;
            pos += 8;
        }
        // Stopping because the chunk is nearly full loops back to the flush above; a word holding
        // a non-ASCII byte falls through to per-byte handling.
        if (pos >= s.size() || used + MAX_MAPPED_BYTES > CHUNK) continue;
        const auto byte = static_cast<unsigned char>(s[pos]);
        if (byte < 0x80) {
            buffer[used++] = static_cast<char>(byte >= first && byte <= last ? byte ^ 0x20 : byte);
            ++pos;
            continue;
        }
        const std::size_t at = pos;
        const char32_t c = decode(s, pos);
        // `at` and `pos` bound the decoded Σ, so is_final_sigma searches its neighbours outside
        // it; upper casing and folding never take this branch.
        if (kind == Mapping::Lower && c == SIGMA_CAPITAL && is_final_sigma(s, at, pos)) {
            used += encode(buffer + used, SIGMA_FINAL);
        } else {
            used += encode_mapping(buffer + used, c, mapping_of(case_record(c), kind));
        }
    }
    out.append(buffer, used);
    return out;
}

}  // namespace

std::string_view general_category(char32_t c) noexcept {
    return ut::CATEGORY_NAMES[category_index(c)];
}

bool is_decimal_digit(char32_t c) noexcept {
    if (c < 0x80) return c >= '0' && c <= '9';
    return category_index(c) == CATEGORY_Nd;
}

int decimal_digit_value(char32_t c) noexcept {
    if (c < 0x80) return c >= '0' && c <= '9' ? static_cast<int>(c - '0') : -1;
    if (category_index(c) != CATEGORY_Nd) return -1;
    // upper_bound gives the first listed zero above c, so the one before it is the zero of c's
    // run; a code point seven above a listed zero yields 7.
    const char32_t* end = ut::DIGIT_ZEROS + ut::DIGIT_ZERO_COUNT;
    const char32_t* it = std::upper_bound(ut::DIGIT_ZEROS, end, c);
    // Every Nd character lies in a run of ten that starts at a listed zero.
    return static_cast<int>(c - *(it - 1));
}

bool is_letter(char32_t c) noexcept {
    // OR-ing 0x20 maps A..Z onto a..z; neighbours such as '@' (to 0x60) and '[' (to 0x7B) land
    // outside the range.
    if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    const std::uint8_t cat = category_index(c);
    return cat >= CATEGORY_Lu && cat <= CATEGORY_Lo;
}

bool is_alnum(char32_t c) noexcept {
    if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    const std::uint8_t cat = category_index(c);
    return (cat >= CATEGORY_Lu && cat <= CATEGORY_Lo) || (cat >= CATEGORY_Nd && cat <= CATEGORY_No);
}

bool is_word_char(char32_t c) noexcept { return c == '_' || is_alnum(c); }

static_assert(MAX_MAPPED_BYTES <= MAX_CASE_MAPPING_BYTES);

std::size_t write_upper(char32_t c, char* out) noexcept {
    return encode_mapping(out, c, mapping_of(case_record(c), Mapping::Upper));
}
std::size_t write_lower(char32_t c, char* out) noexcept {
    return encode_mapping(out, c, mapping_of(case_record(c), Mapping::Lower));
}

std::string to_upper(std::string_view s) { return map_case(s, Mapping::Upper); }
std::string to_lower(std::string_view s) { return map_case(s, Mapping::Lower); }
std::string case_fold(std::string_view s) { return map_case(s, Mapping::Fold); }

}  // namespace relaydesk::text
