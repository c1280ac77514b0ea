#pragma once
// The user commands that widgets, keys and menu entries reach, as plain identifiers so the
// Windows layer can bind them without knowing what they do.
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

}  // namespace relaydesk
