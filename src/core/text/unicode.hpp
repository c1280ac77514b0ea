#pragma once
// Unicode character properties and full case mappings. The tables are generated at build time
// from the Unicode Character Database (UnicodeData.txt, SpecialCasing.txt, CaseFolding.txt) by
// tools/unicode_gen; no ICU. Input strings are UTF-8; malformed sequences become U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace relaydesk::text {

// General category, e.g. "Lu", "Nd", "Zs"; "Cn" for unassigned code points and values above
// U+10FFFF (surrogates are "Cs", private use "Co").
std::string_view general_category(char32_t c) noexcept;

// General category Nd (decimal digit): ASCII 0-9, full-width digits, Arabic-Indic digits, ...
bool is_decimal_digit(char32_t c) noexcept;

// 0..9 for an Nd character, -1 otherwise.
int decimal_digit_value(char32_t c) noexcept;

// General category L* (Lu, Ll, Lt, Lm, Lo).
bool is_letter(char32_t c) noexcept;

// A letter (L*) or a number (N*) of any script.
bool is_alnum(char32_t c) noexcept;

// What the regular expressions' \w accepts: is_alnum or the underscore.
bool is_word_char(char32_t c) noexcept;

// Full case mappings: one code point may map to several (ß -> SS, ﬁ -> FI, İ -> i̇).
// Only the unconditional mappings apply; to_lower additionally applies the final-sigma rule
// (Σ at the end of a word becomes ς).
std::string to_upper(std::string_view s);
std::string to_lower(std::string_view s);

// One code point's mapping as to_upper gives it, and as to_lower gives it outside the final-sigma
// rule, written at `out` (room for MAX_CASE_MAPPING_BYTES); returns the number of bytes. For
// callers that map text while doing other work in the same pass.
inline constexpr std::size_t MAX_CASE_MAPPING_BYTES = 16;
std::size_t write_upper(char32_t c, char* out) noexcept;
std::size_t write_lower(char32_t c, char* out) noexcept;

// Full case folding (CaseFolding.txt statuses C and F): the form to compare case-insensitively.
std::string case_fold(std::string_view s);

}  // namespace relaydesk::text
