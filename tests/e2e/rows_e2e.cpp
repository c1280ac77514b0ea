// The main window of the real Relaydesk.exe: its layout, a huge tab, and row editing driven by
// real clicks and key presses, checked in the state file.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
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

class RowsE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows, std::vector<int> sent = {}, int selected = 0) {
        if (!app.ready()) return false;
        if (!app.write_data_file("Relaydesk.dat", state_with_rows(rows, std::move(sent), selected))) return false;
        if (!app.start()) return false;
        list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 5s);
        if (list == nullptr || !bring_to_foreground(app.main_window())) return false;
        // Start-up is over once the rows are in and the stored row is selected.
        const auto expected_count = static_cast<LRESULT>(rows.size());
        return wait_until(
            [&] {
                return is_visible(list) && send_message(list, LVM_GETITEMCOUNT) == expected_count &&
                       (rows.empty() || selection() == std::vector<int>{selected});
            },
            5s);
    }
    std::vector<std::string> rows_now() const { return first_tab_rows(app.read_data_file("Relaydesk.dat").value_or("")); }
    bool wait_rows(const std::vector<std::string>& expected) const {
        return wait_until([&] { return rows_now() == expected; }, 5s);
    }
    // Clicks row `index` (visible rows only); the row height comes from rows per page.
    bool click_row(int index) const {
        RECT client{};
        GetClientRect(list, &client);
        const auto per_page = send_message(list, LVM_GETCOUNTPERPAGE).value_or(0);
        const auto top = send_message(list, LVM_GETTOPINDEX).value_or(0);
        if (per_page <= 0) return false;
        const int row_height = client.bottom / static_cast<int>(per_page + 1);
        const int y = static_cast<int>(index - top) * row_height + row_height / 2 + 1;
        return click_window(list, POINT{40, y}).ok();
    }
    // What a failed step left behind: the rows, the status line and the selection.
    std::string why() const {
        return ::testing::PrintToString(rows_now()) + " status: " +
               window_text(find_child(app.main_window(), L"Static", kStatusId)).value_or("") +
               " selection: " + ::testing::PrintToString(selection());
    }
    std::vector<int> selection() const {
        std::vector<int> out;
        LRESULT i = -1;
        while ((i = send_message(list, LVM_GETNEXTITEM, static_cast<WPARAM>(i), LVNI_SELECTED).value_or(-1)) != -1)
            out.push_back(static_cast<int>(i));
        return out;
    }

    RelaydeskApp app{"rows"};
    HWND list = nullptr;
};

TEST_F(RowsE2E, TheWindowOpensWithTheFullLayout) {
    ASSERT_TRUE(start({"first", "second"})) << app.error();
    HWND main = app.main_window();
    const std::vector<std::pair<int, std::string>> buttons = {
        {1010, "Capture (Ctrl+Alt+C)"}, {1011, "Send (Ctrl+Alt+V)"}, {1012, "Delete"}, {1013, "Clear All"},
        {1014, "AUTO ENTER: OFF"}, {1015, "\xE2\x97\x80 Back"}, {1016, "Skip \xE2\x96\xB6"},
        {1017, "Continuous Send"}, {1018, "Remove Blanks"}, {1019, "Remove Skipped"}, {1022, "Lock"}};
    for (const auto& [id, text] : buttons) {
        HWND button = find_child(main, L"Button", id);
        ASSERT_TRUE(button) << id;
        EXPECT_EQ(window_text(button), text);
        EXPECT_TRUE(is_visible(button)) << id;
    }
    EXPECT_EQ(window_text(find_child(main, L"Static", 1020)), "Paste : ");
    EXPECT_EQ(window_text(find_child(main, L"Static", 1023)), "Not found");
    HWND combo = find_child(main, L"ComboBox", 1021);
    ASSERT_TRUE(combo);
    EXPECT_EQ(send_message(combo, CB_GETCOUNT), 2);
    HWND tabs = find_child(main, WC_TABCONTROLW, kTabsId);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(send_message(tabs, TCM_GETITEMCOUNT), 10);
    EXPECT_EQ(send_message(tabs, TCM_GETCURSEL), 0);
    EXPECT_EQ(send_message(list, LVM_GETITEMCOUNT), 2);
    EXPECT_EQ(selection(), std::vector<int>{0});

    // Top to bottom: toolbar, tabs, rows, footer; all inside the window.
    const auto rect_of = [](HWND h) {
        RECT r{};
        GetWindowRect(h, &r);
        return r;
    };
    const RECT capture = rect_of(find_child(main, L"Button", 1010));
    const RECT back = rect_of(find_child(main, L"Button", 1015));
    const RECT tab_rect = rect_of(tabs);
    const RECT list_rect = rect_of(list);
    const RECT lock = rect_of(find_child(main, L"Button", 1022));
    const RECT status = rect_of(find_child(main, L"Static", kStatusId));
    EXPECT_LT(capture.bottom, back.bottom);
    EXPECT_EQ(capture.left, back.left);
    EXPECT_LE(back.bottom, tab_rect.top);
    EXPECT_LE(tab_rect.bottom, list_rect.top);
    EXPECT_LE(list_rect.bottom, lock.top);
    EXPECT_LE(lock.bottom, status.top);
    EXPECT_GT(list_rect.bottom - list_rect.top, 100);
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(RowsE2E, AHundredThousandRowsOpenAndScrollInstantly) {
    std::vector<std::string> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i) rows.push_back("row " + std::to_string(i));
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(start(rows)) << app.error();
    const auto opened = std::chrono::steady_clock::now();
    EXPECT_EQ(send_message(list, LVM_GETITEMCOUNT), 100000);
    ASSERT_TRUE(click_row(0));
    const auto t1 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("End").ok());
    EXPECT_TRUE(wait_until([&] { return selection() == std::vector<int>{99999}; }, 5s));
    const auto scrolled = std::chrono::steady_clock::now();
    EXPECT_TRUE(wait_until(
        [&] { return first_tab_selected(app.read_data_file("Relaydesk.dat").value_or("")) == 99999; }, 10s));
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    std::printf("[e2e] 100000 rows: start to window %lld ms, End to last row selected %lld ms\n",
                static_cast<long long>(ms(opened - t0)), static_cast<long long>(ms(scrolled - t1)));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(RowsE2E, ClickingARowWritesTheStateFileAtOnce) {
    ASSERT_TRUE(start({"a", "b", "c", "d"})) << app.error();
    ASSERT_TRUE(click_row(2));
    EXPECT_TRUE(wait_until(
        [&] { return first_tab_selected(app.read_data_file("Relaydesk.dat").value_or("")) == 2; }, 5s));
    EXPECT_EQ(selection(), std::vector<int>{2});
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(RowsE2E, ASaveWaitsOutAProgramThatHasTheFileOpenForAMoment) {
    ASSERT_TRUE(start({"a", "b", "c", "d"})) << app.error();
    // Another program reads the state file; while it holds it, the file cannot be replaced.
    HANDLE reader = CreateFileW(app.data_path("Relaydesk.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(click_row(2));
    // Released only once the new copy is written beside it: the replace has met the reader and
    // is retrying. Polled at once, since the retries last a moment only.
    const std::filesystem::path fresh = app.data_path("Relaydesk.dat.tmp");
    const bool retrying = wait_until([&] { return GetFileAttributesW(fresh.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5s, 0ms);
    CloseHandle(reader);
    ASSERT_TRUE(retrying) << "no temporary file appeared";
    EXPECT_TRUE(wait_until(
        [&] { return first_tab_selected(app.read_data_file("Relaydesk.dat").value_or("")) == 2; }, 5s))
        << why();
    EXPECT_EQ(window_text(find_child(app.main_window(), L"Static", kStatusId)), "Ready");
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(RowsE2E, RowKeysWorkWithoutAClickAfterStartAndAfterComingBack) {
    ASSERT_TRUE(start({"a", "b", "c"})) << app.error();
    // No click: the window opens with the keys in the row list.
    ASSERT_TRUE(wait_for_focus(list, 3s));
    ASSERT_TRUE(press_chord("Alt+Down").ok());
    ASSERT_TRUE(wait_rows({"b", "a", "c"})) << why();

    // Another window takes the keys; coming back gives them to the row list again.
    TargetApp target;
    ASSERT_TRUE(target.start({.title = "Focus Target"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(wait_for_focus(list, 3s));
    ASSERT_TRUE(press_chord("Alt+Down").ok());
    ASSERT_TRUE(wait_rows({"b", "c", "a"})) << why();

    // Back from a minimise as well.
    ShowWindow(app.main_window(), SW_MINIMIZE);
    ASSERT_TRUE(wait_until([&] { return IsIconic(app.main_window()) != FALSE; }, 3s));
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(wait_for_focus(list, 3s));
    ASSERT_TRUE(press_chord("Alt+Up").ok());
    ASSERT_TRUE(wait_rows({"b", "a", "c"})) << why();
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(RowsE2E, RowKeysEditTheStateFile) {
    ASSERT_TRUE(start({"a", "b", "c", "d", "e"})) << app.error();
    // Under Wine a click on the row that is already selected now and then leaves the list with no
    // selection at all; click again until the row is selected, as a user would.
    bool selected = false;
    for (int attempt = 0; attempt < 3 && !selected; ++attempt) {
        ASSERT_TRUE(click_row(0));
        selected = wait_until([&] { return selection() == std::vector<int>{0}; }, 2s);
    }
    ASSERT_TRUE(selected) << why();
    ASSERT_TRUE(wait_for_focus(list, 3s));

    ASSERT_TRUE(press_chord("Delete").ok());
    ASSERT_TRUE(wait_rows({"b", "c", "d", "e"})) << why();
    std::string last;
    EXPECT_TRUE(wait_for_text(find_child(app.main_window(), L"Static", kStatusId), "Deleted: a", 3s, &last)) << last;

    ASSERT_TRUE(press_chord("Ctrl+X").ok());  // cuts "b"; "c" is selected now
    ASSERT_TRUE(wait_rows({"c", "d", "e"})) << why();
    ASSERT_TRUE(press_chord("Ctrl+V").ok());  // pasted below "c"
    ASSERT_TRUE(wait_rows({"c", "b", "d", "e"})) << why();

    ASSERT_TRUE(press_chord("Alt+Down").ok());  // "b" moves below "d"
    ASSERT_TRUE(wait_rows({"c", "d", "b", "e"})) << why();

    ASSERT_TRUE(press_chord("F2").ok());
    HWND prompt = wait_for_window(WindowQuery{app.pid(), kPromptClass, std::string("Edit Item")}, 5s);
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(wait_for_focus(find_child(prompt, L"Edit"), 3s));
    ASSERT_TRUE(type_text("  edited b ").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_for_window_gone(prompt, 5s));
    ASSERT_TRUE(wait_rows({"c", "d", "edited b", "e"})) << why();

    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    ASSERT_TRUE(wait_rows({"c", "d", "b", "e"})) << why();
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    ASSERT_TRUE(wait_rows({"c", "b", "d", "e"})) << why();
    ASSERT_TRUE(press_chord("Ctrl+Y").ok());
    ASSERT_TRUE(wait_rows({"c", "d", "b", "e"})) << why();
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
