// The guards every send passes through: the tab's send-time clean-up, secret masking and the
// danger check, with the user's pattern files read once at start-up.
#include "app/trelly_app.hpp"
#include "core/danger/danger_check.hpp"
#include "core/i18n/translator.hpp"
#include "core/patterns/pattern_file.hpp"
#include "core/transform/send_transform.hpp"

namespace relaydesk {

std::vector<std::string> TrellyApp::_read_user_patterns() {
    _read_danger_patterns();
    _read_secret_patterns();
    std::vector<std::string> notices;
    if (secret_patterns_read_error_)
        notices.push_back(tr("status_secret_patterns_unreadable", {{"error", *secret_patterns_read_error_}}));
    if (danger_patterns_read_error_)
        notices.push_back(tr("status_danger_patterns_unreadable", {{"error", *danger_patterns_read_error_}}));
    return notices;
}

void TrellyApp::_read_danger_patterns() {
    patterns::LoadedPatterns loaded =
        patterns::load_custom_patterns(danger::default_danger_patterns_path(paths_.data_dir));
    danger_patterns_read_error_ = std::move(loaded.read_error);
    custom_danger_patterns_ = std::move(loaded.patterns);
    // User patterns replace the built-in list; compiled once, since the file is not re-read.
    compiled_custom_danger_patterns_.reset();
    if (custom_danger_patterns_) compiled_custom_danger_patterns_ = danger::compile_danger_patterns(*custom_danger_patterns_);
    // The built-in list is compiled now too (while the window is still being placed), not by
    // the first send, which the user waits on.
    else if (settings_.danger_check_enabled) (void)danger::default_compiled_danger_patterns();
}

void TrellyApp::_read_secret_patterns() {
    patterns::LoadedPatterns loaded =
        patterns::load_custom_patterns(masking::default_secret_patterns_path(paths_.data_dir));
    secret_patterns_read_error_ = std::move(loaded.read_error);
    // A file that could not be read leaves the masker as it was: no send passes it meanwhile.
    if (!secret_patterns_read_error_) secret_masker_ = masking::SecretMasker(std::move(loaded.patterns));
}

bool TrellyApp::_pattern_files_block_send() {
    // The file may have been held only for a moment: read it again before refusing.
    if (settings_.secret_masking_enabled && secret_patterns_read_error_) _read_secret_patterns();
    if (settings_.danger_check_enabled && danger_patterns_read_error_) _read_danger_patterns();
    std::optional<std::string> reason;
    if (settings_.secret_masking_enabled && secret_patterns_read_error_)
        reason = tr("status_secret_patterns_unreadable", {{"error", *secret_patterns_read_error_}});
    else if (settings_.danger_check_enabled && danger_patterns_read_error_)
        reason = tr("status_danger_patterns_unreadable", {{"error", *danger_patterns_read_error_}});
    if (!reason) return false;
    if (continuous_.active())
        _stop_continuous_send(*reason);
    else
        set_status(*reason);
    return true;
}

std::string TrellyApp::_mask_secrets_for_send(const std::string& text) {
    return settings_.secret_masking_enabled ? secret_masker_.mask(text) : text;
}

std::optional<std::string> TrellyApp::_prepare_text_for_send(const std::string& text, std::size_t tab) {
    try {
        return _mask_secrets_for_send(transform::apply_transform(text, state_.tabs.at(tab).transform));
    } catch (const masking::MaskingError& e) {
        // What the row would hide is unknown: it stays here, and the user learns which pattern.
        set_status(tr("status_send_mask_failed", {{"pattern", e.pattern()}}));
        return std::nullopt;
    }
}

std::optional<danger::DangerFinding> TrellyApp::_danger_finding_for(const std::string& text) {
    if (!settings_.danger_check_enabled) return std::nullopt;
    return danger::check_danger(text, compiled_custom_danger_patterns_ ? *compiled_custom_danger_patterns_
                                                                       : danger::default_compiled_danger_patterns());
}

bool TrellyApp::_confirm_danger_for_delivery(const danger::DangerFinding& finding, const std::string& text) {
    // An undecided check names its pattern, so the user knows why a harmless row is asked about.
    const std::string question = finding.undecided
                                     ? tr("dialog_danger_undecided_message", {{"pattern", finding.pattern}, {"text", text}})
                                     : tr("dialog_danger_confirm_message", {{"text", text}});
    return _confirm_held_delivery(tr("dialog_danger_confirm_title"), question, "status_send_danger_cancelled");
}

bool TrellyApp::_confirm_held_delivery(const std::string& title, const std::string& question,
                                       const char* cancelled_status_key) {
    bool confirmed = false;
    try {
        confirmed = modal_.ask_yes_no(title, question);
    } catch (...) {
        held_delivery_.reset();
        throw;
    }
    const std::optional<std::size_t> row_now = _held_row_now(*held_delivery_);
    if (!confirmed || closed_) {
        held_delivery_.reset();
        if (!closed_) set_status(tr(cancelled_status_key));
        return false;
    }
    if (!row_now) {
        held_delivery_.reset();
        set_status(tr("status_row_gone_after_dialog"));
        return false;
    }
    held_delivery_->index = *row_now;
    held_delivery_->rows_before_edit.reset();
    return true;
}

}  // namespace relaydesk
