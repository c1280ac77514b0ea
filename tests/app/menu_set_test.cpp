// The menu set on its own: finding an entry in any menu, named entries, and refilling a cascade
// without running out of ids.
#include <gtest/gtest.h>

#include "app/menu_set.hpp"

namespace relaydesk {
namespace {

MenuEntry command(MenuSet& menus, std::string key, std::optional<Command> runs = std::nullopt) {
    MenuEntry e = menu_command(menus.ids(), std::move(key), [] { return std::string("x"); }, [] {});
    e.command = runs;
    return e;
}

class MenuSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        MenuEntry inner = command(menus, "inner", Command::undo);
        inner_id = inner.id;
        MenuEntry cascade = menu_cascade(menus.ids(), "cascade", [] { return std::string("c"); }, Menu{std::move(inner)});
        cascade_id = cascade.id;
        menus.name_submenu(Submenu::snippets, cascade_id);
        menus.set_bar(Menu{std::move(cascade)});
        MenuEntry row = command(menus, "row");
        row_id = row.id;
        menus.set_context(ContextMenu::item, Menu{std::move(row), command(menus, "row_redo", Command::redo)});
        MenuEntry tab = command(menus, "tab", Command::rename_tab);
        tab_id = tab.id;
        menus.set_context(ContextMenu::tab, Menu{std::move(tab), command(menus, "tab", Command::rename_tab)});
    }
    MenuSet menus;
    int inner_id = 0, cascade_id = 0, row_id = 0, tab_id = 0;
};

TEST_F(MenuSetTest, EntriesAreFoundInEveryMenuAndByName) {
    for (const auto& [id, key] : {std::pair{inner_id, "inner"}, {cascade_id, "cascade"}, {row_id, "row"}, {tab_id, "tab"}}) {
        const MenuEntry* e = menus.find(id);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->label_key, key);
    }
    EXPECT_EQ(menus.find(0), nullptr);
    EXPECT_EQ(menus.find(65000), nullptr);
    EXPECT_EQ(menus.id_of(Submenu::snippets), cascade_id);
    EXPECT_EQ(menus.id_of(Submenu::language), 0);
    EXPECT_EQ(menus.id_of(Command::undo), inner_id);
    EXPECT_EQ(menus.find_in_bar(Command::undo), menus.find(inner_id));
    EXPECT_EQ(menus.find_in_bar(Command::redo), nullptr) << "offered only in a context menu";
    EXPECT_EQ(menus.id_of(Command::redo), 0);

    int visited = 0;
    menus.for_each_entry([&](MenuEntry&) { ++visited; });
    EXPECT_EQ(visited, 6);
    int tabs = 0;
    menus.for_each_context_entry(ContextMenu::tab, Command::rename_tab, [&](MenuEntry&) { ++tabs; });
    menus.for_each_context_entry(ContextMenu::item, Command::rename_tab, [&](MenuEntry&) { ++tabs; });
    EXPECT_EQ(tabs, 2) << "only the named context menu's entries";
}

TEST_F(MenuSetTest, RefillingACascadeReusesTheIdsOfItsOldEntries) {
    // A submenu refilled on every change (snippets, transform) must not use up the 16-bit ids.
    for (int round = 0; round < 100000; ++round) {
        Menu fresh{command(menus, "new")};
        ASSERT_NE(menus.replace_submenu(cascade_id, std::move(fresh)), nullptr);
    }
    const MenuEntry* cascade = menus.find(cascade_id);
    ASSERT_EQ(cascade->children.size(), 1u);
    EXPECT_EQ(cascade->children[0].label_key, "new");
    EXPECT_LT(cascade->children[0].id, 65536);

    // Not a cascade, or no entry at all: nothing changes.
    EXPECT_EQ(menus.replace_submenu(row_id, Menu{command(menus, "lost")}), nullptr);
    EXPECT_TRUE(menus.find(row_id)->children.empty());
    EXPECT_EQ(menus.replace_submenu(0, {}), nullptr);
}

}  // namespace
}  // namespace relaydesk
