/*
 * Checks the main-window layout. compute_main_layout turns a MainLayoutInput of client size, scale
 * and natural control sizes into rectangles for the dock handle, toolbar cells, tabs, row list,
 * lock, target and status, plus a toolbar client width. The tests fix the spacing rules at two
 * scales and tie the handle width to dock::dock_metrics. They also check that a tiny window yields
 * no negative sizes. A second block checks where prompts are placed relative to the main window.
 */
#include "core/window/main_layout.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/window/edge_dock_geometry.hpp"

namespace relaydesk::layout {
namespace {

// Every length is a 1.0-scale pixel value times scale, truncated to int, so at 1.5 a 24-pixel
// height becomes 36. Capture gets a natural width of 140 so that it sets the width of column 0.
MainLayoutInput sample(double scale) {
    MainLayoutInput in;
    in.client_width = static_cast<int>(600 * scale);
    in.client_height = static_cast<int>(460 * scale);
    in.scale = scale;
    for (auto& size : in.natural) size = {static_cast<int>(80 * scale), static_cast<int>(24 * scale)};
    in.natural[CAPTURE].width = static_cast<int>(140 * scale);
    in.tab_height = static_cast<int>(24 * scale);
    in.lock_width = static_cast<int>(80 * scale);
    in.text_height = static_cast<int>(16 * scale);
    in.button_height = static_cast<int>(24 * scale);
    return in;
}

// Back and Skip split the column in equal halves, so the pair needs twice the wider of the two: 2
// × 60 = 120. Column 0 is the larger of that and Capture, so 140 wins in the first case and 120 in
// the second.
TEST(MainLayout, FirstColumnFitsCaptureAndTheBackSkipPair) {
    EXPECT_EQ(first_column_width({140, 24}, {50, 24}, {60, 24}), 140);
    EXPECT_EQ(first_column_width({100, 24}, {50, 24}, {60, 24}), 120);
}

// The 18-pixel handle, the 12-pixel margin and the 2, 4, 6 and 8-pixel gaps all scale with the
// input. The row list is the only section of open height. It fills the space between the tabs and
// the lock row, which sits 4 pixels above a status line ending one margin from the bottom.
TEST(MainLayout, SectionsStackWithTheirGapsAndTheRowListTakesTheRest) {
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        const MainLayoutInput in = sample(scale);
        const MainLayout l = compute_main_layout(in);
        const int bar = static_cast<int>(18 * scale);
        const int margin = static_cast<int>(12 * scale);
        EXPECT_EQ(l.dock_handle, (Rect{0, 0, bar, in.client_height}));
        EXPECT_EQ(l.toolbar[CAPTURE].x, bar + margin);
        EXPECT_EQ(l.toolbar[CAPTURE].y, margin);
        // Back and Skip split column 0 in halves below Capture.
        EXPECT_EQ(l.toolbar[BACK].x, l.toolbar[CAPTURE].x);
        EXPECT_EQ(l.toolbar[SKIP].x, l.toolbar[BACK].x + l.toolbar[BACK].width);
        EXPECT_EQ(l.toolbar[BACK].y, l.toolbar[CAPTURE].y + l.toolbar[CAPTURE].height + static_cast<int>(2 * scale));
        EXPECT_EQ(l.tabs.y, l.toolbar[BACK].y + l.toolbar[BACK].height + static_cast<int>(8 * scale));
        EXPECT_EQ(l.rows.y, l.tabs.y + l.tabs.height + static_cast<int>(8 * scale));
        EXPECT_EQ(l.rows.width, in.client_width - bar - 2 * margin);
        EXPECT_EQ(l.status.y + l.status.height, in.client_height - margin);
        EXPECT_EQ(l.lock.y + l.lock.height + static_cast<int>(4 * scale), l.status.y);
        EXPECT_EQ(l.rows.y + l.rows.height + static_cast<int>(8 * scale), l.lock.y);
        EXPECT_EQ(l.target.x, l.lock.x + l.lock.width + static_cast<int>(6 * scale));
    }
}

// Each dpi maps to a scale of dpi/96, so 144 gives 1.5. At every one of these dpi values the
// handle must be exactly as wide as the collapsed dock bar.
TEST(MainLayout, TheHandleIsAsWideAsTheCollapsedDockAtEveryScale) {
    for (const int dpi : {96, 120, 144, 168, 192}) {
        SCOPED_TRACE(dpi);
        const MainLayout l = compute_main_layout(sample(dpi / 96.0));
        EXPECT_EQ(l.dock_handle.width, dock::dock_metrics(dpi).bar_width);
    }
}

TEST(MainLayout, TheToolbarClientWidthCoversTheWidestRowOfCells) {
    for (const double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        MainLayoutInput in = sample(scale);
        // Captions longer than the window is wide, as German ones are.
        in.natural[REMOVE_SKIPPED].width = static_cast<int>(190 * scale);
        in.natural[PASTE_COMBO].width = static_cast<int>(120 * scale);
        const MainLayout l = compute_main_layout(in);
        int right = 0;
        for (const Rect& cell : l.toolbar) right = std::max(right, cell.x + cell.width);
        EXPECT_EQ(l.toolbar_client_width, right + static_cast<int>(12 * scale));
        EXPECT_GT(l.toolbar_client_width, in.client_width);
        // It depends on the captions only, never on the window's size.
        in.client_width *= 2;
        EXPECT_EQ(compute_main_layout(in).toolbar_client_width, l.toolbar_client_width);
    }
}

// With the handle shown, the dock button is a 15-pixel full-height strip starting one pixel in.
// With it hidden, the handle width drops to 0, and the content with its 12-pixel margins starts at
// x 0.
TEST(MainLayout, WithoutTheDockHandleTheContentStartsAtTheLeftEdge) {
    MainLayoutInput in = sample(1.0);
    const MainLayout docked = compute_main_layout(in);
    EXPECT_EQ(docked.dock_button, (Rect{1, 0, 15, in.client_height}));
    in.dock_handle_visible = false;
    const MainLayout plain = compute_main_layout(in);
    EXPECT_EQ(plain.dock_handle.width, 0);
    EXPECT_EQ(plain.content, (Rect{0, 0, in.client_width, in.client_height}));
    EXPECT_EQ(plain.toolbar[CAPTURE].x, 12);
    EXPECT_EQ(plain.rows.width, in.client_width - 24);
}

// A 10-by-10 client area is smaller than the margins and control heights alone, so the remaining
// sizes must stop at zero rather than go negative.
TEST(MainLayout, ATinyWindowNeverGivesNegativeSizes) {
    MainLayoutInput in = sample(1.0);
    in.client_width = 10;
    in.client_height = 10;
    const MainLayout l = compute_main_layout(in);
    EXPECT_GE(l.rows.height, 0);
    EXPECT_GE(l.rows.width, 0);
    EXPECT_GE(l.target.width, 0);
}

}  // namespace
}  // namespace relaydesk::layout

#include "core/window/dialog_placement.hpp"

namespace relaydesk::layout {
namespace {

// In the first case x is 100 + (800 − 500) / 2 = 250 and y is 50 + (600 − 120) / 3 = 210. In the
// second, both offsets would be negative, so the window's own corner is used. near_root_position
// adds 40 to each coordinate by default, or the given offset.
TEST(DialogPlacement, PromptIsCentredAThirdDownAndNeverLeftOfTheClientArea) {
    EXPECT_EQ(centred_prompt_position({100, 50}, 800, 600, 500, 120), (Point{250, 210}));
    // A main window narrower than the prompt: its left edge.
    EXPECT_EQ(centred_prompt_position({100, 50}, 480, 90, 500, 120), (Point{100, 50}));
    EXPECT_EQ(near_root_position({10, 20}), (Point{50, 60}));
    EXPECT_EQ(near_root_position({10, 20}, 5), (Point{15, 25}));
}

}  // namespace
}  // namespace relaydesk::layout
