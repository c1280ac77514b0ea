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

}  // namespace
}  // namespace relaydesk::sim
