#include "core/text/unicode.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::text {
namespace {

struct CaseRow {
    const char* input;
    const char* expected;
};

TEST(UnicodeCase, ToUpperUsesFullMappings) {
    const CaseRow rows[] = {
        {"", ""},
        {"hello, World 42!", "HELLO, WORLD 42!"},
        {"straße", "STRASSE"},           // ß -> SS
        {"\xEF\xAC\x81x", "FIX"},        // ﬁ ligature -> FI
        {"\xEF\xAC\x83", "FFI"},         // ﬃ
        {"ŉ", "\xCA\xBCN"},              // ŉ -> ʼN
        {"ΐ", "\xCE\x99\xCC\x88\xCC\x81"},  // three code points
        {"αβγ ως", "ΑΒΓ ΩΣ"},            // final sigma upper-cases like any sigma
        {"ǆ ǅ", "Ǆ Ǆ"},                  // digraph: lower and title case both go to upper
        {"ÿ", "Ÿ"},                      // Latin-1 letter whose capital lies outside Latin-1
        {"ı i", "I I"},                  // dotless i; no Turkish rule for i
        {"日本語 😀", "日本語 😀"},      // uncased text is copied as it is
        {"𐐨", "𐐀"},                     // Deseret, outside the BMP
    };
    for (const auto& r : rows) EXPECT_EQ(to_upper(r.input), r.expected) << r.input;
}

TEST(UnicodeCase, ToLowerUsesFullMappingsAndFinalSigma) {
    const CaseRow rows[] = {
        {"HELLO, World 42!", "hello, world 42!"},
        {"İstanbul", "i\xCC\x87stanbul"},  // İ -> i + combining dot above
        {"ẞ", "ß"},
        {"ǅ", "ǆ"},
        {"ΟΔΥΣΣΕΥΣ", "οδυσσευς"},      // final sigma at the end of the word only
        {"ΣΑΣ ΣΑΣ.", "σας σας."},     // also before punctuation and white space
        {"Σ", "σ"},                   // alone: not preceded by a cased letter
        {"ΑΣ'Α", "ασ'α"},             // a case-ignorable apostrophe does not end the word
        {"ΑΣ'", "ας'"},
        {"Α'Σ", "α'ς"},               // skipped on the left as well
        {"1Σ", "1σ"},                 // a digit is not cased
        {"𐐀", "𐐨"},
    };
    for (const auto& r : rows) EXPECT_EQ(to_lower(r.input), r.expected) << r.input;
}

TEST(UnicodeCase, CaseFoldUsesFullFolding) {
    const CaseRow rows[] = {
        {"Straße", "strasse"},
        {"ẞ", "ss"},                  // capital sharp s folds fully, too
        {"ΣΑΣ ς", "σασ σ"},           // every sigma folds to the same letter
        {"\xEF\xAC\x81", "fi"},
        {"İ", "i\xCC\x87"},
        {"µ", "μ"},                   // micro sign folds to Greek mu
        {"K", "k"},                   // Kelvin sign
        {"ABC", "abc"},
    };
    for (const auto& r : rows) EXPECT_EQ(case_fold(r.input), r.expected) << r.input;
    EXPECT_EQ(case_fold("MASSE"), case_fold("Maße"));
}

TEST(UnicodeCase, MalformedInputBecomesReplacementCharacter) {
    EXPECT_EQ(to_upper("a\xFF" "b"), "A\xEF\xBF\xBD" "B");
    EXPECT_EQ(to_lower("\xC3"), "\xEF\xBF\xBD");
    EXPECT_EQ(to_lower("Σ\xCE"), "σ\xEF\xBF\xBD");
}

TEST(UnicodeCase, LongMixedTextKeepsEveryCharacter) {
    // Crosses the internal chunk size and switches between ASCII and other scripts often.
    std::string text, upper;
    for (int i = 0; i < 3000; ++i) {
        text += "abc é ß ";
        upper += "ABC É SS ";
    }
    EXPECT_EQ(to_upper(text), upper);
    std::string ascii(10'000, 'q');
    ascii[5'001] = 'Q';
    EXPECT_EQ(to_lower(ascii), std::string(10'000, 'q'));
}

TEST(UnicodeProperties, GeneralCategory) {
    const struct {
        char32_t c;
        const char* category;
    } rows[] = {
        {U'A', "Lu"},   {U'a', "Ll"},    {U'ǅ', "Lt"},     {U'ʰ', "Lm"},      {U'日', "Lo"},
        {0x0301, "Mn"}, {U'0', "Nd"},    {U'Ⅻ', "Nl"},     {U'½', "No"},      {U'_', "Pc"},
        {U' ', "Zs"},   {0x2028, "Zl"},  {0x2029, "Zp"},   {0x0007, "Cc"},    {0x200B, "Cf"},
        {0xD800, "Cs"}, {0xE000, "Co"},  {0x0378, "Cn"},   {0x10FFFF, "Cn"},  {0x110000, "Cn"},
        {0x4DBF, "Lo"}, {0x20000, "Lo"}, {0x2A6DF, "Lo"},  {0xF0000, "Co"},   {U'😀', "So"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(general_category(r.c), r.category) << std::hex << static_cast<unsigned>(r.c);
}

TEST(UnicodeProperties, DecimalDigits) {
    const struct {
        char32_t c;
        int value;
    } rows[] = {
        {U'0', 0},     {U'9', 9},     {0xFF10, 0},  {0xFF19, 9},   // full-width
        {0x0663, 3},   {0x06F7, 7},   {0x0967, 1},  {0x1D7CE, 0},  // Arabic-Indic, Devanagari
        {0x1D7FF, 9},  {0x1FBF5, 5},                              // mathematical, segmented
        {U'a', -1},    {U'½', -1},    {U'²', -1},   {U'Ⅻ', -1},    // No and Nl are not Nd
        {0x3007, -1},  {0x0660 - 1, -1}, {0x110000, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(decimal_digit_value(r.c), r.value) << std::hex << static_cast<unsigned>(r.c);
        EXPECT_EQ(is_decimal_digit(r.c), r.value >= 0) << std::hex << static_cast<unsigned>(r.c);
    }
}

TEST(UnicodeProperties, LetterAndWordCharacters) {
    EXPECT_TRUE(is_letter(U'x'));
    EXPECT_TRUE(is_letter(U'Ж'));
    EXPECT_TRUE(is_letter(U'日'));
    EXPECT_FALSE(is_letter(U'1'));
    EXPECT_FALSE(is_letter(U'_'));
    EXPECT_FALSE(is_letter(0x0301));
    EXPECT_TRUE(is_alnum(0xFF13));
    EXPECT_TRUE(is_alnum(U'½'));
    EXPECT_FALSE(is_alnum(U'_'));
    EXPECT_FALSE(is_alnum(U'-'));
    EXPECT_TRUE(is_word_char(U'_'));
    EXPECT_TRUE(is_word_char(U'ß'));
    EXPECT_FALSE(is_word_char(U' '));
    EXPECT_FALSE(is_word_char(0x0301));  // marks are not word characters
}

}  // namespace
}  // namespace relaydesk::text
