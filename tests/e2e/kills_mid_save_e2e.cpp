// The program killed while it saves: a large state (10 tabs x 5,000 rows) saved over and over by
// row moves, and the settings saved over and over by a check entry, each with the process ended
// (TerminateProcess) at a random moment. Every time, the file on disk must read, with the program's
// own readers, as one of the contents the program wrote: never a mix, never empty. A temporary file
// left by a killed save must be gone once the program has started again.
//
// RELAYDESK_E2E_STATE_KILLS / RELAYDESK_E2E_SETTINGS_KILLS change the number of kills. A kill round
// of the large state takes about 1.4 s under Wine here, so 120 keeps the test near three minutes.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/settings_file.hpp"
#include "core/state/state_file.hpp"
#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kRowListId = 1002;
constexpr std::size_t kRowsPerTab = 5000;

int count_from_environment(const wchar_t* name, int fallback) {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(name, value, 16) == 0) return fallback;
    const int n = _wtoi(value);
    return n > 0 ? n : fallback;
}

// Ten full tabs; row texts differ in every tab so that a mix of two files could not pass.
AppState large_state() {
    AppState state;
    for (std::size_t t = 0; t < TAB_COUNT; ++t) {
        TabState& tab = state.tabs[t];
        tab.name = "tab " + std::to_string(t + 1);
        tab.items.reserve(kRowsPerTab);
        for (std::size_t r = 0; r < kRowsPerTab; ++r)
            tab.items.push_back("tab " + std::to_string(t + 1) + " row " + std::to_string(r) + " echo \"some command text\"");
    }
    return state;
}

// The state after the first tab's first row was moved down to position p (selection following it):
// every state the row moves of this test write.
AppState moved_to(const AppState& original, std::size_t p) {
    AppState moved = original;
    auto& items = moved.tabs[0].items;
    std::rotate(items.begin(), items.begin() + 1, items.begin() + static_cast<std::ptrdiff_t>(p) + 1);
    moved.tabs[0].selected_index = p;
    return moved;
}

// Where the moved row is in a state read back, when that state is one of the written ones. The
// selection is left out: the click that gives the list the focus writes it too.
std::optional<std::size_t> written_position(const AppState& original, const AppState& loaded) {
    const auto& items = loaded.tabs[0].items;
    const auto at = std::find(items.begin(), items.end(), original.tabs[0].items[0]);
    if (at == items.end()) return std::nullopt;
    const auto p = static_cast<std::size_t>(at - items.begin());
    AppState expected = moved_to(original, p);
    expected.tabs[0].selected_index = loaded.tabs[0].selected_index;
    if (loaded != expected) return std::nullopt;
    return p;
}

// What a state read back looks like, for a failure message.
std::string describe(const AppState& state) {
    std::string text = "active tab " + std::to_string(state.active_tab) + ", first tab selected " +
                       std::to_string(state.tabs[0].selected_index) + ", first rows:";
    for (std::size_t i = 0; i < 3 && i < state.tabs[0].items.size(); ++i) text += " [" + state.tabs[0].items[i] + "]";
    for (std::size_t t = 0; t < state.tabs.size(); ++t) text += " | tab " + std::to_string(t) + ": " + std::to_string(state.tabs[t].items.size()) + " rows";
    return text;
}

bool file_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Ends the process after `delay` on a thread of its own, while the test keeps pressing keys.
class DelayedKill {
public:
    DelayedKill(HANDLE process, Millis delay)
        : thread_([process, delay, this] {
              std::this_thread::sleep_for(delay);
              TerminateProcess(process, 9);
              WaitForSingleObject(process, 5000);
              done_ = true;
          }) {}
    ~DelayedKill() { thread_.join(); }
    bool done() const { return done_; }

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// Starts the program in the foreground; with `row`, clicks that row so that the list has the
// keyboard focus (the window starts with the focus on itself). *why says what failed.
bool start_program(RelaydeskApp& app, std::optional<std::size_t> row, std::string* why) {
    if (!app.start(RelaydeskStart{.window_timeout = 30s})) return *why = app.error(), false;
    if (!wait_until([&] { return is_visible(app.main_window()); }, 10s)) return *why = "the window stayed hidden", false;
    if (!bring_to_foreground(app.main_window())) return *why = "not in the foreground", false;
    if (!row) return true;
    HWND list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 10s);
    if (list == nullptr) return *why = "no row list", false;
    RECT client{};
    GetClientRect(list, &client);
    const auto per_page = send_message(list, LVM_GETCOUNTPERPAGE).value_or(0);
    const auto top = send_message(list, LVM_GETTOPINDEX).value_or(0);
    if (per_page <= 0) return *why = "an empty list", false;
    const int row_height = client.bottom / static_cast<int>(per_page + 1);
    const int y = static_cast<int>(static_cast<LRESULT>(*row) - top) * row_height + row_height / 2 + 1;
    // Under Wine a click on the row that is already selected now and then leaves no selection at
    // all; click again until the row is selected, as a user would.
    const auto selected = [&] { return send_message(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); };
    bool on_row = false;
    for (int attempt = 0; attempt < 3 && !on_row; ++attempt) {
        if (!click_window(list, POINT{40, y}).ok()) return *why = "the click failed", false;
        on_row = wait_until([&] { return selected() == static_cast<LRESULT>(*row); }, 2s);
    }
    if (!on_row) return *why = "row " + std::to_string(*row) + " is not selected: " + std::to_string(selected().value_or(-2)), false;
    if (!wait_for_focus(list, 3s))
        return *why = "focus in " + narrow(class_name_of(focused_control(app.main_window()))), false;
    return true;
}

TEST(KillsMidSaveE2E, TheStateFileIsAlwaysTheOldOrTheNewContent) {
    const int kills = count_from_environment(L"RELAYDESK_E2E_STATE_KILLS", 120);
    RelaydeskApp app("kills-state");
    ASSERT_TRUE(app.ready()) << app.error();
    const AppState original = large_state();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_to_bytes(original)));
    const std::filesystem::path state_path = app.data_path("Relaydesk.dat");
    const std::filesystem::path tmp_path = app.data_path("Relaydesk.dat.tmp");

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> kill_after_ms(0, 700);
    std::size_t p = 0;
    int left_temporary = 0, moved_since_start = 0, total_moves = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const bool leftover = file_exists(tmp_path);
        std::string why;
        ASSERT_TRUE(start_program(app, p, &why)) << why;
        // The leftover of the previous kill is not read and does not stay.
        if (leftover) {
            EXPECT_TRUE(wait_until([&] { return !file_exists(tmp_path); }, 10s)) << "the temporary file stayed";
        }

        {
            const DelayedKill kill(app.process().handle(), Millis(kill_after_ms(random)));
            // Down from an even place, up from an odd one: the row moves between two neighbours.
            // A key lost to the killed program only shifts the pair; every state is still one written.
            while (!kill.done()) {
                if (!press_chord(p % 2 == 0 ? "Alt+Down" : "Alt+Up").ok()) break;
                p = p % 2 == 0 ? p + 1 : p - 1;
                ++total_moves;
                std::this_thread::sleep_for(15ms);
            }
        }
        ASSERT_FALSE(app.process().running());
        if (file_exists(tmp_path)) ++left_temporary;

        const std::optional<std::string> bytes = read_file(state_path);
        ASSERT_TRUE(bytes && !bytes->empty()) << "the state file is missing or empty";
        const LoadedState loaded = state_from_bytes(*bytes);
        ASSERT_FALSE(loaded.unreadable) << "the state file does not parse (" << bytes->size() << " bytes)";
        const std::optional<std::size_t> at = written_position(original, loaded.state);
        ASSERT_TRUE(at) << "the state file is not one the program wrote: " << describe(loaded.state);
        if (*at != 0) ++moved_since_start;
        p = *at;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("[kills] state: %d kills in %.0f s, %d key moves, %d kills found a moved row, %d left a temporary file\n",
                kills, seconds, total_moves, moved_since_start, left_temporary);
    // The test proves nothing if no save ever happened between kills.
    EXPECT_GT(moved_since_start, 0);
}

TEST(KillsMidSaveE2E, TheSettingsFileIsAlwaysTheOldOrTheNewContent) {
    const int kills = count_from_environment(L"RELAYDESK_E2E_SETTINGS_KILLS", 30);
    RelaydeskApp app("kills-settings");
    ASSERT_TRUE(app.ready()) << app.error();
    const std::filesystem::path settings_path = app.data_path("Relaydesk.ini");
    const std::filesystem::path tmp_path = app.data_path("Relaydesk.ini.tmp");

    // The two contents the program writes: its own first file, and that file with chat mode on.
    std::string why;
    ASSERT_TRUE(start_program(app, std::nullopt, &why)) << why;
    const std::optional<std::string> off =
        wait_for_file(settings_path, 10s, [](const std::string& s) { return s.find("chat_mode = false\r\n") != std::string::npos; });
    ASSERT_TRUE(off);
    std::string on = *off;
    on.replace(on.find("chat_mode = false"), 17, "chat_mode = true");
    app.kill();

    std::mt19937 random(1217);
    std::uniform_int_distribution<int> kill_after_ms(100, 1500);
    int left_temporary = 0, toggled = 0;
    const std::vector<std::string> walk{"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Enter"};
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        const bool leftover = file_exists(tmp_path);
        ASSERT_TRUE(start_program(app, std::nullopt, &why)) << why;
        if (leftover) {
            EXPECT_TRUE(wait_until([&] { return !file_exists(tmp_path); }, 10s)) << "the temporary file stayed";
        }
        {
            // Settings > Sending > Chat mode, over and over, until the kill.
            const DelayedKill kill(app.process().handle(), Millis(kill_after_ms(random)));
            while (!kill.done()) {
                for (const std::string& chord : walk) {
                    if (kill.done()) break;
                    press_chord(chord);
                    std::this_thread::sleep_for(60ms);
                }
            }
        }
        ASSERT_FALSE(app.process().running());
        if (file_exists(tmp_path)) ++left_temporary;

        const std::optional<std::string> bytes = read_file(settings_path);
        ASSERT_TRUE(bytes && !bytes->empty()) << "the settings file is missing or empty";
        EXPECT_FALSE(settings_from_bytes(*bytes).unreadable);
        ASSERT_TRUE(*bytes == *off || *bytes == on) << "the settings file is not one the program wrote:\n" << *bytes;
        if (*bytes == on) ++toggled;
    }
    std::printf("[kills] settings: %d kills, %d with chat mode on, %d left a temporary file\n", kills, toggled,
                left_temporary);
    EXPECT_GT(toggled, 0);
}

}  // namespace
}  // namespace relaydesk::e2e
