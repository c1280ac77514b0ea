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
    undo_history_.record(state.active_tab, snapshot_of(state));
    _refresh_undo_redo_menu_state();
}

void TrellyApp::undo() { _step_history(true); }

void TrellyApp::redo() { _step_history(false); }

void TrellyApp::_step_history(bool back) {
    const std::size_t tab = state.active_tab;
    if ((back ? undo_history_.undo_depth(tab) : undo_history_.redo_depth(tab)) == 0) return;
    _note_rows_about_to_change();
    std::optional<UndoSnapshot> snapshot =
        back ? undo_history_.undo(tab, snapshot_of(state)) : undo_history_.redo(tab, snapshot_of(state));
    if (!snapshot) return;
    restore(state, std::move(*snapshot));
    _load_items_into_listbox();
    _save_state_quietly();
    _refresh_undo_redo_menu_state();
    set_status(tr(back ? "status_undo_success" : "status_redo_success"));
}

bool TrellyApp::can_undo() const { return undo_history_.undo_depth(state.active_tab) > 0; }
bool TrellyApp::can_redo() const { return undo_history_.redo_depth(state.active_tab) > 0; }

std::size_t TrellyApp::undo_depth(std::size_t tab) const { return undo_history_.undo_depth(tab); }

std::size_t TrellyApp::redo_depth(std::size_t tab) const { return undo_history_.redo_depth(tab); }

}  // namespace relaydesk
