// A large state must not make the window fall behind: holding Down and moving a row with
// Alt+Down reach the state file as quickly with 10 x 10,000 rows as with 10 x 100.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kRowListId = 1002;

std::string row_text(int tab, int row) {
    std::string text = "t";
    text += std::to_string(tab);
    text += " r";
    text += std::to_string(row);
    text += ' ';
    while (text.size() < 100) text += "echo --flag value | grep pattern; ";
    text.resize(100);
    return text;
}

std::string state_document(int rows_per_tab) {
    std::string out = "{\r\n  \"tabs\": [";
    for (int t = 0; t < 10; ++t) {
        out += t == 0 ? "\r\n    {\r\n      \"items\": [" : ",\r\n    {\r\n      \"items\": [";
        for (int r = 0; r < rows_per_tab; ++r) out += (r == 0 ? "\r\n        \"" : ",\r\n        \"") + row_text(t, r) + "\"";
        out += "\r\n      ],\r\n      \"sent_indices\": [],\r\n      \"selected_index\": 0,\r\n      \"name\": \"\"\r\n    }";
    }
    return out + "\r\n  ],\r\n  \"active_tab\": 0\r\n}";
}

// The first tab's selected row as the file says, without parsing megabytes of rows. The file is
// opened only when its time stamp or size changed: under Wine a file held open, even with full
// sharing, cannot be replaced, so a reader polling megabytes in a loop would keep the program's
// own saves waiting for their retry and the measure would be the reader's.
class SavedSelection {
public:
    explicit SavedSelection(const RelaydeskApp& app) : app_(app) {}

    int operator()() {
        WIN32_FILE_ATTRIBUTE_DATA now{};
        if (!GetFileAttributesExW(app_.data_path("Relaydesk.dat").c_str(), GetFileExInfoStandard, &now)) return -1;
        if (seen_ && CompareFileTime(&now.ftLastWriteTime, &stamp_.ftLastWriteTime) == 0 &&
            now.nFileSizeLow == stamp_.nFileSizeLow && now.nFileSizeHigh == stamp_.nFileSizeHigh)
            return selection_;
        const std::string bytes = app_.read_data_file("Relaydesk.dat").value_or("");
        const std::string key = "\"selected_index\": ";
        const std::size_t at = bytes.find(key);
        if (at == std::string::npos) return -1;  // read mid-replace: look again next time
        seen_ = true;
        stamp_ = now;
        selection_ = std::atoi(bytes.c_str() + at + key.size());
        return selection_;
    }

private:
    const RelaydeskApp& app_;
    bool seen_ = false;
    WIN32_FILE_ATTRIBUTE_DATA stamp_{};
    int selection_ = -1;
};

struct Lags {
    long long held_down_ms = -1;  // last Down press to the file showing the last row
    long long alt_down_ms = -1;   // last Alt+Down to the file showing the moved row
};

Lags measure(int rows_per_tab, std::string& error) {
    using clock = std::chrono::steady_clock;
    const auto ms = [](auto d) { return std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    Lags lags;
    RelaydeskApp app("responsive");
    if (!app.ready() || !app.start({.files = {{"Relaydesk.dat", state_document(rows_per_tab)}}})) {
        error = app.error();
        return lags;
    }
    SavedSelection saved_selection(app);
    HWND list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 10s);
    if (list == nullptr || !bring_to_foreground(app.main_window()) ||
        !wait_until([&] { return is_visible(list) && send_message(list, LVM_GETITEMCOUNT) == rows_per_tab; }, 10s)) {
        error = "the row list did not come up";
        return lags;
    }
    if (!click_window(list, POINT{40, 8}).ok() || !wait_until([&] { return saved_selection() == 0; }, 20s)) {
        error = "the first row could not be selected";
        return lags;
    }

    for (int i = 0; i < 60; ++i) {  // Down held for two seconds
        if (!press_chord("Down").ok()) error = "Down could not be pressed";
        std::this_thread::sleep_for(33ms);
    }
    auto last = clock::now();
    if (wait_until([&] { return saved_selection() == 60; }, 60s))
        lags.held_down_ms = ms(clock::now() - last);
    else
        error = "after holding Down the file shows row " + std::to_string(saved_selection());

    for (int i = 0; i < 60; ++i) {  // quick moves, at the same pace as the held key
        if (!press_chord("Alt+Down").ok()) error = "Alt+Down could not be pressed";
        std::this_thread::sleep_for(33ms);
    }
    last = clock::now();
    if (wait_until([&] { return saved_selection() == 120; }, 60s))
        lags.alt_down_ms = ms(clock::now() - last);
    else if (error.empty())
        error = "after Alt+Down the file shows row " + std::to_string(saved_selection());

    if (app.close() != 0u) error = "the program did not end cleanly";
    const std::vector<std::string> rows = first_tab_rows(app.read_data_file("Relaydesk.dat").value_or(""));
    if (error.empty() && (rows.size() != static_cast<std::size_t>(rows_per_tab) || rows[120] != row_text(0, 60) ||
                          rows[60] != row_text(0, 61)))
        error = "the moved row is not where the key presses put it";
    return lags;
}

// Opt-in (scripts/test --soak): under Wine injected Alt+Down presses are sometimes lost and the
// figures vary from run to run, so it measures rather than guards.
TEST(ResponsiveSaveE2E, DISABLED_BigStateKeepsUpWithHeldKeysLikeASmallOne) {
    std::string error;
    const Lags small = measure(200, error);
    ASSERT_TRUE(error.empty()) << error;
    const Lags big = measure(10000, error);
    ASSERT_TRUE(error.empty()) << error;
    std::printf("[e2e] state file behind the last key: held Down %lld ms (10x200) vs %lld ms (10x10000); "
                "60 Alt+Down %lld ms vs %lld ms\n",
                small.held_down_ms, big.held_down_ms, small.alt_down_ms, big.alt_down_ms);
    ASSERT_GE(small.held_down_ms, 0);
    ASSERT_GE(big.held_down_ms, 0);
    ASSERT_GE(small.alt_down_ms, 0);
    ASSERT_GE(big.alt_down_ms, 0);
    // The big state may cost a write or two more, never a lag that grows with the key presses.
    EXPECT_LT(big.held_down_ms, std::max(3 * small.held_down_ms, small.held_down_ms + 1000));
    EXPECT_LT(big.alt_down_ms, std::max(3 * small.alt_down_ms, small.alt_down_ms + 1000));
}

}  // namespace
}  // namespace relaydesk::e2e
