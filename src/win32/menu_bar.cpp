/*
 * Builds Windows menus from the application's menu model and keeps them in step with it. append
 * inserts entries recursively and records each one in entries_ by id, then mark_access_keys gives
 * each menu level distinct access keys and rewrites only the texts that differ. forget drops a
 * menu's records, and those of its submenus, before that menu is replaced or rebuilt, so entries_
 * never points at destroyed menus. bar_attached_ records whether the window currently owns the
 * bar, which decides who destroys it.
 */
#include "win32/menu_bar.hpp"

#include <vector>

#include "core/i18n/catalogue.hpp"
#include "core/menus/access_keys.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

// Each "&" is doubled so Windows shows it literally rather than underlining the next letter: "R&D"
// with "Ctrl+D" becomes "R&&D\tCtrl+D".
std::wstring menu_item_text(const std::string& label, const std::string& accelerator) {
    std::wstring text;
    for (const wchar_t c : to_wide(label)) {
        if (c == L'&') text += L'&';
        text += c;
    }
    if (!accelerator.empty()) text += L"\t" + to_wide(accelerator);
    return text;
}

MenuBar::~MenuBar() {
    // A bar attached to the window is destroyed with it; only a detached one is ours to free.
    if (bar_attached_) bar_.release();
}

// Items are inserted at the end, by position. Records are keyed by id, so a repeated id overwrites
// the earlier record.
void MenuBar::append(HMENU parent, const Menu& entries) {
    for (const MenuEntry& e : entries) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        info.wID = static_cast<UINT>(e.id);
        std::wstring text = menu_item_text(e.label, e.accelerator);
        Placed placed{parent, nullptr, e.kind, e.accelerator, e.label,
                      std::string(english_text(e.label_key).value_or(std::string_view())), text};
        if (e.kind == MenuEntryKind::separator) {
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask |= MIIM_STRING;
            info.dwTypeData = text.data();
            info.fType = e.kind == MenuEntryKind::radio ? MFT_RADIOCHECK : MFT_STRING;
            info.fState = (e.enabled ? MFS_ENABLED : MFS_DISABLED) | (e.checked ? MFS_CHECKED : MFS_UNCHECKED);
        }
        UniqueMenu submenu;
        if (e.kind == MenuEntryKind::cascade) {
            // The submenu is filled before its parent item is inserted, so its children are
            // already recorded. If the popup cannot be created, the whole entry is skipped.
            submenu.reset(CreatePopupMenu());
            if (!submenu) continue;
            append(submenu.get(), e.children);
            info.fMask |= MIIM_SUBMENU;
            info.hSubMenu = submenu.get();
            placed.submenu = submenu.get();
        }
        if (!InsertMenuItemW(parent, GetMenuItemCount(parent), TRUE, &info)) {
            // A failed insertion drops the children's records, and the UniqueMenu then destroys
            // the submenu.
            if (submenu) forget(submenu.get());
            continue;
        }
        submenu.release();  // owned by its parent from now on
        entries_[e.id] = placed;
    }
    // Access keys depend on all siblings, so they are assigned once the whole level is inserted.
    mark_access_keys(parent);
}

void MenuBar::mark_access_keys(HMENU parent) {
    std::vector<std::pair<UINT, Placed*>> level;
    std::vector<std::string> labels;
    std::vector<std::string> hints;
    const int count = GetMenuItemCount(parent);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        if (!GetMenuItemInfoW(parent, static_cast<UINT>(i), TRUE, &info)) continue;
        const auto it = entries_.find(static_cast<int>(info.wID));
        // Items whose record belongs to another menu, such as an id reused elsewhere, and
        // separators take no access key.
        if (it == entries_.end() || it->second.parent != parent || it->second.kind == MenuEntryKind::separator) continue;
        level.emplace_back(info.wID, &it->second);
        labels.push_back(it->second.label);
        hints.push_back(it->second.hint);
    }
    const std::vector<std::string> marked = menus::mark_access_keys(labels, hints);
    for (std::size_t i = 0; i < level.size(); ++i) {
        const auto [id, entry] = level[i];
        Placed& placed = *entry;
        std::wstring text = to_wide(marked[i]);
        if (!placed.accelerator.empty()) text += L"\t" + to_wide(placed.accelerator);
        // shown changes only when SetMenuItemInfoW succeeds, so the comparison always reflects
        // what the menu holds.
        if (text == placed.shown) continue;
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        info.dwTypeData = text.data();
        if (SetMenuItemInfoW(parent, id, FALSE, &info)) placed.shown = std::move(text);
    }
}

// Only the records are removed; the Windows menus themselves are left as they are.
void MenuBar::forget(HMENU menu) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.parent == menu) {
            if (it->second.submenu != nullptr) forget(it->second.submenu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MenuBar::redraw_bar() {
    // Changes to items of an attached bar appear only after it is redrawn.
    if (bar_attached_ && window_ != nullptr) DrawMenuBar(window_);
}

void MenuBar::set_bar(HWND window, const Menu& bar) {
    // The new menu is created first, so a failed creation keeps the old bar.
    UniqueMenu menu(CreateMenu());
    if (!menu) return;
    if (bar_) {
        // The old bar is detached and forgotten before the move below destroys it.
        if (bar_attached_ && window_ != nullptr) SetMenu(window_, nullptr);
        forget(bar_.get());
    }
    window_ = window;
    append(menu.get(), bar);
    bar_ = std::move(menu);
    bar_attached_ = window_ != nullptr && SetMenu(window_, bar_.get()) != FALSE;
}

void MenuBar::set_bar_visible(bool visible) {
    // bar_attached_ changes only when SetMenu succeeds.
    if (!bar_ || window_ == nullptr || visible == bar_attached_) return;
    if (SetMenu(window_, visible ? bar_.get() : nullptr)) bar_attached_ = visible;
}

void MenuBar::set_context_menu(ContextMenu which, const Menu& menu) {
    UniqueMenu popup(CreatePopupMenu());
    if (!popup) return;
    // The old popup's records go first; the assignment below then destroys the old popup.
    if (auto it = context_.find(which); it != context_.end()) forget(it->second.get());
    append(popup.get(), menu);
    context_[which] = std::move(popup);
}

// Unknown ids and separators are ignored. The state is always set, while a changed label re-marks
// the whole level, which rewrites its texts.
void MenuBar::update_entry(int id, const std::string& label, bool enabled, bool checked) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || it->second.kind == MenuEntryKind::separator) return;
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    info.fState = (enabled ? MFS_ENABLED : MFS_DISABLED) | (checked ? MFS_CHECKED : MFS_UNCHECKED);
    SetMenuItemInfoW(it->second.parent, static_cast<UINT>(id), FALSE, &info);
    if (it->second.label != label) {
        it->second.label = label;
        mark_access_keys(it->second.parent);
    }
    if (it->second.parent == bar_.get()) redraw_bar();
}

void MenuBar::rebuild_submenu(int id, const Menu& entries) {
    const auto it = entries_.find(id);
    if (it == entries_.end() || it->second.submenu == nullptr) return;
    HMENU submenu = it->second.submenu;
    // Records go first, so no id of the removed entries stays known. The submenu handle itself is
    // kept, so the parent entry still refers to it.
    forget(submenu);
    // DeleteMenu also destroys the nested submenus of the removed entries.
    while (GetMenuItemCount(submenu) > 0)
        if (!DeleteMenu(submenu, 0, MF_BYPOSITION)) break;
    append(submenu, entries);
}

void MenuBar::show_context_menu(HWND window, ContextMenu which, int x, int y) {
    const auto it = context_.find(which);
    if (it == context_.end() || window == nullptr) return;
    // The owner must be the foreground window, or the menu does not close when clicking elsewhere.
    SetForegroundWindow(window);
    TrackPopupMenu(it->second.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, window, nullptr);
    // No TPM_RETURNCMD is given, so the choice arrives as WM_COMMAND. Posting WM_NULL afterwards
    // is the usual companion to the SetForegroundWindow call above.
    PostMessageW(window, WM_NULL, 0, 0);
}

}  // namespace relaydesk::win32
