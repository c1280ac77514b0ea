// Construction steps and commands whose features are not built yet. Each keeps the name of the
// operation it stands for, so the feature that arrives fills in exactly this place.
#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_read_snippets() {}

// Menu entries whose features arrive later.
void TrellyApp::export_current_tab() {}
void TrellyApp::import_into_current_tab() {}
void TrellyApp::export_all_tabs() {}
void TrellyApp::import_all_tabs() {}
void TrellyApp::reset_all_tabs() {}
void TrellyApp::_rebuild_snippets_menu() {}

}  // namespace relaydesk
