#pragma once
// Menus as data: the application builds and owns them, the Ui port renders them and reports the
// id of the entry the user chose. Labels, enabled and checked states are recomputed from the
// application's values, so a language switch or a changed setting only re-reads the model.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands.hpp"

namespace relaydesk {

enum class MenuEntryKind { command, check, radio, cascade, separator };

// The two menus that open on a right click.
enum class ContextMenu { item, tab };

struct MenuEntry {
    MenuEntryKind kind = MenuEntryKind::command;
    int id = 0;                 // unique among all menus of the program, never reused
    std::string label_key;      // message key the label comes from; empty for untranslated labels
    std::string label;          // the text shown now
    std::string accelerator;    // shown right-aligned after the label; the key is bound elsewhere
    std::optional<Command> command;  // the command the entry runs, for entries of the command table
    bool enabled = true;
    bool checked = false;
    std::vector<MenuEntry> children;  // the submenu of a cascade

    std::function<void()> action;               // command, check, radio
    std::function<std::string()> label_source;  // recomputes `label` (translated, with values)
    std::function<bool()> checked_source;       // check and radio: the bound value
    std::function<bool()> enabled_source;       // entries whose enabled state follows the program
};

using Menu = std::vector<MenuEntry>;

// Hands out entry ids. Ids start above the range the main window's controls use and stay below
// 65536 (Windows reports a menu choice in 16 bits), so the ids of refilled submenus are reused.
class MenuIds {
public:
    static constexpr int FIRST_ID = 20000;
    int next() noexcept;
    // The ids of `menu` and its submenus may be handed out again.
    void release(const std::vector<MenuEntry>& menu);

private:
    int next_ = FIRST_ID;
    std::vector<int> released_;
};

// Builders for the entry kinds; `label_source` is called once to fill `label`.
MenuEntry menu_command(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                       std::function<void()> action, std::string accelerator = {});
MenuEntry menu_check(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                     std::function<bool()> checked_source, std::function<void()> action);
MenuEntry menu_radio(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                     std::function<bool()> checked_source, std::function<void()> action);
MenuEntry menu_cascade(MenuIds& ids, std::string label_key, std::function<std::string()> label_source,
                       Menu children);
MenuEntry menu_separator(MenuIds& ids);

// The entry with `id` anywhere in `menu` (submenus included), or null.
MenuEntry* find_menu_entry(Menu& menu, int id);
const MenuEntry* find_menu_entry(const Menu& menu, int id);

// Calls `fn` for every entry of `menu` and its submenus, parents before their children.
void for_each_menu_entry(Menu& menu, const std::function<void(MenuEntry&)>& fn);

// Re-reads label, enabled and checked state from the sources; true when anything changed.
bool refresh_menu_entry(MenuEntry& entry);

}  // namespace relaydesk
