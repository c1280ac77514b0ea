#pragma once
// Renders the application's menu model as Windows menus: the bar of the main window and the two
// context menus. Every entry keeps the id the model gave it, so WM_COMMAND carries it back.
#include <windows.h>

#include <map>
#include <string>

#include "app/menu_model.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

// The text Windows shows: "&" doubled (no mnemonic is implied), the accelerator after a tab.
std::wstring menu_item_text(const std::string& label, const std::string& accelerator);

class MenuBar {
public:
    MenuBar() = default;
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;
    ~MenuBar();

    // Builds the bar and attaches it to `window` (replacing an earlier one).
    void set_bar(HWND window, const Menu& bar);
    // Detaches or re-attaches the bar; the menu itself is kept.
    void set_bar_visible(bool visible);
    void set_context_menu(ContextMenu which, const Menu& menu);
    void update_entry(int id, const std::string& label, bool enabled, bool checked);
    void rebuild_submenu(int id, const Menu& entries);
    // Opens the context menu at a screen point; the choice is posted as WM_COMMAND to `window`.
    void show_context_menu(HWND window, ContextMenu which, int x, int y);
    // True when `id` is an entry of one of these menus.
    bool owns(int id) const { return entries_.contains(id); }

private:
    struct Placed {
        HMENU parent = nullptr;
        HMENU submenu = nullptr;  // cascades
        MenuEntryKind kind = MenuEntryKind::command;
        std::string accelerator;
        std::string label;  // as the model has it, without access key
        std::string hint;   // its English text, for a label without Latin letters
        std::wstring shown;  // the text the menu holds, access key and accelerator included
    };
    void append(HMENU parent, const Menu& entries);
    // Gives the entries of one menu level access keys no two of them share.
    void mark_access_keys(HMENU parent);
    void forget(HMENU menu);
    void redraw_bar();

    HWND window_ = nullptr;
    UniqueMenu bar_;
    bool bar_attached_ = false;
    std::map<ContextMenu, UniqueMenu> context_;
    std::map<int, Placed> entries_;
};

}  // namespace relaydesk::win32
