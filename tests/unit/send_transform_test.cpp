#include "core/transform/send_transform.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::transform {
namespace {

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
    const char* name;
    TextTransform transform;
    std::string input;
    std::string expected;
};

class SendTransformTest : public ::testing::TestWithParam<Case> {};

TEST_P(SendTransformTest, AppliesTheSwitchedOnSteps) {
    EXPECT_EQ(apply_transform(GetParam().input, GetParam().transform), GetParam().expected);
}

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

}  // namespace
}  // namespace relaydesk::transform
