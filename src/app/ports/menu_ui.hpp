#pragma once
// The menus: the application owns their model (menu_model.hpp); these render it.
#include <functional>
#include <string>

#include "app/menu_model.hpp"

namespace relaydesk {

class MenuUi {
public:
    virtual ~MenuUi() = default;

    // Receives the id of every entry the user chooses, in any menu.
    virtual void set_menu_handler(std::function<void(int id)> chosen) = 0;
    // The menu bar: each top-level entry is a cascade. Attached to the main window.
    virtual void set_menu_bar(const Menu& bar) = 0;
    // Detaches the menu bar from the window (the collapsed dock) and attaches it again.
    virtual void set_menu_bar_visible(bool visible) = 0;
    virtual void set_context_menu(ContextMenu which, const Menu& menu) = 0;
    // Label (accelerator text kept), enabled and checked state of one entry of any menu.
    virtual void update_menu_entry(int id, const std::string& label, bool enabled, bool checked) = 0;
    // Replaces every entry of the submenu of the cascade `id`.
    virtual void rebuild_submenu(int id, const Menu& entries) = 0;
    // Opens a context menu at a screen position; the choice arrives through the menu handler.
    virtual void show_context_menu(ContextMenu which, int x, int y) = 0;
};

}  // namespace relaydesk
