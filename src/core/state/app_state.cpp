/*
 * Returns the active tab after restoring the ten-tab count and a valid index.
 */
#include "core/state/app_state.hpp"

namespace relaydesk {

TabState& AppState::current_tab() {
    if (tabs.size() != TAB_COUNT) tabs.resize(TAB_COUNT);
    if (active_tab >= TAB_COUNT) active_tab = TAB_COUNT - 1;
    return tabs[active_tab];
}

}  // namespace relaydesk
