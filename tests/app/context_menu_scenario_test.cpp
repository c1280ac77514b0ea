// What a right click on a row or a tab does before its context menu opens.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class ContextMenus : public AppFixture {
protected:
    // Looks the entry up by its label key in the menu last built for `which` and returns its
    // enabled flag. A key that is not in the menu records a non-fatal failure and returns false,
    // so a misspelled key fails the test instead of quietly passing an EXPECT_FALSE.
    bool enabled(ContextMenu which, const std::string& key) {
        for (const MenuEntry& e : ui.context_menus[which])
            if (e.label_key == key) return e.enabled;
        ADD_FAILURE() << "no entry " << key;
        return false;
    }
};

TEST_F(ContextMenus, ARightClickSelectsTheRowSetsTheInsertPointAndEnablesRowEntries) {
    TrellyApp& a = start_with_rows({"a", "b", "c"});
    // Right click on the last of three rows. The expectations show what the click does: it
    // replaces the selection with that row, saves the row as the tab's selected index, and puts
    // the insert point just after it (2 + 1 = 3).
    ui.handlers.row_context_menu(std::size_t{2}, 10, 20);
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
    EXPECT_EQ(saved_state().tabs[0].selected_index, 2u);
    EXPECT_EQ(a.context_insert_index(), 3u);
    EXPECT_TRUE(enabled(ContextMenu::item, "menu_item_send"));
    EXPECT_TRUE(enabled(ContextMenu::item, "menu_item_move_up"));
    EXPECT_FALSE(enabled(ContextMenu::item, "menu_item_move_down")) << "the last row cannot move down";
    // Each right click opens exactly one menu. The tab test below expects 2 after two clicks.
    ASSERT_EQ(ui.shown_context_menus.size(), 1u);

    // Inside a selection of several rows the selection stays.
    ui.click_rows({0, 1});
    // Row 1 lies inside the selection {0, 1}, so the selection is kept. The insert point is one
    // past row 1, which gives 2.
    ui.handlers.row_context_menu(std::size_t{1}, 10, 20);
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{0, 1}));
    EXPECT_EQ(a.context_insert_index(), 2u);
    EXPECT_FALSE(enabled(ContextMenu::item, "menu_item_move_up")) << "the first selected row is the first row";
}

TEST_F(ContextMenus, AnEmptyTabDisablesTheRowEntriesButNotTheOthers) {
    TrellyApp& a = start_with_rows({});
    // A right click that lands on no row (std::nullopt) in a tab with no rows. Every entry that
    // acts on a row is disabled, inserting from the clipboard stays enabled, and the insert point
    // is 0.
    ui.handlers.row_context_menu(std::nullopt, 10, 20);
    for (const char* key : {"menu_item_send", "menu_item_broadcast_send", "menu_item_edit", "menu_item_mark_unsent",
                            "menu_item_move_up", "menu_item_move_down", "menu_item_delete"})
        EXPECT_FALSE(enabled(ContextMenu::item, key)) << key;
    EXPECT_TRUE(enabled(ContextMenu::item, "menu_item_insert_clipboard"));
    EXPECT_EQ(a.context_insert_index(), 0u);
}

TEST_F(ContextMenus, ARightClickOnATabMakesItActiveAndLimitsTheMoves) {
    TrellyApp& a = start_with_rows({"x"});
    // The expectations treat tab 9 as the last tab, where moving right has no room, and tab 0 as
    // the first. A right click activates the tab in the app state, in the UI and in the saved
    // state.
    ui.handlers.tab_context_menu(9, 5, 5);
    EXPECT_EQ(a.state().active_tab, 9u);
    EXPECT_EQ(ui.selected_tab, 9u);
    EXPECT_EQ(saved_state().active_tab, 9u);
    // The moves are enabled where there is room.
    EXPECT_TRUE(enabled(ContextMenu::tab, "menu_move_tab_left"));
    EXPECT_FALSE(enabled(ContextMenu::tab, "menu_move_tab_right"));
    ui.handlers.tab_context_menu(0, 5, 5);
    EXPECT_FALSE(enabled(ContextMenu::tab, "menu_move_tab_left"));
    EXPECT_TRUE(enabled(ContextMenu::tab, "menu_move_tab_right"));
    EXPECT_EQ(ui.shown_context_menus.size(), 2u);
}

}  // namespace
}  // namespace relaydesk::sim

namespace relaydesk::sim {
namespace {

class DockChrome : public AppFixture {};

TEST_F(DockChrome, TheMenuBarGoesAndComesBack) {
    TrellyApp& a = start();
    // Hiding and then showing the dock chrome turns the menu bar off and on again. The underscore
    // methods are called directly, not through a command.
    a._hide_dock_chrome();
    EXPECT_FALSE(ui.menu_bar_visible);
    a._show_dock_chrome();
    EXPECT_TRUE(ui.menu_bar_visible);
}

}  // namespace
}  // namespace relaydesk::sim
