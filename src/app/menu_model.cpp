/*
 * Builds menu entries as data, hands out their ids, and finds, walks and refreshes the entries of
 * a menu tree. Each builder takes an id from MenuIds and fills the label once from its source.
 * refresh_menu_entry later re-reads label, enabled and checked from the sources. MenuIds::release
 * returns a whole subtree's ids so that refilled submenus reuse them.
 */
#include "app/menu_model.hpp"

#include <utility>

namespace relaydesk {

namespace {
// The label is computed only when a source is given; otherwise it stays empty until set by hand.
MenuEntry make_entry(MenuIds& ids, MenuEntryKind kind, std::string label_key,
                     std::function<std::string()> label_source) {
    MenuEntry e;
    e.kind = kind;
    e.id = ids.next();
    e.label_key = std::move(label_key);
    e.label_source = std::move(label_source);
    if (e.label_source) e.label = e.label_source();
    return e;
}

// Depth-first search that checks an entry before its children and returns the first match. The
// template lets the const and non-const overloads share one body.
template <typename M, typename E>
E* find_in(M& menu, int id) {
    for (E& e : menu) {
        if (e.id == id) return &e;
        if (E* found = find_in<M, E>(e.children, id)) return found;
    }
    return nullptr;
}
}  // namespace

int MenuIds::next() noexcept {
    // Released ids are handed out again last-in first-out before any fresh id. Fresh ids count up
    // from FIRST_ID, so the first call gives 20000 and the next 20001.
    if (!released_.empty()) {
        const int id = released_.back();
        released_.pop_back();
        return id;
    }
    return next_++;
}

// Only records the ids, the entry and then its children; the menu itself is left to the caller to
// replace.
void MenuIds::release(const std::vector<MenuEntry>& menu) {
    for (const MenuEntry& e : menu) {
        released_.push_back(e.id);
        release(e.children);
    }
}

MenuEntry menu_command(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                       std::function<void()> action, std::string accelerator) {
    MenuEntry e = make_entry(ids, MenuEntryKind::command, std::move(label_key), std::move(label_source));
    e.action = std::move(action);
    e.accelerator = std::move(accelerator);
    return e;
}

MenuEntry menu_check(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                     std::function<bool()> checked_source, std::function<void()> action) {
    MenuEntry e = make_entry(ids, MenuEntryKind::check, std::move(label_key), std::move(label_source));
    e.checked_source = std::move(checked_source);
    // checked_source is called here, so it must be set for check entries.
    e.checked = e.checked_source();
    e.action = std::move(action);
    return e;
}

MenuEntry menu_radio(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                     std::function<bool()> checked_source, std::function<void()> action) {
    MenuEntry e = make_entry(ids, MenuEntryKind::radio, std::move(label_key), std::move(label_source));
    e.checked_source = std::move(checked_source);
    // Same as a check entry; only the kind differs.
    e.checked = e.checked_source();
    e.action = std::move(action);
    return e;
}

MenuEntry menu_cascade(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                       Menu children) {
    MenuEntry e = make_entry(ids, MenuEntryKind::cascade, std::move(label_key), std::move(label_source));
    e.children = std::move(children);
    return e;
}

// No label key or source, so a separator's label stays empty and refresh never changes it.
MenuEntry menu_separator(MenuIds& ids) { return make_entry(ids, MenuEntryKind::separator, {}, {}); }

MenuEntry* find_menu_entry(Menu& menu, int id) { return find_in<Menu, MenuEntry>(menu, id); }
const MenuEntry* find_menu_entry(const Menu& menu, int id) { return find_in<const Menu, const MenuEntry>(menu, id); }

void for_each_menu_entry(Menu& menu, const std::function<void(MenuEntry&)>& fn) {
    for (MenuEntry& e : menu) {
        fn(e);
        for_each_menu_entry(e.children, fn);
    }
}

bool refresh_menu_entry(MenuEntry& entry) {
    bool changed = false;
    // Assigns and flags a change only when the value differs. For example, enabled true with a
    // source returning false sets false and reports true.
    const auto update = [&changed](auto& field, auto value) {
        if (field != value) field = std::move(value), changed = true;
    };
    // A field without a source is left as it is.
    if (entry.label_source) update(entry.label, entry.label_source());
    if (entry.enabled_source) update(entry.enabled, entry.enabled_source());
    if (entry.checked_source) update(entry.checked, entry.checked_source());
    return changed;
}

}  // namespace relaydesk
