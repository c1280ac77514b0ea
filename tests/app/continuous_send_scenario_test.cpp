// Continuous send on the simulated desktop with the virtual clock: waits and their countdown,
// waits for a copy, the too-long refusal and the long-rows question, and every way a run ends.
#include <algorithm>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

class Continuous : public AppFixture {
protected:
    // Searches every status shown during the test, not only the latest one. This catches messages
    // that a later status has already replaced.
    bool saw(const std::string& status) const {
        return std::find(ui.statuses.begin(), ui.statuses.end(), status) != ui.statuses.end();
    }
};

TEST_F(Continuous, ATimedWaitCountsDownThenTheNextRowIsSent) {
    TrellyApp& a = start_with_target({"a", "!wait 2", "b"});
    // Pressing the button types the first row at once, and the button turns into Stop.
    ui.press(Command::continuous_send);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(ui.widget_text[Widget::continuous_send], "Stop");
    const std::size_t before_wait = ui.statuses.size();
    scheduler.advance(1000);  // the interval: the wait row is skipped and the countdown starts
    // The wait row is skipped at 1000 ms and its 2000 ms countdown starts there. It shows 2s, then
    // 1s at 2000 ms, and "b" is typed at 3000 ms.
    EXPECT_EQ(ui.status(), "Waiting 2s before the next line...");
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Waiting 1s before the next line...");
    EXPECT_EQ(typed(), "a");
    scheduler.advance(1000);
    EXPECT_EQ(typed(), "ab");
    EXPECT_EQ(ui.status(), "Continuous send finished.");
    EXPECT_FALSE(a.continuous_sending());
    EXPECT_EQ(ui.widget_text[Widget::continuous_send], "Continuous Send");
    // The sent marks are {0, 2}. The wait row at index 1 is never marked as sent.
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0, 2}));
    EXPECT_GT(ui.statuses.size(), before_wait);
}

TEST_F(Continuous, AFractionalWaitShowsWholeSecondsRoundedUp) {
    TrellyApp& a = start_with_target({"a", "!wait 2.5", "b"});
    ui.press(Command::continuous_send);
    scheduler.advance(1000);
    // 2500 ms is shown as 3s, then 2s and 1s. The countdown began at 1000 ms, so "b" is due at
    // 3500 ms: nothing is typed at 3490 ms, and "b" is there by 3510 ms.
    EXPECT_EQ(ui.status(), "Waiting 3s before the next line...");
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Waiting 2s before the next line...");
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Waiting 1s before the next line...");
    scheduler.advance(490);
    EXPECT_EQ(typed(), "a");
    scheduler.advance(20);
    EXPECT_EQ(typed(), "ab");
    (void)a;
}

TEST_F(Continuous, AdvancingPastSkippedRowsPassesOverTheWait) {
    TrellyApp& a = start_with_target({"a", "!wait 2", "b"});
    // With this setting the selection moves past the wait row straight to row 2 after "a" is sent.
    // The next interval sends "b" without any countdown.
    a.settings_for_testing().advance_past_skipped_lines = true;
    ui.press(Command::continuous_send);
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
    scheduler.advance(1000);
    EXPECT_EQ(typed(), "ab");
    EXPECT_EQ(ui.status(), "Continuous send finished.");
}

TEST_F(Continuous, AWaitForCopyPausesUntilAnythingIsCopiedAndStopEndsIt) {
    // Both spellings, "!wait copy" and "!WAIT COPY", pause the run, so the keyword is matched
    // without regard to case.
    TrellyApp& a = start_with_target({"a", "!wait copy", "b", "!WAIT COPY", "c"});
    ui.press(Command::continuous_send);
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Continuous send paused. Copy something to continue (or press Stop).");
    scheduler.advance(5000);
    EXPECT_EQ(typed(), "a");
    desktop.user_copies("anything");
    // Any copy ends the pause, and "b" is typed within 300 ms.
    scheduler.advance(300);
    EXPECT_EQ(typed(), "ab");
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Continuous send paused. Copy something to continue (or press Stop).");
    // The second press of the button acts as Stop. A later copy no longer resumes the run.
    ui.press(Command::continuous_send);
    EXPECT_EQ(ui.status(), "Continuous send stopped.");
    desktop.user_copies("more");
    scheduler.advance(5000);
    EXPECT_EQ(typed(), "ab");
    EXPECT_FALSE(a.continuous_sending());
    (void)a;
}

TEST_F(Continuous, ASkipMarkedLastRowFinishesTheRun) {
    // "!end" is skipped with its own status. Since no row follows it, the run finishes right
    // there.
    start_with_target({"a", "!end"});
    ui.press(Command::continuous_send);
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Continuous send finished.");
    EXPECT_TRUE(saw("Skipped row beginning with !: !end"));
}

TEST_F(Continuous, TooLongRowsAreRefusedBeforeAnythingIsSent) {
    // Only the 6000-character row is counted ("1 row(s)", longest 6000). The 9000-character row
    // starting with "!" is not counted against the 5000 limit that the message names.
    TrellyApp& a = start_with_target({"short", std::string(6000, 'x'), "!" + std::string(9000, 'y')});
    ui.press(Command::continuous_send);
    const std::string message =
        "1 row(s) exceed the AutoSend limit of 5000 characters (longest: 6000). Increase the limit in Settings or "
        "shorten the rows.";
    // The error is recorded as title|message. The same message also becomes the status.
    EXPECT_EQ(ui.errors, (Rows{"AutoSend line is too long|" + message}));
    EXPECT_EQ(ui.status(), message);
    EXPECT_EQ(typed(), "");
    EXPECT_FALSE(a.continuous_sending());
}

TEST_F(Continuous, LongRowsAskWithTheEstimateAndNoCancels) {
    // The 2500-character row counts as long and the 100-character row does not. Answering no to
    // the question cancels before anything is typed.
    TrellyApp& a = start_with_target({std::string(2500, 'x'), std::string(100, 'y')});
    ui.yes_no_answer = false;
    ui.press(Command::continuous_send);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Send long rows?|1 long row(s) will be sent (longest: 2500 characters). Estimated minimum time: 2 "
              "seconds. The target app may impose a smaller input limit. Continue?");
    EXPECT_EQ(ui.status(), "Continuous send was cancelled before starting.");
    EXPECT_EQ(typed(), "");

    // The estimate by method, AUTO ENTER and interval.
    EXPECT_DOUBLE_EQ(a._estimate_continuous_send_seconds({}), 0.0);
    a.settings_for_testing().send_method = SendMethod::typing;
    a.settings_for_testing().typing_delay_ms = 20;
    a.settings_for_testing().auto_enter = true;
    a.settings_for_testing().post_send_key_delay_ms = 300;
    a.settings_for_testing().continuous_send_interval_ms = 500;
    // Typing seven characters at 20 ms takes 0.14 s. The key after each of the two rows adds 2 ×
    // 0.3 s, and the one interval between the rows adds 0.5 s, for 1.24 s in total.
    EXPECT_DOUBLE_EQ(a._estimate_continuous_send_seconds({"abcde", "ab"}), 7 * 0.02 + 2 * 0.3 + 0.5);
}

TEST_F(Continuous, TheEstimateFollowsTheProfileOfTheTargetTheRowsGoTo) {
    // 2,600 characters in two rows; AUTO ENTER after each (0.5 s) and 1 s between them.
    struct Case {
        const char* name;
        SendMethod settings_method;
        std::optional<SendMethod> profile_method;  // absent: no profile names the target
        std::optional<send::AfterSendKey> profile_key;
        long long seconds;
    };
    // The first case gives 2600 × 20 ms = 52 s, plus 2 × 0.5 s for the keys, plus 1 s of interval,
    // which is 54. The profile's 10 ms pace halves the typing to 26 s, and with no key after a
    // send the 1 s for keys drops out. The paste case expects 3 seconds, with no time per
    // character.
    const Case cases[] = {
        {"no profile: the settings' typing at 20 ms", SendMethod::typing, std::nullopt, std::nullopt, 52 + 1 + 1},
        {"the profile types at 10 ms where the settings paste", SendMethod::paste, SendMethod::typing, std::nullopt,
         26 + 1 + 1},
        {"the profile presses no key after a send", SendMethod::typing, SendMethod::typing, send::AfterSendKey::none,
         26 + 1},
        {"the profile pastes where the settings type", SendMethod::typing, SendMethod::paste, std::nullopt, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh world, so questions, typed text and profiles do not carry
        // over from the previous case.
        reset_world();
        TrellyApp& a = start_with_target({std::string(2500, 'x'), std::string(100, 'y')});
        AppSettings& s = a.settings_for_testing();
        s.send_method = c.settings_method;
        s.typing_delay_ms = 20;
        s.auto_enter = true;
        s.post_send_key_delay_ms = 500;
        s.continuous_send_interval_ms = 1000;
        if (c.profile_method) {
            send::DeliveryProfile p;
            p.name = "Remote";
            // The test relies on the target running as simedit.exe, so a profile that names that
            // program applies to it.
            p.executable = "simedit.exe";
            p.method = *c.profile_method;
            p.typing_pace_ms = 10;
            p.after_send_key = c.profile_key;
            a.delivery_profiles_for_testing() = {p};
        }
        ui.yes_no_answer = false;
        ui.press(Command::continuous_send);
        ASSERT_EQ(ui.questions.size(), 1u);
        // The question holds more text than the estimate, so only the estimate sentence is
        // searched for.
        EXPECT_NE(ui.questions[0].find("Estimated minimum time: " + std::to_string(c.seconds) + " seconds."),
                  std::string::npos)
            << ui.questions[0];
        EXPECT_EQ(typed(), "");
    }
}

TEST_F(Continuous, SwitchingTabsEndsTheRunSilentlyAtTheNextTick) {
    TrellyApp& a = start_with_target({"a", "b", "c"});
    ui.press(Command::continuous_send);
    // Switching tabs during the run ends it at the next tick. The status is not changed and
    // nothing more is typed.
    ui.click_tab(1);
    const std::string status = ui.status();
    scheduler.advance(1000);
    EXPECT_FALSE(a.continuous_sending());
    EXPECT_EQ(ui.status(), status);
    EXPECT_EQ(typed(), "a");
}

TEST_F(Continuous, StopDuringAPasteMarksTheRowAndStopDuringTypingDoesNot) {
    {
        // A clipboard manager read the row first, so the paste waits the fixed time.
        TrellyApp& a = start_with_target({"a", "b"});
        // A process is reported as the clipboard monitor, which puts the paste on its fixed wait.
        desktop.clipboard_monitor_process = 4242;
        // The Stop press is queued for 60 ms. The press on the next line starts the run, and the
        // queued press fires while the run is still inside its paste. Row 0 is then marked as sent
        // and the clipboard is restored to empty.
        scheduler.after(60, [&] { ui.press(Command::continuous_send); });  // inside the restore wait
        ui.press(Command::continuous_send);
        EXPECT_EQ(ui.status(),
                  "Continuous send stopped. The active pasted row was already delivered and has been marked as sent.");
        EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
        EXPECT_FALSE(a.continuous_sending());
        EXPECT_EQ(desktop.clipboard, std::nullopt) << "the clipboard is given back at once";
    }
    reset_world();
    {
        // The target has not read the row yet when the Stop comes: it was not delivered.
        TrellyApp& a = start_with_target({"a", "b"});
        // The target reads the pasted text only after 200 ms. A Stop at 60 ms therefore comes
        // before the read, and the row is not marked.
        desktop.window(target).paste_read_delay_ms = 200;
        scheduler.after(60, [&] { ui.press(Command::continuous_send); });
        ui.press(Command::continuous_send);
        EXPECT_EQ(ui.status(), "Continuous send stopped.");
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_FALSE(a.continuous_sending());
        EXPECT_EQ(desktop.clipboard, std::nullopt) << "the clipboard is given back at once";
    }
    reset_world();
    {
        TrellyApp& a = start_with_target({"abcdef", "b"});
        a.settings_for_testing().send_method = SendMethod::typing;
        a.settings_for_testing().typing_delay_ms = 20;
        // Typing six characters at 20 ms takes about 120 ms. A Stop at 50 ms leaves part of the
        // row typed and unmarked.
        scheduler.after(50, [&] { ui.press(Command::continuous_send); });
        ui.press(Command::continuous_send);
        EXPECT_EQ(ui.status(), "Continuous send stopped.");
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_FALSE(typed().empty());
        EXPECT_LT(typed().size(), 6u) << "the part typed so far stays";
    }
}

TEST_F(Continuous, ARefusedSendEndsTheRunWithItsOwnStatus) {
    TrellyApp& a = start_with_target({"a", "b"});
    // The target is closed before the press. The send's own refusal text becomes the run's final
    // status.
    desktop.close_window(target);
    ui.press(Command::continuous_send);
    EXPECT_EQ(ui.status(), "Target window not found.");
    EXPECT_FALSE(a.continuous_sending());
}

TEST_F(Continuous, ADangerousRowStopsTheRunWithoutAQuestion) {
    // "rm -rf /" is reached at the 1000 ms tick. The run stops without asking, and "pwd" is never
    // typed.
    TrellyApp& a = start_with_target({"ls", "rm -rf /", "pwd"});
    ui.press(Command::continuous_send);
    scheduler.advance(1000);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.status(), "Continuous send stopped — a potentially dangerous row was reached: rm -rf /");
    EXPECT_EQ(typed(), "ls");
    EXPECT_FALSE(a.continuous_sending());
}

TEST_F(Continuous, NoSelectionIsRefused) {
    // With no rows there is nothing to select, so the press is refused.
    start_with_target({});
    ui.press(Command::continuous_send);
    EXPECT_EQ(ui.status(), "Select a row to send.");
}

}  // namespace
}  // namespace relaydesk::sim
