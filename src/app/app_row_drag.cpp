// Row drags (RowDrag): what the drag asks of the application, and the move it commits.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/rows/reorder.hpp"
#include "core/send/virtual_keys.hpp"

namespace relaydesk {

RowDragHooks TrellyApp::_row_drag_hooks() {
    return RowDragHooks{
        .rows = [this]() -> const std::vector<std::string>& { return state_.items(); },
        .selected = [this] { return _selected_indices(); },
        .select_pressed =
            [this](std::size_t row) {
                ui_.select_only_row(row);
                const bool changed = state_.selected_index() != row;
                state_.selected_index() = row;
                if (changed) _save_state_quietly();
            },
        .select_clicked =
            [this](std::size_t row) {
                _select_index(static_cast<std::ptrdiff_t>(row), false);
                _save_state_quietly();
            },
        .keep_selected =
            [this](const std::vector<std::size_t>& rows) {
                ui_.select_rows(rows);
                state_.selected_index() = rows.front();
            },
        .reorder = [this](const std::vector<std::size_t>& rows, std::size_t slot) { return _reorder_items(rows, slot); },
        .left_button_down =
            [this] {
                using namespace send;  // <windows.h> may define the name as a macro
                const std::uint16_t left[] = {VK_LBUTTON};
                return desktop_.keyboard.any_key_down(left);
            },
    };
}

bool TrellyApp::_reorder_items(const std::vector<std::size_t>& dragged, std::size_t slot) {
    const ReorderView view(state_.items().size(), dragged, slot);
    if (view.is_identity()) return false;
    // A delivery from this tab keeps its row by position: a move is exact, where finding the row
    // again by its text (as after an edit) could lose it among equal neighbours.
    // The same for the row an open broadcast dialog holds.
    std::vector<HeldRow*> follow;
    for (HeldRow* held : {static_cast<HeldRow*>(held_delivery_ ? &*held_delivery_ : nullptr), (broadcast_row_ && ui_.broadcast_dialog_open()) ? &*broadcast_row_ : nullptr})
        if (held && held->tab == state_.active_tab && !held->rows_before_edit) follow.push_back(held);
    _push_undo_snapshot();
    for (HeldRow* held : follow) {
        if (held->index >= view.size()) continue;
        held->rows_before_edit.reset();
        held->index = view.new_position(held->index);
    }
    const auto moved = reorder_rows_in_place(state_.items(), state_.sent_indices(), dragged, slot);
    if (!moved || moved->empty()) return false;
    state_.selected_index() = moved->front();
    // The count is the same, so the list keeps its scroll position.
    ui_.reload_rows();
    _apply_sent_styles();
    ui_.select_rows(*moved);
    _save_state_quietly();
    return true;
}

}  // namespace relaydesk
