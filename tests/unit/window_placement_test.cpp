#include "core/window/window_placement.hpp"

#include <gtest/gtest.h>

namespace relaydesk::layout {
namespace {

// A primary monitor with the taskbar at the bottom, and a second one left of it.
constexpr ScreenRect PRIMARY_WORK{0, 0, 1920, 1040};
constexpr ScreenRect LEFT_WORK{-1280, 100, 0, 1124};

TEST(WindowPlacement, CentresOnTheGivenWorkAreaAndNeverStartsOffIt) {
    EXPECT_EQ(centred_on(PRIMARY_WORK, {600, 400}), (Point{660, 320}));
    EXPECT_EQ(centred_on(LEFT_WORK, {600, 400}), (Point{-940, 412}));
    // Larger than the work area: top-left corner on it, not above or left of it.
    EXPECT_EQ(centred_on(LEFT_WORK, {2000, 1200}), (Point{-1280, 100}));
}

TEST(WindowPlacement, KeptInsideMovesTheLeastDistance) {
    struct Case {
        Point at;
        Size outer;
        Point expected;
    } const cases[] = {
        {{100, 100}, {600, 400}, {100, 100}},      // already inside: unchanged
        {{1700, 900}, {600, 400}, {1320, 640}},    // off the right and bottom edges
        {{-300, -50}, {600, 400}, {0, 0}},         // off the left and top edges
        {{-500, 10}, {3000, 2000}, {0, 0}},        // larger than the work area: top-left wins
    };
    for (const auto& c : cases) EXPECT_EQ(kept_inside(PRIMARY_WORK, c.at, c.outer), c.expected);
}

TEST(WindowPlacement, TitleReachableNeedsAGripOfTheTopEdge) {
    EXPECT_TRUE(title_reachable(PRIMARY_WORK, {100, 100}, {600, 400}, 40));
    EXPECT_TRUE(title_reachable(PRIMARY_WORK, {1860, 100}, {600, 400}, 40));   // 60 px still show
    EXPECT_FALSE(title_reachable(PRIMARY_WORK, {1900, 100}, {600, 400}, 40));  // 20 px only
    EXPECT_FALSE(title_reachable(PRIMARY_WORK, {-590, 100}, {600, 400}, 40));
    EXPECT_FALSE(title_reachable(PRIMARY_WORK, {100, -300}, {600, 400}, 40));  // title above the screen
    EXPECT_FALSE(title_reachable(PRIMARY_WORK, {100, 1020}, {600, 400}, 40));  // title under the taskbar
    // A window left behind by a monitor that is gone.
    EXPECT_FALSE(title_reachable(PRIMARY_WORK, {-1000, 300}, {600, 400}, 40));
    EXPECT_TRUE(title_reachable(LEFT_WORK, {-1000, 300}, {600, 400}, 40));
}

TEST(WindowPlacement, ChildrenScaleByTheirCornersSoNeighboursStillTouch) {
    // Two buttons side by side at 96 DPI, moved to 144 DPI and back.
    const Rect ok{11, 7, 75, 23};
    const Rect cancel{86, 7, 75, 23};
    const Rect ok_big = scaled_for_dpi(ok, 96, 144);
    const Rect cancel_big = scaled_for_dpi(cancel, 96, 144);
    EXPECT_EQ(ok_big, (Rect{17, 11, 112, 34}));
    EXPECT_EQ(ok_big.x + ok_big.width, cancel_big.x);
    EXPECT_EQ(scaled_for_dpi(ok_big, 144, 96), ok);
    EXPECT_EQ(scaled_for_dpi(Rect{-15, -3, 10, 10}, 96, 120), (Rect{-19, -4, 13, 13}));
    EXPECT_EQ(scaled_for_dpi(ok, 0, 144), ok);  // an unknown old DPI changes nothing
}

}  // namespace
}  // namespace relaydesk::layout
