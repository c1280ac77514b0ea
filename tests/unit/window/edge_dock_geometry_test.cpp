// Placement at the right edge of a work area, the slide's steps, the snap distance and the
// geometry text the settings keep.
#include <gtest/gtest.h>

#include <vector>

#include "core/window/edge_dock_geometry.hpp"
#include "core/window/geometry.hpp"

namespace relaydesk::dock {
namespace {

// Rectangles are given as left, top, right, bottom: a 600-wide window with no padding is placed at
// 1920 - 600 = 1320.
const ScreenRect PRIMARY{0, 0, 1920, 1040};
// A monitor whose work area ends at x = 0, so placements on it have negative x.
const ScreenRect LEFT_OF_PRIMARY{-1280, 0, 0, 984};
const ScreenRect TASKBAR_RIGHT{0, 0, 1860, 1080};
// Frame size added outside the client area: 16 across and 59 down, so the outer right edge is x +
// width + 16.
const FramePadding FRAME{16, 59};

TEST(EdgeDockGeometry, RightEdgePlacement) {
    struct Case {
        const char* name;
        int width, height, y;
        ScreenRect work;
        FramePadding padding;
        Placement expected;
    };
    // Worked values: 1920 - 600 - 16 = 1304, and with the taskbar 1860 - 616 = 1244. Height is
    // clamped to the 320 minimum and to 1040 - 59 = 981. Y is clamped to 0..1040 - 59 - 460 = 521,
    // and width is raised to the 18-pixel bar. A window wider than the work area is pinned to its
    // left edge.
    const Case cases[] = {
        {"flush with the outer frame", 600, 460, 80, PRIMARY, FRAME, {600, 460, 1304, 80}},
        {"no padding", 600, 460, 80, PRIMARY, {}, {600, 460, 1320, 80}},
        {"taskbar at the right: work area edge", 600, 460, 80, TASKBAR_RIGHT, FRAME, {600, 460, 1244, 80}},
        {"monitor left of the primary", 600, 460, 40, LEFT_OF_PRIMARY, FRAME, {600, 460, -616, 40}},
        {"collapsed bar", 18, 900, 40, LEFT_OF_PRIMARY, {}, {18, 900, -18, 40}},
        {"width below the bar grows", 5, 460, 0, PRIMARY, {}, {18, 460, 1902, 0}},
        {"height below the minimum grows", 600, 100, 0, PRIMARY, {}, {600, 320, 1320, 0}},
        {"height above the work area is cut", 600, 2000, 0, PRIMARY, FRAME, {600, 981, 1304, 0}},
        {"y above the work area", 600, 460, -50, PRIMARY, FRAME, {600, 460, 1304, 0}},
        {"y below the work area", 600, 460, 900, PRIMARY, FRAME, {600, 460, 1304, 521}},
        {"wider than the work area stays on it", 2500, 460, 0, PRIMARY, FRAME, {2500, 460, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(right_edge_geometry(c.width, c.height, c.y, c.work, c.padding), c.expected);
    }
}

TEST(EdgeDockGeometry, TheBarAndTheLeastWindowFollowTheDpiAsTheSystemRoundsIt) {
    struct Case {
        int dpi;
        DockMetrics expected;
    };
    // At 96 dpi the values are 18, 480 and 320, and each scales by dpi / 96 with halves rounded
    // away from zero: 18 * 1.25 = 22.5 gives 23, and 18 * 1.75 = 31.5 gives 32. A dpi of 0 is
    // treated as 96.
    const Case cases[] = {
        {96, {18, 480, 320}},  {120, {23, 600, 400}}, {144, {27, 720, 480}},
        {168, {32, 840, 560}}, {192, {36, 960, 640}}, {0, {18, 480, 320}},  // unknown: 100 %
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(dock_metrics(c.dpi), c.expected);
    }
    // -18 * 120 / 96 = -22.5, which rounds to -23.
    EXPECT_EQ(scale_to_dpi(-18, 120), -23);  // halves away from zero either side
}

TEST(EdgeDockGeometry, AtHighDpiTheBarAndTheLeastHeightAreScaled) {
    const DockMetrics at150 = dock_metrics(144);
    // The collapsed bar keeps the drawn handle's width: 27, not 18.
    EXPECT_EQ(right_edge_geometry(5, 900, 40, PRIMARY, {}, at150), (Placement{27, 900, 1893, 40}));
    // The 100-pixel height is raised to the scaled minimum of 480, and x = 1920 - 900 - 16 = 1004.
    EXPECT_EQ(right_edge_geometry(900, 100, 0, PRIMARY, FRAME, at150), (Placement{900, 480, 1004, 0}));
    // A collapsed bar flush with the edge is at distance 0, not 9 pixels away.
    EXPECT_EQ(snap_distance(27, 1893, PRIMARY, {}, at150), 0);
    // The width is raised to the scaled bar before measuring: with 18, the edge would be at 1911,
    // 9 pixels short, but the distance comes out 0.
    EXPECT_EQ(snap_distance(18, 1893, PRIMARY, {}, at150), 0);
}

TEST(EdgeDockGeometry, OuterPositionKeepsTheFrameInsideTheWorkArea) {
    // Arguments are outer width, outer height, y and work area: 1920 - 616 = 1304, and a y of 900
    // is clamped to 1040 - 519 = 521.
    EXPECT_EQ(right_edge_outer_position(616, 519, 80, PRIMARY), std::make_pair(1304, 80));
    EXPECT_EQ(right_edge_outer_position(616, 519, 900, PRIMARY), std::make_pair(1304, 521));
    EXPECT_EQ(right_edge_outer_position(616, 519, 10, LEFT_OF_PRIMARY), std::make_pair(-616, 10));
    // An outer frame larger than the work area is pinned to its top-left corner.
    EXPECT_EQ(right_edge_outer_position(3000, 2000, -5, PRIMARY), std::make_pair(0, 0));
}

TEST(EdgeDockGeometry, SlideStepsRoundHalvesToEvenAndEndOnTheTarget) {
    std::vector<int> collapse;
    std::vector<int> expand;
    std::vector<int> odd;
    for (int i = 1; i <= DOCK_ANIMATION_STEPS; ++i) {
        collapse.push_back(slide_width(600, 18, i));
        expand.push_back(slide_width(18, 600, i));
        odd.push_back(slide_width(0, 5, i));
    }
    // 600 - 58.2 i: 541.8 -> 542, 483.6 -> 484, 425.4 -> 425, ...
    EXPECT_EQ(collapse, (std::vector<int>{542, 484, 425, 367, 309, 251, 193, 134, 76, 18}));
    // Expanding from 18 to 600 adds 58.2 per step, so step 1 gives 76.2, which rounds to 76, and
    // step 10 lands exactly on 600.
    EXPECT_EQ(expand, (std::vector<int>{76, 134, 193, 251, 309, 367, 425, 484, 542, 600}));
    // 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4, 4.5 -> 4.
    EXPECT_EQ(odd, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4, 4, 5}));
    EXPECT_EQ(slide_width(5, 0, 1), 5);  // -0.5 -> 0
    EXPECT_EQ(slide_width(5, 0, 3), 3);  // -1.5 -> -2
}

TEST(EdgeDockGeometry, SnapDistanceCountsTheOuterRightEdgeOnEitherSide) {
    // Outer right edge = x + width + padding.
    EXPECT_EQ(snap_distance(600, 1284, PRIMARY, FRAME), 20);
    EXPECT_EQ(snap_distance(600, 1274, PRIMARY, FRAME), 30);
    // 1330 + 616 = 1946, so the distance counts pixels past the edge as well.
    EXPECT_EQ(snap_distance(600, 1330, PRIMARY, FRAME), 26);  // past the edge
    // -636 + 616 = -20, 20 pixels left of this monitor's right edge at 0.
    EXPECT_EQ(snap_distance(600, -636, LEFT_OF_PRIMARY, FRAME), 20);
}

TEST(EdgeDockGeometry, GeometryTextIsSignedAndReadBack) {
    // Each offset carries its own sign, and zero is written with a plus.
    EXPECT_EQ(geometry_text(600, 460, 1200, 80), "600x460+1200+80");
    EXPECT_EQ(geometry_text(18, 900, -618, 40), "18x900-618+40");
    EXPECT_EQ(geometry_text(600, 460, 0, -20), "600x460+0-20");

    struct Case {
        const char* text;
        GeometryParts expected;
    };
    // Without any saved text the parts fall back to 600 by 460 with no position; a text with size
    // only also leaves the position unset.
    const Case cases[] = {
        {nullptr, {600, 460, std::nullopt, std::nullopt}},
        {"700x500", {700, 500, std::nullopt, std::nullopt}},
        {"18x900-618+40", {18, 900, -618, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "<absent>");
        EXPECT_EQ(saved_geometry_parts(c.text ? parse_geometry(c.text) : std::nullopt), c.expected);
    }
    // Texts the window cannot use never become a geometry.
    for (const char* bad : {"700x500+10", "wide", "700x500+1+2 ", " 700x500", "x500", "700x", ""})
        EXPECT_FALSE(parse_geometry(bad)) << bad;
    // Accepted texts format back to exactly the same characters.
    for (const char* text : {"600x460", "600x460+0+0", "18x900-618+40", "600x460+0-20"})
        EXPECT_EQ(format_geometry(*parse_geometry(text)), text);
    const auto parsed = parse_geometry("600x460-1200-80");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->x, -1200);
    EXPECT_EQ(parsed->y, -80);
}

}  // namespace
}  // namespace relaydesk::dock
