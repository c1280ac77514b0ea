// Dragging rows of the active tab: the press picks the rows, the motion shows where they would
// land (a view over the rows, never a refill, so it is instant at any size), the list scrolls
// itself near its edges, and the release commits the move as one undoable change.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/rows/reorder.hpp"
#include "core/send/virtual_keys.hpp"

namespace relaydesk {

void TrellyApp::_on_listbox_button1_press(int y) {
    const std::size_t count = state_.items().size();
    const auto row = row_nearest_y(ui_.row_list_geometry(), count, y);
    if (!row) {
        _cancel_row_drag();
        return;
    }
    const std::vector<std::size_t> selected = _selected_indices();
    if (selected.size() > 1 && std::binary_search(selected.begin(), selected.end(), *row)) {
        // A press inside a multi-row selection carries all of it.
        _row_drag.indices = selected;
    } else {
        ui_.select_only_row(*row);
        const bool changed = state_.selected_index() != *row;
        state_.selected_index() = *row;
        if (changed) _save_state_quietly();
        _row_drag.indices = std::vector<std::size_t>{*row};
    }
    _row_drag.pressed_row = *row;
    _row_drag.last_target = *row;
}

void TrellyApp::_on_listbox_drag_motion(int y) {
    if (!_row_drag.indices) return;
    const bool first = !_row_drag.floating_active;
    if (first) {
        _capture_drag_mouse();
        _row_drag.floating_active = true;
    }
    _row_drag.last_event_y = y;
    _maybe_start_drag_autoscroll();
    _update_drag_target(first);
    if (first) _start_drag_floating_label();
    else _position_drag_floating_label();
}

void TrellyApp::_on_root_button1_release() { _on_listbox_drag_release(); }

void TrellyApp::_on_listbox_drag_release() {
    if (!_row_drag.indices) return;
    _release_drag_mouse_capture();
    _stop_drag_autoscroll();
    const std::vector<std::size_t> dragged = std::move(*_row_drag.indices);
    const std::optional<std::size_t> slot = _row_drag.last_target;
    const bool started = _row_drag.floating_active;
    const std::size_t pressed = _row_drag.pressed_row;
    _row_drag = RowDragState{};
    if (started) ui_.hide_row_drag_label();

    if (started && !dragged.empty() && slot && _reorder_items(dragged, *slot)) return;
    if (started) {
        // The preview goes; the rows that were dragged stay selected where they were.
        ui_.refresh_row_styles();
        ui_.select_rows(dragged);
        state_.selected_index() = dragged.front();
    } else if (dragged.size() > 1) {
        // A click inside a multi-row selection that never moved selects the clicked row.
        _select_index(static_cast<std::ptrdiff_t>(pressed), false);
        _save_state_quietly();
    }
}

bool TrellyApp::_reorder_items(const std::vector<std::size_t>& dragged, std::size_t slot) {
    const ReorderView view(state_.items().size(), dragged, slot);
    if (view.is_identity()) return false;
    // A delivery from this tab keeps its row by position: a move is exact, where finding the row
    // again by its text (as after an edit) could lose it among equal neighbours.
    // The same for the row an open broadcast dialog holds.
    std::vector<HeldRow*> follow;
    for (HeldRow* held : {static_cast<HeldRow*>(_delivery ? &*_delivery : nullptr), (_broadcast_row && ui_.broadcast_dialog_open()) ? &*_broadcast_row : nullptr})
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

void TrellyApp::_cancel_row_drag() {
    if (!_row_drag.indices && !_row_drag.preview) return;
    const bool started = _row_drag.floating_active;
    _release_drag_mouse_capture();
    _stop_drag_autoscroll();
    _row_drag = RowDragState{};
    if (started) {
        ui_.hide_row_drag_label();
        ui_.refresh_row_styles();
    }
}

std::size_t TrellyApp::_drop_target_for_y(int y) {
    return drop_slot_for_y(ui_.row_list_geometry(), state_.items().size(), y);
}

void TrellyApp::_update_drag_target(bool force) {
    const std::size_t slot = _drop_target_for_y(_row_drag.last_event_y);
    if (!force && _row_drag.last_target == slot) return;
    _row_drag.last_target = slot;
    _render_drag_preview(slot);
}

void TrellyApp::_render_drag_preview(std::size_t slot) {
    if (!_row_drag.indices) return;
    _row_drag.preview.emplace(state_.items().size(), *_row_drag.indices, slot);
    // The list reads the rows through the preview; only what is on screen is drawn again.
    ui_.refresh_row_styles();
}

void TrellyApp::_start_drag_floating_label() {
    if (!_row_drag.indices) return;
    const std::vector<std::size_t>& rows = *_row_drag.indices;
    const std::string text = rows.size() == 1
                                 ? state_.items().at(rows.front())
                                 : tr("drag_floating_multi_label", {{"count", static_cast<long long>(rows.size())}});
    const RowListGeometry g = ui_.row_list_geometry();
    const int height = g.row_height > 0 ? g.row_height : FALLBACK_ROW_HEIGHT_PX;
    ui_.show_row_drag_label(text, drag_label_top(_row_drag.last_event_y, height), height);
}

void TrellyApp::_position_drag_floating_label() {
    const RowListGeometry g = ui_.row_list_geometry();
    const int height = g.row_height > 0 ? g.row_height : FALLBACK_ROW_HEIGHT_PX;
    ui_.move_row_drag_label(drag_label_top(_row_drag.last_event_y, height), height);
}

void TrellyApp::_maybe_start_drag_autoscroll() {
    if (_row_drag.scroll_after_id) return;
    const int direction = drag_scroll_direction_for_y(_row_drag.last_event_y, DRAG_AUTOSCROLL_START_MARGIN_PX,
                                                      ui_.row_list_geometry().height);
    if (direction == 0) return;
    _row_drag.scroll_direction = direction;
    _row_drag.scroll_after_id = scheduler_.after(DRAG_AUTOSCROLL_INTERVAL_MS, [this] { _drag_autoscroll_tick(); });
}

void TrellyApp::_drag_autoscroll_tick() {
    _row_drag.scroll_after_id.reset();
    if (!_row_drag.indices) return;
    if (!_left_mouse_button_is_down()) {
        // The release went elsewhere (outside the program): finish the drag as a release would.
        _on_listbox_drag_release();
        return;
    }
    const int direction = drag_scroll_direction_for_y(_row_drag.last_event_y, DRAG_AUTOSCROLL_STOP_MARGIN_PX,
                                                      ui_.row_list_geometry().height);
    _row_drag.scroll_direction = direction;
    if (direction == 0) return;
    ui_.scroll_rows(direction);
    _update_drag_target(false);
    _row_drag.scroll_after_id = scheduler_.after(DRAG_AUTOSCROLL_INTERVAL_MS, [this] { _drag_autoscroll_tick(); });
}

void TrellyApp::_stop_drag_autoscroll() {
    if (_row_drag.scroll_after_id) scheduler_.cancel(*_row_drag.scroll_after_id);
    _row_drag.scroll_after_id.reset();
    _row_drag.scroll_direction = 0;
}

void TrellyApp::_capture_drag_mouse() {
    // Without the capture the drag goes on: the main window still sees the release.
    _row_drag.mouse_captured = ui_.capture_row_pointer();
}

void TrellyApp::_release_drag_mouse_capture() {
    if (_row_drag.mouse_captured) ui_.release_row_pointer();
    _row_drag.mouse_captured = false;
}

bool TrellyApp::_left_mouse_button_is_down() {
    using namespace send;  // <windows.h> may define the name as a macro
    const std::uint16_t left[] = {VK_LBUTTON};
    return desktop_.keyboard.any_key_down(left);
}

}  // namespace relaydesk
