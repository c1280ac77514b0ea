// Sending beyond one row in the real Relaydesk.exe: a continuous send with a wait and a skipped
// row, a broadcast to two target programs, the danger question, secret masking through a send
// and a capture, and the send log exported through the File menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kContinuousSendId = 1017;
constexpr int kFileNameEdit = 0x47C;
const std::string kSecret = "ghp_abcdefghijklmnopqrstuvwxyz0123456789";

class SendFlowsE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows, const std::string& settings = "") {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows))) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return status && target.start(TargetStart{.title = "Target one"}) && target.focus() &&
               wait_for_target(app.main_window(), "Target one");
    }
    bool wait_status(std::string_view expected, std::string* last) const { return wait_for_text(status, expected, 15s, last); }
    bool keys(const std::vector<std::string>& chords) const { return press_menu_keys(app.pid(), chords); }

    RelaydeskApp app{"flows"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(SendFlowsE2E, ContinuousSendWaitsSkipsAndFinishes) {
    ASSERT_TRUE(start({"one", "!wait 1", "two", "!note", "three"},
                      "[behavior]\ncontinuous_send_interval_ms = 200\n"))
        << app.error();
    HWND button = find_child(app.main_window(), L"Button", kContinuousSendId);
    ASSERT_TRUE(button);
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(click_window(button).ok());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("one", 10s, &last)) << last << " status: " << window_text(status).value_or("");
    const auto first = std::chrono::steady_clock::now();
    EXPECT_EQ(window_text(button), "Stop");
    ASSERT_TRUE(target.wait_for_text("onetwo", 10s, &last)) << last;
    const auto waited = std::chrono::steady_clock::now() - first;
    EXPECT_GE(waited, 1000ms) << "the wait row pauses the run";
    EXPECT_TRUE(target.wait_for_text("onetwothree", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Continuous send finished.", &last)) << last;
    EXPECT_EQ(window_text(button), "Continuous Send");
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(app.read_data_file("Relaydesk.dat").value_or("")) ==
                                        std::vector<int>{0, 2, 4}; },
                           5s));
}

TEST_F(SendFlowsE2E, ABroadcastFromTheRowMenuReachesTwoPrograms) {
    ASSERT_TRUE(start({"hello both"})) << app.error();
    TargetApp second;
    ASSERT_TRUE(second.start(TargetStart{.title = "Target two"})) << second.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    HWND list = find_child(app.main_window(), L"SysListView32", kRowListId);
    ASSERT_TRUE(list);
    // Under Wine a key into a menu that has just opened is now and then lost, and Enter then picks
    // Send or nothing. The menu is opened again; a Send it chose has reached only the first target,
    // whose text is cleared once the status shows that send over.
    HWND dialog = nullptr;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        ASSERT_TRUE(open_context_menu(app.pid(), list, POINT{40, 8}));
        ASSERT_TRUE(keys({"Down", "Down", "Enter"}));  // Send, Broadcast Send...
        dialog = wait_for_window(WindowQuery{app.pid(), L"RelaydeskBroadcastDialog", std::string("Broadcast Send")}, 5s);
        if (dialog) break;
        for (int i = 0; i < 3 && open_popup_menus(app.pid()) > 0; ++i) press_chord("Escape");
        if (target.text().value_or("").empty()) continue;
        std::string last;
        ASSERT_TRUE(wait_status("Sent: hello both", &last)) << last;
        ASSERT_TRUE(target.set_text(""));
        ASSERT_TRUE(bring_to_foreground(app.main_window()));
    }
    ASSERT_TRUE(dialog);
    ASSERT_EQ(send_broadcast_to(dialog, {L"Target one", L"Target two"}), "");
    std::string last;
    EXPECT_TRUE(target.wait_for_text("hello both", 10s, &last)) << last;
    EXPECT_TRUE(second.wait_for_text("hello both", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Broadcast sent to 2 window(s).", &last)) << last;
}

TEST_F(SendFlowsE2E, ADangerousRowAsksFirstAndNoSendsNothing) {
    ASSERT_TRUE(start({"rm -rf /srv/data"})) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    const auto question = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, "Send a potentially dangerous command?");
    ASSERT_TRUE(dismiss_dialog(question->window, IDNO));
    std::string last;
    EXPECT_TRUE(wait_status("Send cancelled \xE2\x80\x94 the row looked potentially dangerous.", &last)) << last;
    EXPECT_EQ(target.text(), std::optional<std::string>(""));
    EXPECT_TRUE(first_tab_sent(app.read_data_file("Relaydesk.dat").value_or("")).empty());
}

TEST_F(SendFlowsE2E, MaskingSendsAPlaceholderAndACaptureBringsTheSecretBack) {
    ASSERT_TRUE(start({"token " + kSecret}, "[behavior]\nsecret_masking_enabled = true\n")) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("token [MASKED-1]", 10s, &last)) << last;
    ASSERT_TRUE(wait_status("Sent: token [MASKED-1]", &last)) << last;  // the delivery is over

    ASSERT_TRUE(target.set_text("use [MASKED-1] now"));
    SendMessageW(target.edit(), EM_SETSEL, 0, -1);
    ASSERT_TRUE(press_chord("Ctrl+Alt+C").ok());
    EXPECT_TRUE(wait_status("Captured 1 item(s).", &last)) << last;
    EXPECT_TRUE(wait_until(
        [&] {
            return first_tab_rows(app.read_data_file("Relaydesk.dat").value_or("")) ==
                   std::vector<std::string>{"use " + kSecret + " now"};
        },
        5s));
}

TEST_F(SendFlowsE2E, TheSendLogIsExportedAsCsv) {
    ASSERT_TRUE(start({"=1+1", "say \"hi\""})) << app.error();
    std::string last;
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    ASSERT_TRUE(target.wait_for_text("=1+1", 10s, &last)) << last;
    ASSERT_TRUE(wait_status("Sent: =1+1", &last)) << last;  // the delivery is over
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    ASSERT_TRUE(target.wait_for_text("=1+1say \"hi\"", 10s, &last)) << last;
    ASSERT_TRUE(wait_status("Sent: say \"hi\"", &last)) << last;

    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // File > Export send log... (the ninth entry, four separators skipped by the keyboard).
    ASSERT_TRUE(keys({"F10", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"}));
    const auto save = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(save);
    const std::filesystem::path out = app.folder() / L"exported.csv";
    HWND name = find_child(save->window, L"Edit", kFileNameEdit);
    if (name == nullptr) name = find_child(save->window, L"Edit");
    ASSERT_TRUE(name);
    ASSERT_TRUE(set_window_text(name, narrow(out.wstring())));
    ASSERT_TRUE(click_dialog_button(save->window, IDOK));
    EXPECT_TRUE(wait_status("Exported 2 send log entry(ies).", &last)) << last;
    const std::optional<std::string> csv = read_file(out);
    ASSERT_TRUE(csv);
    const std::regex expected(
        "timestamp,tab,item_index,text,method\r\n"
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,TAB_1,0,'=1\\+1,paste\r\n"
        "\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d,TAB_1,1,\"say \"\"hi\"\"\",paste\r\n");
    EXPECT_TRUE(std::regex_match(*csv, expected)) << *csv;
}

TEST_F(SendFlowsE2E, APasteShortcutIsAddedThroughItsDialogAndDeletedInTheManager) {
    ASSERT_TRUE(start({"x"})) << app.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    HWND combo = find_child(app.main_window(), L"ComboBox", 1021);
    ASSERT_TRUE(combo);
    ASSERT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    // Settings > Sending > Paste shortcut > Add new shortcut...
    const std::vector<std::string> to_submenu = {"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down",
                                                 "Right"};
    std::vector<std::string> add = to_submenu;
    add.insert(add.end(), {"Down", "Down", "Enter"});
    ASSERT_TRUE(keys(add));
    HWND key_dialog = wait_for_window(WindowQuery{app.pid(), L"RelaydeskKeyComboDialog", std::string("Add Paste Shortcut")}, 5s);
    ASSERT_TRUE(key_dialog);
    ASSERT_TRUE(press_chord("Ctrl+Shift+V").ok());
    HWND ok = find_child(key_dialog, L"Button", IDOK);
    ASSERT_TRUE(ok && wait_until([&] { return is_enabled(ok); }, 3s));
    ASSERT_TRUE(click_window(ok).ok());
    std::string last;
    ASSERT_TRUE(wait_status("Registered new paste shortcut: Ctrl+Shift+V", &last)) << last;
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(window_text(combo), "Ctrl+Shift+V");

    // ... > Edit/Delete shortcuts...: the new one has a Delete button, the built-ins none.
    std::vector<std::string> manage = to_submenu;
    manage.insert(manage.end(), {"Down", "Down", "Down", "Down", "Enter"});
    ASSERT_TRUE(keys(manage));
    HWND manager = wait_for_window(WindowQuery{app.pid(), L"RelaydeskPresetManager", std::string("Manage Paste Shortcuts")}, 5s);
    ASSERT_TRUE(manager);
    std::vector<HWND> deletes;
    for (HWND child : child_windows(manager))
        if (caption_text(child) == std::optional<std::string>("Delete")) deletes.push_back(child);
    ASSERT_EQ(deletes.size(), 1u);
    ASSERT_TRUE(click_window(deletes[0]).ok());
    EXPECT_TRUE(wait_status("Deleted paste shortcut: Ctrl+Shift+V", &last)) << last;
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(window_text(combo), "Ctrl+V");
    ASSERT_TRUE(press_chord("Escape").ok());
    EXPECT_TRUE(wait_for_window_gone(manager, 5s));
    EXPECT_TRUE(wait_until([&] { return is_enabled(app.main_window()); }, 3s));
}

}  // namespace
}  // namespace relaydesk::e2e
