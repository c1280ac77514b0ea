// Construction steps and commands whose features are not built yet. Each keeps the name of the
// operation it stands for, so the feature that arrives fills in exactly this place.
#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_read_snippets() {}
void TrellyApp::_create_edge_dock() {}
void TrellyApp::_initialize_edge_dock() {}
void TrellyApp::_schedule_update_check() {}
std::optional<std::string> TrellyApp::_start_tray_icon() { return std::nullopt; }
void TrellyApp::_stop_tray_icon() {}
void TrellyApp::_toggle_dock_panel() {}

// Menu entries whose features arrive later.
void TrellyApp::export_current_tab() {}
void TrellyApp::import_into_current_tab() {}
void TrellyApp::export_all_tabs() {}
void TrellyApp::import_all_tabs() {}
void TrellyApp::reset_all_tabs() {}
void TrellyApp::_rebuild_snippets_menu() {}
void TrellyApp::_open_update_page() {}
void TrellyApp::_toggle_startup() {}
bool TrellyApp::_is_startup_registered() { return false; }
void TrellyApp::_toggle_edge_dock() {}
void TrellyApp::_save_settings_to_file() {}
void TrellyApp::_load_settings_from_file() {}
void TrellyApp::_apply_tray_menu_labels() {}

}  // namespace relaydesk
