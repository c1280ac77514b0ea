// Row editing commands of the active tab. Each one checks, records an undo snapshot, changes
// the rows, refreshes the list, saves and reports, in that order; sent marks stay on their rows.
#include <algorithm>
#include <functional>
#include <set>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/line_filter.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

// Removes the rows at the given positions and returns their texts in row order. Duplicate
// positions collapse in the set, and a position past the end matches nothing. Survivors move into
// a new vector, and sent marks are renumbered to follow their rows. The caller must push the undo
// snapshot and save.
std::vector<std::string> TrellyApp::_remove_items_at(std::vector<std::size_t> positions) {
    std::vector<std::string>& items = state_.items();
    const std::set<std::size_t> removed(positions.begin(), positions.end());
    std::vector<std::string> removed_texts;
    std::vector<std::string> kept;
    // Maps an old index to its index among the kept rows. It is read only where is_kept is true,
    // so removed rows' zeros are never used.
    std::vector<std::size_t> new_position(items.size(), 0);
    std::vector<bool> is_kept(items.size(), false);
    kept.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (removed.contains(i)) {
            removed_texts.push_back(std::move(items[i]));
        } else {
            new_position[i] = kept.size();
            is_kept[i] = true;
            kept.push_back(std::move(items[i]));
        }
    }
    std::vector<std::size_t> sent;
    // Marks on removed rows, or past the end, are dropped. Example: items a,b,c,d, removing {1,3}
    // with sent {0,3} leaves a,c and sent {0}.
    for (const std::size_t s : state_.sent_indices())
        if (s < is_kept.size() && is_kept[s]) sent.push_back(new_position[s]);
    items = std::move(kept);
    state_.sent_indices() = std::move(sent);  // already ascending: removal keeps the order

    // The selection lands where the first removed row was, clamped to the new last row. Removing
    // {3,4} of five rows gives min(3, 2) = 2. An empty list resets it to 0.
    const std::size_t lowest = removed.empty() ? 0 : *removed.begin();
    if (!items.empty()) state_.selected_index() = std::min(lowest, items.size() - 1);
    else state_.selected_index() = 0;
    _load_items_into_listbox();
    return removed_texts;
}

// The undo snapshot is pushed before the removal so undo brings the rows back. One removed row is
// reported by its text, several by their count.
void TrellyApp::delete_selected() {
    const std::vector<std::size_t> rows = _selected_indices();
    if (rows.empty()) {
        set_status(tr("status_delete_select_row"));
        return;
    }
    _push_undo_snapshot();
    const std::vector<std::string> removed = _remove_items_at(rows);
    _save_state_quietly();
    if (removed.size() == 1)
        set_status(tr("status_delete_success", {{"text", removed.front()}}));
    else
        set_status(tr("status_delete_multi_success", {{"count", removed.size()}}));
}

// The removed texts replace the row clipboard, which paste_rows inserts again.
void TrellyApp::cut_selected() {
    const std::vector<std::size_t> rows = _selected_indices();
    if (rows.empty()) {
        set_status(tr("status_delete_select_row"));
        return;
    }
    _push_undo_snapshot();
    // Sent marks are not kept in the row clipboard, only the texts.
    row_clipboard_ = _remove_items_at(rows);
    _save_state_quietly();
    set_status(tr("status_cut_success", {{"count", row_clipboard_.size()}}));
}

// Returns the slot just after the current row, or the end of the list when nothing is selected.
// With five rows and row 4 selected, it gives min(5, 5) = 5, an append.
std::size_t TrellyApp::_insert_index_after_selection() {
    if (const auto current = _current_index()) return std::min(*current + 1, state_.items().size());
    return state_.items().size();
}

// Trims rows to the room left under max_items and returns how many were dropped. A max_items of
// zero or below leaves no room at all. Example: max 10, 8 rows, 5 to insert gives 2 kept and 3
// capped.
std::pair<std::vector<std::string>, std::size_t> TrellyApp::_cap_to_remaining_capacity(
    std::vector<std::string> rows) {
    const std::size_t max_items = settings_.max_items > 0 ? static_cast<std::size_t>(settings_.max_items) : 0;
    const std::size_t room = max_items > state_.items().size() ? max_items - state_.items().size() : 0;
    std::size_t capped = 0;
    if (rows.size() > room) {
        capped = rows.size() - room;
        rows.resize(room);
    }
    return {std::move(rows), capped};
}

// An empty row clipboard falls back to inserting the system clipboard's lines. Otherwise the row
// clipboard is passed by value, so it stays intact for repeated pastes.
void TrellyApp::paste_rows() {
    const std::size_t at = _insert_index_after_selection();
    if (row_clipboard_.empty()) {
        _insert_clipboard_lines_at(at);
        return;
    }
    auto [rows, capped] = _cap_to_remaining_capacity(row_clipboard_);
    if (rows.empty()) {
        set_status(tr("status_insert_no_room"));
        return;
    }
    _insert_rows_at(at, rows);
    // The first pasted row becomes the selection.
    state_.selected_index() = at;
    _load_items_into_listbox();
    _save_state_quietly();
    std::string message = tr("status_paste_rows_success", {{"count", rows.size()}});
    if (capped > 0)
        message += tr("status_warning_prefix") +
                   tr("warning_insert_capacity", {{"count", capped}});
    set_status(message);
}

void TrellyApp::remove_blank_lines() {
    _remove_rows_where([](const std::string& row) { return text::is_blank(row); }, "status_remove_blank_lines_none",
                       "status_remove_blank_lines_success");
}

void TrellyApp::remove_skip_marked_lines() {
    // The lambda holds the prefix by reference, which is valid because it is only called during
    // _remove_rows_where.
    const std::string prefix = settings_.skip_line_prefix;
    _remove_rows_where([&prefix](const std::string& row) { return send::should_skip_line(row, prefix); },
                       "status_remove_skip_marked_none", "status_remove_skip_marked_success");
}

// Collects matching indices in ascending order. When none match, it reports none_key without
// pushing an undo snapshot. Otherwise it snapshots, removes, saves and reports the count under
// success_key.
void TrellyApp::_remove_rows_where(const std::function<bool(const std::string&)>& matches,
                                   std::string_view none_key, std::string_view success_key) {
    std::vector<std::size_t> rows;
    const std::vector<std::string>& items = state_.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (matches(items[i])) rows.push_back(i);
    if (rows.empty()) {
        set_status(tr(none_key));
        return;
    }
    _push_undo_snapshot();
    _remove_items_at(rows);
    _save_state_quietly();
    set_status(tr(success_key, {{"count", rows.size()}}));
}

void TrellyApp::clear_items() {
    // An empty list returns without asking.
    if (state_.items().empty()) return;
    if (!modal_.ask_yes_no(tr("confirm_clear_all_title"), tr("confirm_clear_all_message"))) return;
    // The confirmation pumps messages, so the window may have closed meanwhile; then nothing is
    // changed.
    if (closed_) return;
    _push_undo_snapshot();
    state_.items().clear();
    state_.sent_indices().clear();
    state_.selected_index() = 0;
    _load_items_into_listbox();
    _save_state_quietly();
    set_status(tr("status_clear_all_success"));
}

void TrellyApp::edit_selected() {
    const auto index = _current_index();
    if (!index) {
        set_status(tr("status_edit_select_row"));
        return;
    }
    // The prompt pumps messages: the row is held so it is found again after the answer, even
    // if rows were inserted, removed or undone meanwhile.
    asked_row_ = HeldRow{state_.active_tab, *index, std::nullopt};
    std::optional<std::string> answer;
    try {
        answer = modal_.ask_wide_text(tr("dialog_edit_item_title"), tr("dialog_edit_item_prompt"), state_.items().at(*index));
    } catch (...) {
        // The held row is released before rethrowing, so a failed prompt leaves nothing held for
        // later row changes to track.
        asked_row_.reset();
        throw;
    }
    const HeldRow held = std::move(*asked_row_);
    asked_row_.reset();
    if (!answer || closed_) return;
    // The answer is trimmed, and an answer that is blank after trimming is refused.
    const std::string text(text::trim(*answer));
    if (text.empty()) {
        set_status(tr("status_edit_empty"));
        return;
    }
    // The row counts only while its tab is still active. _held_row_now finds it by position, or by
    // text through rows_before_edit if the tab's rows changed during the prompt.
    const std::optional<std::size_t> row_now = held.tab == state_.active_tab ? _held_row_now(held) : std::nullopt;
    if (!row_now) {
        set_status(tr("status_row_gone_after_dialog"));
        return;
    }
    // The undo record covers just the edited row.
    _push_undo_row_change({*row_now});
    state_.items().at(*row_now) = text;
    ui_.reload_rows();  // the list reads the new text; a virtual list has no per-row copy
    _apply_sent_styles();
    _select_index(static_cast<std::ptrdiff_t>(*row_now));
    _save_state_quietly();
    set_status(tr("status_edit_success", {{"text", text}}));
}

void TrellyApp::mark_selected_unsent() {
    const auto index = _current_index();
    if (!index) {
        set_status(tr("status_mark_unsent_select_row"));
        return;
    }
    std::vector<std::size_t>& sent = state_.sent_indices();
    // sent_indices is kept ascending, so lower_bound finds the mark if it exists.
    const auto it = std::lower_bound(sent.begin(), sent.end(), *index);
    if (it == sent.end() || *it != *index) {
        set_status(tr("status_mark_unsent_already"));
        return;
    }
    _push_undo_row_change({*index});
    state_.sent_indices().erase(std::lower_bound(state_.sent_indices().begin(), state_.sent_indices().end(), *index));
    _apply_sent_styles();
    _save_state_quietly();
    set_status(tr("status_mark_unsent_success"));
}

void TrellyApp::_move_selected(int delta) {
    const auto index = _current_index();
    if (!index) {
        set_status(tr("status_move_select_row"));
        return;
    }
    const std::ptrdiff_t moved_to = static_cast<std::ptrdiff_t>(*index) + delta;
    // Moving past either end, such as the top row up, does nothing and reports nothing.
    if (moved_to < 0 || moved_to >= static_cast<std::ptrdiff_t>(state_.items().size())) return;
    const auto to = static_cast<std::size_t>(moved_to);
    _push_undo_row_change({*index, to});
    std::swap(state_.items()[*index], state_.items()[to]);
    std::vector<std::size_t>& sent = state_.sent_indices();
    const bool from_sent = std::binary_search(sent.begin(), sent.end(), *index);
    const bool to_sent = std::binary_search(sent.begin(), sent.end(), to);
    // The sent mark follows the text. When only one of the two rows is marked, the mark moves to
    // the other index at its sorted place. Example: sent {2}, row 2 moved down gives sent {3}.
    // When both or neither are marked, nothing changes.
    if (from_sent != to_sent) {
        std::erase(sent, from_sent ? *index : to);
        sent.insert(std::lower_bound(sent.begin(), sent.end(), from_sent ? to : *index), from_sent ? to : *index);
    }
    state_.selected_index() = to;
    _load_items_into_listbox();
    _save_state_quietly();
}

void TrellyApp::move_selected_up() { _move_selected(-1); }
void TrellyApp::move_selected_down() { _move_selected(+1); }

}  // namespace relaydesk
