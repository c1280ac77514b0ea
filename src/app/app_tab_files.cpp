// Tab files: the active tab to and from a text file, all tabs to and from a JSON export, and
// the reset of every tab.
#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/tabs/tab_export.hpp"

namespace relaydesk {

namespace {

// Megabytes for a size message, rounded up so a file just over the limit never reads as equal.
long long megabytes(std::uintmax_t bytes) { return static_cast<long long>((bytes + (1u << 20) - 1) >> 20); }

std::string import_error_text(const files::ImportError& error) {
    using files::ImportProblem;
    switch (error.problem) {
    case ImportProblem::none: break;
    case ImportProblem::absent: return tr("err_file_unreadable");
    case ImportProblem::unreadable:
        return error.detail.empty() ? tr("err_file_unreadable") : tr("err_file_unreadable") + " " + error.detail;
    case ImportProblem::too_large:
        return tr("err_file_too_large",
                  {{"size", megabytes(error.position)}, {"limit", megabytes(files::MAX_IMPORT_FILE_BYTES)}});
    case ImportProblem::utf16: return tr("err_file_utf16");
    case ImportProblem::not_utf8: return tr("err_file_not_utf8", {{"offset", error.position}});
    case ImportProblem::binary: return tr("err_file_binary", {{"offset", error.position}});
    case ImportProblem::byte_order_mark: return tr("err_file_byte_order_mark");
    case ImportProblem::not_json: return tr("err_file_not_json", {{"error", error.detail}});
    case ImportProblem::not_ours: return tr("err_file_not_tab_export");
    }
    return {};
}

}  // namespace

void TrellyApp::export_current_tab() {
    if (state_.items().empty()) {
        set_status(tr("status_export_empty"));
        return;
    }
    const std::size_t tab = state_.active_tab;
    const SaveFileRequest request{
        ".txt", {{tr("dialog_filetype_text"), "*.txt"}, {tr("dialog_filetype_all"), "*.*"}},
        proposed_tab_file_name(_tab_display_name(tab))};
    const auto path = ui_.ask_save_path(request);
    if (!path) return;
    // The dialog pumps messages: a capture may have changed the rows meanwhile; write them as
    // they are now, from the tab the user asked about.
    const std::vector<std::string>& rows = state_.tabs.at(tab).items;
    if (rows.empty()) {
        set_status(tr("status_export_empty"));
        return;
    }
    try {
        write_tab_text_file(*path, rows);
    } catch (const std::exception& e) {
        set_status(tr("status_export_failed", {{"error", e.what()}}));
        return;
    }
    set_status(tr("status_export_success", {{"count", rows.size()}}));
}

void TrellyApp::import_into_current_tab() {
    const auto path = ui_.ask_open_path(
        OpenFileRequest{{{tr("dialog_filetype_text"), "*.txt"}, {tr("dialog_filetype_all"), "*.*"}}});
    if (!path) return;
    const TabTextRead read = read_tab_text_file(*path);
    if (!read.ok()) {
        set_status(tr("status_import_failed", {{"error", import_error_text(read.error)}}));
        return;
    }
    // The capture's split and limits, without its clean-ups and without unmasking.
    ParseOptions options;
    if (settings_.max_items > 0) options.max_items = static_cast<std::size_t>(settings_.max_items);
    if (settings_.max_line_chars > 0) options.max_line_chars = static_cast<std::size_t>(settings_.max_line_chars);
    options.delimiter = std::string(ITEM_DELIMITERS.front().second);
    for (const auto& [name, separator] : ITEM_DELIMITERS)
        if (name == settings_.item_delimiter) options.delimiter = std::string(separator);
    _capture_result(parse_clipboard_lines_with_limits(read.text, options));
}

void TrellyApp::export_all_tabs() {
    const SaveFileRequest request{
        ".json", {{tr("dialog_filetype_json"), "*.json"}, {tr("dialog_filetype_all"), "*.*"}},
        std::string(DEFAULT_TAB_EXPORT_FILE_NAME)};
    const auto path = ui_.ask_save_path(request);
    if (!path) return;
    try {
        write_tab_export_file(*path, state_.tabs);
    } catch (const std::exception& e) {
        set_status(tr("status_export_failed", {{"error", e.what()}}));
        return;
    }
    set_status(tr("status_export_all_tabs_success", {{"count", state_.tabs.size()}}));
}

void TrellyApp::import_all_tabs() {
    // Replacing every tab under a delivery would pull its row away.
    if (_sending) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    const auto path = ui_.ask_open_path(
        OpenFileRequest{{{tr("dialog_filetype_json"), "*.json"}, {tr("dialog_filetype_all"), "*.*"}}});
    if (!path) return;
    const TabExportRead read = read_tab_export_file(*path);
    if (!read.ok()) {
        set_status(tr("status_import_failed", {{"error", import_error_text(read.error)}}));
        return;
    }
    if (!ui_.ask_yes_no(tr("confirm_import_all_tabs_title"), tr("confirm_import_all_tabs_message"))) return;
    if (_sending) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    std::vector<TabState> tabs = tabs_from_exported(read.tabs, static_cast<std::size_t>(settings_.max_items),
                                                    static_cast<std::size_t>(settings_.max_line_chars));
    state_.tabs = std::move(tabs);
    _start_over_with_new_tabs();
    set_status(tr("status_import_all_tabs_success", {{"count", read.tabs.size()}}));
}

void TrellyApp::reset_all_tabs() {
    if (_sending) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    if (!ui_.ask_yes_no(tr("confirm_reset_all_tabs_title"), tr("confirm_reset_all_tabs_message"))) return;
    if (_sending) {
        set_status(tr("status_send_in_progress"));
        return;
    }
    if (continuous_.active()) _stop_continuous_send(tr("status_continuous_send_stopped"));
    state_.tabs = std::vector<TabState>(TAB_COUNT);
    _start_over_with_new_tabs();
    set_status(tr("status_reset_all_tabs_success"));
}

void TrellyApp::_start_over_with_new_tabs() {
    // The row an open broadcast dialog was opened for went with the old tabs.
    _broadcast_row.reset();
    state_.tabs.resize(TAB_COUNT);
    state_.active_tab = 0;
    undo_history_ = UndoHistory{UNDO_HISTORY_LIMIT};
    _find_last_index.reset();
    _refresh_tab_labels();
    ui_.select_tab(0);
    _load_items_into_listbox();
    _refresh_undo_redo_menu_state();
    _rebuild_transform_menu();
    _save_state_quietly();
}

}  // namespace relaydesk
