#pragma once
// Which dialogs wait for the user's answer, and in which of them the program's own shortcut
// keys work: decided here and nowhere else. The modal gate (app/modal_gate.hpp) lets only the
// dialogs that wait through, holding the busy state; the Windows dialogs ask `dialog_rule` for
// their shortcut keys.
namespace relaydesk {

enum class DialogKind : unsigned char {
    // Wait for the answer: opened through the gate only.
    question,
    error,
    info,
    text_prompt,
    save_file,
    open_file,
    key_combo,
    paste_shortcut_manager,
    delivery_profile_manager,
    delivery_profile_editor,
    // Return at once; the window reports through its handlers.
    about,
    broadcast,
    snippet_manager,
    find,
    replace,
    template_variables,
    tab_editor,
};

struct DialogRule {
    // Opened through the gate, which holds the busy state until the answer.
    bool waits_for_answer = false;
    // The program's shortcut keys (Ctrl+F, Ctrl+H, Ctrl+E, ...) work while it has the focus.
    // The hotkeys registered with the system reach the program whatever has the focus; they
    // refuse while a dialog that waits is open.
    bool application_shortcuts = false;
};

constexpr DialogRule dialog_rule(DialogKind kind) noexcept {
    switch (kind) {
        case DialogKind::question:
        case DialogKind::error:
        case DialogKind::info:
        case DialogKind::text_prompt:
        case DialogKind::save_file:
        case DialogKind::open_file:
        case DialogKind::key_combo:
        case DialogKind::paste_shortcut_manager:
        case DialogKind::delivery_profile_manager:
        case DialogKind::delivery_profile_editor: return {.waits_for_answer = true, .application_shortcuts = false};
        // About is modal to the window but waits for nothing: the call returns at once.
        case DialogKind::about:
        case DialogKind::broadcast:
        case DialogKind::snippet_manager: return {.waits_for_answer = false, .application_shortcuts = false};
        // The editing dialogs work beside the row list: Find again, Replace, the editor's keys.
        case DialogKind::find:
        case DialogKind::replace:
        case DialogKind::template_variables:
        case DialogKind::tab_editor: return {.waits_for_answer = false, .application_shortcuts = true};
    }
    return {};
}

}  // namespace relaydesk
