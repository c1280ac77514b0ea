// Window handles are reused: after the target closes, another program's window may get its
// number. Sends, captures and broadcasts go only to the window that was chosen.
#include <functional>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

// Uses AppFixture as it is; the class only gives these scenarios their own test-suite name.
class TargetIdentity : public AppFixture {};

// The one case that still sends keeps pid 2000, class SimEdit and start 1, so a change to any one
// of the three alone must stop the send. The tracked and locked targets are held to the same
// check.
TEST_F(TargetIdentity, AReusedHandleIsNotTheTarget) {
    struct Case {
        const char* name;
        bool locked;
        std::uint32_t pid;
        const char* class_name;
        std::uint64_t process_started;
        bool same_window;  // nothing tells the two apart: the send goes on
    };
    const Case cases[] = {
        {"tracked, another program", false, 3000, "SimEdit", 1, false},
        {"tracked, same program, another class", false, 2000, "Chrome_WidgetWin_1", 1, false},
        {"tracked, the id given to a later process", false, 2000, "SimEdit", 2, false},
        {"locked, another program", true, 3000, "SimEdit", 1, false},
        {"locked, another class", true, 2000, "ConsoleWindowClass", 1, false},
        {"locked, the id given to a later process", true, 2000, "SimEdit", 7, false},
        {"tracked, same process and class", false, 2000, "SimEdit", 1, true},
    };
    // Each case starts from a fresh world, so a lock or a sent row from one case cannot carry over
    // into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = start_with_target({"secret row"});
        if (c.locked) a.toggle_target_lock();
        // The tracker runs once while Relaydesk is in front, before the reuse. The reused handle
        // is then never seen in front, so the tracker does not take it up the way it does in the
        // next test.
        desktop.foreground = desktop.own_window;  // the user is back in Relaydesk
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        desktop.reuse_handle(target, "Stranger", c.pid, c.class_name, c.process_started);
        // send_selected reports true only for the window the three fields cannot tell apart.
        EXPECT_EQ(a.send_selected(), c.same_window);
        if (c.same_window) {
            EXPECT_EQ(typed(), "secret row");
            continue;
        }
        EXPECT_EQ(typed(), "");
        // An empty injected list shows that no keystroke reached any window, not just that the
        // target's text stayed empty.
        EXPECT_TRUE(desktop.injected.empty());
        EXPECT_EQ(ui.status(), "Target window not found.");
        // Capture also goes through the target's handle, so it refuses with its own source message
        // and still injects nothing.
        a.capture_active_selection();
        EXPECT_EQ(ui.status(), "Source window not found. Click the app you want to copy from first.");
        EXPECT_TRUE(desktop.injected.empty());
    }
}

// This is the opposite of the case above. The user brings the reused handle to the front and a
// tracker tick sees it, so it becomes the target and the row is typed there.
TEST_F(TargetIdentity, AWindowBroughtToTheFrontByTheUserBecomesTheTarget) {
    TrellyApp& a = start_with_target({"row"});
    desktop.reuse_handle(target, "New chat", 3000);
    desktop.foreground = target;
    scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "row");
}

// The row looks dangerous, so a question is shown. The window is swapped while that question is
// open, so the identity must be checked again after the answer and not only before it.
TEST_F(TargetIdentity, TheTargetIsCheckedAgainAfterTheDangerQuestion) {
    TrellyApp& a = start_with_target({"rm -rf build"});
    ui.during_modal = [&] {
        // The hook clears itself first, so the swap happens only on the first modal.
        ui.during_modal = nullptr;
        desktop.reuse_handle(target, "Stranger", 3000);
    };
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(typed(), "");
    EXPECT_TRUE(desktop.injected.empty());
    EXPECT_EQ(ui.status(), "Failed to send: Target window not found.");
    // No sent index is recorded, so the refused row is not marked as sent.
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
}

// The hotkey delivery waits for the held Ctrl and Alt to be released at 300 ms. The handle is
// reused at 100 ms, during that wait, so a check made before the wait would not catch it.
TEST_F(TargetIdentity, TheTargetIsCheckedAgainAfterWaitingForTheHotkeysModifiers) {
    TrellyApp& a = start_with_target({"row"});
    desktop.foreground = target;  // the hotkey is pressed in the target, its keys still held
    desktop.physically_held = {send::VK_CONTROL, send::VK_MENU};
    scheduler.after(100, [&] { desktop.reuse_handle(target, "Stranger", 3000); });
    scheduler.after(300, [&] { desktop.physically_held.clear(); });
    ASSERT_TRUE(desktop.press_hotkey(MOD_CONTROL | MOD_ALT, 'V'));
    scheduler.advance(HOTKEY_POLL_MS);
    EXPECT_EQ(typed(), "");
    EXPECT_TRUE(desktop.injected.empty());
    EXPECT_EQ(ui.status(), "Failed to send: Target window not found.");
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
    (void)a;
}

// The first injected input is the paste key. The hook swaps the window right after it, so the
// Enter that follows must not go to the replacement.
TEST_F(TargetIdentity, AutoEnterIsNotPressedInAWindowThatReplacedTheTarget) {
    TrellyApp& a = start_with_target({"row"});
    a.settings_for_testing().auto_enter = true;
    std::size_t records_at_reuse = 0;
    desktop.on_input = [&] {
        // records_at_reuse is nonzero after the first call, so the swap happens only once.
        if (records_at_reuse) return;
        // Right after the paste key, before the Enter.
        records_at_reuse = desktop.injected.size();
        desktop.reuse_handle(target, "Stranger", 3000);
    };
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(ui.status(), "Sent, but AUTO ENTER failed: Target window not found.");
    // The record count stays where it was at the swap, which shows no Enter key went out after it.
    EXPECT_EQ(desktop.injected.size(), records_at_reuse) << "no Enter after the paste";
    EXPECT_EQ(desktop.window(target).text, "");
}

// Both windows are listed when the dialog opens, and one handle is reused before the user picks.
// The broadcast still goes to the kept window and counts the replaced one as a failure.
TEST_F(TargetIdentity, ABroadcastSkipsAListedWindowWhoseHandleWasReused) {
    TrellyApp& a = start_with_rows({"row"});
    const WindowHandle kept = desktop.open_window("Kept");
    const WindowHandle reused = desktop.open_window("Closes");
    a._open_broadcast_dialog();
    desktop.reuse_handle(reused, "Stranger", 3000, "Stranger");
    ui.broadcast_choose({0, 1});
    EXPECT_EQ(desktop.window(kept).text, "row");
    EXPECT_EQ(desktop.window(reused).text, "");
    EXPECT_EQ(ui.status(), "Broadcast sent to 1 window(s); 1 failed.");
}

}  // namespace
}  // namespace relaydesk::sim
