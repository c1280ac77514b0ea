// The tab text editor: the active tab as plain text in a non-modal window, applied back as one
// undoable change that keeps the sent marks of rows whose text survived.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/message_format.hpp"
#include "core/i18n/translator.hpp"
#include "core/rows/tab_text_editor.hpp"

namespace relaydesk {

namespace {
// Caps the line count at max_items, the most rows an apply would keep. For example, 120 lines with
// max_items 100 shows 100.
std::string count_label(std::string_view text, std::size_t max_items) {
    const std::size_t count = std::min(editor_line_count(text), max_items);
    return tr("dialog_tab_editor_count", {{"count", static_cast<long long>(count)}});
}
}  // namespace

void TrellyApp::open_tab_editor() {
    // Only one editor window is kept: a second request brings it to the front instead of reopening
    // it with fresh text.
    if (ui_.edit_dialog_open(EditDialog::tab_editor)) {
        ui_.raise_edit_dialog(EditDialog::tab_editor);
        return;
    }
    const std::size_t tab = state_.active_tab;
    // Remembers the tab the window was opened for. Reload and apply go by this index, not by
    // whichever tab is active later.
    _tab_editor_tab = tab;
    const std::string text = items_to_editor_text(state_.tabs[tab].items);
    TabEditorTexts texts{tr("dialog_tab_editor_title", {{"name", _tab_display_name(tab)}}),
                         tr("dialog_tab_editor_prompt"),
                         tr("dialog_tab_editor_apply"),
                         tr("dialog_tab_editor_apply_close"),
                         tr("dialog_close"),
                         tr("dialog_tab_editor_reload")};
    TabEditorHandlers handlers;
    handlers.apply = [this](const std::string& t, bool close) { _on_tab_editor_apply(t, close); };
    handlers.reload = [this] { _reload_tab_editor(); };
    // The handler reads settings_.max_items on every call, and a negative setting counts as zero.
    handlers.count_label = [this](std::string_view t) {
        return count_label(t, static_cast<std::size_t>(std::max(0, settings_.max_items)));
    };
    ui_.show_tab_editor(texts, text, std::move(handlers));
    ui_.set_tab_editor_count(count_label(text, static_cast<std::size_t>(std::max(0, settings_.max_items))));
}

void TrellyApp::_reload_tab_editor() {
    // Does nothing when no tab is remembered or the remembered index is past the tab list.
    if (!_tab_editor_tab || *_tab_editor_tab >= state_.tabs.size()) return;
    const std::string text = items_to_editor_text(state_.tabs[*_tab_editor_tab].items);
    ui_.set_tab_editor_text(text);
    ui_.set_tab_editor_count(count_label(text, static_cast<std::size_t>(std::max(0, settings_.max_items))));
}

void TrellyApp::_on_tab_editor_apply(const std::string& text, bool close) {
    // Refuses the apply when another tab is active, so text taken from one tab never overwrites a
    // different one.
    if (!_tab_editor_tab || state_.active_tab != *_tab_editor_tab) {
        set_status(tr("status_tab_editor_wrong_tab"));
        return;  // the window stays open, also for Apply & Close
    }
    // Only a real change clears the editor's own undo history and refreshes the count. An apply
    // with no change leaves both as they were.
    if (_apply_tab_editor_text(text)) {
        ui_.reset_tab_editor_history();
        ui_.set_tab_editor_count(count_label(text, static_cast<std::size_t>(std::max(0, settings_.max_items))));
    }
    // The window closes after the apply is tried, whether or not anything changed.
    if (close) ui_.close_edit_dialog(EditDialog::tab_editor);
}

// Returns true only when the rows were replaced. The text is converted under the item and
// line-length caps and compared with the current rows before one undo snapshot is pushed.
bool TrellyApp::_apply_tab_editor_text(const std::string& text) {
    const auto max_items = static_cast<std::size_t>(std::max(0, settings_.max_items));
    const auto max_chars = static_cast<std::size_t>(std::max(0, settings_.max_line_chars));
    EditorTextConversion converted = convert_editor_text(text, max_items, max_chars);
    if (converted.items == state_.items()) {
        set_status(tr("status_tab_editor_no_change"));
        return false;
    }
    // The old rows and sent marks are copied before the snapshot and the move. The remap can then
    // match surviving row text and carry its marks to the new positions.
    const std::vector<std::string> old_items = state_.items();
    const std::vector<std::size_t> old_sent = state_.sent_indices();
    _push_undo_snapshot();
    state_.items() = std::move(converted.items);
    state_.sent_indices() = remap_sent_indices_after_text_edit(old_items, old_sent, state_.items());
    const std::size_t count = state_.items().size();
    // Clamps the selection to the new last row, or to 0 for an empty tab. For example, selection 7
    // with 5 rows becomes 4.
    state_.selected_index() = count == 0 ? 0 : std::min(state_.selected_index(), count - 1);
    _load_items_into_listbox();
    _save_state_quietly();

    std::string report = tr("status_tab_editor_applied", {{"count", static_cast<long long>(count)}});
    std::vector<std::string> warnings;
    // Reports lines dropped by the item cap. For example, raw_line_count 130 with 100 rows kept
    // warns of 30 rows over the maximum of 100.
    if (converted.raw_line_count > count)
        warnings.push_back(tr("warning_editor_item_limit",
                              {{"count", static_cast<long long>(converted.raw_line_count - count)},
                               {"max", static_cast<long long>(max_items)}}));
    if (converted.truncated_count > 0)
        warnings.push_back(tr("warning_truncated_lines", {{"count", static_cast<long long>(converted.truncated_count)}}));
    if (!warnings.empty()) report += tr("status_warning_prefix") + join_messages(warnings);
    set_status(report);
    return true;
}

}  // namespace relaydesk
