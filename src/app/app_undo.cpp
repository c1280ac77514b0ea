// Per-tab undo and redo: snapshots of the active tab's rows and sent marks, or only the rows a
// change touched when it kept the row count; twenty steps at most.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
UndoSnapshot snapshot_of(AppState& state) { return UndoSnapshot{state.items(), state.sent_indices()}; }

bool is_sent(const std::vector<std::size_t>& sent, std::size_t row) {
    return std::binary_search(sent.begin(), sent.end(), row);
}

void set_sent(std::vector<std::size_t>& sent, std::size_t row, bool on) {
    const auto it = std::lower_bound(sent.begin(), sent.end(), row);
    const bool now = it != sent.end() && *it == row;
    if (on && !now) sent.insert(it, row);
    if (!on && now) sent.erase(it);
}

// The rows as they are now at the patch's places. A place past the end (nothing that changes the
// row count goes without its own step, but a stale step must not write out of range) is left out.
RowPatch patch_of(AppState& state, const std::vector<std::size_t>& rows) {
    RowPatch patch;
    patch.rows.reserve(rows.size());
    for (const std::size_t row : rows)
        if (row < state.items().size())
            patch.rows.push_back(RowPatch::Row{row, state.items()[row], is_sent(state.sent_indices(), row)});
    return patch;
}

std::vector<std::size_t> places_of(const RowPatch& patch) {
    std::vector<std::size_t> rows;
    rows.reserve(patch.rows.size());
    for (const RowPatch::Row& row : patch.rows) rows.push_back(row.index);
    return rows;
}

void restore(AppState& state, UndoStep step) {
    if (RowPatch* patch = std::get_if<RowPatch>(&step)) {
        for (RowPatch::Row& row : patch->rows) {
            if (row.index >= state.items().size()) continue;
            state.items()[row.index] = std::move(row.text);
            set_sent(state.sent_indices(), row.index, row.sent);
        }
        return;
    }
    UndoSnapshot& snapshot = std::get<UndoSnapshot>(step);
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
    undo_history_.record(state_.active_tab, snapshot_of(state_));
    _refresh_undo_redo_menu_state();
}

void TrellyApp::_push_undo_row_change(const std::vector<std::size_t>& rows) {
    _note_rows_about_to_change(rows);
    undo_history_.record(state_.active_tab, patch_of(state_, rows));
    _refresh_undo_redo_menu_state();
}

void TrellyApp::undo() { _step_history(true); }

void TrellyApp::redo() { _step_history(false); }

void TrellyApp::_step_history(bool back) {
    const std::size_t tab = state_.active_tab;
    if ((back ? undo_history_.undo_depth(tab) : undo_history_.redo_depth(tab)) == 0) return;
    // The way back is taken from the rows as they are, before anything is told they change.
    const UndoHistory::WayBack way_back = [this](const UndoStep& restoring) -> UndoStep {
        if (const RowPatch* patch = std::get_if<RowPatch>(&restoring)) return patch_of(state_, places_of(*patch));
        return snapshot_of(state_);
    };
    std::optional<UndoStep> step = back ? undo_history_.undo(tab, way_back) : undo_history_.redo(tab, way_back);
    if (!step) return;
    const RowPatch* patch = std::get_if<RowPatch>(&*step);
    const std::vector<std::size_t> touched = patch ? places_of(*patch) : std::vector<std::size_t>{};
    if (!patch || !touched.empty()) _note_rows_about_to_change(touched);
    restore(state_, std::move(*step));
    _load_items_into_listbox();
    _save_state_quietly();
    _refresh_undo_redo_menu_state();
    set_status(tr(back ? "status_undo_success" : "status_redo_success"));
}

bool TrellyApp::can_undo() const { return undo_history_.undo_depth(state_.active_tab) > 0; }
bool TrellyApp::can_redo() const { return undo_history_.redo_depth(state_.active_tab) > 0; }

std::size_t TrellyApp::undo_depth(std::size_t tab) const { return undo_history_.undo_depth(tab); }

std::size_t TrellyApp::redo_depth(std::size_t tab) const { return undo_history_.redo_depth(tab); }

}  // namespace relaydesk
