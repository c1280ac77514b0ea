/*
 * Runs the non-modal tab text editor. open shows the active tab's rows as text and remembers that
 * tab's position in tab_, and the window's buttons call back into apply and reload. Apply converts
 * the text into rows within the row limits, remaps the sent marks, and replaces the active tab's
 * rows, but only while the tab the editor opened on is still active.
 */
#include "app/tab_editor.hpp"

#include <algorithm>

#include "core/i18n/message_format.hpp"
#include "core/i18n/translator.hpp"
#include "core/rows/tab_text_editor.hpp"

namespace relaydesk {

std::string TabEditor::count_label(std::string_view text) const {
    // A negative limit counts as 0, and the label shows at most max_items; for example, 120 lines
    // with a limit of 100 shows 100.
    const auto max_items = static_cast<std::size_t>(std::max(0, rows_.row_limits().max_items));
    const std::size_t count = std::min(editor_line_count(text), max_items);
    return tr("dialog_tab_editor_count", {{"count", static_cast<long long>(count)}});
}

void TabEditor::open() {
    if (ui_.edit_dialog_open(EditDialog::tab_editor)) {
        ui_.raise_edit_dialog(EditDialog::tab_editor);
        return;
    }
    const std::size_t tab = rows_.active_tab();
    // The position is remembered so that Apply can refuse if the user has switched tabs since the
    // editor opened.
    tab_ = tab;
    const std::string text = items_to_editor_text(rows_.tabs().at(tab).items);
    TabEditorTexts texts{tr("dialog_tab_editor_title", {{"name", rows_.tab_name(tab)}}),
                         tr("dialog_tab_editor_prompt"),
                         tr("dialog_tab_editor_apply"),
                         tr("dialog_tab_editor_apply_close"),
                         tr("dialog_close"),
                         tr("dialog_tab_editor_reload")};
    TabEditorHandlers handlers;
    handlers.apply = [this](const std::string& t, bool close) { apply(t, close); };
    handlers.reload = [this] { reload(); };
    handlers.count_label = [this](std::string_view t) { return count_label(t); };
    ui_.show_tab_editor(texts, text, std::move(handlers));
    ui_.set_tab_editor_count(count_label(text));
}

void TabEditor::reload() {
    // Reload reads the remembered tab, not the active one; a position beyond the tab list does
    // nothing.
    if (!tab_ || *tab_ >= rows_.tabs().size()) return;
    const std::string text = items_to_editor_text(rows_.tabs()[*tab_].items);
    ui_.set_tab_editor_text(text);
    ui_.set_tab_editor_count(count_label(text));
}

void TabEditor::apply(const std::string& text, bool close) {
    if (!tab_ || rows_.active_tab() != *tab_) {
        rows_.show_status(tr("status_tab_editor_wrong_tab"));
        return;  // the window stays open, also for Apply & Close
    }
    // History is reset and the count refreshed only when the rows actually changed; Close still
    // happens when nothing changed.
    if (apply_text(text)) {
        ui_.reset_tab_editor_history();
        ui_.set_tab_editor_count(count_label(text));
    }
    if (close) ui_.close_edit_dialog(EditDialog::tab_editor);
}

bool TabEditor::apply_text(const std::string& text) {
    const RowLimits limits = rows_.row_limits();
    const auto max_items = static_cast<std::size_t>(std::max(0, limits.max_items));
    const auto max_chars = static_cast<std::size_t>(std::max(0, limits.max_line_chars));
    EditorTextConversion converted = convert_editor_text(text, max_items, max_chars);
    const TabState& tab = rows_.tabs().at(*tab_);
    if (converted.items == tab.items) {
        rows_.show_status(tr("status_tab_editor_no_change"));
        return false;
    }
    // Sent marks follow the rows whose text survived, and they are computed against the rows as
    // they were before, so this must run before replace_active_rows.
    std::vector<std::size_t> sent = remap_sent_indices_after_text_edit(tab.items, tab.sent_indices, converted.items);
    const std::size_t count = converted.items.size();
    rows_.replace_active_rows(std::move(converted.items), std::move(sent));

    std::string report = tr("status_tab_editor_applied", {{"count", static_cast<long long>(count)}});
    std::vector<std::string> warnings;
    // Lines beyond the item limit are dropped; for example, 130 raw lines with a limit of 100 give
    // 100 rows and a warning about 30.
    if (converted.raw_line_count > count)
        warnings.push_back(tr("warning_editor_item_limit",
                              {{"count", static_cast<long long>(converted.raw_line_count - count)},
                               {"max", static_cast<long long>(max_items)}}));
    if (converted.truncated_count > 0)
        warnings.push_back(tr("warning_truncated_lines", {{"count", static_cast<long long>(converted.truncated_count)}}));
    if (!warnings.empty()) report += tr("status_warning_prefix") + join_messages(warnings);
    rows_.show_status(report);
    return true;
}

}  // namespace relaydesk
