// The main window's size and place on the monitor: the least size counts the menu bar, and a
// stored place on a monitor that is no longer there comes back onto the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

RECT work_area() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

TEST(WindowPlacementE2E, TheLeastSizeKeepsTheWholeClientAreaBelowTheMenuBar) {
    RelaydeskApp app("least-size");
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.start()) << app.error();
    HWND main = app.main_window();
    ASSERT_TRUE(wait_until([&] { return is_visible(main) && GetMenu(main) != nullptr; }, 5s));
    // The user drags the window as small as it goes.
    ASSERT_TRUE(SetWindowPos(main, nullptr, 0, 0, 50, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE));
    RECT client{};
    ASSERT_TRUE(wait_until([&] { return GetClientRect(main, &client) && client.bottom > 0; }, 5s));
    // 480 x 320 at this prefix's 96 DPI, below the menu bar.
    EXPECT_GE(client.right, 480);
    EXPECT_GE(client.bottom, 320) << "the menu bar took its height from the least client area";
    EXPECT_EQ(app.close(), 0u);
}

TEST(WindowPlacementE2E, APlaceOnAMonitorThatIsGoneComesBackOntoTheWorkArea) {
    RelaydeskApp app("lost-monitor");
    ASSERT_TRUE(app.ready()) << app.error();
    // Stored while a second monitor stood far right of this one.
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[window]\r\ngeometry = 600x420+9000+7000\r\n"));
    ASSERT_TRUE(app.start()) << app.error();
    HWND main = app.main_window();
    ASSERT_TRUE(wait_until([&] { return is_visible(main); }, 5s));
    const RECT work = work_area();
    RECT placed{};
    ASSERT_TRUE(GetWindowRect(main, &placed));
    EXPECT_GE(placed.left, work.left);
    EXPECT_GE(placed.top, work.top);
    EXPECT_LE(placed.right, work.right);
    EXPECT_LE(placed.bottom, work.bottom);
    RECT client{};
    ASSERT_TRUE(GetClientRect(main, &client));
    EXPECT_EQ(client.right, 600) << "the size is kept, only the place moves";
    EXPECT_EQ(client.bottom, 420);
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
