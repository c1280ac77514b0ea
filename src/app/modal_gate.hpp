#pragma once
// The one way to ask the user something and wait for the answer.
//
// A question pumps messages while it is open: hotkeys, timers and the clipboard watch run
// inside it. The gate holds the busy state around every question, and the questions themselves
// are private in the port (`ModalDialogUi`), so a command cannot open one without it. While the
// busy state is held:
//   - the send and capture hotkeys refuse ("A send is already in progress...");
//   - commands from keys, buttons and menu entries wait ("Please answer the open dialog
//     first."), and the window leaves the key with the dialog's control;
//   - the snippet manager's buttons do nothing (its own question may change the list);
//   - continuous send re-arms instead of sending;
//   - the clipboard watch keeps its baseline, so a copy made meanwhile is taken afterwards.
// A command that acts on a row, tab or snippet after the answer finds it again then, and does
// nothing more when the program closed while the question was open (Exit from the notification
// area): the last save is behind it and the window is gone, so acting on the answer would change
// what is on disk after the fact or lose the change.
// Which dialogs wait (and come through here) is decided in app/dialog_rules.hpp.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/busy_state.hpp"
#include "app/dialog_rules.hpp"
#include "app/ports/dialog_ui.hpp"

namespace relaydesk {

class ModalGate {
public:
    ModalGate(ModalDialogUi& ui, BusyState& busy) noexcept : ui_(ui), busy_(busy) {}
    ModalGate(const ModalGate&) = delete;
    ModalGate& operator=(const ModalGate&) = delete;

    // True while a question waits for its answer.
    bool question_open() const noexcept { return busy_.active(); }
    // The program is closing (or closed): an answer that arrives now is not acted on.
    bool closing() const noexcept { return closing_; }
    void program_closing() noexcept { closing_ = true; }

    bool ask_yes_no(const std::string& title, const std::string& message) {
        const auto hold = held<DialogKind::question>();
        return ui_.ask_yes_no(title, message);
    }
    // Asked over the snippet manager when it is open.
    bool ask_yes_no_over_snippet_manager(const std::string& title, const std::string& message) {
        const auto hold = held<DialogKind::question>();
        return ui_.ask_yes_no_over_snippet_manager(title, message);
    }
    void show_error(const std::string& title, const std::string& message) {
        const auto hold = held<DialogKind::error>();
        ui_.show_error(title, message);
    }
    void show_info(const std::string& title, const std::string& message) {
        const auto hold = held<DialogKind::info>();
        ui_.show_info(title, message);
    }
    std::optional<std::string> ask_wide_text(const std::string& title, const std::string& prompt,
                                             const std::string& initial) {
        const auto hold = held<DialogKind::text_prompt>();
        return ui_.ask_wide_text(title, prompt, initial);
    }
    std::optional<std::filesystem::path> ask_save_path(const SaveFileRequest& request) {
        const auto hold = held<DialogKind::save_file>();
        return ui_.ask_save_path(request);
    }
    std::optional<std::filesystem::path> ask_open_path(const OpenFileRequest& request) {
        const auto hold = held<DialogKind::open_file>();
        return ui_.ask_open_path(request);
    }
    std::optional<std::string> capture_key_combo(
        const KeyComboDialogTexts& texts, const std::function<std::optional<std::string>(const std::string&)>& check) {
        const auto hold = held<DialogKind::key_combo>();
        return ui_.capture_key_combo(texts, check);
    }
    // Its buttons run `on_edit` and `on_delete` inside the dialog; they may ask again (nested).
    void manage_paste_shortcuts(const ManagePresetsTexts& texts, const std::function<std::vector<PresetRow>()>& rows,
                                const std::function<void(const std::string&)>& on_edit,
                                const std::function<void(const std::string&)>& on_delete) {
        const auto hold = held<DialogKind::paste_shortcut_manager>();
        ui_.manage_paste_shortcuts(texts, rows, on_edit, on_delete);
    }

    void manage_delivery_profiles(const ProfileManagerTexts& texts, const ProfileManagerHandlers& handlers) {
        const auto hold = held<DialogKind::delivery_profile_manager>();
        ui_.manage_delivery_profiles(texts, handlers);
    }
    std::optional<ProfileForm> edit_delivery_profile(const ProfileEditorTexts& texts, const ProfileForm& initial,
                                                     const ProfileFormCheck& check) {
        const auto hold = held<DialogKind::delivery_profile_editor>();
        return ui_.edit_delivery_profile(texts, initial, check);
    }

private:
    template <DialogKind Kind>
    BusyState::Hold held() noexcept {
        static_assert(dialog_rule(Kind).waits_for_answer, "only a dialog that waits for an answer comes through the gate");
        return busy_.hold();
    }

    ModalDialogUi& ui_;
    BusyState& busy_;
    bool closing_ = false;
};

}  // namespace relaydesk
