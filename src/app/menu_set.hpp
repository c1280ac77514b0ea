#pragma once
// The program's menus as one set: the menu bar, the two context menus and the ids their entries
// get. Other features reach an entry again (relabel, enable, refill) by its Command, or, for a
// cascade they refill, by its Submenu. The entries themselves are built by TrellyApp (they need
// tr() and the settings); this owns them.
#include <functional>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "app/menu_model.hpp"

namespace relaydesk {

// The cascades whose entries are filled in by the feature they list.
enum class Submenu { language, snippets, transform, paste_shortcut };

class MenuSet {
public:
    MenuIds& ids() noexcept { return ids_; }

    const Menu& bar() const noexcept { return bar_; }
    const Menu& context(ContextMenu which) const noexcept { return which == ContextMenu::item ? item_ : tab_; }
    // A whole menu, built once at start.
    void set_bar(Menu bar) { bar_ = std::move(bar); }
    void set_context(ContextMenu which, Menu menu) { menu_of(which) = std::move(menu); }

    // Remembers the cascade `id` as `which`.
    void name_submenu(Submenu which, int id) { submenus_[static_cast<std::size_t>(which)] = id; }
    // The id of a cascade; 0 before it is built.
    int id_of(Submenu which) const noexcept { return submenus_[static_cast<std::size_t>(which)]; }
    // The id of the command's entry in the menu bar; 0 when the bar does not offer it.
    int id_of(Command command);

    // The entry with `id` in the bar or a context menu (submenus included); null when none.
    MenuEntry* find(int id);
    // The command's entry in the bar; null when the bar does not offer it.
    MenuEntry* find_in_bar(Command command);
    // Every entry of every menu, parents before their children.
    void for_each_entry(const std::function<void(MenuEntry&)>& fn);
    // The top-level entries of a context menu that run `command`.
    void for_each_context_entry(ContextMenu which, Command command, const std::function<void(MenuEntry&)>& fn);

    // Gives the cascade `cascade_id` (in the bar or the row menu) new children; the ids of the
    // old ones may be handed out again. The cascade, or null (nothing changed) when there is
    // no such cascade.
    MenuEntry* replace_submenu(int cascade_id, Menu entries);

private:
    Menu& menu_of(ContextMenu which) noexcept { return which == ContextMenu::item ? item_ : tab_; }

    MenuIds ids_;
    Menu bar_;
    Menu item_;
    Menu tab_;
    std::array<int, 4> submenus_{};
};

}  // namespace relaydesk
