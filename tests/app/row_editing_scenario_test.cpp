// Row editing commands, undo/redo and the row list on the simulated desktop.
#include <functional>
#include <set>

#include "app/commands.hpp"
#include "app/key_bindings.hpp"
#include "core/state/state_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

class RowEditing : public AppFixture {
protected:
    // Writes a state file with tab 0 set to the given rows, marks and selection, then starts the
    // app so that it loads that file.
    TrellyApp& start_with(Rows rows, Marks sent = {}, std::size_t selected = 0) {
        AppState s;
        s.tabs[0].items = std::move(rows);
        s.tabs[0].sent_indices = std::move(sent);
        s.tabs[0].selected_index = selected;
        write("Relaydesk.dat", state_to_bytes(s));
        return start();
    }
    // Reads the state file back from disk, so the checks see what was written and not what is in
    // memory.
    AppState saved() const { return load_state(dir / "Relaydesk.dat"); }
};

// Tab 2 is made active and named; the other nine tabs keep default names.
TEST_F(RowEditing, StartShowsTheActiveTabWithItsRowSelectedAndTabLabels) {
    AppState s;
    s.tabs[2].items = {"a", "b", "c"};
    s.tabs[2].selected_index = 1;
    s.tabs[2].name = "Work";
    s.active_tab = 2;
    write("Relaydesk.dat", state_to_bytes(s));
    start();
    EXPECT_EQ(ui.shown_rows(), (Rows{"a", "b", "c"}));
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{1}));
    EXPECT_EQ(ui.selected_tab, 2u);
    ASSERT_EQ(ui.tab_labels.size(), 10u);
    // An unnamed tab is labelled TAB_ plus its 1-based position, so tab 0 is TAB_1 and tab 9 is
    // TAB_10.
    EXPECT_EQ(ui.tab_labels[0], "TAB_1");
    EXPECT_EQ(ui.tab_labels[2], "Work");
    EXPECT_EQ(ui.tab_labels[9], "TAB_10");
    EXPECT_EQ(ui.widget_text[Widget::capture], "Capture (Ctrl+Alt+C)");
    EXPECT_EQ(ui.widget_text[Widget::send], "Send (Ctrl+Alt+V)");
    EXPECT_EQ(ui.widget_text[Widget::auto_enter], "AUTO ENTER: OFF");
    EXPECT_EQ(ui.widget_text[Widget::lock], "Lock");
    EXPECT_EQ(ui.widget_text[Widget::target], "Not found");
    EXPECT_EQ(ui.paste_presets, (Rows{"Ctrl+V", "Alt+V"}));
}

TEST_F(RowEditing, RowStylesFollowSentMarksAndTheSkipPrefix) {
    // "  !skip" counts as skip-marked despite its leading spaces. The sent style comes only from
    // the marks, and a row can be both sent and skip-marked.
    start_with({"plain", "  !skip", "sent", "!both"}, {2, 3});
    const RowSource& rows = *ui.source;
    EXPECT_FALSE(rows.row_style(0).sent || rows.row_style(0).skip);
    EXPECT_TRUE(rows.row_style(1).skip && !rows.row_style(1).sent);
    EXPECT_TRUE(rows.row_style(2).sent && !rows.row_style(2).skip);
    EXPECT_TRUE(rows.row_style(3).sent && rows.row_style(3).skip);
}

TEST_F(RowEditing, SelectIndexClampsAndScrollsTheLookaheadIntoView) {
    Rows rows;
    for (int i = 0; i < 50; ++i) rows.push_back("row " + std::to_string(i));
    TrellyApp& a = start_with(rows);
    // Selecting row 10 also scrolls rows 11 and 12 into view.
    a._select_index(10);
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{10}));
    for (std::size_t r = 10; r <= 12; ++r) EXPECT_TRUE(ui.is_row_visible(r)) << r;
    // Out-of-range indices are clamped: 99 on 50 rows selects 49, and -3 selects 0.
    a._select_index(99);
    EXPECT_EQ(active_tab(a).selected_index, 49u);
    EXPECT_TRUE(ui.is_row_visible(49));
    a._select_index(-3);
    EXPECT_EQ(active_tab(a).selected_index, 0u);
    EXPECT_TRUE(ui.is_row_visible(0));
    // A list one row high shows the selected row, not the rows after it.
    ui.visible_rows = 1;
    // With only one visible row there is no room for the rows after it, so the selected row itself
    // is shown.
    a._select_index(20);
    EXPECT_TRUE(ui.is_row_visible(20));
}

TEST_F(RowEditing, ClickingARowSavesTheSelectionAtOnceAndTheFirstOfSeveralCounts) {
    TrellyApp& a = start_with({"a", "b", "c", "d"});
    ui.click_rows({2});
    EXPECT_EQ(saved().tabs[0].selected_index, 2u);
    // With rows 3 and 1 selected, the current row is the lowest (1). The selected indices come
    // back sorted, and that lowest row is what gets saved.
    ui.click_rows({3, 1});
    EXPECT_EQ(a._current_index(), 1u);
    EXPECT_EQ(a._selected_indices(), (Marks{1, 3}));
    EXPECT_EQ(saved().tabs[0].selected_index, 1u);
}

TEST_F(RowEditing, SwitchingToAnEmptyTabEmptiesTheListAndSaves) {
    TrellyApp& a = start_with({"a", "b"});
    // Tab 4 has no rows, so the list empties, nothing is selected and the new active tab is saved.
    ui.click_tab(4);
    EXPECT_EQ(a.state().active_tab, 4u);
    EXPECT_TRUE(ui.shown_rows().empty());
    EXPECT_TRUE(ui.selection.empty());
    EXPECT_EQ(saved().active_tab, 4u);
}

struct DeleteCase {
    const char* name;
    Rows rows;
    Marks sent;
    std::set<std::size_t> selected;
    Rows rows_after;
    Marks sent_after;
    std::size_t selected_after;
    std::string status;
};

// Worked case "two of five": deleting rows 0 and 2 leaves two, four, five. The marks on "two" (1)
// and "four" (3) move to 0 and 1, and the selection goes to 0, the lowest removed position. In
// "last row" that position (2) is past the end, so it clamps to 1. A single deleted row is named
// in the status; several are counted.
TEST_F(RowEditing, DeleteKeepsMarksOnTheirRowsAndSelectsTheLowestRemovedPosition) {
    const std::vector<DeleteCase> cases = {
        {"two of five", {"one", "two", "three", "four", "five"}, {1, 3}, {0, 2},
         {"two", "four", "five"}, {0, 1}, 0, "Deleted 2 item(s)."},
        {"last row", {"a", "b", "c"}, {2}, {2}, {"a", "b"}, {}, 1, "Deleted: c"},
        {"middle row", {"a", "b", "c"}, {0, 2}, {1}, {"a", "c"}, {0, 1}, 1, "Deleted: b"},
        {"every row", {"a", "b"}, {0, 1}, {0, 1}, {}, {}, 0, "Deleted 2 item(s)."},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's app is dropped before `start_with` rewrites the state file and
        // starts a new one.
        app.reset();
        TrellyApp& a = start_with(c.rows, c.sent);
        ui.click_rows(c.selected);
        ui.press(Command::delete_selected);
        EXPECT_EQ(active_tab(a).items, c.rows_after);
        EXPECT_EQ(active_tab(a).sent_indices, c.sent_after);
        EXPECT_EQ(active_tab(a).selected_index, c.selected_after);
        EXPECT_EQ(ui.status(), c.status);
        EXPECT_EQ(saved().tabs[0].items, c.rows_after);
        if (c.rows_after.empty()) EXPECT_TRUE(ui.selection.empty());
        else EXPECT_EQ(ui.selection, (std::set<std::size_t>{c.selected_after}));
    }
}

TEST_F(RowEditing, CommandsWithoutASelectedRowReportAndChangeNothing) {
    TrellyApp& a = start_with({"a"});
    // With nothing selected, each command below only sets a status message. The cut command uses
    // the delete message.
    ui.selection.clear();
    const std::vector<std::pair<Command, std::string>> cases = {
        {Command::delete_selected, "Select a row to delete."},
        {Command::cut_selected, "Select a row to delete."},
        {Command::edit_selected, "Select a row to edit."},
        {Command::mark_selected_unsent, "Select a row."},
        {Command::move_selected_up, "Select a row to move."},
    };
    for (const auto& [command, status] : cases) {
        ui.press(command);
        EXPECT_EQ(ui.status(), status);
    }
    EXPECT_EQ(active_tab(a).items, (Rows{"a"}));
    EXPECT_FALSE(a.can_undo());
}

TEST_F(RowEditing, CutThenPastingTwiceLandsInsideTheFirstGroup) {
    // The mark is on "tail" at row 4. Cutting rows 1 to 3 leaves top and tail, so the mark moves
    // to row 1.
    TrellyApp& a = start_with({"top", "red", "green", "blue", "tail"}, {4});
    ui.click_rows({1, 2, 3});
    ui.press(Command::cut_selected);
    EXPECT_EQ(ui.status(), "Cut 3 item(s).");
    EXPECT_EQ(a.row_clipboard(), (Rows{"red", "green", "blue"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{1}));
    ui.click_rows({0});
    // The paste goes in after the selected row, and the first pasted row becomes selected (row 1,
    // "red").
    ui.press(Command::paste_rows);
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{1}));
    // The second paste goes after that "red", so it lands inside the first pasted group; the mark
    // follows "tail" to row 7.
    ui.press(Command::paste_rows);
    EXPECT_EQ(active_tab(a).items, (Rows{"top", "red", "red", "green", "blue", "green", "blue", "tail"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{7}));
    EXPECT_EQ(ui.status(), "Pasted 3 item(s).");
    EXPECT_EQ(a.row_clipboard().size(), 3u);  // paste never empties it
}

TEST_F(RowEditing, PasteIsCappedByTheItemLimitAndAFullTabTakesNothing) {
    // The limit comes from the settings file; with max_items = 4 a tab holds at most four rows.
    write("Relaydesk.ini", "[limits]\nmax_items = 4\n");
    TrellyApp& a = start_with({"a", "b", "c"});
    ui.click_rows({0, 1});
    ui.press(Command::cut_selected);
    ui.press(Command::paste_rows);
    // After the cut only "c" is left. The first paste gives c, a, b. The second has room for one
    // of its two rows and puts it after the selected "a".
    ui.press(Command::paste_rows);
    EXPECT_EQ(active_tab(a).items, (Rows{"c", "a", "a", "b"}));
    EXPECT_EQ(ui.status(),
              "Pasted 1 item(s). Warning: 1 line(s) were not added because the max item count was reached");
    const std::size_t depth = a.undo_depth(0);
    // A paste into a full tab only reports and pushes no undo step.
    ui.press(Command::paste_rows);
    EXPECT_EQ(ui.status(), "No room to insert more items (the max item count has been reached).");
    EXPECT_EQ(a.undo_depth(0), depth);
}

TEST_F(RowEditing, RemoveBlankAndSkipMarkedRows) {
    // Rows 1 to 4 are blank: spaces, a tab, a multibyte whitespace row and the empty string.
    // "!skip" and " !wait 2" are skip-marked, the second despite its leading space.
    TrellyApp& a = start_with({"a", "   ", "\t", "\xE3\x80\x80", "", "!skip", " !wait 2", "b"}, {5, 7});
    ui.press(Command::remove_blank_lines);
    EXPECT_EQ(ui.status(), "Removed 4 blank line(s).");
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "!skip", " !wait 2", "b"}));
    // The marks on rows 5 and 7 follow their rows to 1 and 3 once the four blank rows above them
    // are gone.
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{1, 3}));
    ui.press(Command::remove_blank_lines);
    EXPECT_EQ(ui.status(), "No blank lines to remove.");
    ui.press(Command::remove_skip_marked_lines);
    EXPECT_EQ(ui.status(), "Removed 2 skip-marked row(s).");
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "b"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{1}));
    ui.press(Command::remove_skip_marked_lines);
    EXPECT_EQ(ui.status(), "No skip-marked rows to remove.");
}

TEST_F(RowEditing, ClearAsksFirstAndAnEmptyTabAsksNothing) {
    TrellyApp& a = start_with({"a", "b"}, {0});
    ui.yes_no_answer = false;
    ui.press(Command::clear_items);
    // The question is recorded as title and message joined by '|'. Answering no leaves both rows.
    ASSERT_EQ(ui.questions, (Rows{"Clear All|Delete everything in the list?"}));
    EXPECT_EQ(active_tab(a).items.size(), 2u);
    ui.yes_no_answer = true;
    ui.press(Command::clear_items);
    EXPECT_TRUE(active_tab(a).items.empty());
    EXPECT_TRUE(active_tab(a).sent_indices.empty());
    EXPECT_EQ(ui.status(), "Cleared the list.");
    // The tab is already empty, so nothing is asked and the question count stays at 2.
    ui.press(Command::clear_items);
    EXPECT_EQ(ui.questions.size(), 2u);
}

TEST_F(RowEditing, EditTrimsKeepsTheSentMarkAndRefusesEmptyText) {
    TrellyApp& a = start_with({"a", "old"}, {1}, 1);
    // The answers are used one per edit, in order; `std::nullopt` stands for a cancelled prompt.
    ui.text_answers = {std::string("  new text \t"), std::string(" \xE3\x80\x80 "), std::nullopt,
                       std::string("new text")};
    ui.press(Command::edit_selected);
    EXPECT_EQ(ui.prompts.front(), "Edit Item|Edit the text:|old");
    // Leading and trailing spaces and tabs are trimmed, and the row keeps its sent mark.
    EXPECT_EQ(active_tab(a).items[1], "new text");
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{1}));
    EXPECT_EQ(ui.status(), "Edited: new text");
    // The second answer trims to nothing, so it is refused and the row keeps "new text".
    ui.press(Command::edit_selected);
    EXPECT_EQ(ui.status(), "Text can't be empty.");
    const std::size_t statuses = ui.statuses.size();
    ui.press(Command::edit_selected);  // cancelled: silent
    EXPECT_EQ(ui.statuses.size(), statuses);
    const std::size_t depth = a.undo_depth(0);
    ui.press(Command::edit_selected);  // unchanged text still counts as an edit
    EXPECT_EQ(a.undo_depth(0), depth + 1);
    EXPECT_EQ(ui.status(), "Edited: new text");
}

TEST_F(RowEditing, MarkUnsent) {
    TrellyApp& a = start_with({"a", "b"}, {1}, 1);
    // Unmarking removes the selected row's mark and pushes one undo step. A second press finds
    // nothing to unmark, so it only reports and the history stays at one step.
    ui.press(Command::mark_selected_unsent);
    EXPECT_EQ(ui.status(), "Marked as unsent.");
    EXPECT_TRUE(active_tab(a).sent_indices.empty());
    ui.press(Command::mark_selected_unsent);
    EXPECT_EQ(ui.status(), "This item hasn't been sent yet.");
    EXPECT_EQ(a.undo_depth(0), 1u);
}

struct MoveCase {
    const char* name;
    std::size_t selected;
    Command command;
    Marks sent;
    Rows rows_after;
    Marks sent_after;
    std::size_t selected_after;
};

// A move swaps the selected row with its neighbour, each mark travels with its row, and the
// selection follows the moved row. When both rows are sent the marks look unchanged. The top row
// moving up and the bottom row moving down change nothing.
TEST_F(RowEditing, MoveSwapsRowsAndTheirMarks) {
    const std::vector<MoveCase> cases = {
        {"moved row sent", 1, Command::move_selected_down, {1}, {"a", "c", "b"}, {2}, 2},
        {"other row sent", 1, Command::move_selected_up, {0}, {"b", "a", "c"}, {1}, 0},
        {"both sent", 0, Command::move_selected_down, {0, 1}, {"b", "a", "c"}, {0, 1}, 1},
        {"top row up", 0, Command::move_selected_up, {0}, {"a", "b", "c"}, {0}, 0},
        {"bottom row down", 2, Command::move_selected_down, {}, {"a", "b", "c"}, {}, 2},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        TrellyApp& a = start_with({"a", "b", "c"}, c.sent, c.selected);
        const std::size_t statuses = ui.statuses.size();
        ui.press(c.command);
        EXPECT_EQ(active_tab(a).items, c.rows_after);
        EXPECT_EQ(active_tab(a).sent_indices, c.sent_after);
        EXPECT_EQ(active_tab(a).selected_index, c.selected_after);
        EXPECT_EQ(ui.statuses.size(), statuses);  // moves say nothing
    }
}

TEST_F(RowEditing, OnlyTheFirstSelectedRowMoves) {
    TrellyApp& a = start_with({"a", "b", "c", "d"});
    ui.click_rows({1, 2});
    // Rows 1 and 2 are selected, but only row 1 ("b") moves down, and the selection becomes that
    // row alone.
    ui.press(Command::move_selected_down);
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "c", "b", "d"}));
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
}

TEST_F(RowEditing, UndoKeepsTwentyStepsAndTheTwentyFirstDoesNothing) {
    TrellyApp& a = start_with({"row"});
    // 21 edits, each one an undo step. The rows are grown and shrunk again before each edit, so
    // the rows in the snapshot are still just the one row.
    for (int i = 0; i < 21; ++i) {
        ui.click_rows({0});
        a.state_for_testing().items().push_back("x");  // a change the snapshot must not see
        a.state_for_testing().items().pop_back();
        ui.text_answers = {std::string("edit ") + std::to_string(i)};
        ui.press(Command::edit_selected);
    }
    // The history keeps 20 steps, so the first edit's step ("row" to "edit 0") is dropped. Undoing
    // all 20 therefore stops at "edit 0".
    EXPECT_EQ(a.undo_depth(0), 20u);
    for (int i = 0; i < 20; ++i) ui.press(Command::undo);
    EXPECT_EQ(active_tab(a).items, (Rows{"edit 0"}));
    EXPECT_EQ(ui.status(), "Undone.");
    const std::size_t statuses = ui.statuses.size();
    // A 21st undo finds nothing, sets no status and leaves the rows as they are.
    ui.press(Command::undo);
    EXPECT_EQ(ui.statuses.size(), statuses);
    EXPECT_EQ(active_tab(a).items, (Rows{"edit 0"}));
    EXPECT_EQ(a.redo_depth(0), 20u);
    ui.press(Command::redo);
    EXPECT_EQ(active_tab(a).items, (Rows{"edit 1"}));
    EXPECT_EQ(ui.status(), "Redone.");
    EXPECT_EQ(a.undo_depth(0) + a.redo_depth(0), 20u);
    // A redo is saved to the state file as well.
    EXPECT_EQ(saved().tabs[0].items, (Rows{"edit 1"}));
}

TEST_F(RowEditing, ANewChangeEmptiesRedoAndUndoRestoresSentMarks) {
    TrellyApp& a = start_with({"a", "b", "c"}, {}, 0);
    ui.press(Command::delete_selected);
    // The marks are set after the delete's snapshot, and undo restores the snapshot's empty marks
    // rather than keeping these.
    a.state_for_testing().sent_indices() = {0, 1};  // rows sent after the snapshot
    ui.press(Command::undo);
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "b", "c"}));
    EXPECT_TRUE(active_tab(a).sent_indices.empty());
    EXPECT_TRUE(a.can_redo());
    ui.click_rows({2});
    // A new change empties the redo history, and a redo with nothing to redo stays silent.
    ui.press(Command::delete_selected);
    EXPECT_FALSE(a.can_redo());
    const std::size_t statuses = ui.statuses.size();
    ui.press(Command::redo);
    EXPECT_EQ(ui.statuses.size(), statuses);
}

// Moves, edits and unmarking keep only the rows they touched; deletes keep the tab. Walking the
// mixed history back and forth restores every step exactly, rows, marks and the saved file.
TEST_F(RowEditing, UndoAndRedoWalkMixedStepsBackAndForthExactly) {
    Rows rows;
    for (int i = 0; i < 600; ++i) rows.push_back("row " + std::to_string(i));
    TrellyApp& a = start_with(rows, {1, 255, 300}, 255);
    struct Seen {
        Rows items;
        Marks sent;
    };
    // `seen[0]` is the starting state, and each step appends the state after it, so `seen[i]` is
    // the state after i steps.
    std::vector<Seen> seen{{active_tab(a).items, active_tab(a).sent_indices}};
    const auto step = [&](const std::function<void()>& act) {
        act();
        seen.push_back({active_tab(a).items, active_tab(a).sent_indices});
    };
    step([&] { ui.press(Command::move_selected_down); });  // 255 <-> 256, across a block edge
    step([&] { ui.press(Command::mark_selected_unsent); });
    step([&] {
        ui.click_rows({300});
        ui.text_answers = {std::string("edited")};
        ui.press(Command::edit_selected);
    });
    step([&] {
        ui.click_rows({2});
        ui.press(Command::delete_selected);
    });
    step([&] {
        ui.click_rows({299});
        ui.press(Command::move_selected_up);
    });
    ASSERT_EQ(a.undo_depth(0), 5u);
    // Besides rows and marks, each undo and redo must leave the state file byte for byte equal to
    // the serialised live state.
    const auto expect_at = [&](std::size_t i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(active_tab(a).items, seen[i].items);
        EXPECT_EQ(active_tab(a).sent_indices, seen[i].sent);
        EXPECT_EQ(read("Relaydesk.dat"), state_to_bytes(a.state()));
    };
    // This counts down from `seen.size() - 2` to 0. With six entries, i takes 4, 3, 2, 1, 0,
    // undoing one step before each check.
    for (std::size_t i = seen.size() - 1; i-- > 0;) {
        ui.press(Command::undo);
        expect_at(i);
    }
    EXPECT_FALSE(a.can_undo());
    for (std::size_t i = 1; i < seen.size(); ++i) {
        ui.press(Command::redo);
        expect_at(i);
    }
    EXPECT_FALSE(a.can_redo());
}

TEST_F(RowEditing, EachTabHasItsOwnHistory) {
    TrellyApp& a = start_with({"a", "b"});
    ui.press(Command::delete_selected);
    // Tab 1 has its own empty history, so undo there does nothing while tab 0 keeps its delete.
    ui.click_tab(1);
    EXPECT_FALSE(a.can_undo());
    ui.press(Command::undo);
    EXPECT_TRUE(active_tab(a).items.empty());
    ui.click_tab(0);
    EXPECT_TRUE(a.can_undo());
    ui.press(Command::undo);
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "b"}));
}

struct KeyCase {
    // The key fields are a virtual key and three modifier flags; the fourth flag is the Shift of
    // the "Ctrl+Shift+Z" case.
    KeyPress key;
    std::optional<Command> shortcut;
    std::optional<Command> list_key;
};

TEST(KeyBindings, ApplicationShortcutsAndRowListKeys) {
    // No key maps in both tables. An extra modifier stops a match, as with Ctrl+Shift+Z and
    // Ctrl+Shift+V, and a bare Z maps to nothing.
    const std::vector<KeyCase> cases = {
        {{'Z', true, false, false}, Command::undo, std::nullopt},
        {{'Y', true, false, false}, Command::redo, std::nullopt},
        {{'F', true, false, false}, Command::open_find, std::nullopt},
        {{'H', true, false, false}, Command::open_replace, std::nullopt},
        {{'E', true, false, false}, Command::open_tab_editor, std::nullopt},
        {{0x25, true, true, false}, Command::move_tab_left, std::nullopt},
        {{0x27, true, true, false}, Command::move_tab_right, std::nullopt},
        {{'Z', true, false, true}, std::nullopt, std::nullopt},  // Ctrl+Shift+Z
        {{'Z', false, false, false}, std::nullopt, std::nullopt},
        {{0x2E, false, false, false}, std::nullopt, Command::delete_selected},
        {{'D', true, false, false}, std::nullopt, Command::delete_selected},
        {{'X', true, false, false}, std::nullopt, Command::cut_selected},
        {{'V', true, false, false}, std::nullopt, Command::paste_rows},
        {{'V', true, false, true}, std::nullopt, std::nullopt},
        {{0x71, false, false, false}, std::nullopt, Command::edit_selected},
        {{0x26, false, true, false}, std::nullopt, Command::move_selected_up},
        {{0x28, false, true, false}, std::nullopt, Command::move_selected_down},
        {{0x0D, false, false, false}, std::nullopt, Command::send},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key.virtual_key);
        EXPECT_EQ(application_shortcut(c.key), c.shortcut);
        EXPECT_EQ(row_list_key(c.key), c.list_key);
    }
}

}  // namespace
}  // namespace relaydesk::sim
