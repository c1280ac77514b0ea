/*
 * Runs Find and Replace All over the active tab's rows for the two modeless dialogs, opening each
 * dialog at most once and raising it when already open. Find resumes one row past the last hit,
 * kept in last_hit_, and every search gets a deadline five seconds ahead so a slow expression is
 * stopped. Outcomes go to the status bar; regex errors and timeouts also go to the dialog's own
 * message line, which each search clears first. Replace All hands all the changed rows back to
 * TabRows in one replacement.
 */
#include "app/find_replace_dialogs.hpp"

#include <chrono>

#include "core/find/find_replace.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
// A search longer than this is stopped: the window must never freeze behind a slow expression.
constexpr auto SEARCH_TIME_LIMIT = std::chrono::seconds(5);

// The deadline is taken when a button is pressed, so each search gets the full limit.
find::Deadline search_deadline() { return std::chrono::steady_clock::now() + SEARCH_TIME_LIMIT; }

std::string search_stopped_text() {
    // The seconds in the message come from the limit itself, so it reads 5 and follows any change
    // to the constant.
    return tr("status_search_stopped",
              {{"seconds", static_cast<long long>(std::chrono::seconds(SEARCH_TIME_LIMIT).count())}});
}
}  // namespace

void FindReplaceDialogs::open_find() {
    if (ui_.edit_dialog_open(EditDialog::find)) {
        ui_.raise_edit_dialog(EditDialog::find);
        return;
    }
    ui_.show_find_dialog(
        FindDialogTexts{tr("dialog_find_title"), tr("dialog_find_prompt"), tr("dialog_regex_checkbox"),
                        tr("dialog_find_next"), tr("dialog_close")},
        [this](const std::string& query, bool use_regex) { find_next(query, use_regex); });
}

void FindReplaceDialogs::open_replace() {
    if (ui_.edit_dialog_open(EditDialog::replace)) {
        ui_.raise_edit_dialog(EditDialog::replace);
        return;
    }
    ui_.show_replace_dialog(
        ReplaceDialogTexts{tr("dialog_replace_title"), tr("dialog_replace_find_label"),
                           tr("dialog_replace_with_label"), tr("dialog_regex_checkbox"), tr("dialog_replace_all"),
                           tr("dialog_close")},
        [this](const std::string& query, const std::string& replacement, bool use_regex) {
            replace_all(query, replacement, use_regex);
        });
}

void FindReplaceDialogs::find_next(const std::string& query, bool use_regex) {
    // An empty query does nothing, not even clearing the dialog's message.
    if (query.empty()) return;
    ui_.set_edit_dialog_message(EditDialog::find, {});
    // at() throws rather than reading past the tab list if the active index is out of range.
    const std::vector<std::string>& items = rows_.tabs().at(rows_.active_tab()).items;
    if (items.empty()) {
        rows_.show_status(tr("status_find_not_found", {{"query", query}}));
        return;
    }
    // A last hit at row 3 starts the search at row 4; with none, it starts at row 0.
    const std::size_t start = last_hit_ ? *last_hit_ + 1 : 0;
    const find::FindResult found = find::find_next_index(items, query, start, use_regex, search_deadline());
    if (found.error || found.timed_out) {
        // The last hit stays, so a corrected expression continues from there.
        const std::string text =
            found.error ? tr("status_regex_error", {{"error", *found.error}}) : search_stopped_text();
        ui_.set_edit_dialog_message(EditDialog::find, text);
        rows_.show_status(text);
        return;
    }
    if (!found.index) {
        // Nothing found: the next Find starts again from the top.
        last_hit_.reset();
        rows_.show_status(tr("status_find_not_found", {{"query", query}}));
        return;
    }
    last_hit_ = *found.index;
    const std::size_t count = items.size();
    rows_.select_row(*found.index);
    // The index is shown counting from one: a hit at row 0 of 12 rows reads 1 of 12.
    rows_.show_status(tr("status_find_found", {{"index", static_cast<long long>(*found.index + 1)},
                                               {"count", static_cast<long long>(count)}}));
}

void FindReplaceDialogs::replace_all(const std::string& query, const std::string& replacement, bool use_regex) {
    if (query.empty()) return;
    ui_.set_edit_dialog_message(EditDialog::replace, {});
    find::ReplaceAllResult result = find::replace_all(rows_.tabs().at(rows_.active_tab()).items, query, replacement,
                                                      use_regex, search_deadline());
    if (result.error || result.timed_out) {
        const std::string text =
            result.error ? tr("status_regex_error", {{"error", *result.error}}) : search_stopped_text();
        ui_.set_edit_dialog_message(EditDialog::replace, text);
        rows_.show_status(text);
        return;
    }
    // Nothing changed: the rows are left as they are and no replacement is made.
    if (result.changed_count == 0) {
        rows_.show_status(tr("status_find_not_found", {{"query", query}}));
        return;
    }
    // Same number of rows: the sent marks stay on their positions.
    rows_.replace_active_rows(std::move(result.items), std::nullopt);
    rows_.show_status(tr("status_replace_success", {{"occurrences", static_cast<long long>(result.occurrence_count)},
                                                    {"count", static_cast<long long>(result.changed_count)}}));
}

}  // namespace relaydesk
