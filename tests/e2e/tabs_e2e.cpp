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
    // Clicks row `index` (with Ctrl held when `add`) and waits for the selection to be `expected`.
    bool click_row(int index, bool add, const std::vector<int>& expected) {
        const auto point = row_point(index);
        if (!point) return false;
        if (add && !key_down(VK_CONTROL).ok()) return false;
        const bool clicked = click_at(*point).ok();
        if (add && !key_up(VK_CONTROL).ok()) return false;
        return clicked && wait_until([&] { return selection() == expected; }, 1500ms);
    }
    // Selects rows `first` and `second` (a click, then a Ctrl+click). A click that lands while Wine is
    // still settling the window or the pointer is tried again from a plain click, which starts the
    // selection over, with freshly measured positions.
    bool select_two_rows(int first, int second) {
        for (int attempt = 0; attempt < 4; ++attempt)
            if (click_row(first, false, {first}) && click_row(second, true, {first, second})) return true;
        return false;
    }
    std::string why() const {
        return ::testing::PrintToString(first_tab_rows(state_now())) + " status: " + status() +
               " selection: " + ::testing::PrintToString(selection());
    }

    RelaydeskApp app{"tabs"};
    HWND list = nullptr;
    HWND tabs = nullptr;
};

// Opt-in (scripts/test --soak): under Wine the selection a drag starts from is now and then one row
// although the list showed two just before the press, so the drag carries one row; the same drag
// of a non-contiguous selection is shown on the simulated desktop (row drag scenarios).
TEST_F(TabsE2E, DISABLED_DraggingTwoNonContiguousRowsMovesThemWithTheirMarks) {
    ASSERT_TRUE(start(state_with_rows({"a", "b", "c", "d", "e", "f"}, {1}, 0))) << app.error();
    // Press on b, drag to the top edge of f (slot 5: before f once b and d are taken out). Under
    // Wine the motion after an injected press is now and then lost, so the drag never starts and the
    // release is a plain click on b; the user would select the two rows and drag again.
    bool dragged = false;
    for (int attempt = 0; attempt < 3 && !dragged; ++attempt) {
        ASSERT_TRUE(select_two_rows(1, 3)) << why();
        const auto row1 = row_point(1);
        const auto slot5 = row_point(5, 0.15);
        ASSERT_TRUE(row1 && slot5);
        ASSERT_TRUE(left_down_at(*row1).ok());
        ASSERT_TRUE(glide(*row1, *slot5));
        dragged = wait_until([&] { return floating_label() != nullptr; }, 3s);
        if (dragged) hold_for_screenshot();
        ASSERT_TRUE(left_up_at(*slot5).ok());
        if (!dragged) {
            ASSERT_EQ(first_tab_rows(state_now()), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}))
                << "a press without a drag moves nothing";
        }
    }
    ASSERT_TRUE(dragged) << "the floating label shows";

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

// A drag of all rows but the last, on a long tab: the preview must follow the pointer at once
// (the list is a view over the rows, not refilled per motion) and the drop must reach the state
// file promptly. The times are printed for the notes; no limit is asserted.
class LongDragE2E : public TabsE2E, public ::testing::WithParamInterface<int> {};

long long ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

TEST_P(LongDragE2E, DraggingAllButTheLastRowUnderTheLastOne) {
    const int count = GetParam();
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rows.push_back("row " + std::to_string(i));
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[limits]\r\nmax_items = 100000\r\n"));
    ASSERT_TRUE(start(state_with_rows(rows))) << app.error();
    ASSERT_TRUE(wait_until([&] { return send_message(list, LVM_GETITEMCOUNT).value_or(0) == count; }, 30s));

    const auto first = row_point(0);
    ASSERT_TRUE(first);
    ASSERT_TRUE(click_at(*first).ok());
    ASSERT_TRUE(wait_until([&] { return selection() == std::vector<int>{0}; }, 3s)) << why();
    ASSERT_TRUE(press_chord("Shift+End").ok());
    ASSERT_TRUE(press_chord("Shift+Up").ok());
    const auto selected = [&] { return send_message(list, LVM_GETSELECTEDCOUNT).value_or(0); };
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(wait_until([&] { return selected() == count - 1; }, 30s)) << selected();
    const long long select_ms = ms_since(t0);

    // The list now shows its end: press on the last selected row, drag below the last row.
    const auto from = row_point(count - 2);
    const auto above_last = row_point(count - 1, 0.15);
    const auto below_last = row_point(count - 1, 0.85);
    ASSERT_TRUE(from && above_last && below_last);
    ASSERT_TRUE(left_down_at(*from).ok());
    ASSERT_TRUE(glide(*from, *below_last));
    HWND label = nullptr;
    ASSERT_TRUE(wait_until([&] { return (label = floating_label()) != nullptr; }, 5s)) << "the floating label shows";
    const auto label_top = [&] {
        RECT r{};
        return GetWindowRect(label, &r) ? r.top : -1;
    };
    ASSERT_TRUE(wait_for_settled(label, 3s));

    // One motion across the slot boundary; the label moves to the other slot.
    long top = label_top();
    t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(move_to(*above_last).ok());
    ASSERT_TRUE(wait_until([&] { return label_top() != top; }, 10s, 1ms));
    const long long up_ms = ms_since(t0);
    top = label_top();
    t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(move_to(*below_last).ok());
    ASSERT_TRUE(wait_until([&] { return label_top() != top; }, 10s, 1ms));
    const long long down_ms = ms_since(t0);
    hold_for_screenshot();

    t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(left_up_at(*below_last).ok());
    const std::string last = rows.back();
    rows.pop_back();
    rows.insert(rows.begin(), last);
    std::vector<std::string> saved;
    ASSERT_TRUE(wait_until([&] {
        saved = first_tab_rows(state_now());
        return !saved.empty() && saved.front() == last;
    }, 60s, 5ms)) << status();
    const long long saved_ms = ms_since(t0);
    EXPECT_EQ(saved, rows);
    EXPECT_TRUE(wait_until([&] { return floating_label() == nullptr; }, 3s));
    std::printf("[e2e] drag of %d rows: Shift+End, Shift+Up selected them in %lld ms; label follows a motion in "
                "%lld / %lld ms, release to state file %lld ms\n",
                count - 1, select_ms, up_ms, down_ms, saved_ms);
    EXPECT_EQ(app.close(), 0u);
}

// 100,000 rows is the largest tab the limits allow; selecting them by keys and dropping them
// must not cost a message or a repaint per row.
INSTANTIATE_TEST_SUITE_P(Rows, LongDragE2E, ::testing::Values(1001, 100000));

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
