// Settings profiles: the preferences saved to a file of the user's choice and loaded again, with
// every value applied as if the user had chosen it in the menus. The window geometry, the dock's
// collapsed state and the last update check describe this machine and are never taken over.
#include <system_error>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_profile.hpp"

namespace relaydesk {

namespace {

constexpr std::string_view PROFILE_INITIAL_NAME = "Relaydesk_settings.ini";

std::vector<std::pair<std::string, std::string>> profile_file_types() {
    return {{tr("dialog_filetype_ini"), "*.ini"}, {tr("dialog_filetype_all"), "*.*"}};
}

}  // namespace

void TrellyApp::_save_settings_to_file() {
    SaveFileRequest request;
    request.default_extension = ".ini";
    request.file_types = profile_file_types();
    request.initial_name = std::string(PROFILE_INITIAL_NAME);
    request.initial_dir = paths_.data_dir;
    const auto path = modal_.ask_save_path(request);
    if (!path) return;
    try {
        save_settings(settings_, *path);
    } catch (const files::FileError& e) {
        set_status(tr("status_settings_save_failed", {{"error", e.what()}}));
        return;
    }
    set_status(tr("status_settings_saved_to_file", {{"path", files::path_to_utf8(*path)}}));
}

void TrellyApp::_load_settings_from_file() {
    const auto path = modal_.ask_open_path(OpenFileRequest{profile_file_types(), paths_.data_dir});
    if (!path) return;
    const std::string shown = files::path_to_utf8(*path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    std::optional<std::string> bytes;
    if (ec || size <= MAX_SETTINGS_PROFILE_BYTES) {
        // A read that fails or stops early is reported, never applied as a profile.
        files::FileRead read = files::read_file_retrying(*path);
        if (!read.ok()) {
            set_status(tr("status_settings_load_failed", {{"path", read.failed() ? read.error : shown}}));
            return;
        }
        if (read.bytes.size() <= MAX_SETTINGS_PROFILE_BYTES) bytes = std::move(read.bytes);
    }
    const std::optional<AppSettings> loaded = bytes ? read_settings_profile(*bytes) : std::nullopt;
    if (!loaded) {
        // Applying the defaults of a wrong pick would silently reset every preference.
        set_status(tr("status_settings_not_a_profile", {{"path", shown}}));
        return;
    }
    const std::vector<std::string> errors = _apply_settings_snapshot(*loaded);
    std::string text = tr("status_settings_loaded_from_file", {{"path", shown}});
    for (const std::string& e : errors) text += " / " + e;
    set_status(text);
}

std::vector<std::string> TrellyApp::_apply_settings_snapshot(const AppSettings& loaded) {
    // 1-3. Hotkeys and limits; hotkeys that cannot be registered give way to the previous ones.
    const auto previous_hotkeys = settings_.hotkeys;
    settings_.hotkeys = loaded.hotkeys;
    settings_.typing_delay_ms = loaded.typing_delay_ms;
    settings_.max_items = loaded.max_items;
    settings_.max_line_chars = loaded.max_line_chars;
    std::vector<std::string> errors = _restart_hotkey_manager();
    if (!errors.empty()) {
        settings_.hotkeys = previous_hotkeys;
        _restart_hotkey_manager();
    }
    _refresh_hotkey_widgets();

    // 4-5. Paste shortcuts and the skip prefix.
    settings_.paste_shortcut_presets = loaded.paste_shortcut_presets;
    settings_.paste_shortcut = loaded.paste_shortcut;
    paste_shortcut_var.set(settings_.paste_shortcut);
    _build_paste_shortcut_menu();
    settings_.skip_line_prefix = loaded.skip_line_prefix;
    _refresh_skip_line_prefix_menu();
    _apply_sent_styles();

    // 6. Each value through the handler its menu entry runs.
    const auto check = [this](Observable<bool>& value, bool loaded_value, void (TrellyApp::*handler)()) {
        value.set(loaded_value);
        (this->*handler)();
    };
    check(switches_.advance_past_skipped_lines, loaded.advance_past_skipped_lines, &TrellyApp::_toggle_advance_past_skipped_lines);
    _on_send_method_selected(loaded.send_method);
    check(switches_.chat_mode, loaded.chat_mode, &TrellyApp::_toggle_chat_mode);
    _on_post_send_key_selected(loaded.post_send_key);
    _on_post_send_key_delay_selected(loaded.post_send_key_delay_ms);
    _on_item_delimiter_selected(loaded.item_delimiter);
    check(switches_.cleanup_fences, loaded.cleanup_fences, &TrellyApp::_toggle_cleanup_fences);
    check(switches_.cleanup_list_markers, loaded.cleanup_list_markers, &TrellyApp::_toggle_cleanup_list_markers);
    check(switches_.cleanup_prompt_symbols, loaded.cleanup_prompt_symbols, &TrellyApp::_toggle_cleanup_prompt_symbols);
    check(switches_.cleanup_fences_as_items, loaded.cleanup_fences_as_items, &TrellyApp::_toggle_cleanup_fences_as_items);
    check(switches_.cleanup_validate_json, loaded.cleanup_validate_json, &TrellyApp::_toggle_cleanup_validate_json);
    _on_continuous_interval_selected(loaded.continuous_send_interval_ms);
    _on_continuous_max_chars_selected(loaded.continuous_send_max_chars);

    // 7. AUTO ENTER: its toggle follows the observable.
    settings_.auto_enter = loaded.auto_enter;
    switches_.auto_enter.set(loaded.auto_enter);

    // 8. The remaining switches. A watch switched on only counts later copies; masking
    // switched off forgets its secrets; the pair log switched off drops a pending prompt.
    check(switches_.auto_capture_watch, loaded.auto_capture_watch, &TrellyApp::_toggle_auto_capture_watch);
    check(switches_.danger_check_enabled, loaded.danger_check_enabled, &TrellyApp::_toggle_danger_check_enabled);
    check(switches_.secret_masking_enabled, loaded.secret_masking_enabled, &TrellyApp::_toggle_secret_masking_enabled);
    check(switches_.pair_log_enabled, loaded.pair_log_enabled, &TrellyApp::_toggle_pair_log_enabled);
    check(switches_.update_check_enabled, loaded.update_check_enabled, &TrellyApp::_toggle_update_check_enabled);
    check(switches_.minimize_to_tray, loaded.minimize_to_tray, &TrellyApp::_toggle_minimize_to_tray);
    check(switches_.close_to_tray, loaded.close_to_tray, &TrellyApp::_toggle_close_to_tray);

    // 9. The edge dock applies its switch to the window at once.
    switches_.edge_dock_enabled.set(loaded.edge_dock_enabled);
    settings_.edge_dock_enabled = loaded.edge_dock_enabled;
    _apply_edge_dock_enabled();

    // 10. The language, only when it changes.
    if (loaded.language != current_language()) {
        const std::optional<std::string> read_error = set_language(loaded.language);
        settings_.language = read_error ? loaded.language : current_language();
        _apply_language();
        if (read_error) errors.push_back(tr("status_language_unreadable", {{"error", *read_error}}));
    }

    // 11-12.
    _save_settings_quietly();
    _refresh_menu_states();
    return errors;
}

}  // namespace relaydesk
