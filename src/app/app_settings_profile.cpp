// Settings profiles: the preferences saved to a file of the user's choice and loaded again, with
// every value applied as if the user had chosen it in the menus. The window geometry, the dock's
// collapsed state and the last update check describe this machine and are never taken over.
#include <system_error>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_profile.hpp"
#include "core/settings/settings_table.hpp"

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
    if (!path || closed_) return;
    try {
        // The settings file's sections, and the user's delivery profiles in a section of their
        // own that the program's settings reader passes over.
        files::write_file_atomic(*path, settings_to_bytes(settings_) + _delivery_profiles_section());
    } catch (const files::FileError& e) {
        set_status(tr("status_settings_save_failed", {{"error", e.what()}}));
        return;
    }
    set_status(tr("status_settings_saved_to_file", {{"path", files::path_to_utf8(*path)}}));
}

void TrellyApp::_load_settings_from_file() {
    const auto path = modal_.ask_open_path(OpenFileRequest{profile_file_types(), paths_.data_dir});
    if (!path || closed_) return;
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
    std::vector<std::string> errors = _apply_settings_snapshot(*loaded);
    // A file exported before profiles existed has none: the user's profiles stay as they are.
    if (std::optional<std::string> problem = _import_delivery_profiles(*bytes)) errors.push_back(std::move(*problem));
    std::string text = tr("status_settings_loaded_from_file", {{"path", shown}});
    for (const std::string& e : errors) text += " / " + e;
    set_status(text);
}

std::vector<std::string> TrellyApp::_apply_settings_snapshot(const AppSettings& loaded) {
    // 1-3. Hotkeys; hotkeys that cannot be registered give way to the previous ones.
    const auto previous_hotkeys = settings_.hotkeys;
    settings_.hotkeys = loaded.hotkeys;
    std::vector<std::string> errors = _restart_hotkey_manager();
    if (!errors.empty()) {
        settings_.hotkeys = previous_hotkeys;
        _restart_hotkey_manager();
    }
    _refresh_hotkey_widgets();

    // 4-5. Paste shortcuts and the skip prefix.
    paste_shortcuts_.load(loaded.paste_shortcut_presets, loaded.paste_shortcut);
    settings_.paste_shortcut_presets = loaded.paste_shortcut_presets;
    settings_.paste_shortcut = loaded.paste_shortcut;
    _build_paste_shortcut_menu();
    settings_.skip_line_prefix = loaded.skip_line_prefix;
    _refresh_skip_line_prefix_menu();
    _apply_sent_styles();
    _on_send_method_selected(loaded.send_method);

    // 6-9. The rest of the table, each value as if chosen in the menus: an on/off setting through
    // its switch and what follows from it (a watch switched on only counts later copies, masking
    // switched off forgets its secrets, the pair log switched off drops a pending prompt, the
    // dock applies itself to the window), limits and choices stored.
    for (const SettingRow& row : SETTINGS) {
        if (!row.in_profile) continue;
        switch (row.kind) {
            case SettingKind::flag: _set_switch(row.flag, loaded.*row.flag); break;
            case SettingKind::number: settings_.*row.number = loaded.*row.number; break;
            case SettingKind::choice: settings_.*row.text = loaded.*row.text; break;
            case SettingKind::text:
                if (row.text != &AppSettings::language) settings_.*row.text = loaded.*row.text;  // the language below
                break;
            case SettingKind::custom: break;  // above

        }
    }

    ui_.set_theme(window::theme_choice_from_name(settings_.theme));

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
