// The send command on the simulated desktop: paste and typing deliveries, refusals and
// failures, AUTO ENTER, the hotkey path, and what happens to the row that was delivered.
#include <algorithm>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

class Send : public AppFixture {
protected:
    // A row list, an outside target in the foreground, and the user back in Relaydesk.
    // The target was in front; the user is back in Relaydesk.
    TrellyApp& ready(Rows rows, std::size_t selected = 0) {
        TrellyApp& a = start_with_target(std::move(rows), selected);
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        return a;
    }
    // Runs `fn` from the event loop while a delivery is pumping it: the target reads the paste
    // 200 ms late, so the paste is still waiting at 60 ms.
    void during_delivery(std::function<void()> fn) {
        desktop.window(target).paste_read_delay_ms = 200;
        scheduler.after(60, std::move(fn));
    }

};

TEST_F(Send, PasteDeliversMarksAdvancesLogsAndGivesTheWholeClipboardBack) {
    const ClipboardFormat html{0xC0A1, "HTML Format", "Version:0.9\r\n<b>bold</b>"};
    const ClipboardFormat files{15, {}, std::string("\x14\0\0\0C:\\a.txt\0\0", 16)};
    const ClipboardFormat text{send::CF_UNICODETEXT_ID, {}, "mine"};
    struct Case {
        const char* name;
        std::vector<ClipboardFormat> before;
    };
    const Case cases[] = {
        {"text", {text}},
        {"empty clipboard", {}},
        {"image", {SimDesktop::sim_image()}},
        {"html, text, image and a file list, in that order", {html, text, SimDesktop::sim_image(), files}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({"echo one", "echo two"});
        desktop.set_clipboard_formats(c.before);
        const std::vector<std::string> history = desktop.clipboard_history;
        EXPECT_TRUE(a.send_selected());
        EXPECT_EQ(typed(), "echo one");
        EXPECT_EQ(desktop.clipboard_contents(), c.before) << "every format comes back, in its order";
        // Neither the row nor the given-back copy lands in clipboard history or a manager.
        EXPECT_EQ(desktop.pasted_unlisted, std::vector<bool>{true});
        EXPECT_TRUE(desktop.clipboard_unlisted);
        EXPECT_EQ(desktop.clipboard_history, history);
        EXPECT_EQ(ui.status(), "Sent: echo one");
        const AppState s = saved_state();
        EXPECT_EQ(s.tabs[0].sent_indices, (Marks{0}));
        EXPECT_EQ(s.tabs[0].selected_index, 1u);
        ASSERT_EQ(a.session_logs().sends().size(), 1u);
        EXPECT_EQ(a.session_logs().sends()[0].tab_name, "TAB_1");
        EXPECT_EQ(a.session_logs().sends()[0].text, "echo one");
        EXPECT_EQ(a.session_logs().sends()[0].method, SendMethod::paste);
        EXPECT_EQ(ui.is_enabled(Widget::send), true);
    }
}

TEST_F(Send, AClipboardOverTheLimitKeepsOnlyItsTextAndSaysSoOnce) {
    TrellyApp& a = ready({"one", "two"});
    const ClipboardFormat big{send::CF_DIB_ID, {}, std::string(send::CLIPBOARD_SAVE_LIMIT_BYTES + 1, 'x')};
    desktop.set_clipboard_formats({{send::CF_UNICODETEXT_ID, {}, "mine"}, big});
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(desktop.clipboard_contents(), (std::vector<ClipboardFormat>{{send::CF_UNICODETEXT_ID, {}, "mine"}}));
    EXPECT_EQ(ui.status(),
              "Sent: one Warning: The clipboard held over 64 MiB, so only its text was given back.");

    desktop.set_clipboard_formats({big});
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "onetwo");
    EXPECT_EQ(desktop.clipboard_contents(), std::vector<ClipboardFormat>{}) << "no text: given back empty";
    EXPECT_EQ(ui.status(), "Sent: two") << "said once";
}

TEST_F(Send, TypingSendsUnicodeUnitsAndChatModeTurnsLineFeedsIntoShiftEnter) {
    TrellyApp& a = ready({"a\nb😀ж", "next"});
    a.settings_for_testing().send_method = SendMethod::typing;
    a.settings_for_testing().chat_mode = true;
    a.settings_for_testing().typing_delay_ms = 0;
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "a<S-Enter>b😀ж");
    // The emoji is one surrogate pair: two Unicode press/release pairs.
    const auto units = std::count_if(desktop.injected.begin(), desktop.injected.end(),
                                     [](const send::KeyboardRecord& r) { return r.unicode && !r.key_up; });
    EXPECT_EQ(units, 5);
    EXPECT_EQ(a.session_logs().sends().back().method, SendMethod::typing);

    a.settings_for_testing().chat_mode = false;
    desktop.window(target).text.clear();
    ui.click_rows({0});
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "a\nb😀ж");
    EXPECT_EQ(desktop.clipboard, std::nullopt) << "typing never touches the clipboard";
}

TEST_F(Send, RefusalsAndFailuresLeaveTheRowUnmarked) {
    struct Case {
        const char* name;
        std::function<void(SimDesktop&, WindowHandle, TrellyApp&)> arrange;
        const char* status;
        std::optional<std::string> clipboard_after;
    };
    const Case cases[] = {
        {"target closed", [](SimDesktop& d, WindowHandle t, TrellyApp&) { d.close_window(t); }, "Target window not found.", "mine"},
        {"activation refused", [](SimDesktop& d, WindowHandle t, TrellyApp&) { d.window(t).refuses_foreground = true; },
         "Failed to send: Could not bring the target window to the foreground. Click the target app once, then try again.",
         "mine"},
        {"clipboard held", [](SimDesktop& d, WindowHandle, TrellyApp&) { d.clipboard_held = true; },
         "Failed to send: Another program is holding the clipboard, so your clipboard contents could not be saved and "
         "nothing was sent.",
         "mine"},
        {"write refused", [](SimDesktop& d, WindowHandle, TrellyApp&) { d.fail_clipboard_writes_after = 0; },
         "Failed to send: Could not write to the clipboard, so nothing was sent.", "mine"},
        {"restore fails", [](SimDesktop& d, WindowHandle, TrellyApp&) { d.fail_clipboard_writes_after = 1; },
         "Failed to send: Sent, but your original clipboard contents could not be restored afterward.", "echo one"},
        {"bad paste shortcut", [](SimDesktop&, WindowHandle, TrellyApp& a) { a.settings_for_testing().paste_shortcut = "Ctrl+PageUp"; },
         "Failed to send: Unknown key: 'PageUp'", "mine"},
        {"SendInput refused", [](SimDesktop& d, WindowHandle, TrellyApp&) { d.send_input_fails = true; },
         "Failed to send: [Errno 5] SendInput key combo failed", "mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({"echo one", "echo two"});
        desktop.set_clipboard("mine");
        c.arrange(desktop, target, a);
        EXPECT_FALSE(a.send_selected());
        EXPECT_EQ(ui.status(), c.status);
        desktop.clipboard_held = false;
        EXPECT_EQ(desktop.clipboard, c.clipboard_after);
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_TRUE(a.session_logs().sends().empty());
        EXPECT_FALSE(a.sending());
    }
}

TEST_F(Send, NothingSelectedNoTargetAndSkipMarkedRows) {
    TrellyApp& a = start_with_rows({"!note", "b", "c"}, {}, 1);
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(), "Target window not found.") << "no outside window has been in front";
    // A skip-marked row is skipped even without a target.
    ui.click_rows({0});
    target = focus_new_window("Editor");
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(ui.status(), "Skipped row beginning with !: !note");
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{1}));
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
    EXPECT_EQ(typed(), "");

    ui.click_rows({});
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(), "Select a row to send.");
}

TEST_F(Send, OnlyTheFirstSelectedRowIsSentAndTheLastRowKeepsTheSelection) {
    TrellyApp& a = ready({"a", "b", "c"});
    ui.click_rows({1, 2});
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "b");
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "bcc");
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{1, 2}));
    EXPECT_EQ(a.session_logs().sends().size(), 3u);
}

TEST_F(Send, AdvancePastSkippedRowsWhenTheOptionIsOn) {
    TrellyApp& a = ready({"a", "!x", "!y", "b"});
    a.settings_for_testing().advance_past_skipped_lines = true;
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{3}));
}

TEST_F(Send, ASecondSendDuringADeliveryIsRefused) {
    TrellyApp& a = ready({"first", "second"});
    during_delivery([&] { a.send_selected(); });
    ASSERT_TRUE(a.send_selected());
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                        "A send is already in progress. Please wait for it to finish."),
              ui.statuses.end());
    EXPECT_EQ(typed(), "first");
    EXPECT_EQ(ui.status(), "Sent: first");
}

TEST_F(Send, TheSendButtonIsDisabledWhileDelivering) {
    TrellyApp& a = ready({"x", "y"});
    std::optional<bool> enabled_meanwhile;
    during_delivery([&] { enabled_meanwhile = ui.is_enabled(Widget::send); });
    a.send_selected();
    EXPECT_EQ(enabled_meanwhile, false);
    EXPECT_EQ(ui.is_enabled(Widget::send), true);

    // A row the target reads at once never lets the window work: the button is left as it is
    // rather than drawn grey and back while the row is on its way.
    desktop.window(target).paste_read_delay_ms = 0;
    ui.widget_enabled_changes.clear();
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(ui.status(), "Sent: y");
    EXPECT_TRUE(ui.widget_enabled_changes.empty()) << ui.widget_enabled_changes.size();
    EXPECT_EQ(ui.is_enabled(Widget::send), true);
}

TEST_F(Send, TheMarkStaysWithTheDeliveredRowWhenTheUserSwitchesTabsOrEditsMeanwhile) {
    {
        SCOPED_TRACE("tab switch");
        TrellyApp& a = ready({"a", "b", "c"}, 1);
        during_delivery([&] { ui.click_tab(3); });
        ASSERT_TRUE(a.send_selected());
        const AppState s = saved_state();
        EXPECT_EQ(s.active_tab, 3u);
        EXPECT_EQ(s.tabs[0].sent_indices, (Marks{1}));
        EXPECT_EQ(s.tabs[0].selected_index, 2u);
        EXPECT_TRUE(s.tabs[3].sent_indices.empty());
        EXPECT_EQ(a.session_logs().sends().back().tab_name, "TAB_1");
    }
    {
        SCOPED_TRACE("row above deleted");
        reset_world();
        TrellyApp& a = ready({"a", "b", "c"}, 1);
        during_delivery([&] {
            ui.click_rows({0});
            a.delete_selected();
        });
        ASSERT_TRUE(a.send_selected());
        const AppState s = saved_state();
        EXPECT_EQ(s.tabs[0].items, (Rows{"b", "c"}));
        EXPECT_EQ(s.tabs[0].sent_indices, (Marks{0}));
        EXPECT_EQ(s.tabs[0].selected_index, 1u);
        EXPECT_EQ(a.session_logs().sends().back().item_index, 0u);
    }
    {
        SCOPED_TRACE("delivered row deleted");
        reset_world();
        TrellyApp& a = ready({"a", "b", "c"}, 1);
        during_delivery([&] {
            ui.click_rows({1});
            a.delete_selected();
        });
        ASSERT_TRUE(a.send_selected());
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_EQ(a.session_logs().sends().size(), 1u) << "it was delivered, so it is logged";
    }
}

TEST_F(Send, AutoEnterPressesTheKeyAfterTheDeliveryAndAFailureStillMarks) {
    TrellyApp& a = ready({"ls", "pwd"});
    a.settings_for_testing().auto_enter = true;
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "ls<Enter>");
    a.settings_for_testing().post_send_key = "tab";
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "ls<Enter>pwd<Tab>");

    // The target closes right after the paste.
    ui.click_rows({0});
    desktop.on_input = [&] {
        if (desktop.window(target).text.ends_with("ls")) desktop.close_window(target), desktop.on_input = nullptr;
    };
    desktop.window(target).text.clear();
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(ui.status(), "Sent, but AUTO ENTER failed: Target window not found.");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0, 1}));
}

TEST_F(Send, AutoEnterToggleStoresTheSettingAndRelabelsTheButton) {
    TrellyApp& a = start();
    ui.press(Command::toggle_auto_enter);
    EXPECT_TRUE(a.settings().auto_enter);
    EXPECT_EQ(ui.widget_text[Widget::auto_enter], "AUTO ENTER: ON");
    EXPECT_TRUE(ui.widget_pressed[Widget::auto_enter]);
    EXPECT_NE(read("Relaydesk.ini").find("auto_enter = true"), std::string::npos);
}

TEST_F(Send, AHotkeySendWaitsUntilTheHotkeyModifiersAreLetGo) {
    TrellyApp& a = ready({"x"});
    desktop.foreground = target;  // the user works in the target and presses the hotkey there
    desktop.physically_held = {send::VK_CONTROL, send::VK_MENU};
    scheduler.after(300, [&] { desktop.physically_held.clear(); });
    const std::int64_t pressed_at = scheduler.now_ms();
    std::int64_t first_key_at = -1;
    desktop.on_input = [&] {
        if (first_key_at < 0) first_key_at = scheduler.now_ms();
    };
    ASSERT_TRUE(desktop.press_hotkey(MOD_CONTROL | MOD_ALT, 'V'));
    scheduler.advance(HOTKEY_POLL_MS);
    EXPECT_EQ(typed(), "x");
    EXPECT_GE(first_key_at - pressed_at, 300);
    EXPECT_EQ(desktop.injected.front(), send::virtual_key_input(send::VK_CONTROL, false));

    // A key that stays down does not block sending forever.
    desktop.physically_held = {send::VK_SHIFT};
    ui.click_rows({0});
    first_key_at = -1;
    const std::int64_t second_press = scheduler.now_ms();
    ASSERT_TRUE(desktop.press_hotkey(MOD_CONTROL | MOD_ALT, 'V'));
    scheduler.advance(HOTKEY_POLL_MS);
    EXPECT_EQ(typed(), "xx") << ui.status();
    EXPECT_GE(first_key_at - second_press, HOTKEY_RELEASE_WAIT_MS);
    EXPECT_LT(first_key_at - second_press, HOTKEY_RELEASE_WAIT_MS + 500);
    (void)a;
}

TEST_F(Send, AButtonSendDoesNotWaitForModifiers) {
    TrellyApp& a = ready({"x"});
    desktop.physically_held = {send::VK_CONTROL};
    const std::int64_t before = scheduler.now_ms();
    std::int64_t first_key_at = -1;
    desktop.on_input = [&] {
        if (first_key_at < 0) first_key_at = scheduler.now_ms();
    };
    ui.press(Command::send);
    EXPECT_EQ(typed(), "x");
    EXPECT_LT(first_key_at - before, 500);
    (void)a;
}

TEST_F(Send, MaskedTextIsWhatIsSentLoggedAndShownAndACaptureRestoresIt) {
    TrellyApp& a = ready({"export TOKEN=ghp_abcdefghijklmnopqrstuvwxyz0123456789"});
    a.settings_for_testing().secret_masking_enabled = true;
    a.settings_for_testing().pair_log_enabled = true;
    ASSERT_TRUE(a.send_selected());
    const std::string sent = typed();
    ASSERT_NE(sent.find("[MASKED-1]"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("ghp_"), std::string::npos);
    EXPECT_EQ(a.session_logs().sends().back().text, sent);
    EXPECT_EQ(ui.status(), "Sent: " + sent);
    EXPECT_EQ(a.session_logs().pending_prompt(), sent);

    // The reply quotes the placeholder; capturing it brings the secret back.
    desktop.window(target).selection = "use [MASKED-1] here\nand [MASKED-9] stays";
    a.capture_active_selection();
    EXPECT_EQ(saved_state().tabs[0].items,
              (Rows{"use ghp_abcdefghijklmnopqrstuvwxyz0123456789 here", "and [MASKED-9] stays"}));
    ASSERT_EQ(a.session_logs().pairs().size(), 1u);
    EXPECT_EQ(a.session_logs().pairs()[0].prompt, sent);
    EXPECT_FALSE(a.session_logs().pending_prompt());
}

TEST_F(Send, ADangerousRowAsksFirst) {
    TrellyApp& a = ready({"rm -rf /", "ls"});
    ui.yes_no_answer = false;
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(), "Send cancelled — the row looked potentially dangerous.");
    EXPECT_EQ(typed(), "");
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0], "Send a potentially dangerous command?|This row looks like it could be "
                               "destructive:\n\nrm -rf /\n\nSend it anyway?");
    ui.yes_no_answer = true;
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "rm -rf /");
}

}  // namespace
}  // namespace relaydesk::sim
