#pragma once
// The program's menus as one set: the menu bar, the two context menus, the ids their entries
// get and the names of the entries other features reach again (relabel, enable, refill). The
// entries themselves are built by TrellyApp (they need tr() and the settings); this owns them.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "app/menu_model.hpp"

namespace relaydesk {

class MenuSet {
public:
    MenuIds& ids() noexcept { return ids_; }

    const Menu& bar() const noexcept { return bar_; }
    const Menu& context(ContextMenu which) const noexcept { return which == ContextMenu::item ? item_ : tab_; }
    // A whole menu, built once at start.
    void set_bar(Menu bar) { bar_ = std::move(bar); }
    void set_context(ContextMenu which, Menu menu) { menu_of(which) = std::move(menu); }

    // Gives the entry `id` a name, such as "undo" or "snippets_menu".
    void name_entry(std::string name, int id) { named_[std::move(name)] = id; }
    // The id of a named entry; 0 when no entry has that name.
    int id_of(std::string_view name) const;

    // The entry with `id` in the bar or a context menu (submenus included); null when none.
    MenuEntry* find(int id);
    // The named entry in the bar; null when unknown.
    MenuEntry* find_in_bar(std::string_view name);
    // Every entry of every menu, parents before their children.
    void for_each_entry(const std::function<void(MenuEntry&)>& fn);
    // The top-level entries of a context menu with `label_key`.
    void for_each_context_entry(ContextMenu which, std::string_view label_key,
                                const std::function<void(MenuEntry&)>& fn);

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
    std::map<std::string, int, std::less<>> named_;
};

}  // namespace relaydesk
