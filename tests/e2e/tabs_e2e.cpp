// Dragging rows and managing tabs in the real Relaydesk.exe: real mouse drags over the row list
// and the tab strip, a double-click rename and Ctrl+Alt+Right, checked in the state file.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kTabsId = 1003;
constexpr wchar_t kPromptClass[] = L"RelaydeskWidePrompt";
constexpr wchar_t kFloatingLabelClass[] = L"RelaydeskFloatingLabel";

// Set RELAYDESK_E2E_DRAG_HOLD_MS to keep a drag in progress on screen for a screenshot.
void hold_for_screenshot() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_DRAG_HOLD_MS", value, 16) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(_wtoi(value)));
}

class TabsE2E : public ::testing::Test {
protected:
    bool start(const std::string& state) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state) || !app.start()) return false;
        list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 5s);
        tabs = wait_for_child(app.main_window(), WC_TABCONTROLW, kTabsId, 5s);
        return list != nullptr && tabs != nullptr && bring_to_foreground(app.main_window()) &&
               wait_until([&] { return is_visible(list); }, 5s) && wait_for_settled(app.main_window(), 5s) &&
               wait_for_settled(list, 5s);
    }
    std::string state_now() const { return app.read_data_file("Relaydesk.dat").value_or(""); }
    std::string status() const { return window_text(find_child(app.main_window(), L"Static", kStatusId)).value_or(""); }

    // A point of row `index` (on screen), `fraction` of its height below its top.
    std::optional<POINT> row_point(int index, double fraction = 0.5) const {
        const auto rect = remote_rect(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), RECT{LVIR_BOUNDS, 0, 0, 0});
        if (!rect) return std::nullopt;
        const int y = rect->top + static_cast<int>((rect->bottom - rect->top) * fraction);
        return screen_point(list, POINT{40, y});
    }
    std::optional<POINT> tab_center(int index) const {
        const auto rect = remote_rect(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index));
        if (!rect) return std::nullopt;
        return screen_point(tabs, POINT{(rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2});
    }
    std::vector<int> selection() const {
        std::vector<int> out;
        LRESULT i = -1;
        while ((i = send_message(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED).value_or(-1)) != -1)
            out.push_back(static_cast<int>(i));
        return out;
    }
    HWND floating_label() const {
        return find_window(WindowQuery{app.pid(), kFloatingLabelClass, std::nullopt, true});
    }
    // Moves in small steps, as a hand does, so the program sees the motion along the way. The
    // pauses are the hand's pace, not a wait for a state.
    static bool glide(POINT from, POINT to, int steps = 6) {
        for (int i = 1; i <= steps; ++i) {
            const POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
            if (!move_to(p).ok()) return false;
            std::this_thread::sleep_for(15ms);
        }
        return true;
    }
    std::string why() const {
        return ::testing::PrintToString(first_tab_rows(state_now())) + " status: " + status() +
               " selection: " + ::testing::PrintToString(selection());
    }

    RelaydeskApp app{"tabs"};
    HWND list = nullptr;
    HWND tabs = nullptr;
};

TEST_F(TabsE2E, DraggingTwoNonContiguousRowsMovesThemWithTheirMarks) {
    ASSERT_TRUE(start(state_with_rows({"a", "b", "c", "d", "e", "f"}, {1}, 0))) << app.error();
    const auto row1 = row_point(1);
    const auto row3 = row_point(3);
    ASSERT_TRUE(row1 && row3);
    ASSERT_TRUE(click_at(*row1).ok());
    ASSERT_TRUE(wait_until([&] { return selection() == std::vector<int>{1}; }, 3s)) << why();
    ASSERT_TRUE(key_down(VK_CONTROL).ok());
    ASSERT_TRUE(click_at(*row3).ok());
    ASSERT_TRUE(key_up(VK_CONTROL).ok());
    ASSERT_TRUE(wait_until([&] { return selection() == std::vector<int>{1, 3}; }, 3s)) << why();

    // Press on b, drag to the top edge of f (slot 5: before f once b and d are taken out).
    const auto slot5 = row_point(5, 0.15);
    ASSERT_TRUE(slot5);
    ASSERT_TRUE(left_down_at(*row1).ok());
    ASSERT_TRUE(glide(*row1, *slot5));
    EXPECT_TRUE(wait_until([&] { return floating_label() != nullptr; }, 3s)) << "the floating label shows";
    hold_for_screenshot();
    ASSERT_TRUE(left_up_at(*slot5).ok());

    ASSERT_TRUE(wait_until([&] {
        return first_tab_rows(state_now()) == std::vector<std::string>{"a", "c", "e", "b", "d", "f"};
    }, 5s)) << why();
    EXPECT_EQ(first_tab_sent(state_now()), std::vector<int>{3});
    EXPECT_TRUE(wait_until([&] { return selection() == std::vector<int>{3, 4}; }, 3s)) << why();
    EXPECT_TRUE(wait_until([&] { return floating_label() == nullptr; }, 3s)) << "the label goes with the drop";

    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    EXPECT_TRUE(wait_until([&] {
        return first_tab_rows(state_now()) == std::vector<std::string>{"a", "b", "c", "d", "e", "f"};
    }, 5s)) << why();
    EXPECT_EQ(first_tab_sent(state_now()), std::vector<int>{1});
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(TabsE2E, ReleasingOverAnotherPartOfTheWindowDropsAtTheLastSlot) {
    ASSERT_TRUE(start(state_with_rows({"a", "b", "c", "d"}))) << app.error();
    const auto row0 = row_point(0);
    const auto end = row_point(3, 0.9);
    ASSERT_TRUE(row0 && end);
    ASSERT_TRUE(left_down_at(*row0).ok());
    ASSERT_TRUE(glide(*row0, *end));
    ASSERT_TRUE(wait_until([&] { return floating_label() != nullptr; }, 3s));
    // Let go over the status line below the list.
    RECT status_rect{};
    GetWindowRect(find_child(app.main_window(), L"Static", kStatusId), &status_rect);
    const POINT over_status{end->x, (status_rect.top + status_rect.bottom) / 2};
    ASSERT_TRUE(move_to(over_status).ok());
    ASSERT_TRUE(left_up_at(over_status).ok());
    EXPECT_TRUE(wait_until([&] {
        const auto rows = first_tab_rows(state_now());
        return !rows.empty() && rows.back() == "a";
    }, 5s)) << why();
    EXPECT_TRUE(wait_until([&] { return floating_label() == nullptr; }, 3s));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(TabsE2E, DoubleClickRenamesATabAndCtrlAltRightMovesIt) {
    ASSERT_TRUE(start(state_with_one_row_per_tab())) << app.error();
    const auto second = tab_center(1);
    ASSERT_TRUE(second);
    ASSERT_TRUE(double_click_at(*second).ok());
    HWND prompt = wait_for_window(WindowQuery{app.pid(), kPromptClass, std::string("Rename Tab")}, 5s);
    ASSERT_TRUE(prompt) << status();
    HWND edit = find_child(prompt, L"Edit");
    ASSERT_TRUE(wait_for_focus(edit, 3s));
    EXPECT_EQ(window_text(edit), "TAB_2");
    ASSERT_TRUE(press_chord("End").ok());
    ASSERT_TRUE(press_chord("Shift+Home").ok());
    ASSERT_TRUE(type_text("  Build & test  ").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_for_window_gone(prompt, 5s));
    ASSERT_TRUE(wait_until([&] { return tab_names(state_now()).size() == 10 && tab_names(state_now())[1] == "Build & test"; }, 5s))
        << state_now();
    EXPECT_EQ(status(), "Tab renamed to: Build & test");
    EXPECT_EQ(send_message(tabs, TCM_GETCURSEL), 1);

    ASSERT_TRUE(press_chord("Ctrl+Alt+Right").ok());
    ASSERT_TRUE(wait_until([&] { return active_tab(state_now()) == 2; }, 5s)) << state_now();
    const std::string s = state_now();
    EXPECT_EQ(tab_names(s), (std::vector<std::string>{"TAB_1", "TAB_3", "Build & test", "TAB_4", "TAB_5", "TAB_6",
                                                      "TAB_7", "TAB_8", "TAB_9", "TAB_10"}));
    EXPECT_EQ(tab_first_rows(s), (std::vector<std::string>{"tab 1", "tab 3", "tab 2", "tab 4", "tab 5", "tab 6",
                                                           "tab 7", "tab 8", "tab 9", "tab 10"}));
    EXPECT_EQ(send_message(tabs, TCM_GETCURSEL), 2);
    EXPECT_EQ(status(), "Moved tab: Build & test");
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(TabsE2E, DraggingATabOntoAnotherMovesIt) {
    ASSERT_TRUE(start(state_with_one_row_per_tab())) << app.error();
    const auto eighth = tab_center(7);
    const auto third = tab_center(2);
    ASSERT_TRUE(eighth && third);
    ASSERT_TRUE(left_down_at(*eighth).ok());
    ASSERT_TRUE(wait_until([&] { return send_message(tabs, TCM_GETCURSEL) == 7; }, 3s));
    ASSERT_TRUE(glide(*eighth, *third, 8));
    HWND label = nullptr;
    EXPECT_TRUE(wait_until([&] { return (label = floating_label()) != nullptr; }, 3s));
    if (label != nullptr) {
        EXPECT_EQ(window_text(label), "TAB_8");
        RECT r{};
        GetWindowRect(label, &r);
        EXPECT_EQ(r.left, third->x + 12) << "12 px right of the pointer";
        // Fully faded in after six steps of 16 ms: 0.95 opaque.
        BYTE alpha = 0;
        EXPECT_TRUE(wait_until([&] {
            DWORD flags = 0;
            return GetLayeredWindowAttributes(label, nullptr, &alpha, &flags) && alpha == 242;
        }, 3s)) << static_cast<int>(alpha);
    }
    hold_for_screenshot();
    ASSERT_TRUE(left_up_at(*third).ok());
    ASSERT_TRUE(wait_until([&] { return active_tab(state_now()) == 2; }, 5s)) << state_now();
    EXPECT_EQ(tab_first_rows(state_now()), (std::vector<std::string>{"tab 1", "tab 2", "tab 8", "tab 3", "tab 4",
                                                                     "tab 5", "tab 6", "tab 7", "tab 9", "tab 10"}));
    EXPECT_EQ(tab_names(state_now())[2], "TAB_8");
    EXPECT_TRUE(wait_until([&] { return floating_label() == nullptr; }, 3s));
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
