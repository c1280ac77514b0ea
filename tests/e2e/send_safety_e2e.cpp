// Sends that must not go wrong in the real Relaydesk.exe: a row whose masking cannot finish never
// leaves the program, and a broadcast marks the row it showed in the tab it came from, whatever
// tab is in front when "Send to Selected" is pressed.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kTabsId = 1003;

class SendSafetyE2E : public ::testing::Test {
protected:
    bool start(const std::string& state, const std::string& settings = "",
               const std::vector<std::pair<std::string, std::string>>& files = {}) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state)) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        for (const auto& [name, bytes] : files)
            if (!app.write_data_file(name, bytes)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return status && target.start(TargetStart{.title = "Target one"}) && target.focus() &&
               wait_for_target(app.main_window(), "Target one");
    }
    bool wait_status(std::string_view expected, std::string* last) const { return wait_for_text(status, expected, 15s, last); }
    std::string state_now() const { return app.read_data_file("Relaydesk.dat").value_or(""); }

    RelaydeskApp app{"safety"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(SendSafetyE2E, ARowWhoseMaskingCannotFinishNeverReachesTheTarget) {
    const std::string pattern = R"((?:x+x+)+yTOKEN\d+)";
    const std::string row = std::string(32, 'x') + " xyTOKEN918273";
    ASSERT_TRUE(start(state_with_rows({row}), "[behavior]\nsecret_masking_enabled = true\n",
                      {{"secret_patterns.txt", pattern + "\r\n"}}))
        << app.error();
    ASSERT_TRUE(set_clipboard_text("the user's copy"));
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    EXPECT_TRUE(wait_status("Not sent: secret masking could not finish this row, because the pattern " + pattern +
                                " hit the regular-expression engine's limit. Simplify the pattern or shorten the row.",
                            &last))
        << last;
    EXPECT_EQ(target.text(), std::optional<std::string>(""));
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("the user's copy"));
    EXPECT_TRUE(first_tab_sent(state_now()).empty());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(SendSafetyE2E, ABroadcastAfterATabSwitchMarksItsRowInItsOwnTab) {
    std::string tabs = R"({"items": ["alpha", "beta"], "sent_indices": [], "selected_index": 0},)"
                       R"({"items": ["gamma", "delta"], "sent_indices": [], "selected_index": 0})";
    for (int t = 3; t <= 10; ++t) tabs += R"(,{"items": [], "sent_indices": [], "selected_index": 0})";
    const std::string state = R"({"tabs": [)" + tabs + R"(], "active_tab": 0})";
    ASSERT_TRUE(start(state)) << app.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    HWND list = find_child(app.main_window(), WC_LISTVIEWW, kRowListId);
    HWND tab_strip = find_child(app.main_window(), WC_TABCONTROLW, kTabsId);
    ASSERT_TRUE(list && tab_strip);
    // Under Wine a key into a menu that has just opened is now and then lost, and Enter then picks
    // Send or nothing. The menu is opened again; a Send it chose has marked a row, so the program
    // is started again on the same state and the target's text cleared.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        ASSERT_TRUE(open_context_menu(app.pid(), list, POINT{40, 8}));
        ASSERT_TRUE(press_menu_keys(app.pid(), {"Down", "Down", "Enter"}));  // Send, Broadcast Send...
        dialog = wait_for_window(WindowQuery{app.pid(), L"RelaydeskBroadcastDialog", std::string("Broadcast Send")}, 5s);
        if (dialog) break;
        for (int i = 0; i < 3 && open_popup_menus(app.pid()) > 0; ++i) press_chord("Escape");
        if (target.text().value_or("").empty()) continue;
        std::string last;
        ASSERT_TRUE(wait_status("Sent: alpha", &last)) << last;
        ASSERT_EQ(app.close(), 0u);
        ASSERT_TRUE(target.set_text(""));
        ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state));
        ASSERT_TRUE(app.start());
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        ASSERT_TRUE(status && target.focus() && wait_for_target(app.main_window(), "Target one"));
        ASSERT_TRUE(bring_to_foreground(app.main_window()));
        list = find_child(app.main_window(), WC_LISTVIEWW, kRowListId);
        tab_strip = find_child(app.main_window(), WC_TABCONTROLW, kTabsId);
        ASSERT_TRUE(list && tab_strip);
    }
    ASSERT_TRUE(dialog);
    ASSERT_EQ(target.text(), std::optional<std::string>(""));

    // The dialog is not modal: the user moves it aside and clicks the second tab while it is open.
    const auto rect = remote_rect(tab_strip, TCM_GETITEMRECT, 1);
    ASSERT_TRUE(rect);
    const POINT second_tab = screen_point(tab_strip, POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
    RECT box_rect{};
    ASSERT_TRUE(GetWindowRect(dialog, &box_rect));
    const int screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
    const int aside_x = second_tab.x < screen_w / 2 ? screen_w - (box_rect.right - box_rect.left) : 0;
    const int aside_y = second_tab.y < screen_h / 2 ? screen_h - (box_rect.bottom - box_rect.top) : 0;
    ASSERT_TRUE(SetWindowPos(dialog, nullptr, aside_x, aside_y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    // A click on a window that has just come forward is now and then lost under Wine.
    bool switched = false;
    for (int attempt = 0; attempt < 3 && !switched; ++attempt) {
        ASSERT_TRUE(click_at(second_tab).ok());
        switched = wait_until([&] { return send_message(tab_strip, TCM_GETCURSEL) == 1; }, 3s);
    }
    ASSERT_TRUE(switched);
    ASSERT_TRUE(wait_until([&] { return active_tab(state_now()) == 1; }, 5s)) << state_now();
    ASSERT_TRUE(is_visible(dialog)) << "the dialog stays open";

    ASSERT_EQ(send_broadcast_to(dialog, {L"Target one"}), "");
    std::string last;
    EXPECT_TRUE(target.wait_for_text("alpha", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Broadcast sent to 1 window(s).", &last)) << last;
    // Marked in the first tab, whose selection moved on; the tab in front is untouched.
    ASSERT_TRUE(wait_until([&] { return !tab_sent_marks(state_now()).empty() && tab_sent_marks(state_now())[0] == std::vector<int>{0}; },
                           5s))
        << state_now();
    const std::string s = state_now();
    EXPECT_EQ(tab_sent_marks(s).at(1), std::vector<int>{});
    EXPECT_EQ(first_tab_selected(s), 1);
    EXPECT_EQ(active_tab(s), 1);
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
