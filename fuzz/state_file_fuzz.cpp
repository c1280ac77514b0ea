// The state file reader: never a crash, the model's invariants always hold, and a saved state
// reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/state/state_file.hpp"

// Only what the reader returns is checked, never the input, so for any bytes the reader must hand
// back a state that keeps these rules.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const relaydesk::AppState state = relaydesk::state_from_bytes(bytes).state;
    if (state.tabs.size() != relaydesk::TAB_COUNT || state.active_tab >= relaydesk::TAB_COUNT) std::abort();
    for (const relaydesk::TabState& tab : state.tabs) {
        if (!tab.items.empty() && tab.selected_index >= tab.items.size()) std::abort();
        // With no rows the selection must be exactly 0.
        if (tab.items.empty() && tab.selected_index != 0) std::abort();
        for (std::size_t i = 0; i < tab.sent_indices.size(); ++i) {
            if (tab.sent_indices[i] >= tab.items.size()) std::abort();
            // Strictly increasing means sorted with no duplicates: {0, 2, 5} passes and {2, 2}
            // aborts.
            if (i > 0 && tab.sent_indices[i] <= tab.sent_indices[i - 1]) std::abort();
        }
    }
    const relaydesk::LoadedState back = relaydesk::state_from_bytes(relaydesk::state_to_bytes(state));
    if (back.unreadable || !(back.state == state)) std::abort();
    return 0;
}
