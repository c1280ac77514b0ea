#pragma once
// A rough, model-independent token count: one token per CJK character, one per four other
// characters (rounded up). A local estimate only; it matches no real tokenizer.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace relaydesk::tokens {

inline constexpr std::size_t CHARS_PER_TOKEN_OTHER = 4;

// True for the ranges counted one token per character: hiragana and katakana, CJK unified
// ideographs with extension A, CJK compatibility ideographs and Hangul syllables.
constexpr bool is_cjk_token_char(char32_t c) noexcept {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xAC00 && c <= 0xD7A3);
}

std::size_t estimate_tokens(std::string_view text) noexcept;

// The tab total: each row estimated and rounded up by itself, then summed.
std::size_t estimate_tokens_total(std::span<const std::string> rows) noexcept;

}  // namespace relaydesk::tokens
