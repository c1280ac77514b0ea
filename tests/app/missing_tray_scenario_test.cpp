// Without a running notification-area icon nothing may hide the window: it could only be brought
// back by ending the program.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

class MissingTray : public AppFixture {};

const std::string MINIMIZED_INSTEAD =
    "The notification-area icon is not available, so the window was minimized to the taskbar instead.";

TEST_F(MissingTray, HidePathsMinimizeOrCloseInstead) {
    struct Case {
        const char* name;
        const char* settings;
        std::function<void(TrellyApp&, FakeUi&)> act;
        bool minimized, closed;
    };
    const Case cases[] = {
        {"Minimize to tray entry", "", [](TrellyApp& a, FakeUi&) { a.hide_to_tray(); }, true, false},
        {"minimise with minimize-to-tray", "[behavior]\nminimize_to_tray = true\n",
         [](TrellyApp& a, FakeUi& u) {
             u.minimized = true;
             a._on_unmap();
         },
         true, false},
        {"close with close-to-tray", "[behavior]\nclose_to_tray = true\n",
         [](TrellyApp& a, FakeUi&) { a._on_close_request(); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        desktop.tray_start_error = "The notification area is not there.";
        TrellyApp& a = start_with_rows({"a"}, {}, 0, c.settings);
        scheduler.advance(200);  // placed and visible
        ASSERT_FALSE(a._tray_available());
        c.act(a, ui);
        scheduler.advance(500);
        EXPECT_FALSE(ui.withdrawn);
        EXPECT_EQ(ui.minimized, c.minimized);
        EXPECT_EQ(a.is_closed(), c.closed);
        if (c.minimized) {
            EXPECT_EQ(ui.status(), MINIMIZED_INSTEAD);
        }
    }
}

// The icon can go after a good start: Explorer restarts and the add fails, or another program
// removes it. Each hide asks again, adds the icon back when it can, and otherwise minimises.
TEST_F(MissingTray, AnIconLostAfterStartIsAddedAgainOrTheWindowIsMinimized) {
    for (const bool add_fails : {false, true}) {
        SCOPED_TRACE(add_fails ? "adding it again fails" : "added again");
        reset_world();
        TrellyApp& a = start_with_rows({"a"}, {}, 0, "[behavior]\nminimize_to_tray = true\n");
        scheduler.advance(200);
        ASSERT_TRUE(a._tray_available());
        desktop.tray_add_fails = add_fails;
        for (const bool by_minimize : {false, true}) {
            SCOPED_TRACE(by_minimize ? "minimise with minimize-to-tray" : "Minimize to tray entry");
            desktop.tray_shown = false;
            ui.minimized = false;
            ui.withdrawn = false;
            if (by_minimize) {
                ui.minimized = true;
                a._on_unmap();
            } else {
                a.hide_to_tray();
            }
            scheduler.advance(500);
            EXPECT_EQ(ui.withdrawn, !add_fails);
            EXPECT_EQ(desktop.tray_shown, !add_fails);
            if (add_fails) {
                EXPECT_TRUE(ui.minimized);
                EXPECT_EQ(ui.status(), MINIMIZED_INSTEAD);
            }
        }
    }
}

}  // namespace
}  // namespace relaydesk::sim
