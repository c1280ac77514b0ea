// The guards every send passes through: the tab's send-time clean-up, secret masking and the
// danger check, with the user's pattern files read once at start-up.
#include "app/trelly_app.hpp"
#include "core/danger/danger_check.hpp"
#include "core/i18n/translator.hpp"
#include "core/patterns/pattern_file.hpp"
#include "core/transform/send_transform.hpp"

namespace relaydesk {

void TrellyApp::_read_user_patterns() {
    _custom_danger_patterns = patterns::load_custom_patterns(danger::default_danger_patterns_path(paths_.data_dir));
    // User patterns replace the built-in list; compiled once, since the file is not re-read.
    if (_custom_danger_patterns) _compiled_custom_danger_patterns = danger::compile_danger_patterns(*_custom_danger_patterns);
    secret_masker_ = masking::SecretMasker(
        patterns::load_custom_patterns(masking::default_secret_patterns_path(paths_.data_dir)));
}

std::string TrellyApp::_mask_secrets_for_send(const std::string& text) {
    return settings_.secret_masking_enabled ? secret_masker_.mask(text) : text;
}

std::string TrellyApp::_prepare_text_for_send(const std::string& text) {
    return _mask_secrets_for_send(transform::apply_transform(text, state_.current_tab().transform));
}

std::optional<std::string> TrellyApp::_danger_pattern_for(const std::string& text) {
    if (!settings_.danger_check_enabled) return std::nullopt;
    return danger::is_dangerous_line(text, _compiled_custom_danger_patterns ? *_compiled_custom_danger_patterns
                                                                            : danger::default_compiled_danger_patterns());
}

}  // namespace relaydesk
