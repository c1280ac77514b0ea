/*
 * Keeps the list of paste-shortcut presets and the one in use, and changes them through dialogs
 * opened via ModalGate. add, edit and remove report through the owner's callbacks: changed(true)
 * when the list may differ, changed(false) when only the selection moved, plus a status text.
 * Because every dialog pumps messages, each step after an answer checks modal_.closing() and looks
 * presets up again. The built-ins in BUILTIN_PASTE_SHORTCUTS can be selected but never edited or
 * removed here.
 */
#include "app/paste_shortcuts.hpp"

#include <algorithm>

#include "core/i18n/translator.hpp"
#include "core/send/key_combo.hpp"
#include "core/settings/app_settings.hpp"

namespace relaydesk {

namespace {
bool is_builtin(const std::string& text) {
    return std::find(BUILTIN_PASTE_SHORTCUTS.begin(), BUILTIN_PASTE_SHORTCUTS.end(), text) != BUILTIN_PASTE_SHORTCUTS.end();
}
}  // namespace

PasteShortcuts::PasteShortcuts(ModalGate& modal, Callbacks callbacks) : modal_(modal), callbacks_(std::move(callbacks)) {}

// Calls neither callback; only current_'s subscribers hear the new value.
void PasteShortcuts::load(std::vector<std::string> presets, const std::string& current) {
    presets_ = std::move(presets);
    current_.set(current);
}

void PasteShortcuts::select(const std::string& preset) {
    current_.set(preset);
    // The list is unchanged, so presets_changed is false.
    callbacks_.changed(false);
    callbacks_.set_status(tr("status_paste_shortcut_selected", {{"value", preset}}));
}

std::optional<std::string> PasteShortcuts::ask_combo(const char* title_key) {
    const KeyComboDialogTexts texts{tr(title_key), tr("dialog_add_paste_shortcut_prompt"),
                                    tr("dialog_add_paste_shortcut_hint"), tr("dialog_ok"), tr("dialog_cancel")};
    // The dialog's check refuses any text parse_key_combo rejects, with a translated message;
    // nullopt accepts it.
    return modal_.capture_key_combo(texts, [](const std::string& combo) -> std::optional<std::string> {
        if (send::parse_key_combo(combo).ok()) return std::nullopt;
        return tr("status_paste_shortcut_invalid", {{"value", combo}});
    });
}

void PasteShortcuts::add() {
    const auto combo = ask_combo("dialog_add_paste_shortcut_title");
    // A cancelled dialog, or one answered while the program closes, changes nothing.
    if (!combo || modal_.closing()) return;
    // An existing combo is only selected, not added twice. current_ and changed(true) still follow
    // in both cases.
    if (std::find(presets_.begin(), presets_.end(), *combo) == presets_.end()) {
        presets_.push_back(*combo);
        callbacks_.set_status(tr("status_paste_shortcut_registered", {{"value", *combo}}));
    } else {
        callbacks_.set_status(tr("status_paste_shortcut_selected", {{"value", *combo}}));
    }
    current_.set(*combo);
    callbacks_.changed(true);
}

void PasteShortcuts::edit(const std::string& old_text) {
    // Built-ins are fixed, so no dialog opens for them.
    if (is_builtin(old_text)) return;
    const auto combo = ask_combo("dialog_edit_paste_shortcut_title");
    if (!combo || modal_.closing()) return;
    // Keeping the same text is allowed; only a clash with another preset is refused.
    if (*combo != old_text && std::find(presets_.begin(), presets_.end(), *combo) != presets_.end()) {
        callbacks_.set_status(tr("status_paste_shortcut_duplicate", {{"value", *combo}}));
        return;
    }
    // Looked up after the dialog: the list may have changed while it was open.
    const auto it = std::find(presets_.begin(), presets_.end(), old_text);
    // The preset was removed while the dialog was open, so there is nothing to update.
    if (it == presets_.end()) return;
    *it = *combo;
    // Keeps the selection on the renamed preset.
    if (current_.get() == old_text) current_.set(*combo);
    callbacks_.changed(true);
    callbacks_.set_status(tr("status_paste_shortcut_updated", {{"old", old_text}, {"new", *combo}}));
}

void PasteShortcuts::remove(const std::string& text) {
    // Called from the manager's button inside its dialog, so it too checks closing.
    if (is_builtin(text) || modal_.closing()) return;
    const auto it = std::find(presets_.begin(), presets_.end(), text);
    if (it == presets_.end()) return;
    presets_.erase(it);
    // Removing the selected preset falls back to DEFAULT_PASTE_SHORTCUT.
    if (current_.get() == text) current_.set(std::string(DEFAULT_PASTE_SHORTCUT));
    callbacks_.changed(true);
    callbacks_.set_status(tr("status_paste_shortcut_deleted", {{"value", text}}));
}

void PasteShortcuts::manage() {
    modal_.manage_paste_shortcuts(
        ManagePresetsTexts{tr("dialog_manage_paste_shortcuts_title"), tr("dialog_manage_paste_shortcuts_default_tag"),
                           tr("dialog_manage_paste_shortcuts_edit"), tr("dialog_manage_paste_shortcuts_delete"),
                           tr("dialog_manage_paste_shortcuts_close")},
        [this] {
            // Rebuilt on each call, so the manager shows edits and deletions made from its own
            // buttons.
            std::vector<PresetRow> rows;
            for (const std::string& p : presets_) rows.push_back(PresetRow{p, is_builtin(p)});
            return rows;
        },
        [this](const std::string& text) { edit(text); }, [this](const std::string& text) { remove(text); });
}

}  // namespace relaydesk
