// The command table and running a command: from a button, a key or a menu entry to the operation.
#include <stdexcept>

#include "app/command_table.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/virtual_keys.hpp"

namespace relaydesk {

namespace {
using send::VK_DELETE;
using send::VK_DOWN;
using send::VK_F2;
using send::VK_LEFT;
using send::VK_RETURN;
using send::VK_RIGHT;
using send::VK_UP;

// Builds a KeyPress with designated initializers; the fields not named keep their default member
// values.
constexpr KeyPress ctrl(int vk) { return {.virtual_key = vk, .ctrl = true}; }
constexpr KeyPress ctrl_alt(int vk) { return {.virtual_key = vk, .ctrl = true, .alt = true}; }
constexpr KeyPress alt(int vk) { return {.virtual_key = vk, .alt = true}; }
constexpr KeyPress plain(int vk) { return {.virtual_key = vk}; }
// app_key gives the application scope, the only scope accelerator_text shows; list_key gives the
// row_list scope.
constexpr CommandKey app_key(KeyPress k) { return {k, KeyScope::application}; }
constexpr CommandKey list_key(KeyPress k) { return {k, KeyScope::row_list}; }
}  // namespace

// clang-format off
const std::array<CommandRow, COMMAND_COUNT> CommandTable::rows{{
    // The toolbar's buttons come first, in the toolbar's order.
    {.command = Command::capture, .offered = on_toolbar, .button = Widget::capture,
     .run = [](TrellyApp& a) { a.capture_active_selection(); }},
    {.command = Command::send, .label_key = "menu_item_send", .offered = on_toolbar | in_row_menu,
     .keys = {list_key(plain(VK_RETURN))}, .button = Widget::send, .run = [](TrellyApp& a) { (void)a.send_selected(); }},
    {.command = Command::delete_selected, .label_key = "menu_item_delete", .offered = on_toolbar | in_row_menu,
     .keys = {list_key(plain(VK_DELETE)), list_key(ctrl('D'))}, .button = Widget::delete_rows,
     .run = [](TrellyApp& a) { a.delete_selected(); }},
    {.command = Command::clear_items, .offered = on_toolbar, .button = Widget::clear_all,
     .run = [](TrellyApp& a) { a.clear_items(); }},
    {.command = Command::toggle_auto_enter, .offered = on_toolbar, .button = Widget::auto_enter,
     .run = [](TrellyApp& a) { a._set_switch(&AppSettings::auto_enter, !a.switches_[&AppSettings::auto_enter].get()); }},
    {.command = Command::jump_previous_sendable, .offered = on_toolbar, .button = Widget::jump_previous,
     .run = [](TrellyApp& a) { a._jump_to_previous_sendable(); }},
    {.command = Command::jump_next_sendable, .offered = on_toolbar, .button = Widget::jump_next,
     .run = [](TrellyApp& a) { a._jump_to_next_sendable(); }},
    // Stop only, while a question is open: it cancels timers and sends nothing.
    {.command = Command::continuous_send, .offered = on_toolbar, .button = Widget::continuous_send,
     .runs_while_busy = true, .run = [](TrellyApp& a) { a._toggle_continuous_send(); }},
    {.command = Command::remove_blank_lines, .offered = on_toolbar, .button = Widget::remove_blank_lines,
     .run = [](TrellyApp& a) { a.remove_blank_lines(); }},
    {.command = Command::remove_skip_marked_lines, .offered = on_toolbar, .button = Widget::remove_skip_marked_lines,
     .run = [](TrellyApp& a) { a.remove_skip_marked_lines(); }},
    // The rows
    {.command = Command::cut_selected, .offered = by_key, .keys = {list_key(ctrl('X'))},
     .run = [](TrellyApp& a) { a.cut_selected(); }},
    {.command = Command::paste_rows, .offered = by_key, .keys = {list_key(ctrl('V'))},
     .run = [](TrellyApp& a) { a.paste_rows(); }},
    {.command = Command::edit_selected, .label_key = "menu_item_edit", .offered = in_row_menu,
     .keys = {list_key(plain(VK_F2))}, .run = [](TrellyApp& a) { a.edit_selected(); }},
    {.command = Command::mark_selected_unsent, .label_key = "menu_item_mark_unsent", .offered = in_row_menu,
     .run = [](TrellyApp& a) { a.mark_selected_unsent(); }},
    {.command = Command::move_selected_up, .label_key = "menu_item_move_up", .offered = in_row_menu,
     .keys = {list_key(alt(VK_UP))}, .run = [](TrellyApp& a) { a.move_selected_up(); }},
    {.command = Command::move_selected_down, .label_key = "menu_item_move_down", .offered = in_row_menu,
     .keys = {list_key(alt(VK_DOWN))}, .run = [](TrellyApp& a) { a.move_selected_down(); }},
    {.command = Command::broadcast_send, .label_key = "menu_item_broadcast_send", .offered = in_row_menu,
     .run = [](TrellyApp& a) { a._open_broadcast_dialog(); }},
    {.command = Command::token_estimate, .label_key = "menu_item_token_estimate", .offered = in_row_menu,
     .run = [](TrellyApp& a) { a.show_token_estimate(); }},
    {.command = Command::insert_clipboard, .label_key = "menu_item_insert_clipboard", .offered = in_row_menu,
     .run = [](TrellyApp& a) { a.insert_clipboard_at_cursor(); }},
    {.command = Command::toggle_target_lock, .offered = on_button, .button = Widget::lock,
     .run = [](TrellyApp& a) { a._toggle_target_lock(); }},
    {.command = Command::toggle_dock_panel, .offered = on_button, .run = [](TrellyApp& a) { a._toggle_dock_panel(); }},
    // File
    {.command = Command::export_tab, .label_key = "menu_export_tab", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.export_current_tab(); }},
    {.command = Command::import_tab, .label_key = "menu_import_tab", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.import_into_current_tab(); }},
    {.command = Command::export_all_tabs, .label_key = "menu_export_all_tabs", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.export_all_tabs(); }},
    {.command = Command::import_all_tabs, .label_key = "menu_import_all_tabs", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.import_all_tabs(); }},
    {.command = Command::reset_all_tabs, .label_key = "menu_reset_all_tabs", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.reset_all_tabs(); }},
    {.command = Command::export_send_log, .label_key = "menu_export_send_log", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.export_send_log(); }},
    {.command = Command::export_pair_log, .label_key = "menu_export_pair_log", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.export_pair_log(); }},
    // Edit and the tabs
    {.command = Command::undo, .label_key = "menu_undo", .offered = in_menu_bar, .keys = {app_key(ctrl('Z'))},
     .run = [](TrellyApp& a) { a.undo(); }, .enabled = [](TrellyApp& a) { return a.can_undo(); }},
    {.command = Command::redo, .label_key = "menu_redo", .offered = in_menu_bar, .keys = {app_key(ctrl('Y'))},
     .run = [](TrellyApp& a) { a.redo(); }, .enabled = [](TrellyApp& a) { return a.can_redo(); }},
    {.command = Command::open_find, .label_key = "menu_find", .offered = in_menu_bar, .keys = {app_key(ctrl('F'))},
     .run = [](TrellyApp& a) { a.open_find_dialog(); }},
    {.command = Command::open_replace, .label_key = "menu_replace", .offered = in_menu_bar,
     .keys = {app_key(ctrl('H'))}, .run = [](TrellyApp& a) { a.open_replace_dialog(); }},
    {.command = Command::open_tab_editor, .label_key = "menu_edit_tab_as_text", .offered = in_menu_bar | in_row_menu,
     .keys = {app_key(ctrl('E'))}, .run = [](TrellyApp& a) { a.open_tab_editor(); }},
    {.command = Command::move_tab_left, .label_key = "menu_move_tab_left", .offered = in_menu_bar | in_tab_menu,
     .keys = {app_key(ctrl_alt(VK_LEFT))}, .run = [](TrellyApp& a) { a.move_current_tab_left(); }},
    {.command = Command::move_tab_right, .label_key = "menu_move_tab_right", .offered = in_menu_bar | in_tab_menu,
     .keys = {app_key(ctrl_alt(VK_RIGHT))}, .run = [](TrellyApp& a) { a.move_current_tab_right(); }},
    {.command = Command::rename_tab, .label_key = "menu_rename_tab", .offered = in_tab_menu,
     .run = [](TrellyApp& a) { a._rename_current_tab(); }},
    {.command = Command::fill_template_variables, .label_key = "menu_fill_template_variables", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.open_fill_template_dialog(); }},
    // Settings
    {.command = Command::toggle_startup, .label_key = "menu_register_startup", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._toggle_startup(); },
     .label = [](TrellyApp& a) {
         // Built each time the label is asked for, so it names the opposite of the present
         // registration: unregister while registered, register otherwise.
         return tr(a._is_startup_registered() ? "menu_unregister_startup" : "menu_register_startup");
     }},
    {.command = Command::clear_secret_mapping, .label_key = "menu_clear_secret_mapping", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._clear_secret_mapping(); }},
    {.command = Command::clear_pair_log, .label_key = "menu_clear_pair_log", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._clear_pair_log(); }},
    {.command = Command::hide_to_tray, .label_key = "menu_hide_to_tray", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.hide_to_tray(); }},
    {.command = Command::add_paste_shortcut, .label_key = "menu_paste_shortcut_add", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.paste_shortcuts_.add(); }},
    {.command = Command::manage_paste_shortcuts, .label_key = "menu_paste_shortcut_manage", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.paste_shortcuts_.manage(); }},
    {.command = Command::manage_delivery_profiles, .label_key = "menu_delivery_profiles", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a.manage_delivery_profiles(); }},
    {.command = Command::change_skip_line_prefix, .label_key = "menu_skip_line_prefix", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._change_skip_line_prefix(); },
     .label = [](TrellyApp& a) { return a._skip_line_prefix_menu_label(); }},
    {.command = Command::change_capture_hotkey, .label_key = "menu_hotkey_capture", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._change_hotkey(Hotkey::capture); },
     .label = [](TrellyApp& a) { return a._hotkey_menu_label(Hotkey::capture); }},
    {.command = Command::change_send_hotkey, .label_key = "menu_hotkey_send", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._change_hotkey(Hotkey::send); },
     .label = [](TrellyApp& a) { return a._hotkey_menu_label(Hotkey::send); }},
    {.command = Command::save_settings_file, .label_key = "menu_settings_save_file", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._save_settings_to_file(); }},
    {.command = Command::load_settings_file, .label_key = "menu_settings_load_file", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._load_settings_from_file(); }},
    // Stays disabled until the update check found a newer version.
    {.command = Command::open_update_page, .label_key = "menu_check_for_updates", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._open_update_page(); },
     .label = [](TrellyApp& a) { return a._update_available_menu_label(); },
     .enabled = [](TrellyApp& a) { return a.available_update_tag_.has_value(); }},
    // Help
    {.command = Command::about, .label_key = "menu_about", .offered = in_menu_bar,
     .run = [](TrellyApp& a) { a._show_about_dialog(); }},
}};
// clang-format on

std::string key_press_text(const KeyPress& key) {
    // Modifiers come in a fixed order, Ctrl, Alt, then Shift, before the key's name:
    // ctrl_alt(VK_LEFT) gives "Ctrl+Alt+Left" and ctrl('Z') gives "Ctrl+Z".
    std::string text;
    if (key.ctrl) text += "Ctrl+";
    if (key.alt) text += "Alt+";
    if (key.shift) text += "Shift+";
    // The named keys are exactly the non-letter keys the table uses: Left, Right, Up, Down,
    // Delete, Enter and F2.
    switch (key.virtual_key) {
        case VK_LEFT: return text + "Left";
        case VK_RIGHT: return text + "Right";
        case VK_UP: return text + "Up";
        case VK_DOWN: return text + "Down";
        case VK_DELETE: return text + "Delete";
        case VK_RETURN: return text + "Enter";
        case VK_F2: return text + "F2";
        default: break;
    }
    // Letters and digits have virtual key codes equal to their ASCII capitals and digits, so the
    // code itself is the character shown.
    if ((key.virtual_key >= 'A' && key.virtual_key <= 'Z') || (key.virtual_key >= '0' && key.virtual_key <= '9'))
        return text + static_cast<char>(key.virtual_key);
    // Any other key has no name here, so adding such a key to a row makes showing that key throw.
    throw std::logic_error("a command key without a name to show");
}

// Takes the first application-scoped key of the row; row-list keys are never shown, so undo gives
// "Ctrl+Z" while send, with only a row-list Enter, gives an empty string.
std::string accelerator_text(Command command) {
    for (const std::optional<CommandKey>& key : command_row(command).keys)
        if (key && key->scope == KeyScope::application) return key_press_text(key->press);
    return {};
}

// Linear search in table order; the first row naming the widget wins, and a widget no row names,
// such as paste_shortcut_label or any widget of a row without a button, gives nullopt.
std::optional<Command> command_of_button(Widget widget) noexcept {
    for (const CommandRow& row : CommandTable::rows)
        if (row.button == widget) return row.command;
    return std::nullopt;
}

// Fills the cells with the buttons of the on_toolbar rows in table order and puts the paste
// shortcut label in the last cell; the ten toolbar rows in the table therefore return without a
// logic_error only when there are exactly eleven cells.
std::array<Widget, layout::PASTE_COMBO> toolbar_widgets() {
    std::array<Widget, layout::PASTE_COMBO> cells{};
    std::size_t n = 0;
    for (const CommandRow& row : CommandTable::rows) {
        if ((row.offered & on_toolbar) == 0) continue;
        // Checked before writing: one cell must stay free for the label, and a toolbar row without
        // a button cannot take a cell.
        if (n + 1 >= cells.size() || !row.button) throw std::logic_error("the toolbar's cells do not fit its buttons");
        cells[n++] = *row.button;
    }
    // Fewer toolbar rows than cells minus one also throws, so no cell is left at its
    // value-initialized Widget.
    if (n + 1 != cells.size()) throw std::logic_error("the toolbar's cells do not fit its buttons");
    cells[n] = Widget::paste_shortcut_label;
    return cells;
}

// Any exception a command throws ends as a status line instead of leaving the event handler; the
// catch-all covers throws of non-std types, shown with the generic unknown-error text.
void TrellyApp::_run_guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        report_failure(e.what());
    } catch (...) {
        report_failure(tr("error_unknown"));
    }
}

// Failures caught by _run_guarded reach the user through this one translated status, with the
// error text filled in.
void TrellyApp::report_failure(const std::string& error) {
    set_status(tr("status_command_failed", {{"error", error}}));
}

// Without a busy dialog every command may run; during one, only rows marked runs_while_busy may,
// which in this table is continuous_send alone.
bool TrellyApp::_command_may_run(Command command) const noexcept {
    return !busy_.active() || command_row(command).runs_while_busy;
}

// Runs the command's row after the busy check; anything the row's run throws ends up in the status
// line through _run_guarded.
void TrellyApp::run_command(Command command) {
    // Keys reach us from inside a modal dialog too; the command that opened it comes first.
    if (!_command_may_run(command)) {
        set_status(tr("status_busy_dialog_open"));
        return;
    }
    _run_guarded([this, command] { command_row(command).run(*this); });
}

}  // namespace relaydesk
