#pragma once
// The command table: per Command, its label, its keys, where it is offered and whether it runs
// while a question waits for its answer. The menus, the key bindings, the accelerator texts the
// menus show and the window's buttons all derive from it; TrellyApp runs a command through the
// handler of the same row (app_commands.cpp).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/commands.hpp"
#include "app/key_bindings.hpp"
#include "app/ports/widget_ui.hpp"
#include "core/window/main_layout.hpp"

namespace relaydesk {

class TrellyApp;

// Where a command is offered; a command may be offered in several places.
enum Offer : unsigned {
    in_menu_bar = 1u << 0,
    in_row_menu = 1u << 1,  // the row list's context menu
    in_tab_menu = 1u << 2,  // the tab strip's context menu
    on_toolbar = 1u << 3,   // a toolbar button, in the table's order
    on_button = 1u << 4,    // another button of the main window (the lock, the dock handle)
    by_key = 1u << 5,       // only a key (see `keys`)
};

// Where a key works: everywhere in the program (dialogs that ask included), or in the row list
// while it has the keyboard focus.
enum class KeyScope { application, row_list };

struct CommandKey {
    KeyPress press;
    KeyScope scope = KeyScope::application;
};

struct CommandRow {
    Command command;
    std::string_view label_key;  // the menu entry's label; empty for a command no menu offers
    unsigned offered = 0;
    std::array<std::optional<CommandKey>, 2> keys{};
    std::optional<Widget> button;  // the widget that runs it, when it has one
    // Runs while a dialog waits for its answer. Only what neither asks, sends, nor changes rows,
    // tabs, settings or the clipboard: stopping a continuous send (its handler refuses to start
    // one then). A command that asks a question must not start inside another's.
    bool runs_while_busy = false;
    void (*run)(TrellyApp& app) = nullptr;
    // A label that shows a value (the hotkey, the prefix); null for the plain translated label.
    std::string (*label)(TrellyApp& app) = nullptr;
    // For an entry enabled only when the program allows it (Undo with a history); null: always.
    bool (*enabled)(TrellyApp& app) = nullptr;
};

// The rows, in Command's order; TrellyApp lets its handlers reach the operations they run.
struct CommandTable {
    static const std::array<CommandRow, COMMAND_COUNT> rows;
};

inline const CommandRow& command_row(Command command) noexcept {
    return CommandTable::rows[static_cast<std::size_t>(command)];
}

// "Ctrl+Alt+Left": the text a menu shows for a key.
std::string key_press_text(const KeyPress& key);
// The accelerator text of the command's first application-wide key; empty when it has none.
std::string accelerator_text(Command command);
// The command a button runs; none for a widget that only shows text.
std::optional<Command> command_of_button(Widget widget) noexcept;
// The toolbar's cells from the left: the buttons of the commands offered on the toolbar, in the
// table's order, then the paste-shortcut label (the combo box follows it).
std::array<Widget, layout::PASTE_COMBO> toolbar_widgets();

}  // namespace relaydesk
