// What a send and a capture leave behind on an unlucky desktop: the system taking only part of
// a batch of keys, the user still holding the hotkey's Ctrl or Alt, someone copying while the
// paste waits, and a target that was maximised or minimised.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

constexpr unsigned CTRL_ALT = MOD_CONTROL | MOD_ALT;

class DesktopFaults : public AppFixture {
protected:
    // The target was in front; the user is back in Relaydesk.
    TrellyApp& ready(Rows rows, const std::string& settings = "") {
        TrellyApp& a = start_with_rows(std::move(rows), {}, 0, settings);
        target = focus_new_window("Target");
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        return a;
    }
};

TEST_F(DesktopFaults, KeysPressedByAPartOfABatchAreReleasedBeforeTheCommandEnds) {
    struct Case {
        const char* name;
        const char* settings;
        const char* row;
        bool capture;
        std::size_t taken;  // records the system takes from the first batch
        const char* status;
    };
    const char* typing = "[typing]\nmethod = typing\n";
    const Case cases[] = {
        {"paste: Ctrl down only", "", "echo one", false, 1, "Failed to send: [Errno 5] SendInput key combo failed"},
        {"paste: Ctrl and V down", "", "echo one", false, 2, "Failed to send: [Errno 5] SendInput key combo failed"},
        {"typing: half a surrogate pair", typing, "\U0001F600x", false, 1, "Failed to send: [Errno 5] SendInput failed"},
        {"typing: high unit typed, low unit down", typing, "\U0001F600x", false, 3,
         "Failed to send: [Errno 5] SendInput failed"},
        {"capture: Ctrl down only", "", "row", true, 1,
         "Failed to copy the selection: [Errno 5] SendInput key combo failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({c.row}, c.settings);
        desktop.set_clipboard("mine");
        desktop.take_only = c.taken;
        if (c.capture) {
            desktop.window(target).selection = "copied";
            a.capture_active_selection();
        } else {
            EXPECT_FALSE(a.send_selected());
        }
        EXPECT_EQ(ui.status().substr(0, std::string(c.status).size()), c.status) << ui.status();
        EXPECT_TRUE(desktop.keys_down().empty());
        EXPECT_TRUE(desktop.units_down().empty());
        EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
        EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
    }
}

TEST_F(DesktopFaults, ACharacterGoesToTheSystemInOneCall) {
    TrellyApp& a = ready({"\U0001F600e\u0301!"}, "[typing]\nmethod = typing\n");
    std::vector<std::size_t> batch_sizes;
    std::size_t before = 0;
    desktop.on_input = [&] {
        batch_sizes.push_back(desktop.injected.size() - before);
        before = desktop.injected.size();
    };
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "\U0001F600e\u0301!");
    // The pair, e with its accent, and the "!": each unit pressed and released.
    EXPECT_EQ(batch_sizes, (std::vector<std::size_t>{4, 4, 2}));
}

TEST_F(DesktopFaults, CtrlOrAltStillHeldAfterTheWaitStopsTheHotkeyCommand) {
    struct Case {
        const char* name;
        std::set<std::uint16_t> held;
        unsigned key;  // the hotkey's main key: V sends, C captures
    };
    const Case cases[] = {
        {"send, Ctrl", {send::VK_CONTROL}, 'V'},
        {"send, Alt", {send::VK_MENU}, 'V'},
        {"send, AltGr (Ctrl and Alt)", {send::VK_CONTROL, send::VK_MENU, send::VK_SHIFT}, 'V'},
        {"capture, Ctrl", {send::VK_CONTROL}, 'C'},
    };
    const std::string message =
        "Ctrl or Alt is still held down, so nothing was done (the keys would have combined with it). Release the "
        "keys, then try again.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({"x"});
        desktop.foreground = target;  // the hotkey is pressed in the target
        desktop.window(target).selection = "copied";
        desktop.physically_held = c.held;
        ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, c.key));
        scheduler.advance(HOTKEY_POLL_MS + HOTKEY_RELEASE_WAIT_MS);
        EXPECT_EQ(ui.status(), message);
        EXPECT_TRUE(desktop.injected.empty());
        EXPECT_EQ(typed(), "");
        EXPECT_FALSE(a.sending());
        EXPECT_EQ(a.state().current_tab().items, Rows{"x"});

        // Let go, and the next press works.
        desktop.physically_held.clear();
        ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, c.key));
        scheduler.advance(HOTKEY_POLL_MS + 1000);
        EXPECT_NE(ui.status(), message);
        EXPECT_FALSE(desktop.injected.empty());
    }
}

TEST_F(DesktopFaults, ACopyMadeWhileThePasteWaitsIsNotOverwritten) {
    struct Case {
        const char* name;
        bool by_target;  // the target copies as the paste arrives; else the user copies a moment later
    };
    for (const Case c : {Case{"the user copies", false}, Case{"the target copies", true}}) {
        SCOPED_TRACE(c.name);
        reset_world();
        desktop.set_clipboard("mine");  // before the start: the watch's baseline
        TrellyApp& a = ready({"echo one", "echo two"}, "[behavior]\nauto_capture_watch = true\n");
        const std::size_t rows_before = a.state().current_tab().items.size();
        if (c.by_target) {
            desktop.on_input = [&] {
                desktop.on_input = nullptr;
                desktop.user_copies("newer");
            };
        } else {
            // A clipboard manager read the row first, so the paste still waits when the user copies.
            desktop.clipboard_monitor_process = 4242;
            scheduler.after(60, [&] { desktop.user_copies("newer"); });
        }
        ASSERT_TRUE(a.send_selected());
        EXPECT_EQ(typed(), "echo one");
        EXPECT_EQ(desktop.clipboard, std::optional<std::string>("newer"));
        EXPECT_EQ(ui.status(), "Sent: echo one");
        EXPECT_EQ(saved_state().tabs[0].sent_indices, (std::vector<std::size_t>{0}));
        // The watch still takes the newer copy, as it would any copy.
        scheduler.advance(1000);
        EXPECT_EQ(a.state().current_tab().items.size(), rows_before + 1);
    }

    // Untouched, the clipboard comes back as before.
    reset_world();
    TrellyApp& a = ready({"echo one"});
    desktop.set_clipboard("mine");
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(desktop.clipboard, std::optional<std::string>("mine"));
}

TEST_F(DesktopFaults, BringingTheTargetForwardRestoresOnlyAMinimisedWindow) {
    struct Case {
        const char* name;
        bool minimized, maximized;
    };
    const Case cases[] = {
        {"normal", false, false},
        {"maximised", false, true},
        {"minimised", true, false},
        {"minimised from maximised", true, true},
    };
    for (const bool capture : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (capture ? ", capture" : ", send"));
            reset_world();
            TrellyApp& a = ready({"x"});
            SimWindow& w = desktop.window(target);
            w.minimized = c.minimized;
            w.maximized = c.maximized;
            w.selection = "copied";
            if (capture)
                a.capture_active_selection();
            else
                ASSERT_TRUE(a.send_selected());
            EXPECT_FALSE(w.minimized);
            EXPECT_EQ(w.maximized, c.maximized);
            EXPECT_EQ(w.restores, c.minimized ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace relaydesk::sim
