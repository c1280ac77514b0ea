// The main window's side of the editing dialogs: Find, Find & Replace, template variables and
// the tab text editor, each a non-modal window owned by the main window.
#include <utility>

#include "win32/dialogs.hpp"
#include "win32/main_window.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

// Maps a dialog kind to its FormDialog member. The tab editor is a different type, so it yields
// nullptr, and callers then fall back to tab_editor_. The final return covers values outside the
// enum.
FormDialog* MainWindow::form_dialog(EditDialog which) {
    switch (which) {
        case EditDialog::find: return &find_;
        case EditDialog::replace: return &replace_;
        case EditDialog::template_variables: return &template_;
        case EditDialog::tab_editor: return nullptr;
    }
    return nullptr;
}

void MainWindow::show_find_dialog(const FindDialogTexts& texts, OnFind on_find) {
    if (hwnd() == nullptr) return;
    FormSpec desc;
    desc.window_class = L"RelaydeskFindDialog";
    desc.title = texts.title;
    desc.prompt = texts.prompt;
    // One empty label gives a single entry field with no caption beside it.
    desc.labels = {std::string()};
    desc.entry_chars = 32;
    desc.check = texts.regex;
    desc.message_line = true;
    desc.run = texts.find_next;
    desc.close = texts.close;
    // The callback moves into the lambda, so the dialog holds it for as long as it is open. Only
    // the first value is passed on, together with the regex check box state.
    desc.on_run = [on_find = std::move(on_find)](const std::vector<std::string>& values, bool checked) {
        if (!values.empty()) on_find(values[0], checked);
    };
    find_.show(dialog_host(), std::move(desc));
}

void MainWindow::show_replace_dialog(const ReplaceDialogTexts& texts, OnReplace on_replace) {
    if (hwnd() == nullptr) return;
    FormSpec desc;
    desc.window_class = L"RelaydeskReplaceDialog";
    desc.title = texts.title;
    desc.labels = {texts.find_label, texts.with_label};
    desc.entry_chars = 28;
    desc.check = texts.regex;
    desc.message_line = true;
    desc.run = texts.replace_all;
    desc.close = texts.close;
    // Replace needs both fields, so any other value count is ignored.
    desc.on_run = [on_replace = std::move(on_replace)](const std::vector<std::string>& values, bool checked) {
        if (values.size() == 2) on_replace(values[0], values[1], checked);
    };
    replace_.show(dialog_host(), std::move(desc));
}

void MainWindow::show_template_dialog(const TemplateDialogTexts& texts, OnTemplateApply on_apply) {
    if (hwnd() == nullptr) return;
    FormSpec desc;
    desc.window_class = L"RelaydeskTemplateDialog";
    desc.title = texts.title;
    desc.prompt = texts.prompt;
    desc.labels = texts.labels;
    desc.entry_chars = 28;
    desc.run = texts.apply;
    desc.close = texts.close;
    // One field per label; the check box state is ignored and every value is passed on in order.
    desc.on_run = [on_apply = std::move(on_apply)](const std::vector<std::string>& values, bool) { on_apply(values); };
    template_.show(dialog_host(), std::move(desc));
}

void MainWindow::show_tab_editor(const TabEditorTexts& texts, const std::string& text, TabEditorHandlers handlers) {
    if (hwnd() != nullptr) tab_editor_.show(dialog_host(), texts, text, std::move(handlers));
}

bool MainWindow::edit_dialog_open(EditDialog which) {
    // The tab editor answers for tab_editor and for any value form_dialog does not map.
    if (FormDialog* form = form_dialog(which)) return form->is_open();
    return tab_editor_.is_open();
}

void MainWindow::raise_edit_dialog(EditDialog which) {
    // Only the Find dialog passes true to raise.
    if (FormDialog* form = form_dialog(which)) form->raise(which == EditDialog::find);
    else tab_editor_.raise();
}

void MainWindow::close_edit_dialog(EditDialog which) {
    if (FormDialog* form = form_dialog(which)) form->close();
    else tab_editor_.close();
}

void MainWindow::set_edit_dialog_message(EditDialog which, const std::string& text) {
    // The tab editor has no message line, so a message for it is dropped.
    if (FormDialog* form = form_dialog(which)) form->set_message(text);
}

void MainWindow::set_tab_editor_text(const std::string& text) { tab_editor_.set_text(text); }
void MainWindow::reset_tab_editor_history() { tab_editor_.reset_history(); }
void MainWindow::set_tab_editor_count(const std::string& label) { tab_editor_.set_count(label); }

void MainWindow::show_info(const std::string& title, const std::string& message) {
    // The box is modal to the main window and blocks until OK is pressed.
    MessageBoxW(hwnd(), to_wide(message).c_str(), to_wide(title).c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace relaydesk::win32
