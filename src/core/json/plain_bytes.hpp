#pragma once
// Which bytes a JSON string literal writes as they stand, tested many at a time: the fast paths of
// the writers that lay out large documents.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace relaydesk::json {

// True when none of the eight bytes needs a look of its own: no control character, quote,
// backslash, DEL or non-ASCII byte. Large states are mostly such bytes.
inline bool plain_ascii_word(const char* p) noexcept {
    constexpr std::uint64_t ONES = 0x0101010101010101ULL;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ULL;
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    const auto has_zero = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    const std::uint64_t below_space = (w - ONES * 0x20) & ~w & HIGHS;
    return ((w & HIGHS) | below_space | has_zero(w ^ (ONES * '"')) | has_zero(w ^ (ONES * '\\')) |
            has_zero(w ^ (ONES * 0x7F))) == 0;
}

// True for a byte that changes the literal or needs a look: a control character, quote,
// backslash, DEL or a non-ASCII byte.
constexpr bool needs_look(unsigned char b) noexcept { return b < 0x20 || b == '"' || b == '\\' || b >= 0x7F; }

#if defined(__SSE2__)
// The bytes of `x` that need a look of their own, as all-ones lanes.
inline __m128i look_bytes(__m128i x) noexcept {
    // Signed compare: bytes from 0x80 up are negative, so "below space" takes them too.
    return _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, _mm_set1_epi8(0x20)), _mm_cmpeq_epi8(x, _mm_set1_epi8('"'))),
                        _mm_or_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('\\')), _mm_cmpeq_epi8(x, _mm_set1_epi8(0x7F))));
}
#endif

// Copies `s` to `dest` (room for s.size() bytes) and returns true when its literal is `s` itself in
// quotes in either mode: printable ASCII without a quote or backslash. False: `dest` holds part of
// `s`, and append_string_literal has to write this one. Inline: called once per row of a state.
inline bool copy_if_plain(std::string_view s, char* dest) noexcept {
    const char* const p = s.data();
    const std::size_t n = s.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    if (n >= 16) {
        // Copy and check in the same pass, with one test per string: most rows are plain.
        __m128i hits = _mm_setzero_si128();
        const auto copy16 = [&](std::size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + at), x);
            hits = _mm_or_si128(hits, look_bytes(x));
        };
        for (; i + 16 <= n; i += 16) copy16(i);
        if (i < n) copy16(n - 16);  // the last bytes, overlapping ones already copied
        return _mm_movemask_epi8(hits) == 0;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        if (!plain_ascii_word(p + i)) return false;
        std::memcpy(dest + i, p + i, 8);
    }
    for (; i < n; ++i) {
        if (needs_look(static_cast<unsigned char>(p[i]))) return false;
        dest[i] = p[i];
    }
    return true;
}

}  // namespace relaydesk::json
