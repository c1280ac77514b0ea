/*
 * Reads and writes tab contents through file dialogs asked via ModalGate: one tab as a text file,
 * all tabs as a JSON export, and a reset of every tab. Each dialog pumps messages, so after it
 * returns the code gives up on a cancel or while closing, and works from the tabs as they are at
 * that point. The operations that replace every tab refuse both before and after their questions
 * while a delivery runs, and they replace the tabs through the replace_all_tabs hook.
 */
#include "app/tab_files.hpp"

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
    // `none` yields an empty text; the empty return after the switch covers it and any value not
    // listed.
    case ImportProblem::none: break;
    case ImportProblem::absent: return tr("err_file_unreadable");
    case ImportProblem::unreadable:
        // When there is a detail, it follows the generic message after one space.
        return error.detail.empty() ? tr("err_file_unreadable") : tr("err_file_unreadable") + " " + error.detail;
    case ImportProblem::too_large:
        // Both sizes round up to whole megabytes: 1,048,577 bytes gives (1,048,577 + 1,048,575) >>
        // 20 = 2.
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

std::vector<std::pair<std::string, std::string>> file_types(const char* description_key, const char* pattern) {
    // The requested file type comes first, followed by an all-files filter.
    return {{tr(description_key), pattern}, {tr("dialog_filetype_all"), "*.*"}};
}

}  // namespace

bool TabFiles::refused_while_sending() {
    if (!hooks_.sending()) return false;
    rows_.show_status(tr("status_send_in_progress"));
    return true;
}

void TabFiles::export_current_tab() {
    const std::size_t tab = rows_.active_tab();
    // This is checked before asking for a path, so an empty tab never opens the dialog. It is
    // checked again afterwards, because the tab may have emptied while the dialog was open.
    if (rows_.tabs().at(tab).items.empty()) {
        rows_.show_status(tr("status_export_empty"));
        return;
    }
    const SaveFileRequest request{".txt", file_types("dialog_filetype_text", "*.txt"),
                                  proposed_tab_file_name(rows_.tab_name(tab))};
    const auto path = modal_.ask_save_path(request);
    if (!path || modal_.closing()) return;
    // The dialog pumps messages: write the rows as they are now, from the tab the user asked about.
    if (tab >= rows_.tabs().size()) return;
    const std::vector<std::string>& rows = rows_.tabs()[tab].items;
    if (rows.empty()) {
        rows_.show_status(tr("status_export_empty"));
        return;
    }
    try {
        write_tab_text_file(*path, rows);
    } catch (const std::exception& e) {
        rows_.show_status(tr("status_export_failed", {{"error", e.what()}}));
        return;
    }
    rows_.show_status(tr("status_export_success", {{"count", rows.size()}}));
}

void TabFiles::import_into_current_tab() {
    const auto path = modal_.ask_open_path(OpenFileRequest{file_types("dialog_filetype_text", "*.txt")});
    if (!path || modal_.closing()) return;
    const TabTextRead read = read_tab_text_file(*path);
    // A failed read names its problem through import_error_text and leaves the tab untouched.
    if (!read.ok()) {
        rows_.show_status(tr("status_import_failed", {{"error", import_error_text(read.error)}}));
        return;
    }
    // The capture's split and limits, without its clean-ups and without unmasking.
    hooks_.take_rows(parse_clipboard_lines_with_limits(read.text, hooks_.import_options()));
}

void TabFiles::export_all_tabs() {
    const SaveFileRequest request{".json", file_types("dialog_filetype_json", "*.json"),
                                  std::string(DEFAULT_TAB_EXPORT_FILE_NAME)};
    const auto path = modal_.ask_save_path(request);
    if (!path || modal_.closing()) return;
    // Written as the tabs are after the dialog.
    const std::vector<TabState>& tabs = rows_.tabs();
    try {
        write_tab_export_file(*path, tabs);
    } catch (const std::exception& e) {
        rows_.show_status(tr("status_export_failed", {{"error", e.what()}}));
        return;
    }
    rows_.show_status(tr("status_export_all_tabs_success", {{"count", tabs.size()}}));
}

void TabFiles::import_all_tabs() {
    // Checked before the file dialog, so no file is read while a delivery runs.
    if (refused_while_sending()) return;
    const auto path = modal_.ask_open_path(OpenFileRequest{file_types("dialog_filetype_json", "*.json")});
    if (!path || modal_.closing()) return;
    const TabExportRead read = read_tab_export_file(*path);
    if (!read.ok()) {
        rows_.show_status(tr("status_import_failed", {{"error", import_error_text(read.error)}}));
        return;
    }
    // The file is read and validated before the confirmation, so a bad file never leads to the
    // question.
    if (!modal_.ask_yes_no(tr("confirm_import_all_tabs_title"), tr("confirm_import_all_tabs_message")) ||
        modal_.closing())
        return;
    // A delivery may have started while the questions were open.
    if (refused_while_sending()) return;
    const RowLimits limits = rows_.row_limits();
    // Imported tabs are capped by the current row limits as they become tab states; the success
    // message counts the tabs as read from the file.
    hooks_.replace_all_tabs(tabs_from_exported(read.tabs, static_cast<std::size_t>(limits.max_items),
                                               static_cast<std::size_t>(limits.max_line_chars)));
    rows_.show_status(tr("status_import_all_tabs_success", {{"count", read.tabs.size()}}));
}

void TabFiles::reset_all_tabs() {
    if (refused_while_sending()) return;
    if (!modal_.ask_yes_no(tr("confirm_reset_all_tabs_title"), tr("confirm_reset_all_tabs_message")) ||
        modal_.closing())
        return;
    if (refused_while_sending()) return;
    // TAB_COUNT default-constructed tabs replace the current ones.
    hooks_.replace_all_tabs(std::vector<TabState>(TAB_COUNT));
    rows_.show_status(tr("status_reset_all_tabs_success"));
}

}  // namespace relaydesk
