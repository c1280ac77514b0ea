// Another program holding the clipboard (clipboard managers, remote desktops, password managers):
// "could not read" is never taken for "no text", and nothing the user had is lost.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class ClipboardHold : public AppFixture {};

const std::string UNREADABLE =
    "Another program is holding the clipboard, so it could not be read. Nothing was changed; please try again.";

TEST_F(ClipboardHold, CaptureAndInsertReportTheHoldAndKeepTheRows) {
    struct Case {
        const char* name;
        std::function<void(TrellyApp&)> run;
    };
    const Case cases[] = {
        {"capture", [](TrellyApp& a) { a.capture_active_selection(); }},
        {"insert below", [](TrellyApp& a) { a.insert_clipboard_at_cursor(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = start_with_target({"keep me"});
        desktop.window(target).selection = "copied";
        // The copy lands, but a clipboard manager keeps the clipboard open longer than we wait.
        desktop.user_copies("copied");
        desktop.clipboard_held = true;
        c.run(a);
        EXPECT_EQ(ui.status(), UNREADABLE);
        EXPECT_EQ(saved_state().tabs[0].items, (Rows{"keep me"}));
        EXPECT_FALSE(a.can_undo());
    }
}

TEST_F(ClipboardHold, TheWatchTakesAHeldCopyOnceTheClipboardIsFree) {
    TrellyApp& a = start_with_rows({"r0"});
    a.settings_for_testing().auto_capture_watch = true;
    desktop.user_copies("later");
    desktop.clipboard_held = true;
    const int reads_before = desktop.clipboard_reads;
    scheduler.advance(2100);
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"r0"}));
    // Each poll makes one brief attempt and leaves the rest to the next: the window never waits
    // out the long retry of a command.
    EXPECT_EQ(desktop.clipboard_reads - reads_before, 3);
    ASSERT_EQ(desktop.brief_read_waits.size(), 3u);
    for (const int wait : desktop.brief_read_waits) EXPECT_LE(wait, 50);
    desktop.clipboard_held = false;
    scheduler.advance(700);
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"r0", "later"}));
    scheduler.advance(2100);
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"r0", "later"}));
}

TEST_F(ClipboardHold, TheWatchLeavesAHugeClipboardAloneAndTakesTheNextCopy) {
    TrellyApp& a = start_with_rows({"r0"});
    a.settings_for_testing().auto_capture_watch = true;
    desktop.user_copies(std::string(CLIPBOARD_WATCH_MAX_UNITS + 1, 'x'));
    scheduler.advance(700);
    EXPECT_EQ(ui.status(), "The clipboard holds more than 16 MiB of text, so the clipboard watch left it alone.");
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"r0"}));
    // Just within the limit is taken; so is the next copy.
    desktop.user_copies(std::string(CLIPBOARD_WATCH_MAX_UNITS - 2, 'y') + "\nz");
    scheduler.advance(700);
    EXPECT_EQ(a.state().current_tab().items.size(), 3u);
    EXPECT_EQ(a.state().current_tab().items.back(), "z");
}

TEST_F(ClipboardHold, APasteSendNeverGivesBackAnEmptyClipboardForOneItCouldNotRead) {
    TrellyApp& a = start_with_target({"echo one"});
    desktop.set_clipboard("the user's text");
    desktop.clipboard_held = true;
    EXPECT_FALSE(a.send_selected());
    desktop.clipboard_held = false;
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(desktop.clipboard, "the user's text");
    EXPECT_EQ(desktop.clipboard_writes, 0);
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
    EXPECT_EQ(ui.status(), "Failed to send: Another program is holding the clipboard, so your clipboard contents could "
                           "not be saved and nothing was sent.");
}

}  // namespace
}  // namespace relaydesk::sim
