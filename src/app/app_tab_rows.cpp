// The active tab's rows as the editing dialogs, the snippets and the tab files change them, and
// the entry points of Find, Replace, the template variables and the tab text editor.
#include <algorithm>

#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::open_find_dialog() { find_replace_.open_find(); }
void TrellyApp::open_replace_dialog() { find_replace_.open_replace(); }
void TrellyApp::open_fill_template_dialog() { template_filler_.open(); }
void TrellyApp::open_tab_editor() { tab_editor_.open(); }

RowLimits TrellyApp::row_limits() const {
    return RowLimits{.max_items = settings_.max_items, .max_line_chars = settings_.max_line_chars};
}

void TrellyApp::select_row(std::size_t index) { _select_index(static_cast<std::ptrdiff_t>(index)); }

void TrellyApp::replace_active_rows(std::vector<std::string> rows, std::optional<std::vector<std::size_t>> sent) {
    _push_undo_snapshot();
    state_.items() = std::move(rows);
    if (sent) state_.sent_indices() = std::move(*sent);
    const std::size_t count = state_.items().size();
    state_.selected_index() = count == 0 ? 0 : std::min(state_.selected_index(), count - 1);
    _load_items_into_listbox();
    _save_state_quietly();
}

InsertedRows TrellyApp::insert_after_selection(const std::vector<std::string>& rows) {
    auto [fitting, capped] = _cap_to_remaining_capacity(rows);
    if (fitting.empty()) return InsertedRows{0, capped};
    const std::size_t at = _insert_index_after_selection();
    _insert_rows_at(at, fitting);
    _load_items_into_listbox();
    _select_index(static_cast<std::ptrdiff_t>(at));
    _save_state_quietly();
    return InsertedRows{fitting.size(), capped};
}

}  // namespace relaydesk
