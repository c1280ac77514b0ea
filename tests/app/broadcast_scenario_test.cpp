// Broadcast to several windows on the simulated desktop.
#include <functional>

#include "app/broadcast_windows.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

class Broadcast : public AppFixture {};

// Each row differs from the first, listed row in exactly one respect, with own pid 1000: a hidden
// window, an owned window, a title of only whitespace, an empty title, or a window of the
// program's own process. Any one of these keeps a window off the list.
TEST_F(Broadcast, OnlyVisibleOwnerlessTitledWindowsOfOtherProcessesAreListed) {
    struct Case {
        bool visible, owned;
        const char* title;
        std::uint32_t pid;
        bool listed;
    };
    const Case cases[] = {
        {true, false, "Editor", 2000, true},   {false, false, "Hidden", 2000, false},
        {true, true, "Find dialog", 2000, false}, {true, false, " \t", 2000, false},
        {true, false, "", 2000, false},        {true, false, "Relaydesk", 1000, false},
    };
    // Streaming c.title names the failing row in the output; the blank-title rows print as blank.
    for (const Case& c : cases)
        EXPECT_EQ(is_broadcastable_window(c.visible, c.owned, c.title, c.pid, 1000), c.listed) << c.title;
}

// Four windows are opened, but "Tool" has an owner, so the dialog lists three titles in opening
// order. Because w2 closes after the dialog opened, one of the three chosen windows fails. The row
// is still marked once, not once per window, and selection moves from row 0 to row 1. One send is
// logged per delivered window, which makes two.
TEST_F(Broadcast, ThreeTargetsOneFailingMarksOnceAndLogsTwice) {
    TrellyApp& a = start_with_rows({"echo hi", "next"});
    const WindowHandle w1 = desktop.open_window("One");
    const WindowHandle w2 = desktop.open_window("Two");
    const WindowHandle w3 = desktop.open_window("Three");
    desktop.window(desktop.open_window("Tool")).has_owner = true;
    a._open_broadcast_dialog();
    EXPECT_EQ(ui.broadcast_titles, (Rows{"One", "Two", "Three"}));
    EXPECT_EQ(ui.broadcast_texts.title, "Broadcast Send");
    desktop.close_window(w2);  // closes while the dialog is open
    ui.broadcast_choose({0, 1, 2});
    EXPECT_EQ(desktop.window(w1).text, "echo hi");
    EXPECT_EQ(desktop.window(w3).text, "echo hi");
    EXPECT_EQ(ui.status(), "Broadcast sent to 2 window(s); 1 failed.");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
    EXPECT_EQ(saved_state().tabs[0].selected_index, 1u);
    EXPECT_EQ(a.session_logs().sends().size(), 2u);
    EXPECT_FALSE(a.session_logs().pending_prompt()) << "a broadcast sets no pending prompt";
}

// The third argument selects row 1, "row". The first open finds no windows and counts no dialog.
// The second and third opens count, bringing the total to 2. The last open is refused for the
// "!skip" row before any dialog appears, so the count stays at 2.
TEST_F(Broadcast, StatusesForAllDeliveredAndAllFailedAndTheRefusals) {
    TrellyApp& a = start_with_rows({"!skip", "row"}, {}, 1);
    a._open_broadcast_dialog();
    EXPECT_EQ(ui.status(), "No other windows found to broadcast to.");
    EXPECT_EQ(ui.broadcast_dialogs_opened, 0);

    const WindowHandle w = desktop.open_window("Only");
    a._open_broadcast_dialog();
    ui.broadcast_choose({});
    EXPECT_TRUE(ui.broadcast_dialog_open()) << "nothing chosen: nothing happens";
    ui.broadcast_choose({0});
    EXPECT_EQ(ui.status(), "Broadcast sent to 1 window(s).");

    // Row 1 is selected again before the next broadcast, whatever the previous send did to the
    // selection.
    ui.click_rows({1});
    a._open_broadcast_dialog();
    // Closing the only window after the dialog opened makes the single chosen target fail, which
    // gives the "all 1" status.
    desktop.close_window(w);
    ui.broadcast_choose({0});
    EXPECT_EQ(ui.status(), "Broadcast failed for all 1 window(s).");

    ui.click_rows({0});
    a._open_broadcast_dialog();
    EXPECT_EQ(ui.status(), "Skipped row beginning with !: !skip");
    EXPECT_EQ(ui.broadcast_dialogs_opened, 2);
}

// yes_no_answer set to false answers the danger question with no. The window then gets no text,
// and the row gets no mark.
TEST_F(Broadcast, ADangerousRowAsksAndNoSendsNothing) {
    TrellyApp& a = start_with_rows({"rm -rf /"});
    const WindowHandle w = desktop.open_window("Shell");
    ui.yes_no_answer = false;
    a._open_broadcast_dialog();
    ui.broadcast_choose({0});
    EXPECT_EQ(ui.status(), "Send cancelled — the row looked potentially dangerous.");
    EXPECT_EQ(desktop.window(w).text, "");
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
}

// The dialog is not modal: whatever the user does while it is open, Send to Selected delivers
// the row it was opened for, with its own tab's clean-up, and marks it there, or says it is gone.
TEST_F(Broadcast, SendToSelectedDeliversAndMarksTheRowTheDialogWasOpenedFor) {
    // Each case opens the dialog with row 1, "echo two", selected in tab 0 and then runs
    // meanwhile. Window 0 is chosen afterwards. When the row is delivered, its selection has moved
    // one row past it. For example, deleting row 0 leaves the row at index 0 with selection 1.
    struct Case {
        const char* name;
        std::function<void(TrellyApp&)> meanwhile;
        const char* delivered;         // absent: the row is gone and nothing is sent
        std::size_t tab;               // where the row is now
        Marks marks;                   // that tab's marks afterwards
        std::size_t selected;          // that tab's selection afterwards
    };
    const Case cases[] = {
        {"switch tab", [this](TrellyApp&) { ui.click_tab(1); }, "ECHO TWO", 0, {1}, 2},
        {"delete rows above",
         [this](TrellyApp& a) {
             ui.click_rows({0});
             a.delete_selected();
         },
         "ECHO TWO", 0, {0}, 1},
        {"move the tab",
         [this](TrellyApp& a) {
             a.run_command(Command::move_tab_right);
             ui.click_tab(0);
         },
         "ECHO TWO", 1, {1}, 2},
        {"edit the row",
         [this](TrellyApp& a) {
             ui.text_answers = {"echo changed"};
             a.edit_selected();
         },
         nullptr, 0, {}, 1},
        {"clear the tab", [](TrellyApp& a) { a.clear_items(); }, nullptr, 0, {}, 0},
        {"reset all tabs", [](TrellyApp& a) { a.reset_all_tabs(); }, nullptr, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        AppState s;
        s.tabs[0].items = {"echo one", "echo two", "echo three"};
        s.tabs[0].selected_index = 1;
        // Tab 0 upper-cases on send, so "ECHO TWO" is expected even after switching to tab 1. This
        // shows that the row's own tab's clean-up is used.
        s.tabs[0].transform.case_ = "upper";
        s.tabs[1].items = {"other one", "other two"};
        // The state file is written before start, so the app loads these tabs and this selection.
        write("Relaydesk.dat", state_to_bytes(s));
        TrellyApp& a = start();
        const WindowHandle w = desktop.open_window("Chat");
        a._open_broadcast_dialog();
        c.meanwhile(a);
        ui.broadcast_choose({0});
        const AppState saved = saved_state();
        if (c.delivered) {
            EXPECT_EQ(desktop.window(w).text, c.delivered);
            EXPECT_EQ(ui.status(), "Broadcast sent to 1 window(s).");
            ASSERT_EQ(a.session_logs().sends().size(), 1u);
            EXPECT_EQ(a.session_logs().sends()[0].tab_name, "TAB_1") << "the row's own tab, which keeps its name when moved";
            // The logged index is the row's position after meanwhile ran, for example 0 once the
            // row above it was deleted.
            EXPECT_EQ(a.session_logs().sends()[0].item_index, c.marks.at(0));
        } else {
            EXPECT_EQ(desktop.window(w).text, "");
            EXPECT_EQ(ui.status(), "The row was changed or removed while the dialog was open, so nothing was done.");
            EXPECT_TRUE(a.session_logs().sends().empty());
        }
        EXPECT_EQ(saved.tabs[c.tab].sent_indices, c.marks);
        EXPECT_EQ(saved.tabs[c.tab].selected_index, c.selected);
        // Only the row's own tab may gain marks; every other tab must stay unmarked.
        for (std::size_t t = 0; t < saved.tabs.size(); ++t) {
            if (t != c.tab) {
                EXPECT_TRUE(saved.tabs[t].sent_indices.empty()) << "tab " << t;
            }
        }
    }
}

}  // namespace
}  // namespace relaydesk::sim
