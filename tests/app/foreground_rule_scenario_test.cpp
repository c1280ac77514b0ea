// Windows' foreground rule on the simulated desktop: a program may bring a window forward only
// right after the user's input to it (a click, or its hotkey), or when the program in front allows
// it. Continuous send and broadcast under that rule: a target that cannot be brought forward gets
// nothing, nothing goes to the window that is in front instead, and no row is marked for it.
#include <algorithm>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Marks = std::vector<std::size_t>;

constexpr unsigned SEND_HOTKEY_MODIFIERS = MOD_CONTROL | MOD_ALT;
constexpr const char* FOREGROUND_REFUSED_STATUS =
    "Failed to send: Could not bring the target window to the foreground. Click the target app once, then try again.";

class ForegroundRule : public AppFixture {
protected:
    bool saw(const std::string& status) const {
        return std::find(ui.statuses.begin(), ui.statuses.end(), status) != ui.statuses.end();
    }
};

TEST_F(ForegroundRule, ContinuousSendStopsWhenTheLockedTargetCannotComeBack) {
    TrellyApp& a = start_with_target({"a", "b", "c"});
    a.toggle_target_lock();
    desktop.user_activates(desktop.own_window);  // Start is clicked in our window
    ui.press(Command::continuous_send);
    EXPECT_EQ(typed(), "a");

    // The user goes on in another program: from then on the input is its, not ours.
    const WindowHandle chat = desktop.open_window("Chat", 3000);
    desktop.user_activates(chat);
    scheduler.advance(1000);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(desktop.window(chat).text, "") << "nothing is typed into the window in front";
    EXPECT_GT(desktop.foreground_refusals, 0);
    EXPECT_TRUE(saw(FOREGROUND_REFUSED_STATUS));
    EXPECT_FALSE(a.continuous_sending());
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
    EXPECT_EQ(saved_state().tabs[0].selected_index, 1u);

    // The hotkey is the user's input to us: the locked target comes forward again.
    ASSERT_TRUE(desktop.press_hotkey(SEND_HOTKEY_MODIFIERS, 'V'));
    scheduler.advance(HOTKEY_POLL_MS);
    EXPECT_EQ(typed(), "ab");
    EXPECT_EQ(desktop.window(chat).text, "");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0, 1}));
}

TEST_F(ForegroundRule, ContinuousSendFollowsAnUnlockedTargetIntoTheWindowInFront) {
    // Unlocked, the target is the window the user went to: it is in front, nothing needs the rule.
    TrellyApp& a = start_with_target({"a", "b"});
    ui.press(Command::continuous_send);
    const WindowHandle chat = desktop.open_window("Chat", 3000);
    desktop.user_activates(chat);
    scheduler.advance(1000);
    EXPECT_EQ(typed(), "a");
    EXPECT_EQ(desktop.window(chat).text, "b");
    EXPECT_EQ(desktop.foreground_refusals, 0);
    EXPECT_FALSE(a.continuous_sending());
}

TEST_F(ForegroundRule, ABroadcastReachesOnlyTheWindowsItMayBringForward) {
    TrellyApp& a = start_with_rows({"echo hi", "next"});
    const WindowHandle w1 = desktop.open_window("One", 3001);
    const WindowHandle w2 = desktop.open_window("Two", 3002);
    const WindowHandle w3 = desktop.open_window("Three", 3003);
    a._open_broadcast_dialog();
    const WindowHandle chat = desktop.open_window("Chat", 3004);  // not offered; the user clicks it mid-broadcast
    desktop.user_activates(desktop.own_window);  // the choice is a click in our dialog
    bool clicked = false;
    desktop.on_input = [&] {
        if (!clicked && !desktop.window(w1).text.empty()) {
            clicked = true;
            desktop.user_activates(chat);
        }
    };
    ui.broadcast_choose({0, 1, 2});
    EXPECT_EQ(desktop.window(w1).text, "echo hi");
    EXPECT_EQ(desktop.window(w2).text, "");
    EXPECT_EQ(desktop.window(w3).text, "");
    EXPECT_EQ(desktop.window(chat).text, "");
    EXPECT_EQ(ui.status(),
              "Broadcast sent to 1 window(s); 2 failed. Warning: 2 of them could not be brought to the front, so "
              "nothing was typed there (Windows allows it only right after your own input: click Relaydesk or "
              "press the send hotkey, then try again).");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
}

}  // namespace
}  // namespace relaydesk::sim
