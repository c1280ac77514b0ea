// The edge dock in the real Relaydesk.exe: docked at the right edge of the work area, collapsed
// to the 18-pixel bar and expanded back, snapping after a drop near the edge, and a restart
// while collapsed.
#include <gtest/gtest.h>

#include <thread>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

// Id of the dock toggle; click_toggle looks it up among the main window's Button children.
constexpr int kDockButtonId = 1024;

// The work area excludes the taskbar; "at the right edge" is measured against its right side, not
// the screen's.
RECT work_area_of(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

RECT outer_of(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// GetClientRect always reports left and top as 0, so right and bottom are the client width and
// height.
SIZE client_of(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return SIZE{r.right, r.bottom};
}

// Only the expanded window has a caption; the collapsed bar is drawn without one.
bool has_frame(HWND window) { return (GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION) != 0; }

class EdgeDockE2E : public ::testing::Test {
protected:
    // With an empty string no Relaydesk.ini is written, so a restart reads whatever the previous
    // run saved.
    bool start(const std::string& settings) {
        if (!app.ready()) return false;
        RelaydeskStart options;
        if (!settings.empty()) options.files = {{"Relaydesk.ini", settings}};
        if (!app.start(options)) return false;
        main = app.main_window();
        return wait_until([&] { return is_visible(main); }, 5s);
    }
    // Flush with the right edge of its monitor's work area.
    bool at_right_edge() const { return outer_of(main).right == work_area_of(main).right; }
    // Collapsed means all three at once: a client exactly 18 pixels wide, flush with the right
    // edge, and no caption.
    bool collapsed() const { return client_of(main).cx == 18 && at_right_edge() && !has_frame(main); }
    bool expanded_to(int width, int height) const {
        const SIZE c = client_of(main);
        return c.cx == width && c.cy == height && at_right_edge() && has_frame(main);
    }
    // Posts a press and release at client point (5,5) instead of moving the real mouse;
    // PostMessage returns before the click is handled, so callers poll for its effect.
    bool click_toggle() const {
        const HWND button = find_child(main, L"Button", kDockButtonId);
        return button != nullptr && PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)) &&
               PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    // Polls for up to five seconds, since the settings file is written some time after the change.
    bool settings_contain(const std::string& line) const {
        return wait_until(
            [&] { return app.read_data_file("Relaydesk.ini").value_or("").find(line) != std::string::npos; }, 5s);
    }

    RelaydeskApp app{"edge-dock"};
    HWND main = nullptr;
};

TEST_F(EdgeDockE2E, CollapsesToTheBarAtTheRightEdgeAndExpandsToTheRememberedGeometry) {
    // The size in the geometry is compared as the client size; the window is still expected at the
    // right edge even though x is 100, while its top stays at 80.
    ASSERT_TRUE(start("[window]\r\ngeometry = 700x500+100+80\r\n")) << app.error();
    ASSERT_TRUE(wait_until([&] { return expanded_to(700, 500); }, 5s))
        << "outer right " << outer_of(main).right << ", work area right " << work_area_of(main).right;
    EXPECT_EQ(outer_of(main).top, 80);
    // Gives the window time to paint before the screenshot is taken.
    std::this_thread::sleep_for(300ms);
    save_screenshot("dock-expanded");

    ASSERT_TRUE(click_toggle());
    ASSERT_TRUE(wait_until([&] { return collapsed(); }, 5s))
        << "client width " << client_of(main).cx << ", outer right " << outer_of(main).right;
    // Collapsing narrows the window but keeps its 500-pixel client height.
    EXPECT_EQ(client_of(main).cy, 500);
    EXPECT_EQ(GetMenu(main), nullptr);
    EXPECT_TRUE(settings_contain("dock_collapsed = true\r\n"));
    std::this_thread::sleep_for(300ms);
    save_screenshot("dock-collapsed");

    ASSERT_TRUE(click_toggle());
    EXPECT_TRUE(wait_until([&] { return expanded_to(700, 500); }, 5s))
        << "client " << client_of(main).cx << "x" << client_of(main).cy;
    EXPECT_TRUE(wait_until([&] { return GetMenu(main) != nullptr; }, 5s));
    EXPECT_TRUE(settings_contain("dock_collapsed = false\r\n"));
}

TEST_F(EdgeDockE2E, AWindowDroppedTwentyPixelsFromTheEdgeSnapsThere) {
    ASSERT_TRUE(app.write_data_file("edge_dock_debug.txt", ""));
    ASSERT_TRUE(start("[window]\r\ngeometry = 600x460+100+80\r\n")) << app.error();
    ASSERT_TRUE(wait_until([&] { return expanded_to(600, 460); }, 5s));
    const RECT work = work_area_of(main);
    const RECT outer = outer_of(main);
    const int width = outer.right - outer.left;
    // The user drops it 20 px short of the edge, lower down.
    ASSERT_TRUE(SetWindowPos(main, nullptr, work.right - 20 - width, 120, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(wait_until([&] { return at_right_edge(); }, 5s))
        << "outer right " << outer_of(main).right << "\n" << app.read_data_file("edge_dock_debug.log").value_or("");
    EXPECT_EQ(outer_of(main).top, 120);
    EXPECT_TRUE(expanded_to(600, 460));
    // The size is the client size and the position is the outer left edge after the snap: with a
    // work area ending at 1920 and an outer width of 616, the expected line is 600x460+1304+120.
    const std::string geometry = "600x460+" + std::to_string(work.right - width) + "+120";
    EXPECT_TRUE(settings_contain("geometry = " + geometry + "\r\n"));
}

TEST_F(EdgeDockE2E, ARestartWhileCollapsedStartsCollapsed) {
    ASSERT_TRUE(start("[window]\r\ngeometry = 640x480+100+80\r\n")) << app.error();
    ASSERT_TRUE(wait_until([&] { return expanded_to(640, 480); }, 5s));
    ASSERT_TRUE(click_toggle());
    ASSERT_TRUE(wait_until([&] { return collapsed(); }, 5s));
    // A clean close is expected to exit with code 0 after it saves the collapsed state.
    EXPECT_EQ(app.close(), 0u);

    ASSERT_TRUE(start("")) << app.error();
    EXPECT_TRUE(wait_until([&] { return collapsed(); }, 5s)) << "client width " << client_of(main).cx;
    ASSERT_TRUE(click_toggle());
    // After the restart, expanding returns to the 640x480 remembered from the first run.
    EXPECT_TRUE(wait_until([&] { return expanded_to(640, 480); }, 5s));
}

}  // namespace
}  // namespace relaydesk::e2e
