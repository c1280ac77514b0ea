// Construction steps and commands whose features are not built yet. Each keeps the name of the
// operation it stands for, so the feature that arrives fills in exactly this place.
#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_read_snippets() {}
void TrellyApp::_create_edge_dock() {}
void TrellyApp::_initialize_edge_dock() {}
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
void TrellyApp::_toggle_edge_dock() {}
void TrellyApp::_apply_edge_dock_enabled() {}
void TrellyApp::_apply_tray_menu_labels() {}

}  // namespace relaydesk
