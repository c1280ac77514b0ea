// Switching the interface language while the program runs, and the About dialog.
#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
constexpr std::string_view APP_AUTHOR = "Relaydesk contributors";
}  // namespace

void TrellyApp::_build_language_menu() {
    Menu entries;
    // Display names are never translated: a user lost in a foreign language finds their own.
    for (const auto& [code, name] : available_languages())
        entries.push_back(menu_radio(
            menus_.ids(), {}, [name] { return name; }, [this, code] { return settings_.language == code; },
            [this, code] { _on_language_selected(code); }));
    _set_submenu(menus_.id_of(Submenu::language), std::move(entries));
}

void TrellyApp::_on_language_selected(const std::string& code) {
    const std::optional<std::string> read_error = set_language(code);
    // What is really in force: a file that became unusable leaves English. One that could not
    // be read for now keeps the choice, so the next start tries it again.
    settings_.language = read_error ? code : current_language();
    _save_settings_quietly();
    _apply_language();
    if (read_error) set_status(tr("status_language_unreadable", {{"error", *read_error}}));
}

void TrellyApp::_apply_language() {
    // The status line, the window title and the tab labels keep their texts.
    _apply_toolbar_labels();
    _refresh_hotkey_widgets();
    _refresh_menu_states();
    _build_snippets_menu();
    _rebuild_transform_menu();
    _apply_tray_menu_labels();
    target_lock_.retranslate();
}

void TrellyApp::_show_about_dialog() {
    ui_.show_about_dialog(AboutDialogTexts{
        .title = tr("about_dialog_title"),
        .name = std::string(APP_TITLE),
        .version = tr("about_dialog_version", {{"version", APP_VERSION}}),
        .author = tr("about_dialog_author", {{"author", APP_AUTHOR}}),
        .close = tr("dialog_close"),
        .icon_path = icon_path_,
    });
}

}  // namespace relaydesk
