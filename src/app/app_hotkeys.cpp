// The global hotkeys: starting and restarting their thread, running their events on the UI
// thread, changing a hotkey with rollback, and every widget that shows one.
#include <exception>

#include "app/trelly_app.hpp"
#include "core/i18n/translator.hpp"
#include "core/send/key_combo.hpp"

namespace relaydesk {

// Stops the manager's thread before the manager is destroyed. With no manager it only resets, so
// it may be called repeatedly, as close() and each restart do.
void TrellyApp::_stop_hotkeys() {
    if (hotkeys_) hotkeys_->stop();
    hotkeys_.reset();
}

// Replaces any running manager with a new one bound to the current capture and send texts. Each
// binding only queues its hotkey into hotkey_events_, so the commands themselves run later, when
// _drain_hotkey_events empties the queue. Returns the new manager's errors; an empty list means
// nothing was reported.
std::vector<std::string> TrellyApp::_restart_hotkey_manager() {
    _stop_hotkeys();
    hotkeys_ = std::make_unique<HotkeyManager>(
        desktop_.hotkeys, std::vector<HotkeyManager::Binding>{
                      {_hotkey_text(Hotkey::capture), [this] { hotkey_events_.put(Hotkey::capture); }},
                      {_hotkey_text(Hotkey::send), [this] { hotkey_events_.put(Hotkey::send); }},
                  });
    hotkeys_->start();
    return hotkeys_->errors();
}

void TrellyApp::_drain_hotkey_events() {
    // A dialog of a hotkey command pumps messages and so drains again from inside that command:
    // the outer command must still see that it was started by a hotkey afterwards.
    const bool outer_handling_hotkey = handling_hotkey_;
    // Events are taken one at a time until the queue is empty, so hotkeys pressed while an earlier
    // command runs are still handled in this pass.
    while (auto event = hotkey_events_.try_get()) {
        handling_hotkey_ = true;
        try {
            switch (*event) {
                case Hotkey::capture: capture_active_selection(); break;
                case Hotkey::send: send_selected(); break;
            }
        } catch (const std::exception& e) {
            set_status(tr("status_hotkey_action_failed", {{"error", e.what()}}));
        } catch (...) {
            set_status(tr("status_hotkey_action_failed", {{"error", tr("error_unknown")}}));
        }
        // The flag is restored rather than cleared, so a nested drain leaves it true for the
        // command that opened the dialog.
        handling_hotkey_ = outer_handling_hotkey;
        // Once close() has run inside a command, the remaining events are left unhandled.
        if (closed_) return;
    }
}

// Returns nullopt when the dialog is cancelled. The lambda checks each candidate: nullopt means
// parse_key_combo accepted it, otherwise it returns a translated message naming the rejected text.
std::optional<std::string> TrellyApp::_capture_key_combo(std::string_view title_key, std::string_view prompt_key,
                                                         std::string_view hint_key) {
    const KeyComboDialogTexts texts{tr(title_key), tr(prompt_key), tr(hint_key), tr("dialog_ok"), tr("dialog_cancel")};
    return modal_.capture_key_combo(texts, [](const std::string& combo) -> std::optional<std::string> {
        if (send::parse_key_combo(combo).ok()) return std::nullopt;
        return tr("status_paste_shortcut_invalid", {{"value", combo}});
    });
}

void TrellyApp::_change_hotkey(Hotkey which) {
    const Hotkey other = which == Hotkey::capture ? Hotkey::send : Hotkey::capture;
    const auto combo =
        _capture_key_combo("dialog_change_hotkey_title", "dialog_change_hotkey_prompt", "dialog_add_paste_shortcut_hint");
    if (!combo) return;
    // The conflict check compares the two hotkeys' texts exactly as written.
    if (*combo == _hotkey_text(other)) {
        set_status(tr("status_hotkey_conflict", {{"value", *combo}}));
        return;
    }
    const std::string previous = _hotkey_text(which);
    settings_.hotkeys[hotkey_setting_key(which)] = *combo;
    // If the rebuilt manager reports errors, the previous text is put back and the manager is
    // rebuilt again. Only the first restart's errors reach the status line.
    if (const std::vector<std::string> errors = _restart_hotkey_manager(); !errors.empty()) {
        settings_.hotkeys[hotkey_setting_key(which)] = previous;
        _restart_hotkey_manager();
        set_status(join_messages(errors));
    } else {
        set_status(tr("status_hotkey_changed", {{"value", *combo}}));
    }
    // Saved in both outcomes, so after a rollback the file holds the previous combination again.
    _save_settings_quietly();
    _refresh_hotkey_widgets();
}

// Both toolbar buttons and the hotkey menu labels show hotkey texts, so all of them are refreshed
// together.
void TrellyApp::_refresh_hotkey_widgets() {
    _refresh_hotkey_menu_labels();
    ui_.set_widget_text(Widget::capture, _capture_button_text());
    ui_.set_widget_text(Widget::send, _send_button_text());
}

std::string TrellyApp::_capture_button_text() const {
    return tr("toolbar_capture", {{"value", _hotkey_text(Hotkey::capture)}});
}

}  // namespace relaydesk
