// The notification-area icon in the real Relaydesk.exe: its hidden window and icon, restoring the
// hidden main window, ending the program from its menu, Explorer restarting, and a second start
// giving the user their window back.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <thread>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr wchar_t kTrayClass[] = L"RelaydeskTrayWindow";
constexpr UINT kTrayCallback = WM_USER + 20;
constexpr wchar_t kPopupMenuClass[] = L"#32768";

const std::string kCloseToTray = "[behavior]\r\nclose_to_tray = true\r\n";

// Whether the shell holds the program's icon: modifying an icon that is not there fails.
bool icon_present(HWND tray) {
    NOTIFYICONDATAW data{};
    data.cbSize = offsetof(NOTIFYICONDATAW, szTip) + sizeof(data.szTip);
    data.hWnd = tray;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    wcscpy(data.szTip, L"Relaydesk");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

class TrayE2E : public ::testing::Test {
protected:
    bool start(const std::string& settings = kCloseToTray) {
        if (!app.ready() || !app.start({.files = {{"Relaydesk.ini", settings}}})) return false;
        main = app.main_window();
        tray = wait_for_window(WindowQuery{app.pid(), kTrayClass, "RelaydeskTrayWindow", false}, 5s);
        return tray != nullptr && wait_until([&] { return is_visible(main); }, 5s);
    }
    bool hide_with_close_button() {
        return post_close(main) && wait_until([&] { return !is_visible(main); }, 5s);
    }

    RelaydeskApp app{"tray"};
    HWND main = nullptr;
    HWND tray = nullptr;
};

TEST_F(TrayE2E, TheIconIsShownAndAClickBringsTheHiddenWindowBack) {
    ASSERT_TRUE(start()) << app.error();
    EXPECT_FALSE(is_visible(tray));
    EXPECT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    for (const LPARAM click : {static_cast<LPARAM>(WM_LBUTTONUP), static_cast<LPARAM>(WM_LBUTTONDBLCLK)}) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(hide_with_close_button());
        EXPECT_TRUE(app.process().running());
        ASSERT_TRUE(PostMessageW(tray, kTrayCallback, 0, click));
        EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s));
    }
}

TEST_F(TrayE2E, ExitFromTheMenuEndsTheHiddenProgramWithBothFilesSaved) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(hide_with_close_button());
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.dat").c_str()));
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.ini").c_str()));

    ASSERT_TRUE(PostMessageW(tray, kTrayCallback, 0, WM_RBUTTONUP));
    const HWND menu = wait_for_window(WindowQuery{app.pid(), kPopupMenuClass}, 5s);
    ASSERT_TRUE(menu) << "the tray menu did not open";
    std::this_thread::sleep_for(300ms);  // drawn
    save_screenshot("tray-menu");
    // Show, then Exit.
    for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        ASSERT_TRUE(PostMessageW(menu, WM_KEYDOWN, key, 0));
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(app.process().wait_for_exit(10s)) << "Exit did not end the program";
    EXPECT_TRUE(app.read_data_file("Relaydesk.dat"));
    const std::optional<std::string> ini = app.read_data_file("Relaydesk.ini");
    ASSERT_TRUE(ini);
    EXPECT_NE(ini->find("close_to_tray = true\r\n"), std::string::npos) << *ini;
}

TEST_F(TrayE2E, TheIconComesBackWhenTheTaskbarIsCreatedAgain) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    // Explorer restarting loses every icon; it then tells all top-level windows.
    NOTIFYICONDATAW gone{};
    gone.cbSize = offsetof(NOTIFYICONDATAW, szTip) + sizeof(gone.szTip);
    gone.hWnd = tray;
    gone.uID = 1;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_FALSE(icon_present(tray));
    ASSERT_TRUE(PostMessageW(tray, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0));
    EXPECT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
}

TEST_F(TrayE2E, ASecondStartBringsTheHiddenWindowBackBeforeItsWarning) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(hide_with_close_button());
    std::string error;
    Process second = Process::launch({.exe = app.exe()}, &error);
    ASSERT_TRUE(second.valid()) << error;
    const std::optional<DialogInfo> box = wait_for_dialog(second.pid(), 10s);
    ASSERT_TRUE(box) << "no warning from the second start";
    // The window was back before the warning appeared.
    EXPECT_TRUE(is_visible(main));
    EXPECT_FALSE(IsIconic(main));
    EXPECT_TRUE(dismiss_dialog(box->window, IDOK));
    EXPECT_TRUE(second.wait_for_exit(10s));
    EXPECT_TRUE(app.process().running());
}

TEST_F(TrayE2E, ClosingRemovesTheIcon) {
    ASSERT_TRUE(start("")) << app.error();
    ASSERT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    EXPECT_EQ(app.close(), 0u);
    EXPECT_FALSE(icon_present(tray));
}

}  // namespace
}  // namespace relaydesk::e2e
