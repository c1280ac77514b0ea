/*
 * Checks composition_font_height, which turns a point size and DPI into a negative font height,
 * and composition_font, which also sets the weight and a length-limited face name.
 */
#include "core/window/ime_font.hpp"

#include <gtest/gtest.h>

namespace relaydesk::window {
namespace {

TEST(ImeFont, HeightFollowsPointsAndResolutionWithHalvesToEven) {
    struct Case {
        double points;
        int dpi;
        long height;
    };
    // The height is points × dpi / 72, rounded half to even and negated, and the sign of points is
    // ignored. For example, 10.5 at 96 gives 14, and 9 at 144 gives 18.
    const Case cases[] = {
        {9, 144, -18}, {9, 96, -12}, {-9, 96, -12}, {10.5, 96, -14},
        {1.5, 72, -2},  // 1.5 -> 2 (even)
        {2.5, 72, -2},  // 2.5 -> 2 (even)
        {3.5, 72, -4},
    };
    for (const Case& c : cases) EXPECT_EQ(composition_font_height(c.points, c.dpi), c.height) << c.points << "@" << c.dpi;
}

TEST(ImeFont, WeightAndFaceName) {
    EXPECT_EQ(composition_font(u"Segoe UI", 9, true, 96).weight, 700);
    EXPECT_EQ(composition_font(u"Segoe UI", 9, false, 96).weight, 400);
    // A face name longer than 31 characters is cut to 31, so 40 x's come back as 31.
    const std::u16string long_name(40, u'x');
    EXPECT_EQ(composition_font(long_name, 9, false, 96).face, std::u16string(31, u'x'));
    EXPECT_EQ(composition_font(u"Yu Gothic UI", 9, false, 96).face, u"Yu Gothic UI");
}

}  // namespace
}  // namespace relaydesk::window
