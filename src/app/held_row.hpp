#pragma once
// A row a command holds while it pumps the event loop (a delivery, a question), found again
// afterwards.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace relaydesk {

// The row being delivered, so the outcome lands on it even if the user switched tabs or
// edited rows while the delivery pumped the event loop. Every change of a tab's rows passes
// `_note_rows_about_to_change` (through the undo snapshot), which also drops the tab's cached
// serialised rows; a change of another tab's rows calls state_file_cache_.rows_changed(tab).
// A command that moves tabs must also move `tab`.
struct HeldRow {
    std::size_t tab = 0;
    std::size_t index = 0;
    std::optional<std::vector<std::string>> rows_before_edit;  // the tab's rows before the first edit
};

// A held row that is being sent, with the name its tab had when the send began.
struct HeldDelivery : HeldRow {
    std::string tab_name;
};

}  // namespace relaydesk
