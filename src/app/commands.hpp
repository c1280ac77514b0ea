#pragma once
// The user commands that widgets, keys and menu entries reach, as plain identifiers so the
// Windows layer can bind them without knowing what they do.
#include <optional>

namespace relaydesk {

enum class Command {
    capture,
    send,
    delete_selected,
    cut_selected,
    paste_rows,
    remove_blank_lines,
    remove_skip_marked_lines,
    clear_items,
    edit_selected,
    mark_selected_unsent,
    move_selected_up,
    move_selected_down,
    undo,
    redo,
    toggle_auto_enter,
    jump_previous_sendable,
    jump_next_sendable,
    continuous_send,
    toggle_target_lock,
    open_find,
    open_replace,
    open_tab_editor,
    move_tab_left,
    move_tab_right,
    toggle_dock_panel,
};

// A key press as the Windows layer sees it.
struct KeyPress {
    int virtual_key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// Keys that work in every window of the program, dialogs included.
std::optional<Command> application_shortcut(const KeyPress& key) noexcept;
// Keys of the row list (only while it has the keyboard focus).
std::optional<Command> row_list_key(const KeyPress& key) noexcept;

}  // namespace relaydesk
