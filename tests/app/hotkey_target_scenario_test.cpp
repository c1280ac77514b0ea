// Global hotkeys, the window tracker and the target lock, Skip/Back and the skip prefix on the
// simulated desktop.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

// These three fixtures add nothing to AppFixture; they only sort the scenarios below into separate
// suites.
class Hotkeys : public AppFixture {};
class Target : public AppFixture {};
class Navigation : public AppFixture {};

// The default send combination; it is paired with 'V' both when marking the combo as taken by
// another program and when pressing it.
constexpr unsigned CTRL_ALT = MOD_CONTROL | MOD_ALT;

// registered is read at keys 1 and 2 after a size check of two, so the capture default sits under
// 1 and the send default under 2, with nothing else registered.
TEST_F(Hotkeys, DefaultsRegisterCaptureAsOneAndSendAsTwo) {
    start();
    ASSERT_EQ(desktop.registered.size(), 2u);
    EXPECT_EQ(desktop.registered[1].modifiers, 3u);
    EXPECT_EQ(desktop.registered[1].virtual_key, 67u);
    EXPECT_EQ(desktop.registered[2].modifiers, 3u);
    EXPECT_EQ(desktop.registered[2].virtual_key, 86u);
}

// Both problems land in one status joined by " / ", with the unsupported capture text reported
// before the taken send combination.
TEST_F(Hotkeys, AnUnsupportedOrTakenHotkeyIsReportedAndTheOtherStillWorks) {
    write("Relaydesk.ini", "[hotkeys]\ncapture = Ctrl+PageUp\n");
    desktop.taken_by_other_programs.insert({CTRL_ALT, 'V'});
    start();
    EXPECT_EQ(ui.status(), "Unsupported hotkey: Ctrl+PageUp / Failed to register hotkey: Ctrl+Alt+V");
}

// A press is only queued; nothing is typed until the scheduler moves on by HOTKEY_POLL_MS and the
// poll handles it.
TEST_F(Hotkeys, TheSendHotkeyEventRunsAtTheNextPoll) {
    start_with_target({"hello"});
    ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
    scheduler.advance(HOTKEY_POLL_MS);
    EXPECT_EQ(typed(), "hello");
}

// Each _change_hotkey call takes the next entry of combo_presses, pressed in order inside one
// dialog; an empty entry acts as Cancel.
TEST_F(Hotkeys, ChangingAHotkeyRestartsAndRelabelsOrRollsBack) {
    TrellyApp& a = start();
    // Success: Shift is pressed with an invalid key first, then a valid combination.
    ui.combo_presses.push_back({"Shift+exclam", "Ctrl+Alt+b"});
    a._change_hotkey(Hotkey::send);
    // The invalid combo becomes a hint inside the dialog, not a status, and the dialog goes on to
    // the next press in the same entry.
    EXPECT_EQ(ui.key_combo_hints, (Rows{"Invalid key combo: Shift+exclam"}));
    EXPECT_EQ(ui.key_combo_dialogs.back().title, "Change Hotkey");
    EXPECT_EQ(ui.status(), "Hotkey changed to: Ctrl+Alt+b");
    EXPECT_EQ(ui.widget_text[Widget::send], "Send (Ctrl+Alt+b)");
    // Registration under key 2 is replaced at once, and the lower-case b is registered as the
    // upper-case key code.
    EXPECT_EQ(desktop.registered[2].virtual_key, unsigned('B'));
    EXPECT_NE(read("Relaydesk.ini").find("send = Ctrl+Alt+b"), std::string::npos);

    // The other hotkey's exact text is refused; a different letter case is another text.
    ui.combo_presses.push_back({"Ctrl+Alt+C"});
    a._change_hotkey(Hotkey::send);
    // "Ctrl+Alt+C" is the capture default, so this exact text is refused, and the send setting
    // stays on the value from the previous step.
    EXPECT_EQ(ui.status(), "That combo is already used by the other hotkey, so it can't be reused: Ctrl+Alt+C");
    EXPECT_EQ(a.settings().hotkeys.at("send"), "Ctrl+Alt+b");

    // Held by another program: the old one comes back.
    desktop.taken_by_other_programs.insert({MOD_CONTROL | MOD_SHIFT, 'K'});
    ui.combo_presses.push_back({"Ctrl+Shift+K"});
    // The new combo cannot be registered, so the previous Ctrl+Alt+b comes back in the setting,
    // the registration and the ini file alike.
    a._change_hotkey(Hotkey::send);
    EXPECT_EQ(ui.status(), "Failed to register hotkey: Ctrl+Shift+K");
    EXPECT_EQ(a.settings().hotkeys.at("send"), "Ctrl+Alt+b");
    EXPECT_EQ(desktop.registered[2].virtual_key, unsigned('B'));
    EXPECT_NE(read("Relaydesk.ini").find("send = Ctrl+Alt+b"), std::string::npos);

    // Cancel changes nothing and says nothing.
    const auto statuses = ui.statuses.size();
    ui.combo_presses.push_back({});
    a._change_hotkey(Hotkey::capture);
    // An unchanged count shows that Cancel adds no status at all, not even a repeat of the last
    // one.
    EXPECT_EQ(ui.statuses.size(), statuses);
    EXPECT_EQ(a.settings().hotkeys.at("capture"), "Ctrl+Alt+C");
}

TEST_F(Target, TheTrackerIgnoresOwnWindowsAndTheLockFreezesTheTarget) {
    TrellyApp& a = start();
    a.toggle_target_lock();
    EXPECT_EQ(ui.status(), "No valid target window to lock onto.");
    EXPECT_FALSE(a.target_locked());

    const WindowHandle editor = focus_new_window("Editor");
    // Our own window in front must not replace the tracked target; after the tick the editor is
    // still the target.
    desktop.foreground = desktop.own_window;
    // The tracker only looks at the foreground on scheduler ticks, so time has to pass before the
    // editor is picked up.
    scheduler.advance(500);
    EXPECT_EQ(a._target_hwnd(), editor);
    EXPECT_EQ(ui.widget_text[Widget::target], "Editor · Profile: Default (settings)");

    a.toggle_target_lock();
    EXPECT_EQ(ui.status(), "Target locked.");
    EXPECT_EQ(ui.widget_text[Widget::lock], "Locked");
    const WindowHandle browser = focus_new_window("Browser");
    scheduler.advance(500);
    EXPECT_EQ(a._target_hwnd(), editor);
    EXPECT_EQ(ui.widget_text[Widget::target], "Editor · Profile: Default (settings)");

    // The locked window closes: no target, the label keeps the old title.
    desktop.close_window(editor);
    // The handle drops to 0 as soon as the window closes, before any tick, while the label still
    // shows the closed window's title.
    EXPECT_EQ(a._target_hwnd(), 0);
    scheduler.advance(500);
    EXPECT_EQ(ui.widget_text[Widget::target], "Editor · Profile: Default (settings)");

    a.toggle_target_lock();
    EXPECT_EQ(ui.status(), "Target lock released.");
    EXPECT_EQ(ui.widget_text[Widget::lock], "Lock");
    // Releasing the lock takes the window in front at that moment, here the browser opened while
    // the lock was held.
    EXPECT_EQ(ui.widget_text[Widget::target], "Browser · Profile: Default (settings)");
    EXPECT_EQ(a._target_hwnd(), browser);
}

// An empty title still gives a valid handle; only the label falls back to "Not found".
TEST_F(Target, AWindowWithoutTitleIsATargetShownAsNotFound) {
    TrellyApp& a = start();
    const WindowHandle h = focus_new_window("");
    scheduler.advance(500);
    EXPECT_EQ(a._target_hwnd(), h);
    EXPECT_EQ(ui.widget_text[Widget::target], "Not found");
}

TEST_F(Navigation, SkipAndBackJumpToTheNearestSendableRow) {
    // Rows starting with "!" are skip rows, so from row 0 the next sendable row is 3, and from
    // there Back returns to row 0.
    TrellyApp& a = start_with_rows({"a", "!x", "!y", "b"});
    ui.press(Command::jump_next_sendable);
    EXPECT_EQ(ui.status(), "Jumped to next send row: b");
    EXPECT_EQ(saved_state().tabs[0].selected_index, 3u);
    ui.press(Command::jump_next_sendable);
    EXPECT_EQ(ui.status(), "No more send rows below this one.");
    ui.press(Command::jump_previous_sendable);
    EXPECT_EQ(ui.status(), "Jumped to previous send row: a");
    ui.press(Command::jump_previous_sendable);
    EXPECT_EQ(ui.status(), "No send rows above this one.");
    // With nothing selected, the jump asks for a selection instead of starting from either end.
    ui.click_rows({});
    ui.press(Command::jump_next_sendable);
    EXPECT_EQ(ui.status(), "Select a row to send.");
    (void)a;
}

TEST_F(Navigation, TheSkipPrefixIsNormalisedOrRefused) {
    TrellyApp& a = start_with_rows({"//x"});
    // The answers are used one per call: the padded "//" is trimmed and accepted, a lone space is
    // blank, 17 characters is one more than allowed, and nullopt is Cancel.
    ui.text_answers = {std::string("  //  "), std::string(" "), std::string(17, 'a'), std::nullopt};
    a._change_skip_line_prefix();
    EXPECT_EQ(ui.status(), "Skip-line prefix set to: //");
    EXPECT_EQ(a.settings().skip_line_prefix, "//");
    // The existing row "//x" is restyled as a skip row as soon as the prefix changes.
    EXPECT_TRUE(ui.source->row_style(0).skip);
    EXPECT_NE(read("Relaydesk.ini").find("skip_line_prefix = //"), std::string::npos);
    a._change_skip_line_prefix();
    EXPECT_EQ(ui.status(), "Enter a non-blank prefix of 1-16 characters.");
    a._change_skip_line_prefix();
    EXPECT_EQ(ui.status(), "Enter a non-blank prefix of 1-16 characters.");
    const auto statuses = ui.statuses.size();
    a._change_skip_line_prefix();
    EXPECT_EQ(ui.statuses.size(), statuses);
    EXPECT_EQ(a.settings().skip_line_prefix, "//");
    // The prompt is title, text and current value joined by '|'; front() is the first prompt,
    // which still showed the old prefix "!".
    EXPECT_EQ(ui.prompts.front(),
              "Skip-line Prefix|Rows whose first non-space text starts with this marker are not sent (1-16 "
              "characters).|!");
}

}  // namespace
}  // namespace relaydesk::sim
