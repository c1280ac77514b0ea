// Construction steps and commands whose features are not built yet. Each keeps the name of the
// operation it stands for, so the feature that arrives fills in exactly this place.
#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_read_snippets() {}
void TrellyApp::_read_user_patterns() {}
void TrellyApp::_build_menus() {}
void TrellyApp::_refresh_undo_redo_menu_state() {}
void TrellyApp::_rebuild_transform_menu() {}
void TrellyApp::_create_edge_dock() {}
void TrellyApp::_initialize_edge_dock() {}
void TrellyApp::_schedule_update_check() {}
void TrellyApp::_start_window_tracker() {}
void TrellyApp::_stop_window_tracker() {}
std::optional<std::string> TrellyApp::_start_tray_icon() { return std::nullopt; }
void TrellyApp::_stop_tray_icon() {}
std::vector<std::string> TrellyApp::_start_hotkeys() { return {}; }
void TrellyApp::_stop_hotkeys() {}
void TrellyApp::_start_target_label_refresh() {}
void TrellyApp::_start_clipboard_watch() {}
void TrellyApp::capture_active_selection() {}
void TrellyApp::send_selected() {}
void TrellyApp::_insert_clipboard_lines_at(std::size_t) {}
void TrellyApp::_jump_to_previous_sendable() {}
void TrellyApp::_jump_to_next_sendable() {}
void TrellyApp::_toggle_continuous_send() {}
void TrellyApp::_toggle_target_lock() {}
void TrellyApp::open_find_dialog() {}
void TrellyApp::open_replace_dialog() {}
void TrellyApp::open_tab_editor() {}
void TrellyApp::move_current_tab_left() {}
void TrellyApp::move_current_tab_right() {}
void TrellyApp::_toggle_dock_panel() {}

}  // namespace relaydesk
