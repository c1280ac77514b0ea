// Tab names and tab order on the simulated desktop: rename from the menus and by double click,
// Move tab left/right from the menus and keys, and dragging a tab with its floating label.
#include <array>

#include "core/state/state_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Labels = std::vector<std::string>;

// Fixture for tab tests: every tab starts with one row naming its starting position.
class Tabs : public AppFixture {
protected:
    // Every tab holds one row naming its starting position; tab 8 (position 7) has history.
    TrellyApp& start_with_tabs(std::size_t active = 0) {
        AppState s;
        for (std::size_t t = 0; t < TAB_COUNT; ++t) s.tabs[t].items = {"tab " + std::to_string(t + 1)};
        s.active_tab = active;
        write("Relaydesk.dat", state_to_bytes(s));
        return start();
    }
    // Picks a context menu entry by label; returns false when no entry has that label.
    bool choose(ContextMenu which, const std::string& label) {
        for (const MenuEntry& e : ui.context_menus[which])
            if (e.label == label) return ui.choose_menu_entry(e.id);
        return false;
    }
    // Picks a menu bar entry by path; false if the path leads nowhere or the choice fails.
    bool choose_in_menu_bar(const std::vector<std::string>& path) {
        const MenuEntry* e = ui.menu_entry_at(path);
        return e != nullptr && ui.choose_menu_entry(e->id);
    }
    // The first row of each tab, or "" for an empty tab, shows the tab order in one list.
    Rows first_rows() const {
        Rows out;
        for (const TabState& t : app->state().tabs) out.push_back(t.items.empty() ? "" : t.items.front());
        return out;
    }
};

TEST_F(Tabs, RenameStoresTheCleanedNameAndReportsTheShownOne) {
    struct Case {
        const char* name;
        std::size_t tab;
        std::string entered;
        std::string stored;
        std::string label;
    };
    const Case cases[] = {
        {"long text with spaces around", 0, "   Deploy scripts for the staging box   ", "Deploy scripts for t",
         "Deploy scripts for t"},
        {"its own default name", 2, "TAB_3", "", "TAB_3"},
        {"another tab's default name", 2, "TAB_1", "TAB_1", "TAB_1"},
        {"empty", 4, "", "", "TAB_5"},
        {"only spaces and controls", 4, " \x01\t\x7f\u3000", "", "TAB_5"},
        {"a line break inside", 1, "build\nand test", "build and test", "build and test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = start_with_tabs();
        // An existing name "Old" is set so the prompt shows it as its starting text.
        a.state_for_testing().tabs[c.tab].name = "Old";
        ui.text_answers.push_back(c.entered);
        ui.double_click_tab(c.tab);
        ASSERT_EQ(ui.prompts.size(), 1u);
        EXPECT_EQ(ui.prompts.back(), "Rename Tab|Enter a new tab name:|Old");
        EXPECT_EQ(saved_state().tabs[c.tab].name, c.stored);
        EXPECT_EQ(ui.tab_labels[c.tab], c.label);
        EXPECT_EQ(ui.status(), "Tab renamed to: " + c.label);
        // Renaming adds no undo step.
        EXPECT_EQ(a.undo_depth(c.tab), 0u) << "renaming is not a row change";
    }
}

TEST_F(Tabs, RenameFromTheTabMenuCancelAndDoubleClickBesideTheTabs) {
    TrellyApp& a = start_with_tabs();
    // Right-clicking tab index 3 makes it active, so Rename acts on it and the prompt starts from
    // its default TAB_4.
    ui.handlers.tab_context_menu(3, 5, 5);  // makes tab 4 active; Rename acts on it
    ui.text_answers.push_back("Four");
    ASSERT_TRUE(choose(ContextMenu::tab, "Rename tab..."));
    EXPECT_EQ(a.state().tabs[3].name, "Four");
    EXPECT_EQ(ui.prompts.back(), "Rename Tab|Enter a new tab name:|TAB_4");

    const std::size_t statuses = ui.statuses.size();
    // nullopt stands for Cancel: the name stays and no status is added.
    ui.text_answers.push_back(std::nullopt);  // Cancel
    ui.double_click_tab(3);
    EXPECT_EQ(a.state().tabs[3].name, "Four");
    EXPECT_EQ(ui.statuses.size(), statuses);

    // A double click off the tabs opens no prompt.
    ui.double_click_tab(std::nullopt);
    EXPECT_EQ(ui.prompts.size(), 2u) << "a double click beside the tabs asks nothing";
}

// The rename prompt holds the busy state: a tab move pressed inside it waits, and the name goes
// to the tab that was asked about.
TEST_F(Tabs, ATabMovePressedWhileTheRenamePromptIsOpenWaitsForTheAnswer) {
    TrellyApp& a = start_with_tabs(2);
    ui.text_answers.push_back("Three");
    // Runs while the prompt is open, checking the app is busy and that a move pressed then is
    // turned away.
    ui.during_prompt = [&] {
        EXPECT_TRUE(a.busy());
        ui.press(Command::move_tab_right);  // Ctrl+Alt+Right inside the prompt
        EXPECT_EQ(ui.status(), "Please answer the open dialog first.");
    };
    ui.double_click_tab(2);
    EXPECT_EQ(a.state().active_tab, 2u);
    EXPECT_EQ(a.state().tabs[2].name, "Three");
    // The move was refused, not put off: the neighbouring tab got no name and tab 2 is still
    // active.
    EXPECT_EQ(a.state().tabs[3].name, "");
    EXPECT_EQ(ui.tab_labels[2], "Three");
}

TEST_F(Tabs, MovingTheFirstTabRightSwapsLabelsWhichBecomeStoredNames) {
    TrellyApp& a = start_with_tabs();
    ASSERT_TRUE(choose_in_menu_bar({"Edit", "Move tab right"}));
    EXPECT_EQ(ui.tab_labels[0], "TAB_2");
    EXPECT_EQ(ui.tab_labels[1], "TAB_1");
    EXPECT_EQ(a.state().active_tab, 1u);
    EXPECT_EQ(ui.selected_tab, 1u);
    EXPECT_EQ(ui.status(), "Moved tab: TAB_1");
    const AppState s = saved_state();
    // The swap turns both default labels into stored names.
    EXPECT_EQ(s.tabs[0].name, "TAB_2");
    EXPECT_EQ(s.tabs[1].name, "TAB_1");
    // Every tab, not just the two moved, now has its label stored as its name.
    EXPECT_EQ(s.tabs[9].name, "TAB_10");
    EXPECT_EQ(s.tabs[1].items, (Rows{"tab 1"}));
    EXPECT_EQ(s.active_tab, 1u);

    // Ctrl+Alt+Left brings it back.
    ui.press(Command::move_tab_left);
    EXPECT_EQ(first_rows()[0], "tab 1");
    EXPECT_EQ(a.state().active_tab, 0u);
}

TEST_F(Tabs, MovesPastTheEndsAreRefused) {
    // Left from the first tab and right from the last are both refused.
    for (const auto& [active, command] : {std::pair{std::size_t{0}, Command::move_tab_left},
                                          std::pair{std::size_t{9}, Command::move_tab_right}}) {
        reset_world();
        TrellyApp& a = start_with_tabs(active);
        const std::string before = read("Relaydesk.dat");
        ui.press(command);
        EXPECT_EQ(ui.status(), "This tab can't move any farther.");
        EXPECT_EQ(a.state().active_tab, active);
        // A refused move stores no names and leaves the state file byte for byte as it was.
        EXPECT_EQ(a.state().tabs[0].name, "") << "nothing was materialized";
        EXPECT_EQ(read("Relaydesk.dat"), before);
    }
}

TEST_F(Tabs, DraggedTabTakesItsRowsHistoryAndActiveState) {
    TrellyApp& a = start_with_tabs();
    // Tab 8 gets an undo history of its own; tab 3 one too.
    ui.click_tab(2);
    // Pushed straight into state, so adding this row makes no undo step; the deletion below does.
    a.state_for_testing().items().push_back("extra of tab 3");
    ui.click_tab(7);
    ui.click_rows({0});
    ui.press(Command::delete_selected);
    ASSERT_EQ(a.undo_depth(7), 1u);
    ui.click_tab(2);
    ui.click_rows({1});
    ui.press(Command::delete_selected);
    ASSERT_EQ(a.undo_depth(2), 1u);

    // Pressing a tab makes it active before any drag.
    ui.press_tab(7, FakeUi::tab_point(7));
    EXPECT_EQ(a.state().active_tab, 7u);
    // The drag passes over index 4 on the way; only the tab under the release decides where it
    // lands.
    ui.drag_tab_to(FakeUi::tab_point(4));
    ui.drag_tab_to(FakeUi::tab_point(2));
    EXPECT_TRUE(ui.tab_drag_label_shown);
    EXPECT_EQ(ui.tab_drag_label, "TAB_8");
    ui.release_tab(2);
    EXPECT_FALSE(ui.tab_drag_label_shown);

    // Tab 8, its row deleted, lands at index 2 and shows "", and the tabs from old index 2 to 6
    // shift right by one.
    EXPECT_EQ(first_rows(), (Rows{"tab 1", "tab 2", "", "tab 3", "tab 4", "tab 5", "tab 6", "tab 7", "tab 9",
                                  "tab 10"}));
    EXPECT_EQ(ui.tab_labels, (Labels{"TAB_1", "TAB_2", "TAB_8", "TAB_3", "TAB_4", "TAB_5", "TAB_6", "TAB_7", "TAB_9",
                                     "TAB_10"}));
    EXPECT_EQ(a.state().active_tab, 2u);
    EXPECT_EQ(ui.selected_tab, 2u);
    EXPECT_EQ(saved_state().active_tab, 2u);
    // Each history stays with its tab: undo in the moved tab brings its own row back.
    EXPECT_EQ(a.undo_depth(2), 1u);
    EXPECT_EQ(a.undo_depth(3), 1u);
    EXPECT_EQ(a.undo_depth(7), 0u);
    ASSERT_TRUE(ui.menu_entry_at({"Edit", "Undo"})->enabled);
    a.undo();
    EXPECT_EQ(a.state().tabs[2].items, (Rows{"tab 8"}));
    ui.click_tab(3);
    a.undo();
    EXPECT_EQ(a.state().tabs[3].items, (Rows{"tab 3", "extra of tab 3"}));
}

TEST_F(Tabs, ShortDragsReleasesOffTheStripAndTheFloatingLabel) {
    TrellyApp& a = start_with_tabs();
    // Four pixels: no label; released over the pressed tab: nothing moves.
    ui.press_tab(1, FakeUi::tab_point(1));
    // A four-pixel drag shows no floating label.
    ui.drag_tab_to(FakeUi::tab_point(1, 4));
    EXPECT_FALSE(ui.tab_drag_label_shown);
    ui.release_tab(1);
    EXPECT_EQ(first_rows()[1], "tab 2");
    EXPECT_EQ(a.state().tabs[1].name, "");

    // Released off the strip (over the row list or outside the window): nothing moves.
    ui.press_tab(1, FakeUi::tab_point(1));
    ui.drag_tab_to({400, 300});
    ui.release_tab(std::nullopt);
    EXPECT_EQ(first_rows()[1], "tab 2");
    EXPECT_FALSE(ui.tab_drag_label_shown);

    // A few pixels across the border into the neighbour still move it, label or not.
    ui.press_tab(1, {119, 10});
    ui.drag_tab_to({122, 10});
    EXPECT_FALSE(ui.tab_drag_label_shown);
    ui.release_tab(2);
    EXPECT_EQ(first_rows()[2], "tab 2");
    EXPECT_EQ(a.state().active_tab, 2u);

    // A press beside the tabs starts nothing.
    ui.press_tab(std::nullopt, {700, 10});
    ui.drag_tab_to({760, 10});
    EXPECT_FALSE(ui.tab_drag_label_shown);
    ui.release_tab(5);
    EXPECT_EQ(first_rows()[5], "tab 6");
}

TEST_F(Tabs, FloatingLabelFadesInWhileRisingThenFollowsThePointer) {
    start_with_tabs();
    ui.press_tab(0, {30, 10});
    // A negative x stands for a monitor left of the primary one; the label must be placed there
    // too.
    ui.drag_tab_to({-200, 40});  // a monitor left of the primary one
    ASSERT_TRUE(ui.tab_drag_label_shown);
    ASSERT_GE(ui.tab_drag_placements.size(), 2u);  // placed, then the first step at once
    // The first placement is 12 right and 18 below the pointer at 0.72 opacity.
    EXPECT_EQ(ui.tab_drag_placements[0].top_left, (ScreenPoint{-188, 58}));
    EXPECT_DOUBLE_EQ(ui.tab_drag_placements[0].opacity, 0.72);
    scheduler.advance(5 * TAB_DRAG_FLOAT_ANIMATION_MS);
    EXPECT_DOUBLE_EQ(ui.tab_drag_placements.back().opacity, 0.95);
    // At the end it has risen to 10 below the pointer, eight pixels up, at 0.95 opacity.
    EXPECT_EQ(ui.tab_drag_placements.back().top_left, (ScreenPoint{-188, 50}));
    // The second placement, the first animation step made at once, uses the value computed for
    // 0.18.
    EXPECT_DOUBLE_EQ(ui.tab_drag_placements[1].opacity, tab_drag_float_opacity(0.18));
    const std::size_t steps = ui.tab_drag_placements.size();
    scheduler.advance(10 * TAB_DRAG_FLOAT_ANIMATION_MS);
    EXPECT_EQ(ui.tab_drag_placements.size(), steps) << "the animation has ended";
    ui.drag_tab_to({-100, 40});
    // After the animation the label keeps the same offset: pointer x of -100 gives -88.
    EXPECT_EQ(ui.tab_drag_placements.back().top_left, (ScreenPoint{-88, 50}));

    // A new press first removes a label left over from a drag whose release never came.
    ui.press_tab(3, FakeUi::tab_point(3));
    EXPECT_FALSE(ui.tab_drag_label_shown);
}

TEST_F(Tabs, MovingATabStopsContinuousSendAndTheDeliveryFollowsItsTab) {
    {
        SCOPED_TRACE("continuous send");
        TrellyApp& a = start_with_target({"one", "two", "three"});
        // The app's own window is made foreground and the tracker polls once before sending.
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        ui.press(Command::continuous_send);
        ASSERT_TRUE(a.continuous_sending());
        ui.press(Command::move_tab_right);
        EXPECT_FALSE(a.continuous_sending());
        EXPECT_EQ(ui.status(), "Moved tab: TAB_1");
    }
    {
        SCOPED_TRACE("a delivery in progress");
        reset_world();
        TrellyApp& a = start_with_target({"a", "b", "c"}, 1);
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        // The paste waits 200 ms, so at 60 ms the delivery is still running when the tab is moved.
        desktop.window(target).paste_read_delay_ms = 200;  // the paste still waits at 60 ms
        // Drags tab 0 to index 4 and switches to tab 6 while the delivery is still waiting.
        scheduler.after(60, [&] {
            ui.press_tab(0, FakeUi::tab_point(0));
            ui.drag_tab_to(FakeUi::tab_point(4));
            ui.release_tab(4);
            ui.click_tab(6);
        });
        // Sending row 1 types "b".
        ASSERT_TRUE(a.send_selected());
        EXPECT_EQ(typed(), "b");
        const AppState s = saved_state();
        // The mark and the selection moving on to row 2 land in the tab now at index 4, and the
        // old index 0 gets no mark.
        EXPECT_EQ(s.tabs[4].items, (Rows{"a", "b", "c"}));
        EXPECT_EQ(s.tabs[4].sent_indices, (std::vector<std::size_t>{1}));
        EXPECT_EQ(s.tabs[4].selected_index, 2u);
        EXPECT_TRUE(s.tabs[0].sent_indices.empty());
    }
    {
        SCOPED_TRACE("rows dragged during a delivery");
        reset_world();
        TrellyApp& a = start_with_target({"a", "b", "c"}, 1);
        desktop.foreground = desktop.own_window;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        desktop.window(target).paste_read_delay_ms = 200;  // the paste still waits at 60 ms
        scheduler.after(60, [&] {
            // Drags row 1 ("b") to the top while it is being delivered.
            ui.press_row_at(FakeUi::row_middle_y(1, 0));
            ui.drag_row_to(1);  // to the top
            ui.release_row_drag();
        });
        ASSERT_TRUE(a.send_selected());
        EXPECT_EQ(saved_state().tabs[0].items, (Rows{"b", "a", "c"}));
        // The sent mark follows "b" to its new index 0.
        EXPECT_EQ(saved_state().tabs[0].sent_indices, (std::vector<std::size_t>{0}));
    }
}

}  // namespace
}  // namespace relaydesk::sim
