// Capture from terminals: Ctrl+C without a selection would interrupt the program running there,
// so terminals get Ctrl+Insert, which copies a selection and otherwise does nothing.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class TerminalCapture : public AppFixture {
protected:
    // The copy key Relaydesk pressed with Ctrl: the main key of the injected combination.
    std::uint16_t copy_key() const {
        for (const send::KeyboardRecord& r : desktop.injected)
            if (!r.key_up && r.vk != send::VK_CONTROL) return r.vk;
        return 0;
    }
};

TEST_F(TerminalCapture, TerminalsGetCtrlInsertOtherWindowsCtrlC) {
    struct Case {
        const char* class_name;
        std::uint16_t key;
    };
    const Case cases[] = {
        {"ConsoleWindowClass", send::VK_INSERT},
        {"CASCADIA_HOSTING_WINDOW_CLASS", send::VK_INSERT},
        {"mintty", send::VK_INSERT},
        {"PuTTY", send::VK_INSERT},
        {"VirtualConsoleClass", send::VK_INSERT},
        {"consolewindowclass", send::VK_INSERT},
        {"Notepad", send::VK_C},
        {"Chrome_WidgetWin_1", send::VK_C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.class_name);
        reset_world();
        TrellyApp& a = start_with_rows({"old"});
        const WindowHandle source = focus_new_window("Shell");
        desktop.window(source).class_name = c.class_name;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);  // a class is the window's from its start: noted so
        desktop.window(source).selection = "ls -l\npwd";
        a.capture_active_selection();
        EXPECT_EQ(copy_key(), c.key);
        EXPECT_EQ(ui.status(), "Captured 2 item(s).");
        EXPECT_EQ(saved_state().tabs[0].items, (Rows{"ls -l", "pwd"}));
    }
}

TEST_F(TerminalCapture, NothingSelectedInATerminalInterruptsNothingAndSaysWhy) {
    TrellyApp& a = start_with_rows({"keep"});
    const WindowHandle console = focus_new_window("Command Prompt - ping -t host");
    desktop.window(console).class_name = "ConsoleWindowClass";
    scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
    a.capture_active_selection();
    EXPECT_EQ(desktop.window(console).interrupts, 0) << "the running program goes on";
    EXPECT_EQ(ui.status(),
              "Nothing was copied from the terminal. Select the text there first, then capture again.");
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"keep"}));
}

}  // namespace
}  // namespace relaydesk::sim
