#pragma once
// The dialogs and questions the main window owns: modal questions and file dialogs (reached
// through the modal gate only), the broadcast dialog, the managers and the editing dialogs over
// the active tab.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ports/edit_dialogs.hpp"
#include "app/ports/profile_dialogs.hpp"

namespace relaydesk {

// The texts of the key-combination capture dialog, already translated.
struct KeyComboDialogTexts {
    std::string title;
    std::string prompt;
    std::string hint;
    std::string ok;
    std::string cancel;
};

// What the About dialog shows, already translated.
struct AboutDialogTexts {
    std::string title;
    std::string name;
    std::string version;
    std::string author;
    std::string close;
    std::filesystem::path icon_path;  // drawn at 64 pixels when it exists and can be drawn
};

// The broadcast dialog's texts, already translated.
struct BroadcastDialogTexts {
    std::string title;
    std::string prompt;
    std::string send;
    std::string close;
};

// One row of the paste-shortcut manager.
struct PresetRow {
    std::string text;
    bool builtin = false;
};

struct ManagePresetsTexts {
    std::string title;
    std::string default_tag;
    std::string edit;
    std::string remove;
    std::string close;
};

// A save-file dialog: file types as (description, pattern) pairs, in order.
struct SaveFileRequest {
    std::string default_extension;  // ".csv"
    std::vector<std::pair<std::string, std::string>> file_types;
    std::string initial_name;
    std::filesystem::path initial_dir;  // empty: where the dialog was last
};

// An open-file dialog for one existing file.
struct OpenFileRequest {
    std::vector<std::pair<std::string, std::string>> file_types;
    std::filesystem::path initial_dir;
};

// The snippet manager's texts, already translated.
struct SnippetManagerTexts {
    std::string title;
    std::string insert;
    std::string rename;
    std::string move_up;
    std::string move_down;
    std::string remove;
    std::string close;
};

// What the snippet manager's buttons report: the position of the selected line. With no line
// selected a button does nothing.
struct SnippetManagerHandlers {
    std::function<void(std::size_t)> insert;
    std::function<void(std::size_t)> rename;
    std::function<void(std::size_t)> move_up;
    std::function<void(std::size_t)> move_down;
    std::function<void(std::size_t)> remove;
};

// The questions that wait for the user's answer. They pump messages while open, so they are
// private here: the application reaches them only through its `ModalGate`
// (app/modal_gate.hpp), which holds the busy state around each one.
class ModalDialogUi {
public:
    virtual ~ModalDialogUi() = default;

private:
    friend class ModalGate;

    // Owned by the main window.
    virtual bool ask_yes_no(const std::string& title, const std::string& message) = 0;
    // An error message with an OK button.
    virtual void show_error(const std::string& title, const std::string& message) = 0;
    // An information box with an OK button.
    virtual void show_info(const std::string& title, const std::string& message) = 0;
    // The wide one-line prompt; absent on Cancel.
    virtual std::optional<std::string> ask_wide_text(const std::string& title, const std::string& prompt,
                                                     const std::string& initial) = 0;
    // Absent on Cancel.
    virtual std::optional<std::filesystem::path> ask_save_path(const SaveFileRequest& request) = 0;
    // The file must exist. Absent on Cancel.
    virtual std::optional<std::filesystem::path> ask_open_path(const OpenFileRequest& request) = 0;
    // The key-combination capture dialog: the user presses a combination, OK returns it.
    // `check` gets each candidate text and returns the hint to show when it is not a valid
    // combination (OK stays as it was), or nothing when it is valid. Absent on Cancel or Escape.
    virtual std::optional<std::string> capture_key_combo(
        const KeyComboDialogTexts& texts, const std::function<std::optional<std::string>(const std::string&)>& check) = 0;
    // The paste-shortcut manager. `rows` is asked again after every edit or delete.
    virtual void manage_paste_shortcuts(const ManagePresetsTexts& texts, const std::function<std::vector<PresetRow>()>& rows,
                                        const std::function<void(const std::string&)>& on_edit,
                                        const std::function<void(const std::string&)>& on_delete) = 0;
    // A yes/no question owned by the snippet manager (the main window when it is closed).
    virtual bool ask_yes_no_over_snippet_manager(const std::string& title, const std::string& message) = 0;
    // The delivery-profile manager; returns when it closes. An action may open the editor (nested).
    virtual void manage_delivery_profiles(const ProfileManagerTexts& texts, const ProfileManagerHandlers& handlers) = 0;
    // The editor of one profile: absent on Cancel; otherwise a form `check` accepted.
    virtual std::optional<ProfileForm> edit_delivery_profile(const ProfileEditorTexts& texts, const ProfileForm& initial,
                                                             const ProfileFormCheck& check) = 0;
};

// The windows that do not wait: they return at once and report through their handlers.
class DialogUi : public ModalDialogUi {
public:
    ~DialogUi() override = default;


    // The broadcast dialog: owned by the main window, not modal; showing it again replaces the
    // open one. A click toggles an entry. "Send to Selected" with entries chosen closes the dialog
    // and calls `on_send` with their positions in ascending order; with none chosen it does nothing.
    virtual void show_broadcast_dialog(const BroadcastDialogTexts& texts, const std::vector<std::string>& titles,
                                       std::function<void(std::vector<std::size_t>)> on_send) = 0;
    virtual bool broadcast_dialog_open() = 0;
    // The snippet manager: owned by the main window, not modal, one at a time (the caller raises
    // an open one instead). Its list is filled only through `set_snippet_manager_lines`.
    virtual void show_snippet_manager(const SnippetManagerTexts& texts, const std::vector<std::string>& lines,
                                      SnippetManagerHandlers handlers) = 0;
    virtual bool snippet_manager_open() = 0;
    virtual void raise_snippet_manager() = 0;
    // Refills the list, with `selected` selected (nothing when absent).
    virtual void set_snippet_manager_lines(const std::vector<std::string>& lines,
                                           std::optional<std::size_t> selected) = 0;
    // Opens the About dialog: modal to the program, returns at once; it lives on until closed.
    virtual void show_about_dialog(const AboutDialogTexts& texts) = 0;

    // --- editing dialogs over the active tab (app/ports/edit_dialogs.hpp): owned by the main
    // window, not modal, one of each kind; showing one that is open is the caller's to avoid ---
    virtual void show_find_dialog(const FindDialogTexts& texts, OnFind on_find) = 0;
    virtual void show_replace_dialog(const ReplaceDialogTexts& texts, OnReplace on_replace) = 0;
    virtual void show_template_dialog(const TemplateDialogTexts& texts, OnTemplateApply on_apply) = 0;
    // The editor opens with `text` loaded, its undo history empty and the focus in the text.
    virtual void show_tab_editor(const TabEditorTexts& texts, const std::string& text, TabEditorHandlers handlers) = 0;
    virtual bool edit_dialog_open(EditDialog which) = 0;
    // Brings the open dialog to the front with the focus in its first field (Find selects the
    // field's text).
    virtual void raise_edit_dialog(EditDialog which) = 0;
    virtual void close_edit_dialog(EditDialog which) = 0;
    // A line inside the Find or Replace dialog for what went wrong (a bad expression); empty hides it.
    virtual void set_edit_dialog_message(EditDialog which, const std::string& text) = 0;
    // Replaces the editor's text and forgets its undo history and modified state.
    virtual void set_tab_editor_text(const std::string& text) = 0;
    // Forgets the editor's undo history and modified state (after an Apply that changed the tab).
    virtual void reset_tab_editor_history() = 0;
    virtual void set_tab_editor_count(const std::string& label) = 0;
};

}  // namespace relaydesk
