// Tab names and tab order: rename, Move tab left/right, and dragging a tab along the strip with
// a small label that follows the pointer. A tab carries its rows, marks, selection, transform
// and undo history wherever it goes; the active tab stays active.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/tabs/tab_names.hpp"

namespace relaydesk {

void TrellyApp::_rename_current_tab() { _rename_tab(state_.active_tab); }

void TrellyApp::_rename_tab(std::size_t index) {
    // The prompt pumps messages: a second rename would ask about a tab the first may still change.
    if (index >= state_.tabs.size() || renaming_tab_) return;
    renaming_tab_ = index;
    std::optional<std::string> answer;
    try {
        answer = modal_.ask_wide_text(tr("dialog_rename_tab_title"), tr("dialog_rename_tab_prompt"),
                                   _tab_display_name(index));
    } catch (...) {
        renaming_tab_.reset();
        throw;
    }
    // Tabs may have moved while the prompt was open: the name goes to the tab it was asked for.
    const std::size_t position = *renaming_tab_;
    renaming_tab_.reset();
    if (!answer || closed_) return;
    state_.tabs.at(position).name = normalized_tab_name(*answer, position);
    _refresh_tab_labels();
    _save_state_quietly();
    set_status(tr("status_rename_tab_success", {{"name", _tab_display_name(position)}}));
}

void TrellyApp::move_current_tab_left() { _move_tab(state_.active_tab, -1); }
void TrellyApp::move_current_tab_right() { _move_tab(state_.active_tab, +1); }

bool TrellyApp::_move_tab(std::size_t position, int delta) {
    const auto source = static_cast<std::ptrdiff_t>(position);
    return _reorder_tab(source, source + delta);
}

bool TrellyApp::_can_move_tab(std::size_t position, int delta) const {
    const auto source = static_cast<std::ptrdiff_t>(position);
    return can_reorder_tab(source, source + delta);
}

bool TrellyApp::_reorder_tab(std::ptrdiff_t source, std::ptrdiff_t destination) {
    if (!can_reorder_tab(source, destination)) {
        set_status(tr("status_move_tab_unavailable"));
        return false;
    }
    if (source == destination) return true;
    if (continuous_.active()) _stop_continuous_send(tr("status_continuous_send_stopped"));
    const auto from = static_cast<std::size_t>(source);
    const auto to = static_cast<std::size_t>(destination);
    if (move_tab(state_, source, destination) != TabMoveOutcome::Moved) return false;
    _reorder_tab_history(from, to);

    _refresh_tab_labels();
    ui_.select_tab(state_.active_tab);
    // The active tab is the same tab with the same rows: its list stays where it was scrolled.
    _load_items_into_listbox(false);
    _refresh_undo_redo_menu_state();
    _rebuild_transform_menu();
    _save_state_quietly();
    set_status(tr("status_move_tab_success", {{"name", _tab_display_name(state_.active_tab)}}));
    return true;
}

void TrellyApp::_reorder_tab_history(std::size_t source, std::size_t destination) {
    undo_history_.move_tab(source, destination);
    // Whatever else points at a tab by position follows it too.
    if (held_delivery_) held_delivery_->tab = tab_index_after_reorder(held_delivery_->tab, source, destination);
    if (broadcast_row_) broadcast_row_->tab = tab_index_after_reorder(broadcast_row_->tab, source, destination);
    if (renaming_tab_) renaming_tab_ = tab_index_after_reorder(*renaming_tab_, source, destination);
    continuous_.follow_tab_move(source, destination);
}

// --- dragging a tab (TabDrag) ---

TabDragHooks TrellyApp::_tab_drag_hooks() {
    return TabDragHooks{
        .tab_count = [this] { return state_.tabs.size(); },
        .tab_name = [this](std::size_t tab) { return _tab_display_name(tab); },
        .move_tab =
            [this](std::size_t source, std::size_t destination) {
                _reorder_tab(static_cast<std::ptrdiff_t>(source), static_cast<std::ptrdiff_t>(destination));
            },
    };
}

void TrellyApp::_on_notebook_double_click(std::optional<std::size_t> tab) {
    if (tab) _rename_tab(*tab);
}

}  // namespace relaydesk
