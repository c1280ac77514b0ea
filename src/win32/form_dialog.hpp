#pragma once
// The small editing dialogs (Find, Find & Replace, template variables) as one kind of tool
// window: owned by the main window, not modal, not resizable. A prompt, labelled one-line
// entries, an optional check box and message line, a run button at the left and Close at the
// right. Enter in an entry or the run button hands every entry's text and the check box on.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win32/dialog_window.hpp"

namespace relaydesk::win32 {

// Control ids, so the end-to-end tests find the controls; the run button is IDOK, Close IDCANCEL.
inline constexpr int IDC_FORM_PROMPT = 3001;
inline constexpr int IDC_FORM_CHECK = 3002;
inline constexpr int IDC_FORM_MESSAGE = 3003;
inline constexpr int IDC_FORM_FIRST_ENTRY = 3100;  // then 3101, 3102, ...

struct FormSpec {
    const wchar_t* window_class = nullptr;  // one per kind, so each dialog can be found
    std::string title;
    std::string prompt;               // empty: none
    std::vector<std::string> labels;  // one entry per label; an empty label: the entry takes the line
    int entry_chars = 28;
    std::optional<std::string> check;  // the check box's text; it starts off
    bool message_line = false;
    std::string run;
    std::string close;
    // Every entry's text in order, and the check box.
    std::function<void(const std::vector<std::string>& values, bool checked)> on_run;
};

class FormDialog final : public DialogWindow {
public:
    // Find, Replace or the template variables.
    explicit FormDialog(DialogKind kind) noexcept : DialogWindow(kind) {}

    // Opens over the host's owner (an open one is closed first) and returns at once.
    void show(const DialogHost& host, FormSpec desc);
    // To the front, focus in the first entry; `select_all` selects its text.
    void raise(bool select_all);
    void set_message(const std::string& text);

private:
    // Ctrl+Z and Ctrl+Y stay with the entry.
    bool on_key(const MSG& msg) override;
    void on_ok() override { run(); }
    void on_destroyed() override;
    bool owns_entry(HWND window) const;
    void run();

    HWND check_ = nullptr;
    HWND message_ = nullptr;
    std::vector<HWND> entries_;
    std::function<void(const std::vector<std::string>&, bool)> on_run_;
};

}  // namespace relaydesk::win32
