// The start-at-sign-in menu entry: it toggles by what the registry holds at the moment of the
// choice, not by what its label said, and reports what it really did.
#include "app/startup_registration.hpp"
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

bool TrellyApp::_is_startup_registered() { return is_startup_enabled(desktop_.startup, startup_command(paths_.exe_path)); }

void TrellyApp::_toggle_startup() {
    const std::string command = startup_command(paths_.exe_path);
    const bool was_enabled = is_startup_enabled(desktop_.startup, command);
    const RegistryResult result = was_enabled ? disable_startup(desktop_.startup) : enable_startup(desktop_.startup, command);
    if (!result.ok)
        set_status(tr("status_startup_failed", {{"error", result.error}}));
    else
        set_status(tr(was_enabled ? "status_startup_disabled" : "status_startup_enabled"));
    _refresh_startup_menu();
}

void TrellyApp::_refresh_startup_menu() {
    // The label source asks the registry afresh.
    if (MenuEntry* e = menus_.find_in_bar(Command::toggle_startup); e != nullptr && refresh_menu_entry(*e))
        ui_.update_menu_entry(e->id, e->label, e->enabled, e->checked);
}

}  // namespace relaydesk
