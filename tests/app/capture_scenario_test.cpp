// Capture from the target window, the clipboard watch and "Paste clipboard text below" on the
// simulated desktop.
#include <algorithm>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

// Capture adds nothing to AppFixture; each test uses its simulated desktop, ui and scheduler.
class Capture : public AppFixture {};

// The tab starts with ten rows, all marked, and row 9 selected. The selection "one\ntwo\nthree\n"
// gives three rows, so the trailing newline adds no empty row. Capture replaces the rows, clears
// every mark and selects row 0. Undo then restores all ten rows and all ten marks.
TEST_F(Capture, ReplacesTheTabClearsMarksSelectsTheFirstRowAndUndoBringsTheRowsBack) {
    Rows ten;
    for (int i = 0; i < 10; ++i) ten.push_back("old " + std::to_string(i));
    TrellyApp& a = start_with_rows(ten, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 9);
    const WindowHandle source = focus_new_window("Browser");
    desktop.window(source).selection = "one\ntwo\nthree\n";
    desktop.foreground = desktop.own_window;  // the user clicked Capture in our window
    ui.press(Command::capture);
    EXPECT_EQ(ui.status(), "Captured 3 item(s).");
    const AppState s = saved_state();
    EXPECT_EQ(s.tabs[0].items, (Rows{"one", "two", "three"}));
    EXPECT_TRUE(s.tabs[0].sent_indices.empty());
    EXPECT_EQ(s.tabs[0].selected_index, 0u);
    EXPECT_EQ(desktop.foreground, source) << "the source window stays in front";

    ui.press(Command::undo);
    EXPECT_EQ(saved_state().tabs[0].items, ten);
    EXPECT_EQ(saved_state().tabs[0].sent_indices.size(), 10u);
    (void)a;
}

// Every case starts from one marked row, "keep". After the failure, the row and its mark must be
// unchanged and the status must match. The first case opens no source window, so the clipboard
// sequence number must not move.
TEST_F(Capture, EachFailureReportsAndLeavesTheTabUnchanged) {
    struct Case {
        const char* name;
        std::function<void(SimDesktop&, TrellyApp&)> arrange;  // runs with a source window in front
        const char* status;
        bool needs_source = true;
    };
    const Case cases[] = {
        {"no outside window", nullptr, "Source window not found. Click the app you want to copy from first.", false},
        {"nothing selected", [](SimDesktop&, TrellyApp&) {},
         "Could not confirm the copy. Select some text in the source app, then capture again."},
        {"only blank text", [](SimDesktop& d, TrellyApp&) { d.window(d.foreground).selection = " \n\t\n"; },
         "There's no text on the clipboard to capture."},
        {"window refuses the foreground",
         [](SimDesktop& d, TrellyApp&) {
             d.window(d.foreground).selection = "x";
             d.window(d.foreground).refuses_foreground = true;
             d.foreground = d.own_window;
         },
         "Failed to copy the selection: Could not bring the target window to the foreground. Click the target app "
         "once, then try again."},
        {"source closed",
         [](SimDesktop& d, TrellyApp&) {
             d.close_window(d.foreground);
         },
         "Source window not found. Click the app you want to copy from first."},
        {"a send is running", [](SimDesktop& d, TrellyApp& a) { d.window(d.foreground).selection = "x"; a.set_sending_for_testing(true); },
         "A send is already in progress. Please wait for it to finish."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = start_with_rows({"keep"}, {0});
        // The other cases focus a new "Source" window before arrange runs, so arrange can find it
        // as desktop.foreground.
        if (c.needs_source) focus_new_window("Source");
        desktop.set_clipboard("before");
        // The sequence number is taken after "before" is written, so only writes made by the
        // capture would change it.
        const std::uint32_t seq = desktop.clipboard_seq;
        if (c.arrange) c.arrange(desktop, a);
        a.capture_active_selection();
        EXPECT_EQ(ui.status(), c.status);
        EXPECT_EQ(saved_state().tabs[0].items, (Rows{"keep"}));
        EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{0}));
        if (!c.needs_source) {
            EXPECT_EQ(desktop.clipboard_seq, seq) << "the clipboard is not touched";
        }
    }
}

// No selection is set on the source, so the copy is never confirmed. The simulated clock must have
// advanced at least 800 ms and less than 1070 ms.
TEST_F(Capture, AnUnconfirmedCopyGivesUpAfter800Milliseconds) {
    TrellyApp& a = start_with_rows({"keep"});
    focus_new_window("Source");
    const std::int64_t before = scheduler.now_ms();
    a.capture_active_selection();
    const std::int64_t waited = scheduler.now_ms() - before;
    EXPECT_GE(waited, 800);
    EXPECT_LT(waited, 800 + 30 + 80 * 3);
}

// With max_items 2 and max_line_chars 3, the four lines "abcdef", "b", "c" and "d" give two rows.
// "abcdef" is cut to three characters, and "c" and "d" are skipped. The skipped warning comes
// first, then the truncated one, joined by " / ".
TEST_F(Capture, WarningsAreAppendedInOrder) {
    TrellyApp& a = start_with_rows({});
    a.settings_for_testing().max_items = 2;
    a.settings_for_testing().max_line_chars = 3;
    const WindowHandle source = focus_new_window("Source");
    desktop.window(source).selection = "abcdef\nb\nc\nd";
    a.capture_active_selection();
    EXPECT_EQ(ui.status(),
              "Captured 2 item(s). Warning: 2 line(s) were skipped (over the max item limit) / 1 line(s) were "
              "truncated to the max character limit");
}

// The second capture replaces the tab's rows rather than appending to them. Splitting on
// semicolons gives exactly a, b and c.
TEST_F(Capture, TheCleanUpOptionsAndTheDelimiterApply) {
    TrellyApp& a = start_with_rows({});
    a.settings_for_testing().cleanup_prompt_symbols = true;
    const WindowHandle source = focus_new_window("Source");
    desktop.window(source).selection = "$ ls\n> pwd";
    a.capture_active_selection();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"ls", "pwd"}));
    a.settings_for_testing().item_delimiter = "semicolon";
    desktop.window(source).selection = "a;b;c";
    a.capture_active_selection();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"a", "b", "c"}));
}

// There are five rows, marks on rows 2–4, and row 1 is selected. The watch inserts two rows after
// the selection, at index 2, and shifts each mark at or past that index by 2. That gives marks {4,
// 5, 6} and moves the selection to the first new row, 2.
TEST_F(Capture, TheWatchInsertsBelowTheSelectionAndMovesTheMarks) {
    TrellyApp& a = start_with_rows({"r0", "r1", "r2", "r3", "r4"}, {2, 3, 4}, 1);
    a.settings_for_testing().auto_capture_watch = true;
    desktop.user_copies("new a\nnew b");
    scheduler.advance(700);
    const AppState s = saved_state();
    EXPECT_EQ(s.tabs[0].items, (Rows{"r0", "r1", "new a", "new b", "r2", "r3", "r4"}));
    EXPECT_EQ(s.tabs[0].sent_indices, (Marks{4, 5, 6}));
    EXPECT_EQ(s.tabs[0].selected_index, 2u);
    EXPECT_EQ(ui.status(), "Auto-captured 2 item(s) from the clipboard.");

    // Nothing new: nothing happens on the next runs.
    const auto statuses = ui.statuses.size();
    // The clipboard has not changed since the last capture, so 2100 more milliseconds of polling
    // add no status.
    scheduler.advance(2100);
    EXPECT_EQ(ui.statuses.size(), statuses);
}

// With 8 rows and max_items 10, there is room for only 2 of the 5 copied lines, and 3 are reported
// as not added. Once the tab is full, the next copy adds nothing and gets the "No room" status.
TEST_F(Capture, TheWatchIsCappedByTheItemLimitAndIgnoresOwnPastesAndCopiesMadeWhileOff) {
    TrellyApp& a = start_with_rows({"1", "2", "3", "4", "5", "6", "7", "8"}, {}, 7);
    a.settings_for_testing().max_items = 10;
    desktop.user_copies("copied while off");
    scheduler.advance(700);
    EXPECT_EQ(saved_state().tabs[0].items.size(), 8u);

    // Switching the watch on does not pick up the earlier copy.
    a.switches_for_testing()[&AppSettings::auto_capture_watch].set(true);
    a.settings_for_testing().auto_capture_watch = true;
    a._resync_clipboard_watch_baseline();
    scheduler.advance(1400);
    EXPECT_EQ(saved_state().tabs[0].items.size(), 8u);

    desktop.user_copies("a\nb\nc\nd\ne");
    scheduler.advance(700);
    EXPECT_EQ(saved_state().tabs[0].items.size(), 10u);
    EXPECT_EQ(ui.status(), "Auto-captured 2 item(s) from the clipboard. Warning: 3 line(s) were not added because the "
                           "max item count was reached");

    desktop.user_copies("more");
    scheduler.advance(700);
    EXPECT_EQ(ui.status(), "No room to insert more items (the max item count has been reached).");

    // A paste send writes the clipboard twice; the watch must not take that for a copy.
    ui.click_rows({0});
    focus_new_window("Target");
    desktop.set_clipboard("user text");
    a._resync_clipboard_watch_baseline();
    ASSERT_TRUE(a.send_selected());
    // Polling for 1400 ms after the send must leave "Sent: 1" as the last status, which shows the
    // watch reported nothing.
    scheduler.advance(1400);
    EXPECT_EQ(ui.status(), "Sent: 1");
}

// Right-clicking row 0 puts the insert point at index 1. "x" and "y" go in there, and the mark on
// "b" shifts from 1 to 3. A right-click below all rows (nullopt) appends at the end instead.
TEST_F(Capture, PasteClipboardTextBelowInsertsAtTheContextRowAndAppendsPastTheEnd) {
    TrellyApp& a = start_with_rows({"a", "b"}, {1});
    desktop.user_copies("x\ny");
    ui.handlers.row_context_menu(std::size_t{0}, 10, 20);  // inserts below row 0
    a.insert_clipboard_at_cursor();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"a", "x", "y", "b"}));
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{3}));
    EXPECT_EQ(ui.status(), "Inserted 2 item(s).");

    ui.handlers.row_context_menu(std::nullopt, 10, 20);  // below the last row
    a.insert_clipboard_at_cursor();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"a", "x", "y", "b", "x", "y"}));

    // An empty clipboard reports no text and changes nothing.
    desktop.clipboard.reset();
    a.insert_clipboard_at_cursor();
    EXPECT_EQ(ui.status(), "There's no text on the clipboard to capture.");
}

// A right-click on row 2 puts the insert point at index 3. After rows 0 and 1 are deleted, only
// "c" is left, so index 3 is past the end and the paste appends.
TEST_F(Capture, PasteClipboardTextBelowAStaleInsertPointAppendsAtTheEnd) {
    // The insert point was set by a right-click on the last row; rows were deleted since.
    TrellyApp& a = start_with_rows({"a", "b", "c"});
    ui.handlers.row_context_menu(std::size_t{2}, 10, 20);
    ASSERT_EQ(a.context_insert_index(), 3u);
    ui.click_rows({0, 1});
    a.delete_selected();
    desktop.user_copies("x");
    a.insert_clipboard_at_cursor();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"c", "x"}));
}

// While the clipboard is held, the read reports failure only after two reads, the first plus one
// more try.
TEST_F(Capture, AnEmptyFirstReadIsTriedOnceMore) {
    TrellyApp& a = start_with_rows({});
    desktop.user_copies("x");
    desktop.clipboard_held = true;
    EXPECT_TRUE(a._read_clipboard_text().failed());
    EXPECT_EQ(desktop.clipboard_reads, 2);
}

}  // namespace
}  // namespace relaydesk::sim
