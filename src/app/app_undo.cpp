// Per-tab undo and redo: snapshots of the active tab's rows and sent marks, twenty at most.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
UndoSnapshot snapshot_of(AppState& state) { return UndoSnapshot{state.items(), state.sent_indices()}; }

void restore(AppState& state, UndoSnapshot snapshot) {
    state.items() = std::move(snapshot.items);
    state.sent_indices() = std::move(snapshot.sent_indices);
    // The stored selection may point past the restored rows.
    const std::size_t count = state.items().size();
    if (count == 0) state.selected_index() = 0;
    else if (state.selected_index() >= count) state.selected_index() = count - 1;
}
}  // namespace

void TrellyApp::_push_undo_snapshot() {
    _note_rows_about_to_change();
    const std::size_t tab = state.active_tab;
    std::vector<UndoSnapshot>& stack = _undo_stacks[tab];
    stack.push_back(snapshot_of(state));
    if (stack.size() > UNDO_HISTORY_LIMIT)
        stack.erase(stack.begin(), stack.begin() + static_cast<std::ptrdiff_t>(stack.size() - UNDO_HISTORY_LIMIT));
    _redo_stacks[tab].clear();
    _refresh_undo_redo_menu_state();
}

void TrellyApp::undo() { _step_history(_undo_stacks, _redo_stacks, "status_undo_success"); }

void TrellyApp::redo() { _step_history(_redo_stacks, _undo_stacks, "status_redo_success"); }

// Undo and redo are the same move between the two stacks of the active tab.
void TrellyApp::_step_history(std::map<std::size_t, std::vector<UndoSnapshot>>& from,
                              std::map<std::size_t, std::vector<UndoSnapshot>>& to, std::string_view status_key) {
    const std::size_t tab = state.active_tab;
    std::vector<UndoSnapshot>& stack = from[tab];
    if (stack.empty()) return;
    _note_rows_about_to_change();
    to[tab].push_back(snapshot_of(state));
    UndoSnapshot snapshot = std::move(stack.back());
    stack.pop_back();
    restore(state, std::move(snapshot));
    _load_items_into_listbox();
    _save_state_quietly();
    _refresh_undo_redo_menu_state();
    set_status(tr(status_key));
}

bool TrellyApp::can_undo() const { return undo_depth(state.active_tab) > 0; }
bool TrellyApp::can_redo() const { return redo_depth(state.active_tab) > 0; }

std::size_t TrellyApp::undo_depth(std::size_t tab) const {
    const auto it = _undo_stacks.find(tab);
    return it == _undo_stacks.end() ? 0 : it->second.size();
}

std::size_t TrellyApp::redo_depth(std::size_t tab) const {
    const auto it = _redo_stacks.find(tab);
    return it == _redo_stacks.end() ? 0 : it->second.size();
}

}  // namespace relaydesk
