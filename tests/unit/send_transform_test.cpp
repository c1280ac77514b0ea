/*
 * Checks that apply_transform gives what step_by_step gives, where step_by_step calls each
 * switched-on step's own function in a fixed order. A table pins single behaviours; the
 * combination tests try every on/off mix with all three case modes on crafted and random text,
 * malformed UTF-8 included. A last test holds collapse_white_space to a plain code-point loop.
 */
#include "core/transform/send_transform.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"
#include "core/transform/width_conversion.hpp"

namespace relaydesk::transform {
namespace {

// Arguments follow the mask bits used below: bit 0 fullwidth ASCII, bit 1 halfwidth kana, bit 2
// line breaks, bit 3 collapse, bit 4 trim.
TextTransform with(bool fullwidth, bool kana, bool line_breaks, bool collapse, bool trim,
                   std::string case_mode = "none") {
    TextTransform t;
    t.fullwidth_ascii_to_halfwidth = fullwidth;
    t.halfwidth_kana_to_fullwidth = kana;
    t.remove_line_breaks = line_breaks;
    t.collapse_whitespace = collapse;
    t.trim = trim;
    t.case_ = std::move(case_mode);
    return t;
}

struct Case {
    // Doubles as the test's name, so each must be unique and use only letters, digits and
    // underscores.
    const char* name;
    TextTransform transform;
    std::string input;
    std::string expected;
};

class SendTransformTest : public ::testing::TestWithParam<Case> {};

TEST_P(SendTransformTest, AppliesTheSwitchedOnSteps) {
    EXPECT_EQ(apply_transform(GetParam().input, GetParam().transform), GetParam().expected);
}

// Line-break removal turns each CRLF, lone CR or lone LF into one space, so CR then CRLF gives
// two, and leaves U+2028, U+0085 and vertical tab alone. The case mode matches exactly, so "UPPER"
// changes nothing, and byte 0xFF survives the identity transform.
INSTANTIATE_TEST_SUITE_P(
    SendTransform, SendTransformTest,
    ::testing::Values(
        Case{"IdentityKeepsEveryByte", {}, "  ＡＢ ｶﾞ\r\n\xFF x  ", "  ＡＢ ｶﾞ\r\n\xFF x  "},
        Case{"BothWidths", with(true, true, false, false, false), "ＡＢＣ ｶﾞ", "ABC ガ"},
        Case{"LineBreaks", with(false, false, true, false, false), "a\r\nb\rc\nd", "a b c d"},
        Case{"LineBreaksKeepSpacesAround", with(false, false, true, false, false), "a\r\n\r\nb",
             "a  b"},
        Case{"CrCrLf", with(false, false, true, false, false), "a\r\r\nb", "a  b"},
        Case{"OtherSeparatorsStay", with(false, false, true, false, false),
             "a\u2028b\u0085c\x0B"
             "d",
             "a\u2028b\u0085c\x0B"
             "d"},
        Case{"Collapse", with(false, false, false, true, false), "  a \t b\n c  ", "a b c"},
        Case{"CollapseIdeographicSpace", with(false, false, false, true, false), "a\u3000b", "a b"},
        Case{"CollapseWholeSet", with(false, false, false, true, false),
             "\x1C"
             "a\u00A0\u2003\u202Fb\u0085c\x1F\u205F\u1680d\u2029",
             "a b c d"},
        Case{"CollapseLeavesZeroWidthSpace", with(false, false, false, true, false), "a\u200Bb",
             "a\u200Bb"},
        Case{"CollapseBlank", with(false, false, false, true, false), " \t\u3000 ", ""},
        Case{"TrimWithoutCollapse", with(false, false, false, false, true), "  a  b  ", "a  b"},
        Case{"TrimIdeographic", with(false, false, false, false, true), "\u3000a\u3000\r\n", "a"},
        Case{"UpperFullMapping", with(false, false, false, false, false, "upper"), "straße",
             "STRASSE"},
        Case{"UpperAfterWidth", with(true, false, false, false, false, "upper"), "ａｂｃ", "ABC"},
        Case{"Lower", with(false, false, false, false, false, "lower"), "ÀÉ ÎÕ Straße",
             "àé îõ straße"},
        Case{"UpperLeavesKana", with(false, true, false, false, false, "upper"), "ｶﾞa", "ガA"},
        Case{"UnknownCaseLeavesText", with(false, false, false, false, true, "UPPER"), " aB ",
             "aB"},
        // Width conversion runs before the white-space steps, case conversion last.
        Case{"Everything", with(true, true, true, true, true, "upper"), "  ｌｓ　－ｌａ\r\n  ",
             "LS -LA"},
        Case{"WidthFeedsCollapse", with(true, false, false, true, false), "a\u3000\u3000 b",
             "a b"}),
    [](const ::testing::TestParamInfo<Case>& param_info) {
        return std::string(param_info.param.name);
    });

// The transform's steps one after the other, each a pass of its own: what the combined passes
// must give.
std::string step_by_step(std::string out, const TextTransform& t) {
    // Width steps come first so converted wide spaces reach collapsing; case mapping is last, and
    // exact comparison lets at most one case line fire.
    if (t.fullwidth_ascii_to_halfwidth) out = fullwidth_ascii_to_halfwidth(out);
    if (t.halfwidth_kana_to_fullwidth) out = halfwidth_kana_to_fullwidth(out);
    if (t.remove_line_breaks) out = remove_line_breaks(out);
    if (t.collapse_whitespace) out = collapse_white_space(out);
    if (t.trim) out = std::string(text::trim(out));
    if (t.case_ == "upper") out = text::to_upper(out);
    if (t.case_ == "lower") out = text::to_lower(out);
    return out;
}

// Every combination of options gives what running each switched-on step in order gives, on text
// where white space, wide and narrow forms and line breaks fall on every offset of an 8-byte word.
TEST(SendTransformCombinations, MatchTheStepByStepChain) {
    std::string text;
    const char* pieces[] = {"abcdefg ", "hijklmno", "\r\n", "ｌｓ　－ｌａ", "ﾊﾟ", " \t ", "x\x1f", "straße",
                            "\u3000", "Σ.", "\xff", "long-run-of-plain-ascii-text"};
    // Index (i * 7 + i / 5) % 12 walks the pieces unevenly: i = 0, 1, 2, 5 pick 0, 7, 2 and 0, so
    // pieces meet varied neighbours.
    for (int i = 0; i < 120; ++i) text += pieces[(i * 7 + i / 5) % std::size(pieces)];
    // The 32 masks cover every on/off mix of the five switches, each tried with the three case
    // modes.
    for (int mask = 0; mask < 32; ++mask) {
        for (const char* mode : {"none", "upper", "lower"}) {
            const TextTransform t = with(mask & 1, mask & 2, mask & 4, mask & 8, mask & 16, mode);
            // Dropping 0, 1, 3 or 7 leading bytes shifts all content against 8-byte words; the
            // text opens with ASCII, so no cut splits a sequence.
            for (std::size_t start : {0u, 1u, 3u, 7u}) {
                const std::string input = text.substr(start);
                EXPECT_EQ(apply_transform(input, t), step_by_step(input, t)) << "options " << mask << " " << mode << " from " << start;
            }
        }
    }
}

// Collapsing runs with width conversion and case mapping in one pass: on random mixes of wide
// and narrow forms, voiced marks, white space of every kind, characters whose case mapping grows,
// sigma and malformed or cut-off sequences, it gives what the steps give one after the other.
TEST(SendTransformCombinations, OnePassCollapseMatchesTheChainOnRandomMixes) {
    // Lone voiced marks, characters whose case forms grow or depend on context, cut-off sequences
    // and stray continuation bytes are where one pass and the chain could part ways.
    const char* pieces[] = {"abcdefgh", "Zy", " ", "\t", "\r\n", "\x1c", "\u00a0", "\u0085", "\u2000", "\u3000",
                            "ｌｓ", "！", "ｶ", "ﾞ", "ﾟ", "ﾊ", "ｳ", "ß", "ﬁ", "İ", "Σ", "ς", "é", "Ǆ", "😀",
                            "\xE3\x81", "\xE3\x80", "\xEF\xBD", "\xEF\xBC", "\xF0\x9F\x98", "\xC2", "\xff", "\x80"};
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 40);
    for (int round = 0; round < 400; ++round) {
        std::string input;
        for (int n = length(random); n > 0; --n) input += pieces[piece(random)];
        for (int widths = 0; widths < 4; ++widths) {
            for (const char* mode : {"none", "upper", "lower"}) {
                // Collapse stays on throughout; line-break removal runs on even rounds and trim on
                // every third, while the two width switches take all four combinations.
                const TextTransform t = with(widths & 1, widths & 2, round % 2 == 0, true, round % 3 == 0, mode);
                ASSERT_EQ(apply_transform(input, t), step_by_step(input, t))
                    << "widths " << widths << " " << mode << " input " << ::testing::PrintToString(input);
            }
        }
    }
}

// Collapsing against a plain code-point loop, white space at every offset around word edges.
TEST(SendTransformCollapse, WordAtATimeCopyMissesNoWhiteSpace) {
    const auto reference = [](std::string_view s) {
        std::string out;
        bool pending = false;
        for (std::size_t pos = 0; pos < s.size();) {
            const std::size_t at = pos;
            const char32_t c = text::decode_next(s, pos);
            // A malformed byte decodes to the replacement character and is never taken as white
            // space, so it is copied through.
            if (c != text::REPLACEMENT_CHARACTER && text::is_white_space(c)) {
                // Setting pending only once output exists drops leading white space; trailing
                // white space vanishes because pending is emitted only before a following
                // non-space.
                pending = !out.empty();
                continue;
            }
            if (pending) out.push_back(' ');
            pending = false;
            // The original bytes are copied, not a re-encoding, so malformed input survives
            // unchanged.
            out.append(s.substr(at, pos - at));
        }
        return out;
    };
    for (const char* space : {" ", "\t", "\r\n", "\x1c", "\u00a0", "\u3000", "\u0085"}) {
        for (std::size_t at = 0; at < 18; ++at) {
            // The first space moves over offsets 0 to 17 among 26 letters, so white space lands at
            // every position within and across 8-byte words; the doubled space checks runs.
            const std::string s = std::string(at, 'a') + space + std::string(17 - at, 'b') + space + space + "cdefghijk";
            EXPECT_EQ(collapse_white_space(s), reference(s)) << "at " << at;
        }
    }
}

}  // namespace
}  // namespace relaydesk::transform
