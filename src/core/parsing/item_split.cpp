#include "core/parsing/item_split.hpp"

#include <array>

#include "core/parsing/utf8_scan.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace relaydesk {

namespace {

// Lead bytes of line boundaries: the single-byte ones, and the first bytes of U+0085 (C2 85)
// and U+2028/U+2029 (E2 80 A8/A9).
constexpr std::array<bool, 256> BOUNDARY_LEAD = [] {
    std::array<bool, 256> t{};
    for (unsigned char b : {0x0A, 0x0B, 0x0C, 0x0D, 0x1C, 0x1D, 0x1E, 0xC2, 0xE2}) t[b] = true;
    return t;
}();

// Byte length of the line boundary at `pos`, 0 when there is none; CR LF is one boundary.
inline std::size_t boundary_length(std::string_view s, std::size_t pos) noexcept {
    const unsigned char b = scan::byte_at(s, pos);
    if (b < 0x80) {
        if (b == '\r') return (pos + 1 < s.size() && s[pos + 1] == '\n') ? 2 : 1;
        return 1;  // only boundary bytes reach here
    }
    const std::size_t left = s.size() - pos;
    if (b == 0xC2) return (left >= 2 && scan::byte_at(s, pos + 1) == 0x85) ? 2 : 0;
    if (left >= 3 && scan::byte_at(s, pos + 1) == 0x80) {
        const unsigned char b2 = scan::byte_at(s, pos + 2);
        if (b2 == 0xA8 || b2 == 0xA9) return 3;
    }
    return 0;
}

// Position of the next line boundary at or after `pos` (s.size() when there is none); its byte
// length goes to `length`.
std::size_t find_boundary(std::string_view s, std::size_t pos, std::size_t& length) noexcept {
    const std::size_t size = s.size();
#if defined(__SSE2__)
    // Sixteen bytes at a time, with the two following bytes loaded alongside so that every set
    // bit of the mask is a real boundary: 0A..0D, 1C..1E, C2 85, E2 80 A8, E2 80 A9.
    const auto at_most = [](__m128i x, char limit) {
        return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(limit)), x);
    };
    const auto equals = [](__m128i x, unsigned char value) {
        return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
    };
    while (pos + 18 <= size) {
        const char* p = s.data() + pos;
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
        const __m128i single = _mm_or_si128(at_most(_mm_sub_epi8(v0, _mm_set1_epi8(0x0A)), 3),
                                            at_most(_mm_sub_epi8(v0, _mm_set1_epi8(0x1C)), 2));
        const __m128i nel = _mm_and_si128(equals(v0, 0xC2), equals(v1, 0x85));
        const __m128i separator =
            _mm_and_si128(_mm_and_si128(equals(v0, 0xE2), equals(v1, 0x80)),
                          at_most(_mm_sub_epi8(v2, _mm_set1_epi8(static_cast<char>(0xA8))), 1));
        const unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(single, _mm_or_si128(nel, separator))));
        if (mask != 0) {
            const std::size_t at = pos + static_cast<std::size_t>(__builtin_ctz(mask));
            length = boundary_length(s, at);
            return at;
        }
        pos += 16;
    }
#endif
    for (; pos < size; ++pos) {
        if (!BOUNDARY_LEAD[scan::byte_at(s, pos)]) continue;
        length = boundary_length(s, pos);
        if (length != 0) return pos;
    }
    length = 0;
    return size;
}

}  // namespace

ItemSplitter::ItemSplitter(std::string_view text, std::string_view delimiter) noexcept
    : text_(text), delimiter_(delimiter), newline_mode_(delimiter.empty() || delimiter == "\n") {}

bool ItemSplitter::next(std::string_view& part) noexcept {
    return newline_mode_ ? next_paragraph_part(part) : next_delimited_part(part);
}

bool ItemSplitter::next_paragraph_part(std::string_view& part) noexcept {
    if (holding_) {
        holding_ = false;
        part = held_;
        return true;
    }
    while (!done_) {
        std::size_t length = 0;
        const std::size_t end = find_boundary(text_, pos_, length);
        const std::string_view trimmed = scan::trim(text_.substr(pos_, end - pos_));
        if (length == 0) {
            done_ = true;
        } else {
            pos_ = end + length;
        }
        if (trimmed.empty()) {
            if (seen_text_) blank_run_ = true;
            continue;
        }
        seen_text_ = true;
        if (blank_run_) {
            blank_run_ = false;
            held_ = trimmed;
            holding_ = true;
            part = {};
            return true;
        }
        part = trimmed;
        return true;
    }
    return false;
}

bool ItemSplitter::next_delimited_part(std::string_view& part) noexcept {
    while (!done_) {
        std::size_t end = text_.find(delimiter_, pos_);
        if (end == std::string_view::npos) {
            end = text_.size();
            done_ = true;
        }
        const std::string_view trimmed = scan::trim(text_.substr(pos_, end - pos_));
        pos_ = end + delimiter_.size();
        if (!trimmed.empty()) {
            part = trimmed;
            return true;
        }
    }
    return false;
}

std::vector<std::string> split_items(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> parts;
    ItemSplitter splitter(text, delimiter);
    std::string_view part;
    while (splitter.next(part)) parts.emplace_back(part);
    return parts;
}

}  // namespace relaydesk
