// The command table against what is derived from it: the keys, the accelerator texts, the
// toolbar, and the menus the program builds (every entry that runs a command is where the table
// offers it, and every command the table offers in a menu is there).
#include <set>
#include <tuple>

#include "app/command_table.hpp"
#include "core/send/virtual_keys.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

// Row i must hold command i, which is how rows[static_cast<size_t>(command)] finds a command's
// row. Every row must have a run function and be offered somewhere. A label is required exactly
// when a menu offers the row. Key-offered rows need their first key slot filled, and toolbar rows
// need a button.
TEST(CommandTable, RowsFollowTheCommandsAndEachIsReachable) {
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const CommandRow& row = CommandTable::rows[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(row.command), i) << "row " << i << " is out of order";
        EXPECT_NE(row.run, nullptr) << i;
        EXPECT_NE(row.offered, 0u) << i << " is offered nowhere";
        const bool in_a_menu = (row.offered & (in_menu_bar | in_row_menu | in_tab_menu)) != 0;
        EXPECT_EQ(in_a_menu, !row.label_key.empty()) << i << ": a menu entry needs a label, and only one does";
        if ((row.offered & by_key) != 0) {
            EXPECT_TRUE(row.keys[0].has_value()) << i;
        }
        if ((row.offered & on_toolbar) != 0) {
            EXPECT_TRUE(row.button.has_value()) << i;
        }
    }
}

// KeyPress is given as key, ctrl, alt, shift. Matching needs the exact modifiers: Ctrl+Z is undo,
// but Ctrl+Shift+Z is nothing. Alt+Up belongs to the row list, while plain Up and Alt+Shift+Up do
// not.
TEST(CommandTable, KeysAreMatchedExactlyAndBoundOnce) {
    using namespace send;
    const struct {
        KeyPress key;
        std::optional<Command> application;
        std::optional<Command> row_list;
    } cases[] = {
        {{'Z', true}, Command::undo, std::nullopt},
        {{'Y', true}, Command::redo, std::nullopt},
        {{'F', true}, Command::open_find, std::nullopt},
        {{'H', true}, Command::open_replace, std::nullopt},
        {{'E', true}, Command::open_tab_editor, std::nullopt},
        {{VK_LEFT, true, true}, Command::move_tab_left, std::nullopt},
        {{VK_RIGHT, true, true}, Command::move_tab_right, std::nullopt},
        // Ctrl+Shift+letter and Ctrl+Alt+letter stay with the focused control.
        {{'Z', true, false, true}, std::nullopt, std::nullopt},
        {{'F', true, true}, std::nullopt, std::nullopt},
        {{VK_LEFT, true}, std::nullopt, std::nullopt},
        {{'D', true}, std::nullopt, Command::delete_selected},
        {{'X', true}, std::nullopt, Command::cut_selected},
        {{'V', true}, std::nullopt, Command::paste_rows},
        {{VK_DELETE}, std::nullopt, Command::delete_selected},
        {{VK_F2}, std::nullopt, Command::edit_selected},
        {{VK_RETURN}, std::nullopt, Command::send},
        {{VK_UP, false, true}, std::nullopt, Command::move_selected_up},
        {{VK_DOWN, false, true}, std::nullopt, Command::move_selected_down},
        // The list's own keys with another modifier are the list's.
        {{VK_RETURN, false, false, true}, std::nullopt, std::nullopt},
        {{VK_DELETE, true}, std::nullopt, std::nullopt},
        {{VK_UP}, std::nullopt, std::nullopt},
        {{VK_UP, false, true, true}, std::nullopt, std::nullopt},
        {{'D', true, false, true}, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string what = key_press_text(c.key);
        EXPECT_EQ(application_shortcut(c.key), c.application) << what;
        EXPECT_EQ(row_list_key(c.key), c.row_list) << what;
    }
    // A press is keyed together with its scope, so the same keys may appear in two scopes, but
    // never twice in one.
    std::set<std::tuple<int, bool, bool, bool, KeyScope>> seen;
    for (const CommandRow& row : CommandTable::rows)
        for (const auto& k : row.keys)
            if (k) {
                EXPECT_TRUE(seen.insert({k->press.virtual_key, k->press.ctrl, k->press.alt, k->press.shift, k->scope}).second)
                    << key_press_text(k->press) << " is bound twice";
            }
}

// Only application-scope keys become accelerator text. delete_selected has row-list keys yet shows
// none, and about has no key at all.
TEST(CommandTable, MenusShowTheApplicationKeysOnly) {
    EXPECT_EQ(accelerator_text(Command::undo), "Ctrl+Z");
    EXPECT_EQ(accelerator_text(Command::move_tab_right), "Ctrl+Alt+Right");
    EXPECT_EQ(accelerator_text(Command::delete_selected), "") << "a row list key is not an accelerator";
    EXPECT_EQ(accelerator_text(Command::about), "");
}

// The expected array is sized by layout::PASTE_COMBO, so the toolbar must have exactly these 11
// buttons, in this order. The lock button maps to a command without being in this list, while the
// target and paste-shortcut label map to none.
TEST(CommandTable, ToolbarButtonsInTheLayoutsOrder) {
    const std::array<Widget, layout::PASTE_COMBO> expected{
        Widget::capture,    Widget::send,          Widget::delete_rows, Widget::clear_all,
        Widget::auto_enter, Widget::jump_previous, Widget::jump_next,   Widget::continuous_send,
        Widget::remove_blank_lines, Widget::remove_skip_marked_lines, Widget::paste_shortcut_label};
    EXPECT_EQ(toolbar_widgets(), expected);
    EXPECT_EQ(command_of_button(Widget::lock), Command::toggle_target_lock);
    EXPECT_EQ(command_of_button(Widget::auto_enter), Command::toggle_auto_enter);
    EXPECT_EQ(command_of_button(Widget::target), std::nullopt);
    EXPECT_EQ(command_of_button(Widget::paste_shortcut_label), std::nullopt);
}

class CommandMenus : public AppFixture {};

// Each menu is walked recursively, and every entry that runs a command must take its label from
// the table. Only the menu bar shows accelerators. Afterwards, a command must be found in a menu
// exactly when its row's offered bits include that menu.
TEST_F(CommandMenus, EveryMenuOffersExactlyTheCommandsTheTableNames) {
    start();
    const std::pair<const Menu*, Offer> menus[] = {{&ui.menu_bar, in_menu_bar},
                                                   {&ui.context_menus[ContextMenu::item], in_row_menu},
                                                   {&ui.context_menus[ContextMenu::tab], in_tab_menu}};
    for (const auto& [menu, offer] : menus) {
        std::set<Command> found;
        const std::function<void(const Menu&)> walk = [&](const Menu& m) {
            for (const MenuEntry& e : m) {
                if (e.command) {
                    found.insert(*e.command);
                    EXPECT_EQ(e.label_key, command_row(*e.command).label_key);
                    EXPECT_EQ(e.accelerator, offer == in_menu_bar ? accelerator_text(*e.command) : "") << e.label_key;
                }
                walk(e.children);
            }
        };
        walk(*menu);
        for (const CommandRow& row : CommandTable::rows)
            EXPECT_EQ(found.count(row.command) == 1, (row.offered & offer) != 0)
                << row.label_key << " (command " << static_cast<int>(row.command) << "), menu " << offer;
    }
}

// The delete is called during the edit question, but both rows are still there afterwards, so the
// command did not run while the question was open.
TEST_F(CommandMenus, ACommandWaitsWhileAQuestionIsOpen) {
    start_with_rows({"a", "b"});
    bool ran = false;
    ui.during_modal = [&] {
        app->run_command(Command::delete_selected);
        ran = true;
    };
    app->run_command(Command::edit_selected);
    ASSERT_TRUE(ran);
    EXPECT_EQ(active_tab(*app).items.size(), 2u);
}

}  // namespace
}  // namespace relaydesk::sim
