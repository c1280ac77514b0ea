// The send log and the prompt/response log: clearing, and exporting them to a file.
#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/logs/export_text.hpp"

namespace relaydesk {

// Returns true only when a path was chosen, the program is still open and the write succeeded.
// closed_ is checked after the dialog because the program can close while the dialog is open. A
// failed write is reported here, so callers announce success only on true.
bool TrellyApp::_export_log_text(const std::string& text, const SaveFileRequest& request) {
    const std::optional<std::filesystem::path> path = modal_.ask_save_path(request);
    if (!path || closed_) return false;
    try {
        files::write_file_atomic(*path, logs::export_file_bytes(text));
    } catch (const std::exception& e) {
        set_status(tr("status_export_failed", {{"error", e.what()}}));
        return false;
    }
    return true;
}

void TrellyApp::export_send_log() {
    // An empty log only sets a status and opens no dialog.
    if (session_logs_.sends().empty()) {
        set_status(tr("status_send_log_empty"));
        return;
    }
    const SaveFileRequest request{".csv", {{tr("dialog_filetype_csv"), "*.csv"}, {tr("dialog_filetype_all"), "*.*"}},
                                  "Relaydesk_send_log.csv"};
    // The count in the success message is read after the write, from the same log that was
    // exported.
    if (_export_log_text(session_logs_.sends_csv(), request))
        set_status(tr("status_send_log_export_success", {{"count", session_logs_.sends().size()}}));
}

void TrellyApp::export_pair_log() {
    if (session_logs_.pairs().empty()) {
        set_status(tr("status_pair_log_empty"));
        return;
    }
    const SaveFileRequest request{
        ".md", {{tr("dialog_filetype_markdown"), "*.md"}, {tr("dialog_filetype_all"), "*.*"}},
        "Relaydesk_prompt_response_log.md"};
    if (_export_log_text(session_logs_.pairs_markdown(), request))
        set_status(tr("status_pair_log_export_success", {{"count", session_logs_.pairs().size()}}));
}

void TrellyApp::_clear_pair_log() {
    // clear_pairs returns how many pairs it removed, and that number is shown.
    set_status(tr("status_pair_log_cleared", {{"count", session_logs_.clear_pairs()}}));
}

void TrellyApp::_clear_secret_mapping() {
    // clear returns how many mappings were dropped, and that number is shown in the status.
    set_status(tr("status_secret_mapping_cleared", {{"count", secret_masker_.clear()}}));
}

}  // namespace relaydesk
