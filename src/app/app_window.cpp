// The window content and the row list: what it shows, how the selection is set, read and
// scrolled, and what happens when the user changes the row or the tab.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/line_filter.hpp"
#include "core/tabs/tab_names.hpp"

namespace relaydesk {

UiHandlers TrellyApp::_ui_handlers() {
    // Every widget event passes the command boundary: a failure ends on the status line.
    return UiHandlers{
        .command = [this](Command c) { run_command(c); },
        .command_enabled = [this](Command command) { return _command_may_run(command); },
        .row_selection_changed = [this] { _run_guarded([this] { _on_select(); }); },
        .tab_changed = [this](std::size_t index) { _run_guarded([this, index] { _on_tab_changed(index); }); },
        .paste_shortcut_chosen =
            [this](std::string value) {
                _run_guarded([this, &value] { paste_shortcuts_.select(value); });
            },
        .row_context_menu =
            [this](std::optional<std::size_t> row, int x, int y) {
                _run_guarded([this, row, x, y] { _show_item_context_menu(row, x, y); });
            },
        .tab_context_menu =
            [this](std::size_t tab, int x, int y) { _run_guarded([this, tab, x, y] { _show_tab_context_menu(tab, x, y); }); },
        .row_press = [this](int y) { _run_guarded([this, y] { row_drag_.press(y); }); },
        .row_drag_motion = [this](int y) { _run_guarded([this, y] { row_drag_.motion(y); }); },
        .row_drag_release = [this] { _run_guarded([this] { row_drag_.release(); }); },
        .tab_press =
            [this](std::optional<std::size_t> tab, ScreenPoint at) {
                _run_guarded([this, tab, at] { tab_drag_.press(tab, at); });
            },
        .tab_drag_motion = [this](ScreenPoint at) { _run_guarded([this, at] { tab_drag_.motion(at); }); },
        .tab_release = [this](std::optional<std::size_t> tab) { _run_guarded([this, tab] { tab_drag_.release(tab); }); },
        .tab_double_click =
            [this](std::optional<std::size_t> tab) { _run_guarded([this, tab] { _on_notebook_double_click(tab); }); },
    };
}

void TrellyApp::_build_window_content() {
    ui_.build_content(_ui_handlers(), *this);
    _apply_toolbar_labels();
    ui_.set_paste_shortcuts(paste_shortcuts_.presets(), paste_shortcuts_.current_text());
    switches_[&AppSettings::auto_enter].subscribe([this](const bool& on) {
        ui_.set_widget_pressed(Widget::auto_enter, on);
        ui_.set_widget_text(Widget::auto_enter, _auto_enter_button_text());
    });
    ui_.set_widget_pressed(Widget::auto_enter, switches_[&AppSettings::auto_enter].get());
    target_lock_.label().subscribe([this](const std::string& text) { ui_.set_widget_text(Widget::target, text); });
    target_lock_.lock_text().subscribe([this](const std::string& text) {
        ui_.set_widget_text(Widget::lock, text);
        ui_.set_widget_pressed(Widget::lock, target_lock_.locked());
    });
    ui_.set_widget_text(Widget::target, target_lock_.label().get());
    ui_.set_widget_text(Widget::lock, target_lock_.lock_text().get());
    ui_.set_widget_pressed(Widget::lock, target_lock_.locked());
    _refresh_tab_labels();
    ui_.select_tab(state_.active_tab);
}

void TrellyApp::_apply_toolbar_labels() {
    ui_.set_widget_text(Widget::capture, _capture_button_text());
    ui_.set_widget_text(Widget::send, _send_button_text());
    ui_.set_widget_text(Widget::delete_rows, tr("toolbar_delete"));
    ui_.set_widget_text(Widget::clear_all, tr("toolbar_clear_all"));
    ui_.set_widget_text(Widget::auto_enter, _auto_enter_button_text());
    ui_.set_widget_text(Widget::jump_previous, tr("toolbar_jump_previous_sendable"));
    ui_.set_widget_text(Widget::jump_next, tr("toolbar_jump_next_sendable"));
    ui_.set_widget_text(Widget::continuous_send, tr(continuous_.active() ? "toolbar_continuous_send_stop"
                                                                         : "toolbar_continuous_send_start"));
    ui_.set_widget_text(Widget::remove_blank_lines, tr("toolbar_remove_blank_lines"));
    ui_.set_widget_text(Widget::remove_skip_marked_lines, tr("toolbar_remove_skip_marked_lines"));
    ui_.set_widget_text(Widget::paste_shortcut_label, tr("toolbar_paste_shortcut_label"));
    ui_.set_control_name(NamedControl::row_list, tr("control_name_row_list"));
    ui_.set_control_name(NamedControl::tabs, tr("control_name_tabs"));
}

std::string TrellyApp::_tab_display_name(std::size_t index) const { return tab_display_name(state_, index); }

void TrellyApp::_refresh_tab_labels() {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < state_.tabs.size(); ++i) labels.push_back(_tab_display_name(i));
    ui_.set_tab_labels(labels);
}

std::size_t TrellyApp::row_count() const { return state_.current_tab().items.size(); }

// During a row drag the list shows the order a drop would give, with the dragged rows as gaps.
std::string_view TrellyApp::row_text(std::size_t index) const {
    const TabState& tab = state_.current_tab();
    if (index >= tab.items.size()) return {};
    const auto& preview = row_drag_.preview();
    if (preview && preview->size() == tab.items.size()) {
        if (preview->is_dragged_at(index)) return {};
        index = preview->old_position(index);
    }
    return tab.items[index];
}

RowStyle TrellyApp::row_style(std::size_t index) const {
    const TabState& tab = state_.current_tab();
    if (index >= tab.items.size()) return {};
    const auto& preview = row_drag_.preview();
    const bool previewing = preview && preview->size() == tab.items.size();
    if (previewing) {
        if (preview->is_dragged_at(index)) return RowStyle{.preview = true};
        index = preview->old_position(index);
    }
    return RowStyle{.sent = std::binary_search(tab.sent_indices.begin(), tab.sent_indices.end(), index),
                    .skip = send::should_skip_line(tab.items[index], settings_.skip_line_prefix),
                    .preview = previewing};
}

// A send of a skip row passes over it: the next row to send is the first one at or after the
// selection that is not skip-marked.
bool TrellyApp::_is_next_to_send(std::size_t index) const {
    const TabState& tab = state_.current_tab();
    if (index < tab.selected_index || index >= tab.items.size()) return false;
    for (std::size_t i = tab.selected_index; i < index; ++i)
        if (!send::should_skip_line(tab.items[i], settings_.skip_line_prefix)) return false;
    return !send::should_skip_line(tab.items[index], settings_.skip_line_prefix);
}

std::string TrellyApp::row_state_text(std::size_t index) const {
    const RowStyle style = row_style(index);
    if (style.preview || index >= row_count()) return {};
    std::vector<std::string> states;
    if (style.skip)
        states.push_back(tr("row_state_skip"));
    else
        states.push_back(tr(style.sent ? "row_state_sent" : "row_state_not_sent"));
    if (!style.skip && _is_next_to_send(index)) states.push_back(tr("row_state_next"));
    std::string text = states.front();
    for (std::size_t i = 1; i < states.size(); ++i) text += tr("row_state_separator") + states[i];
    return text;
}

void TrellyApp::_load_items_into_listbox(bool scroll) {
    ui_.reload_rows();
    _apply_sent_styles();
    if (!state_.items().empty()) _select_index(static_cast<std::ptrdiff_t>(state_.selected_index()), scroll);
}

void TrellyApp::_apply_sent_styles() { ui_.refresh_row_styles(); }

void TrellyApp::_select_index(std::ptrdiff_t index, bool scroll) {
    const std::size_t count = state_.items().size();
    if (count == 0) return;
    const std::size_t row =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, static_cast<std::ptrdiff_t>(count) - 1));
    ui_.select_only_row(row);
    if (scroll) _scroll_to_show_lookahead(row);
    state_.selected_index() = row;
}

void TrellyApp::_scroll_to_show_lookahead(std::size_t index, std::size_t lookahead) {
    const std::size_t count = state_.items().size();
    if (count == 0) return;
    index = std::min(index, count - 1);
    ui_.ensure_row_visible(index);
    const std::size_t ahead = std::min(index + lookahead, count - 1);
    if (!ui_.is_row_visible(ahead)) {
        ui_.ensure_row_visible(ahead);
        // In a list too short for both, the row itself wins.
        if (!ui_.is_row_visible(index)) ui_.ensure_row_visible(index);
    }
}

std::optional<std::size_t> TrellyApp::_current_index() {
    const std::vector<std::size_t> rows = ui_.selected_rows();
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

std::vector<std::size_t> TrellyApp::_selected_indices() { return ui_.selected_rows(); }

void TrellyApp::_on_select() {
    if (const auto index = _current_index()) {
        state_.selected_index() = *index;
        _save_state_quietly();
    }
}

void TrellyApp::_on_tab_changed(std::size_t index) {
    row_drag_.cancel();
    state_.active_tab = std::min(index, TAB_COUNT - 1);
    _load_items_into_listbox(true);
    _save_state_quietly();
    _refresh_undo_redo_menu_state();
    _rebuild_transform_menu();
}

void TrellyApp::_hide_dock_chrome() { ui_.set_menu_bar_visible(false); }
void TrellyApp::_show_dock_chrome() { ui_.set_menu_bar_visible(true); }

}  // namespace relaydesk
