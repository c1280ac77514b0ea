#pragma once
// Every user action as a plain identifier, so widgets, keys and menu entries bind to it without
// knowing what it does. What each offers and runs is in the command table (command_table.hpp).
namespace relaydesk {

enum class Command {
    // the toolbar, in its order
    capture,
    send,
    delete_selected,
    clear_items,
    toggle_auto_enter,
    jump_previous_sendable,
    jump_next_sendable,
    continuous_send,
    remove_blank_lines,
    remove_skip_marked_lines,
    // the rows
    cut_selected,
    paste_rows,
    edit_selected,
    mark_selected_unsent,
    move_selected_up,
    move_selected_down,
    broadcast_send,
    token_estimate,
    insert_clipboard,
    toggle_target_lock,
    toggle_dock_panel,
    // File
    export_tab,
    import_tab,
    export_all_tabs,
    import_all_tabs,
    reset_all_tabs,
    export_send_log,
    export_pair_log,
    // Edit and the tabs
    undo,
    redo,
    open_find,
    open_replace,
    open_tab_editor,
    move_tab_left,
    move_tab_right,
    rename_tab,
    fill_template_variables,
    // Settings
    toggle_startup,
    clear_secret_mapping,
    clear_pair_log,
    hide_to_tray,
    add_paste_shortcut,
    manage_paste_shortcuts,
    manage_delivery_profiles,
    change_skip_line_prefix,
    change_capture_hotkey,
    change_send_hotkey,
    save_settings_file,
    load_settings_file,
    open_update_page,
    // Help
    about,
};

inline constexpr int COMMAND_COUNT = static_cast<int>(Command::about) + 1;

}  // namespace relaydesk
