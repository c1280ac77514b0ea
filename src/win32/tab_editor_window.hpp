#pragma once
// The tab text editor: a resizable window owned by the main window, not modal. Its text area is
// a RichEdit control in plain-text mode (multi-level undo, no wrap, both scroll bars, the
// fixed-width font), which stays smooth with a hundred thousand lines where an EDIT control has
// a single undo step and slows down on long texts.
#include <windows.h>

#include <array>
#include <string>

#include "app/ports/edit_dialogs.hpp"
#include "win32/dialog_window.hpp"
#include "win32/handles.hpp"

namespace relaydesk::win32 {

// Control ids, so the end-to-end tests find the controls; Close is IDCANCEL.
inline constexpr int IDC_EDITOR_PROMPT = 3201;
inline constexpr int IDC_EDITOR_TEXT = 3202;
inline constexpr int IDC_EDITOR_COUNT = 3203;
inline constexpr int IDC_EDITOR_APPLY = 3204;
inline constexpr int IDC_EDITOR_APPLY_CLOSE = 3205;
inline constexpr int IDC_EDITOR_RELOAD = 3207;

class TabEditorWindow final : public DialogWindow {
public:
    TabEditorWindow() noexcept : DialogWindow(DialogKind::tab_editor) {}

    // Opens over the host's owner (an open one is closed first) with `text` loaded and returns
    // at once.
    void show(const DialogHost& host, const TabEditorTexts& texts, const std::string& text, TabEditorHandlers handlers);
    void raise();
    // Loads `text`; the undo history and the modified flag start afresh.
    void set_text(const std::string& text);
    bool stream_in(const std::wstring& wide);
    void reset_history();
    void set_count(const std::string& label);

private:
    bool on_key(const MSG& msg) override;
    void on_ok() override {}  // Enter belongs to the text area and the focused button
    bool on_command(int id, int code, HWND control) override;
    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override;
    void on_destroyed() override;
    void on_dpi_changed(UINT old_dpi) override;
    void layout();
    std::string text() const;
    void apply(bool close_after);
    void refresh_count();
    void select_all();

    HWND prompt_ = nullptr;
    HWND text_ = nullptr;
    HWND count_ = nullptr;
    std::array<HWND, 4> buttons_{};  // Apply, Apply & Close, Close, Reload
    HFONT font_ = nullptr;
    UniqueFont fixed_font_;
    UINT dpi_ = 96;
    bool rich_ = false;
    SIZE min_outer_{0, 0};
    TabEditorHandlers handlers_;
};

}  // namespace relaydesk::win32
