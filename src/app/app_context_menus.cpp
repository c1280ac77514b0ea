// Showing the two context menus: the clicked row or tab becomes the one the entries act on, and
// the entries that need a row, or room to move, are enabled accordingly.
#include <algorithm>

#include "app/trelly_app.hpp"

namespace relaydesk {

void TrellyApp::_set_context_entry_enabled(ContextMenu which, Command command, bool enabled) {
    menus_.for_each_context_entry(which, command, [this, enabled](MenuEntry& e) {
        if (e.enabled == enabled) return;
        e.enabled = enabled;
        ui_.update_menu_entry(e.id, e.label, e.enabled, e.checked);
    });
}

void TrellyApp::_show_item_context_menu(std::optional<std::size_t> row, int x, int y) {
    const std::size_t count = state_.items().size();
    const bool valid = row.has_value() && count > 0;
    if (valid) {
        const std::size_t clicked = std::min(*row, count - 1);
        const std::vector<std::size_t> selected = _selected_indices();
        // A right click inside a multi-row selection keeps it, so the entries act on all of it.
        const bool in_group =
            selected.size() > 1 && std::find(selected.begin(), selected.end(), clicked) != selected.end();
        if (!in_group) {
            _select_index(static_cast<std::ptrdiff_t>(clicked), false);
            _save_state_quietly();
        }
        context_insert_index_ = std::min(clicked + 1, count);
    } else {
        context_insert_index_ = count;
    }
    for (const Command command : {Command::send, Command::broadcast_send, Command::edit_selected,
                                  Command::mark_selected_unsent, Command::delete_selected})
        _set_context_entry_enabled(ContextMenu::item, command, valid);
    const auto first = valid ? _current_index() : std::nullopt;
    _set_context_entry_enabled(ContextMenu::item, Command::move_selected_up, first && *first > 0);
    _set_context_entry_enabled(ContextMenu::item, Command::move_selected_down, first && *first + 1 < count);
    ui_.show_context_menu(ContextMenu::item, x, y);
}

void TrellyApp::_show_tab_context_menu(std::size_t tab, int x, int y) {
    if (tab >= state_.tabs.size()) return;
    if (tab != state_.active_tab) {
        ui_.select_tab(tab);
        _on_tab_changed(tab);
    } else {
        _save_state_quietly();
    }
    _set_context_entry_enabled(ContextMenu::tab, Command::move_tab_left, tab > 0);
    _set_context_entry_enabled(ContextMenu::tab, Command::move_tab_right, tab + 1 < state_.tabs.size());
    ui_.show_context_menu(ContextMenu::tab, x, y);
}

}  // namespace relaydesk
