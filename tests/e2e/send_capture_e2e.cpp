// The core workflow in the real Relaydesk.exe: the send hotkey pressed in a target application
// delivers the selected row by paste or by typing, the capture hotkey fills the active tab from
// the target's selection, and a closed target is reported. Checked in the target's text box,
// on the clipboard, on the status line and in the state file.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kSendButtonId = 1011;

class SendCaptureE2E : public ::testing::Test {
protected:
    // Relaydesk with these rows and settings, then the target in front with the caret in its box.
    bool start(const std::vector<std::string>& rows, const std::string& settings = "", int selected = 0) {
        if (!app.ready()) return false;
        if (!app.write_data_file("Relaydesk.dat", state_with_rows(rows, {}, selected))) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        if (!status || !target.start(TargetStart{.title = "Target notes"})) return false;
        return target.focus() && wait_for_target(app.main_window(), "Target notes");
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }
    bool wait_status(std::string_view expected, std::string* last = nullptr) const {
        return wait_for_text(status, expected, 10s, last);
    }

    RelaydeskApp app{"send"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(SendCaptureE2E, TheSendHotkeyPastesTheRowGivesTheClipboardBackMarksAndAdvances) {
    ASSERT_TRUE(start({"echo hello", "second row"})) << app.error() << target.error();
    ASSERT_TRUE(set_clipboard_text("what the user had"));

    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("echo hello", 10s, &last)) << last;
    const auto arrived = std::chrono::steady_clock::now();
    std::printf("[e2e] send hotkey to text in the target (paste): %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(arrived - pressed).count()));

    EXPECT_TRUE(wait_status("Sent: echo hello", &last)) << last;
    EXPECT_TRUE(wait_until([] { return clipboard_text() == std::optional<std::string>("what the user had"); }, 5s))
        << clipboard_text().value_or("<none>");
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
    EXPECT_EQ(first_tab_selected(state()), 1);
    EXPECT_EQ(foreground_window(), target.window()) << "the target keeps the focus";

    // The next press sends the next row.
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    EXPECT_TRUE(target.wait_for_text("echo hellosecond row", 10s, &last)) << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0, 1}; }, 5s)) << state();
}

TEST_F(SendCaptureE2E, TypingDeliversEmojiAndNonLatinTextAndChatModeBreaksLinesWithShiftEnter) {
    const std::string row = "h\xC3\xA9llo \xF0\x9F\x98\x80 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\nnext line";
    ASSERT_TRUE(start({row}, "[typing]\nmethod = typing\ndelay_ms = 0\nchat_mode = true\n")) << app.error();
    ASSERT_TRUE(set_clipboard_text("untouched"));
    const DWORD seq = clipboard_sequence();
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    ASSERT_TRUE(wait_until([&] { return target.text().value_or("").size() > 0; }, 10s));
    std::printf("[e2e] send hotkey to first typed character: %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now() - pressed)
                                           .count()));
    std::string last;
    EXPECT_TRUE(target.wait_for_text(
        "h\xC3\xA9llo \xF0\x9F\x98\x80 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\nnext line", 10s, &last))
        << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
    EXPECT_EQ(clipboard_sequence(), seq) << "typing never touches the clipboard";
}

TEST_F(SendCaptureE2E, AutoEnterPressesEnterAfterTheRow) {
    ASSERT_TRUE(start({"ls -l"}, "[behavior]\nauto_enter = true\npost_send_key_delay_ms = 0\n")) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    EXPECT_TRUE(target.wait_for_text("ls -l\r\n", 10s, &last)) << last;
    EXPECT_TRUE(wait_status("Sent: ls -l", &last)) << last;
}

TEST_F(SendCaptureE2E, TheCaptureHotkeyFillsTheTabFromTheTargetsSelection) {
    ASSERT_TRUE(start({"old row"})) << app.error();
    ASSERT_TRUE(target.set_text("alpha\r\nbeta\r\ngamma"));
    send_message(target.edit(), EM_SETSEL, 0, -1);
    ASSERT_TRUE(press_chord("Ctrl+Alt+C").ok());
    std::string last;
    EXPECT_TRUE(wait_status("Captured 3 item(s).", &last)) << last;
    EXPECT_TRUE(wait_until(
        [&] { return first_tab_rows(state()) == std::vector<std::string>{"alpha", "beta", "gamma"}; }, 5s))
        << state();
    EXPECT_EQ(foreground_window(), target.window());
}

TEST_F(SendCaptureE2E, AClosedTargetIsReportedAndNothingIsMarked) {
    ASSERT_TRUE(start({"echo hi"})) << app.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(target.close());
    HWND send = find_child(app.main_window(), L"Button", kSendButtonId);
    ASSERT_TRUE(send);
    ASSERT_TRUE(click_window(send).ok());
    std::string last;
    EXPECT_TRUE(wait_status("Target window not found.", &last)) << last;
    EXPECT_TRUE(first_tab_sent(state()).empty()) << state();
}

TEST_F(SendCaptureE2E, ChangingTheSendHotkeyThroughItsDialogWorksAtOnce) {
    ASSERT_TRUE(start({"first", "second"})) << app.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // Settings > Hotkeys > Send hotkey, by keyboard.
    ASSERT_TRUE(press_menu_keys(app.pid(),
                                {"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Right", "Down", "Enter"}));
    HWND dialog = wait_for_window(WindowQuery{app.pid(), L"RelaydeskKeyComboDialog", std::string("Change Hotkey")}, 5s);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(press_chord("Ctrl+Alt+B").ok());
    HWND ok = find_child(dialog, L"Button", IDOK);
    ASSERT_TRUE(ok);
    ASSERT_TRUE(wait_until([&] { return is_enabled(ok); }, 3s));
    ASSERT_TRUE(click_window(ok).ok());
    std::string last;
    ASSERT_TRUE(wait_status("Hotkey changed to: Ctrl+Alt+b", &last)) << last;
    EXPECT_EQ(window_text(find_child(app.main_window(), L"Button", kSendButtonId)), "Send (Ctrl+Alt+b)");
    EXPECT_TRUE(wait_until([&] { return app.read_data_file("Relaydesk.ini").value_or("").find("send = Ctrl+Alt+b") !=
                                        std::string::npos; },
                           5s));

    // The old combination is free again (another program can take it); the new one sends at once.
    ASSERT_TRUE(target.focus());
    EXPECT_TRUE(wait_until([] {
        if (!RegisterHotKey(nullptr, 1, MOD_CONTROL | MOD_ALT, 'V')) return false;
        UnregisterHotKey(nullptr, 1);
        return true;
    }, 5s)) << "Ctrl+Alt+V is still registered";
    ASSERT_TRUE(press_chord("Ctrl+Alt+B").ok());
    EXPECT_TRUE(target.wait_for_text("first", 10s, &last)) << last;
}

}  // namespace
}  // namespace relaydesk::e2e
