// From a command identifier (a button, a key, a menu entry) to the operation it runs.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

void TrellyApp::_run_guarded(const std::function<void()>& command) {
    try {
        command();
    } catch (const std::exception& e) {
        report_failure(e.what());
    } catch (...) {
        report_failure(tr("error_unknown"));
    }
}

void TrellyApp::report_failure(const std::string& error) {
    set_status(tr("status_command_failed", {{"error", error}}));
}

void TrellyApp::run_command(Command command) {
    // Keys reach us from inside a modal dialog too; the command that opened it comes first.
    if (_busy.active()) {
        set_status(tr("status_busy_dialog_open"));
        return;
    }
    _run_guarded([this, command] { _run_command_unguarded(command); });
}

void TrellyApp::_run_command_unguarded(Command command) {
    switch (command) {
        case Command::capture: capture_active_selection(); break;
        case Command::send: send_selected(); break;
        case Command::delete_selected: delete_selected(); break;
        case Command::cut_selected: cut_selected(); break;
        case Command::paste_rows: paste_rows(); break;
        case Command::remove_blank_lines: remove_blank_lines(); break;
        case Command::remove_skip_marked_lines: remove_skip_marked_lines(); break;
        case Command::clear_items: clear_items(); break;
        case Command::edit_selected: edit_selected(); break;
        case Command::mark_selected_unsent: mark_selected_unsent(); break;
        case Command::move_selected_up: move_selected_up(); break;
        case Command::move_selected_down: move_selected_down(); break;
        case Command::undo: undo(); break;
        case Command::redo: redo(); break;
        case Command::toggle_auto_enter: _toggle_auto_enter(); break;
        case Command::jump_previous_sendable: _jump_to_previous_sendable(); break;
        case Command::jump_next_sendable: _jump_to_next_sendable(); break;
        case Command::continuous_send: _toggle_continuous_send(); break;
        case Command::toggle_target_lock: _toggle_target_lock(); break;
        case Command::open_find: open_find_dialog(); break;
        case Command::open_replace: open_replace_dialog(); break;
        case Command::open_tab_editor: open_tab_editor(); break;
        case Command::move_tab_left: move_current_tab_left(); break;
        case Command::move_tab_right: move_current_tab_right(); break;
        case Command::toggle_dock_panel: _toggle_dock_panel(); break;
    }
}

void TrellyApp::_toggle_auto_enter() {
    switches_.auto_enter.set(!switches_.auto_enter.get());
    settings_.auto_enter = switches_.auto_enter.get();
    _save_settings_quietly();
}

}  // namespace relaydesk
