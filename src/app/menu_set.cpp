/*
 * Owns the menu bar, the two context menus and the id allocator, and finds entries again by id or
 * by command. Lookups by id search bar, row menu and tab menu in that order. replace_submenu
 * releases the old children's ids before taking the new ones, so refills keep ids below the 16-bit
 * range.
 */
#include "app/menu_set.hpp"

#include <utility>

namespace relaydesk {

int MenuSet::id_of(Command command) {
    const MenuEntry* e = find_in_bar(command);
    return e == nullptr ? 0 : e->id;
}

MenuEntry* MenuSet::find(int id) {
    // Id 0 is what id_of returns for an absent entry, so it never matches.
    if (id == 0) return nullptr;
    for (Menu* menu : {&bar_, &item_, &tab_})
        if (MenuEntry* e = find_menu_entry(*menu, id)) return e;
    return nullptr;
}

MenuEntry* MenuSet::find_in_bar(Command command) {
    MenuEntry* found = nullptr;
    for_each_menu_entry(bar_, [&](MenuEntry& e) {
        // Keeps the first match in parents-before-children order; later entries with the same
        // command are skipped.
        if (found == nullptr && e.command == command) found = &e;
    });
    return found;
}

void MenuSet::for_each_entry(const std::function<void(MenuEntry&)>& fn) {
    for (Menu* menu : {&bar_, &item_, &tab_}) for_each_menu_entry(*menu, fn);
}

void MenuSet::for_each_context_entry(ContextMenu which, Command command, const std::function<void(MenuEntry&)>& fn) {
    // Only the top level of the context menu is scanned, not its submenus.
    for (MenuEntry& e : menu_of(which))
        if (e.command == command) fn(e);
}

MenuEntry* MenuSet::replace_submenu(int cascade_id, Menu entries) {
    MenuEntry* cascade = find_menu_entry(bar_, cascade_id);
    // The tab menu is not searched, so its cascades cannot be refilled here.
    if (cascade == nullptr) cascade = find_menu_entry(item_, cascade_id);
    if (cascade == nullptr || cascade->kind != MenuEntryKind::cascade) return nullptr;
    // Released before the move, while the old children are still there to walk.
    ids_.release(cascade->children);
    cascade->children = std::move(entries);
    return cascade;
}

}  // namespace relaydesk
