#pragma once
// The base of every dialog of ours: a window base with the keys every dialog shares, its
// commands, and the modal helper.
//
// Keys (seen before translation, through translate_message): the dialog's own on_key first;
// then, only for a dialog that asks for them, the application's shortcuts; then Enter presses
// the focused push button and means on_ok everywhere else; Escape means on_cancel; Tab, arrows
// and mnemonics move as in any dialog. IDOK runs on_ok, IDCANCEL, the close box and Alt+F4
// run on_cancel; both close the dialog unless overridden.
#include <windows.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/dialog_rules.hpp"
#include "win32/handles.hpp"
#include "win32/modal.hpp"
#include "win32/theme.hpp"
#include "win32/window_base.hpp"

namespace relaydesk::win32 {

// What every dialog is opened with: its owner, the owner's interface font and DPI, and the
// filter of the loop that runs while a modal dialog is open.
struct DialogHost {
    HWND owner = nullptr;
    HFONT font = nullptr;
    UINT dpi = 96;
    MessageFilter filter;  // the program's message filter: dialog keys, shortcuts where asked
    const Theme* theme = nullptr;  // the colours in force; the system's own when null
    double scale() const noexcept { return static_cast<double>(dpi) / 96.0; }
    int px(int pixels_at_96) const noexcept { return MulDiv(pixels_at_96, static_cast<int>(dpi), 96); }
};

class DialogWindow : public WindowBase {
public:
    bool is_open() const noexcept { return hwnd() != nullptr; }
    // Closes the dialog (no callback runs); a modal one gives the owner and the focus back.
    void close();
    // The dialog a window (the dialog itself or one of its controls) belongs to, if any.
    static DialogWindow* of(HWND window) noexcept;
    // The keys for this dialog; true when the message was used. `shortcuts` runs the
    // application's shortcuts (used only when the dialog asks for them).
    bool translate_message(MSG& msg, const std::function<bool(const MSG&)>& shortcuts);

protected:
    explicit DialogWindow(DialogKind kind) noexcept : kind_(kind) {}
    ~DialogWindow() override;

    // Creates the dialog window, hidden; controls are added by the caller, then show_*.
    bool create_dialog(const DialogHost& host, const WindowSpec& desc);
    // Shown modal: every other window of the program is disabled until the dialog closes.
    // run_modal returns only then; begin_modal returns at once.
    void begin_modal(HWND focus);
    void run_modal(const DialogHost& host, HWND focus);
    // Shown without blocking anything (a tool window).
    void show_modeless(HWND focus);

    // Whether the application's shortcuts work inside: the dialog kind's rule says.
    bool wants_application_shortcuts() const noexcept { return dialog_rule(kind_).application_shortcuts; }
    // A key message for the dialog before anything else sees it; true when used.
    virtual bool on_key(const MSG&) { return false; }
    virtual void on_ok() { close(); }
    virtual void on_cancel() { close(); }
    // WM_COMMAND other than IDOK and IDCANCEL; true when handled.
    virtual bool on_command(int, int, HWND) { return false; }
    // Every other message.
    virtual LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) { return default_handling(msg, wp, lp); }
    // The dialog is moving to a monitor of another DPI: its children have been scaled and their
    // fonts replaced by ones of the new size (current_font); what else the dialog keeps per DPI
    // is renewed here. Then the system's rectangle is applied, so a dialog that lays out on
    // WM_SIZE lays out again at dpi().
    virtual void on_dpi_changed(UINT /*old_dpi*/) {}
    // WM_CTLCOLOR* for one control before the theme's colours; a dialog that draws a control in
    // a colour of its own (a hint) answers here.
    virtual std::optional<LRESULT> on_control_colour(UINT /*msg*/, HDC /*dc*/, HWND /*control*/) { return std::nullopt; }
    // The palette in force (the light one when the dialog has no theme).
    const window::Palette& palette() const noexcept;
    // The window background brush of the palette in force, or null for the system's.
    HBRUSH background_brush() const noexcept { return theme_ != nullptr ? theme_->window_brush() : nullptr; }

    LRESULT on_message(UINT msg, WPARAM wp, LPARAM lp) final;
    void on_destroyed() override;
    HWND owner() const noexcept { return owner_; }
    // The DPI the dialog is laid out for: its owner's when opened, then its monitor's.
    UINT dpi() const noexcept { return dpi_; }
    // The font now used for what was created with `original` (itself until the DPI changes).
    HFONT current_font(HFONT original) const noexcept;

private:
    void show(HWND focus);
    void apply_dpi_change(UINT new_dpi, const RECT& suggested);

    DialogKind kind_;
    HWND owner_ = nullptr;
    bool access_keys_given_ = false;  // once per window: a second pass would mark the marks
    UINT dpi_ = 96;
    const Theme* theme_ = nullptr;
    // Fonts made for a new DPI, each with the font it replaces; they live as long as the dialog
    // object, so no control is ever left holding a deleted font.
    std::vector<std::pair<HFONT, UniqueFont>> rescaled_fonts_;
    std::unique_ptr<ModalSession> modal_;
};

// The program's message filter for dialogs: routes a message to the dialog it belongs to.
// True when the dialog used it.
bool translate_dialog_message(MSG& msg, const std::function<bool(const MSG&)>& shortcuts);

}  // namespace relaydesk::win32
