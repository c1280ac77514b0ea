#pragma once
// Layout of the Unicode tables that tools/unicode_gen writes into the build tree. Shared by the
// generator (which fills them) and unicode.cpp (which reads them), so the two cannot drift.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace relaydesk::text::unicode_tables {

inline constexpr char32_t CODE_POINT_COUNT = 0x110000;

// Two-stage tables: STAGE1[cp >> BLOCK_SHIFT] names a block of STAGE2 that holds the values of
// the BLOCK_SIZE code points sharing that prefix. Identical blocks are stored once.
inline constexpr unsigned BLOCK_SHIFT = 7;
inline constexpr std::size_t BLOCK_SIZE = std::size_t{1} << BLOCK_SHIFT;
inline constexpr std::size_t STAGE1_SIZE = CODE_POINT_COUNT >> BLOCK_SHIFT;

// General categories; the index is stored in the low five bits of a property byte.
inline constexpr std::string_view CATEGORY_NAMES[] = {
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Mc", "Me", "Nd", "Nl", "No", "Pc", "Pd", "Ps",
    "Pe", "Pi", "Pf", "Po", "Sm", "Sc", "Sk", "So", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs", "Co"};
inline constexpr std::uint8_t CATEGORY_MASK = 0x1F;
inline constexpr std::uint8_t CASED_BIT = 0x20;           // derived property Cased
inline constexpr std::uint8_t CASE_IGNORABLE_BIT = 0x40;  // derived property Case_Ignorable

extern const std::uint16_t PROPERTY_STAGE1[STAGE1_SIZE];
extern const std::uint8_t PROPERTY_STAGE2[];

// A case mapping: a delta for one code point (length 0), or `length` code points taken from
// CASE_EXPANSIONS at `offset`. Mapping 0 is the identity.
struct CaseMapping {
    std::int32_t delta;
    std::uint16_t offset;
    std::uint8_t length;
};

// SpecialCasing maps one code point to at most three; the generator checks it.
inline constexpr std::size_t MAX_MAPPING_LENGTH = 3;

// The three full mappings of one code point, as indices into CASE_MAPPINGS. Record 0 has none.
struct CaseRecord {
    std::uint16_t upper;
    std::uint16_t lower;
    std::uint16_t fold;
};

extern const std::uint16_t CASE_STAGE1[STAGE1_SIZE];
extern const std::uint16_t CASE_STAGE2[];
extern const CaseRecord CASE_RECORDS[];
extern const CaseMapping CASE_MAPPINGS[];
extern const char32_t CASE_EXPANSIONS[];

// The digit zero of every run of ten Nd characters, ascending (each run is zero..nine).
extern const char32_t DIGIT_ZEROS[];
extern const std::size_t DIGIT_ZERO_COUNT;

extern const char UNICODE_VERSION[];

}  // namespace relaydesk::text::unicode_tables
