// Paste-shortcut presets: adding one through the key-combination dialog, and editing or
// deleting the user's own in the manager. The built-ins are fixed.
#include <algorithm>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"

namespace relaydesk {

namespace {
bool is_builtin_paste_shortcut(const std::string& text) {
    // An exact text match against the fixed built-in list.
    return std::find(BUILTIN_PASTE_SHORTCUTS.begin(), BUILTIN_PASTE_SHORTCUTS.end(), text) != BUILTIN_PASTE_SHORTCUTS.end();
}
}  // namespace

// Writes the setting and the bound variable together, so the two always hold the same text.
void TrellyApp::_set_current_paste_shortcut(const std::string& text) {
    settings_.paste_shortcut = text;
    paste_shortcut_var.set(text);
}

void TrellyApp::_add_paste_shortcut() {
    // Called with the dialog's default texts. Cancelling changes nothing.
    const auto combo = _capture_key_combo();
    if (!combo) return;
    auto& presets = settings_.paste_shortcut_presets;
    // A combination already in the list is not added twice, only selected. Either way it becomes
    // current, the menu is rebuilt and the settings are saved.
    if (std::find(presets.begin(), presets.end(), *combo) == presets.end()) {
        presets.push_back(*combo);
        set_status(tr("status_paste_shortcut_registered", {{"value", *combo}}));
    } else {
        set_status(tr("status_paste_shortcut_selected", {{"value", *combo}}));
    }
    _set_current_paste_shortcut(*combo);
    _build_paste_shortcut_menu();
    _save_settings_quietly();
}

void TrellyApp::_edit_paste_shortcut(const std::string& old_text) {
    // Built-in presets cannot be edited. Only the user's own presets reach the dialog.
    if (is_builtin_paste_shortcut(old_text)) return;
    const auto combo = _capture_key_combo("dialog_edit_paste_shortcut_title");
    if (!combo) return;
    auto& presets = settings_.paste_shortcut_presets;
    // Keeping the same text is allowed. Taking the text of another preset is refused, so the list
    // never holds duplicates.
    if (*combo != old_text && std::find(presets.begin(), presets.end(), *combo) != presets.end()) {
        set_status(tr("status_paste_shortcut_duplicate", {{"value", *combo}}));
        return;
    }
    const auto it = std::find(presets.begin(), presets.end(), old_text);
    // A preset no longer in the list is left alone.
    if (it == presets.end()) return;
    *it = *combo;
    // Renaming the current shortcut keeps it current under its new text.
    if (settings_.paste_shortcut == old_text) _set_current_paste_shortcut(*combo);
    _build_paste_shortcut_menu();
    _save_settings_quietly();
    set_status(tr("status_paste_shortcut_updated", {{"old", old_text}, {"new", *combo}}));
}

void TrellyApp::_delete_paste_shortcut(const std::string& text) {
    // Built-ins and texts not in the list are ignored.
    if (is_builtin_paste_shortcut(text)) return;
    auto& presets = settings_.paste_shortcut_presets;
    const auto it = std::find(presets.begin(), presets.end(), text);
    if (it == presets.end()) return;
    presets.erase(it);
    // Deleting the shortcut in use falls back to DEFAULT_PASTE_SHORTCUT.
    if (settings_.paste_shortcut == text) _set_current_paste_shortcut(std::string(DEFAULT_PASTE_SHORTCUT));
    _build_paste_shortcut_menu();
    _save_settings_quietly();
    set_status(tr("status_paste_shortcut_deleted", {{"value", text}}));
}

void TrellyApp::_manage_paste_shortcuts() {
    modal_.manage_paste_shortcuts(
        ManagePresetsTexts{tr("dialog_manage_paste_shortcuts_title"), tr("dialog_manage_paste_shortcuts_default_tag"),
                           tr("dialog_manage_paste_shortcuts_edit"), tr("dialog_manage_paste_shortcuts_delete"),
                           tr("dialog_manage_paste_shortcuts_close")},
        [this] {
            // Rebuilt from the settings on every call, so the rows show the presets as they are
            // when the manager asks, built-ins marked.
            std::vector<PresetRow> rows;
            for (const std::string& p : settings_.paste_shortcut_presets) rows.push_back(PresetRow{p, is_builtin_paste_shortcut(p)});
            return rows;
        },
        [this](const std::string& text) { _edit_paste_shortcut(text); },
        [this](const std::string& text) { _delete_paste_shortcut(text); });
}

}  // namespace relaydesk
