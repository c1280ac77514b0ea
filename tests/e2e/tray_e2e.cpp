// The notification-area icon in the real Relaydesk.exe: its hidden window and icon, restoring the
// hidden main window, ending the program from its menu, Explorer restarting, a second start
// giving the user their window back, and other programs' messages that must not end the icon.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>

#include <cstddef>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr wchar_t kTrayClass[] = L"RelaydeskTrayWindow";
constexpr UINT kTrayCallback = WM_USER + 20;
constexpr UINT kIconId = 1;
constexpr wchar_t kPopupMenuClass[] = L"#32768";

const std::string kCloseToTray = "[behavior]\r\nclose_to_tray = true\r\n";

// Whether the shell holds the program's icon: modifying an icon that is not there fails.
bool icon_present(HWND tray) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = tray;
    data.uID = 1;
    data.uFlags = NIF_TIP;
    wcscpy(data.szTip, L"Relaydesk");
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// What the shell sends for a click on the icon (or a right click: the menu), in both forms the
// icon may have asked for: NOTIFYICON_VERSION_4 (the event and the icon id in lParam, the anchor
// point in wParam) and the first form (the mouse message in lParam, the icon id in wParam). The
// icon reads only the form it asked for, so exactly one of the two acts.
bool post_icon_event(HWND tray, bool menu, bool double_click = false) {
    const WPARAM anchor = MAKEWPARAM(40, 40);
    const UINT v4_event = menu ? WM_CONTEXTMENU : NIN_SELECT;
    const UINT v1_event = menu ? WM_RBUTTONUP : double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
    return PostMessageW(tray, kTrayCallback, anchor, MAKELPARAM(v4_event, kIconId)) &&
           PostMessageW(tray, kTrayCallback, kIconId, v1_event);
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
    for (const bool double_click : {false, true}) {
        SCOPED_TRACE(double_click ? "double click" : "click");
        ASSERT_TRUE(hide_with_close_button());
        EXPECT_TRUE(app.process().running());
        ASSERT_TRUE(post_icon_event(tray, false, double_click));
        EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s));
    }
}

TEST_F(TrayE2E, ExitFromTheMenuEndsTheHiddenProgramWithBothFilesSaved) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(hide_with_close_button());
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.dat").c_str()));
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.ini").c_str()));

    ASSERT_TRUE(post_icon_event(tray, true));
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
    gone.cbSize = sizeof(gone);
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

// Our icon as the shell shows it: Wine's own notification area is a top-level window with a child
// window for each icon, and ours is the only icon there.
HWND shell_icon() {
    const HWND area = find_window(WindowQuery{.title = "Wine System Tray"});
    if (area == nullptr) return nullptr;
    const std::vector<HWND> icons = child_windows(area);
    return icons.size() == 1 ? icons.front() : nullptr;
}

TEST_F(TrayE2E, ClicksOnTheIconInTheShellRestoreTheWindowAndOpenTheMenu) {
    ASSERT_TRUE(start()) << app.error();
    HWND icon = nullptr;
    ASSERT_TRUE(wait_until([&] { return (icon = shell_icon()) != nullptr; }, 5s)) << "no icon in the shell";
    ASSERT_TRUE(hide_with_close_button());
    ASSERT_TRUE(click_window(icon).ok());
    EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s));

    ASSERT_TRUE(click_window(icon, std::nullopt, MouseButton::right).ok());
    const HWND menu = wait_for_window(WindowQuery{app.pid(), kPopupMenuClass}, 5s);
    ASSERT_TRUE(menu) << "a right click did not open the menu";
    ASSERT_TRUE(PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_TRUE(wait_until([&] { return open_popup_menus(app.pid()) == 0; }, 5s));
    EXPECT_TRUE(app.process().running());
}

// Settings > Window and tray > Minimize to tray.
bool choose_minimize_to_tray(DWORD pid, HWND main) {
    return bring_to_foreground(main) &&
           press_menu_keys(pid, {"F10", "Right", "Right", "Down", "Down", "Right", "Down", "Down", "Enter"}, 5s, main);
}

TEST_F(TrayE2E, MessagesFromOtherProgramsNeitherEndTheIconNorCountAsClicks) {
    ASSERT_TRUE(start("")) << app.error();
    ASSERT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    const DWORD tray_thread = GetWindowThreadProcessId(tray, nullptr);
    // The old private quit message, a close, a quit for the thread, and callbacks that name
    // another icon, in both forms.
    ASSERT_TRUE(PostMessageW(tray, WM_USER + 21, 0, 0));
    ASSERT_TRUE(PostMessageW(tray, WM_CLOSE, 0, 0));
    ASSERT_TRUE(PostThreadMessageW(tray_thread, WM_QUIT, 0, 0));
    ASSERT_TRUE(PostMessageW(tray, kTrayCallback, MAKEWPARAM(40, 40), MAKELPARAM(WM_CONTEXTMENU, 7)));
    ASSERT_TRUE(PostMessageW(tray, kTrayCallback, 7, WM_RBUTTONUP));
    std::this_thread::sleep_for(500ms);  // nothing is to happen: give it the time to go wrong
    EXPECT_TRUE(IsWindow(tray));
    EXPECT_TRUE(icon_present(tray));
    EXPECT_EQ(open_popup_menus(app.pid()), 0) << "a callback for another icon opened the menu";

    // Hidden into the icon, the window still comes back from it.
    ASSERT_TRUE(choose_minimize_to_tray(app.pid(), main));
    ASSERT_TRUE(wait_until([&] { return !is_visible(main); }, 5s));
    EXPECT_TRUE(icon_present(tray));
    ASSERT_TRUE(post_icon_event(tray, false));
    EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s));
}

TEST_F(TrayE2E, AnIconRemovedBehindTheProgramsBackIsAddedAgainBeforeTheWindowHides) {
    ASSERT_TRUE(start("")) << app.error();
    ASSERT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    NOTIFYICONDATAW gone{};
    gone.cbSize = sizeof(gone);
    gone.hWnd = tray;
    gone.uID = kIconId;
    ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
    ASSERT_FALSE(icon_present(tray));

    ASSERT_TRUE(choose_minimize_to_tray(app.pid(), main));
    // Either the icon is back and the window in it, or the window is merely minimised: never
    // hidden without a way back.
    ASSERT_TRUE(wait_until([&] { return !is_visible(main) || IsIconic(main); }, 5s));
    ASSERT_TRUE(icon_present(tray)) << "the icon was not added again";
    EXPECT_FALSE(is_visible(main));
    ASSERT_TRUE(post_icon_event(tray, false));
    EXPECT_TRUE(wait_until([&] { return is_visible(main) && !IsIconic(main); }, 5s));
}

TEST_F(TrayE2E, ClosingRemovesTheIcon) {
    ASSERT_TRUE(start("")) << app.error();
    ASSERT_TRUE(wait_until([&] { return icon_present(tray); }, 5s));
    EXPECT_EQ(app.close(), 0u);
    EXPECT_FALSE(icon_present(tray));
}

}  // namespace
}  // namespace relaydesk::e2e
