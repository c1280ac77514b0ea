#include "core/transform/width_conversion.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::transform {
namespace {

struct Case {
    std::string input;
    std::string expected;
};

class FullwidthAsciiTest : public ::testing::TestWithParam<Case> {};

TEST_P(FullwidthAsciiTest, ConvertsOnlyTheNamedRange) {
    EXPECT_EQ(fullwidth_ascii_to_halfwidth(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WidthConversion, FullwidthAsciiTest,
    ::testing::Values(Case{"１２３ＡＢＣ！", "123ABC!"}, Case{"Ａ　Ｂ", "A B"}, Case{"～", "~"},
                      Case{"ａｂｃ｛｝＼", "abc{}\\"},
                      // Neighbours of the range and look-alikes stay.
                      Case{"￥", "￥"}, Case{"｟｠", "｟｠"}, Case{"。「」", "。「」"},
                      Case{"①㍿㎏", "①㍿㎏"}, Case{"ｱ", "ｱ"}, Case{"\xEF\xBC\x80", "\xEF\xBC\x80"},
                      // Malformed and truncated sequences are copied untouched.
                      Case{"a\xEF\xBC", "a\xEF\xBC"},
                      Case{"\xEF\x81Ａ\xE3\x80",
                           "\xEF\x81"
                           "A\xE3\x80"},
                      Case{"", ""}));

class HalfwidthKanaTest : public ::testing::TestWithParam<Case> {};

TEST_P(HalfwidthKanaTest, ConvertsAndCombinesMarks) {
    EXPECT_EQ(halfwidth_kana_to_fullwidth(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    WidthConversion, HalfwidthKanaTest,
    ::testing::Values(
        Case{"ﾊﾝｶｸ", "ハンカク"}, Case{"ｶﾞ", "ガ"}, Case{"ﾊﾟ", "パ"}, Case{"ｳﾞ", "ヴ"},
        Case{"ﾜﾞ", "ワ゛"}, Case{"ｱﾞ", "ア゛"}, Case{"ﾞ", "゛"}, Case{"ﾟ", "゜"}, Case{"ｰ", "ー"},
        Case{"｡", "。"}, Case{"ｶﾟ", "カ゜"}, Case{"ﾊﾞﾟ", "バ゜"}, Case{"ｶﾞﾞ", "ガ゛"},
        // Only a half-width base combines with a following half-width mark.
        Case{"カﾞ", "カ゛"}, Case{"ｶ゛", "カ゛"},
        // The whole table, every voiced and semi-voiced pair.
        Case{"｡｢｣､･ｦｧｨｩｪｫｬｭｮｯｰｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ",
             "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハ"
             "ヒフヘホマミムメモヤユヨラリルレロワン"},
        Case{"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞｳﾞ",
             "ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ"},
        Case{"ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ", "パピプペポ"},
        // Outside the table: full-width ASCII, the range's neighbours, half-width hangul.
        Case{"ＡＢ｠ﾠ", "ＡＢ｠ﾠ"}, Case{"ｶ\xEF\xBE", "カ\xEF\xBE"}, Case{"", ""}));

}  // namespace
}  // namespace relaydesk::transform
