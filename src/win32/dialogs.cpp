/*
 * Shows a modal one-line text prompt over an owner window, plus two message-box wrappers. ask
 * sizes the prompt from the owner's width and the font's line height, creates it hidden, adds a
 * label, entry and two buttons, lays them out, then blocks in run_modal until the dialog closes.
 * on_ok copies the entry's text into result_ before closing. Cancel leaves result_ empty, so ask
 * returns nothing. WM_SIZE lays the controls out again, and on_dpi_changed refreshes the pixel
 * scale and line height that layout and content_height read.
 */
#include "win32/dialogs.hpp"

#include <algorithm>

#include "core/window/dialog_placement.hpp"
#include "win32/dialog_support.hpp"
#include "win32/wide.hpp"

namespace relaydesk::win32 {

namespace {
constexpr const wchar_t* PROMPT_CLASS = L"RelaydeskWidePrompt";
// WS_THICKFRAME makes the frame resizable; WM_GETMINMAXINFO below pins the height, so only the
// width changes.
constexpr DWORD PROMPT_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_POPUP;
constexpr DWORD PROMPT_EX_STYLE = WS_EX_DLGMODALFRAME;
constexpr int ID_ENTRY = 100;

// A one-line entry over OK and Cancel; resizable in width only, never narrower than 500 pixels.
class WidePrompt final : public DialogWindow {
public:
    WidePrompt() noexcept : DialogWindow(DialogKind::text_prompt) {}
    std::optional<std::string> ask(const DialogHost& host, const std::string& title, const std::string& prompt,
                                   const std::string& initial, const std::string& ok_text,
                                   const std::string& cancel_text) {
        font_ = host.font;
        // The line height drives every vertical size in content_height and layout.
        line_ = font_metrics(host.font).line_height;
        dpi_ = static_cast<int>(host.dpi);
        RECT owner_rc{};
        // The outer width of the owner sets the prompt's width, at least px(500). At 144 DPI that
        // minimum is 750 pixels.
        GetWindowRect(host.owner, &owner_rc);
        POINT client_origin{0, 0};
        // The top-left of the owner's client area, in screen coordinates, is the point the
        // centring starts from.
        ClientToScreen(host.owner, &client_origin);
        const int owner_w = owner_rc.right - owner_rc.left;
        const SIZE outer = outer_size({std::max<int>(px(500), owner_w), content_height()}, PROMPT_STYLE, PROMPT_EX_STYLE,
                                       host.dpi);
        const layout::Point at = layout::centred_prompt_position({client_origin.x, client_origin.y}, owner_w,
                                                                 owner_rc.bottom - owner_rc.top, outer.cx, outer.cy);
        // On failure nothing was shown, and the caller gets no answer.
        if (!create_dialog(host, {.class_name = PROMPT_CLASS,
                                  .style = PROMPT_STYLE,
                                  .ex_style = PROMPT_EX_STYLE,
                                  .title = to_wide(title),
                                  .at = {at.x, at.y, at.x + outer.cx, at.y + outer.cy},
                                  .owner = host.owner}))
            return std::nullopt;
        const HWND d = hwnd();
        label_ = create_control(d, {.text = to_wide(prompt), .style = SS_LEFT | SS_NOPREFIX, .font = host.font});
        entry_ = create_control(d, {.text = to_wide(initial),
                                    .id = ID_ENTRY,
                                    .style = WS_TABSTOP,
                                    .font = host.font,
                                    .ime_aware = true});
        ok_ = create_control(d, {.cls = L"BUTTON",
                                 .text = to_wide(ok_text),
                                 .id = IDOK,
                                 .style = BS_DEFPUSHBUTTON | WS_TABSTOP,
                                 .font = host.font});
        cancel_ = create_control(d, {.cls = L"BUTTON",
                                     .text = to_wide(cancel_text),
                                     .id = IDCANCEL,
                                     .style = BS_PUSHBUTTON | WS_TABSTOP,
                                     .font = host.font});
        // The first layout runs here because the dialog was created at its final size, before the
        // controls existed.
        layout();
        SendMessageW(entry_, EM_SETSEL, 0, -1);  // all selected, the caret at the end
        // run_modal returns only after close. result_ is set by then, or still empty for Cancel,
        // Escape or the close box.
        run_modal(host, entry_);
        return std::move(result_);
    }

private:
    int px(int v) const { return MulDiv(v, dpi_, 96); }

    // Top margin, label line, gap, entry (line + 8), gap before the buttons, button (line + 10),
    // bottom margin. At 96 DPI with a 16-pixel line: 12+16+6+24+12+26+12 = 108.
    int content_height() const {
        return px(12) + line_ + px(6) + line_ + px(8) + px(12) + line_ + px(10) + px(12);
    }

    void layout() {
        RECT rc{};
        if (entry_ == nullptr || !GetClientRect(hwnd(), &rc)) return;
        const int m = px(12);
        // Clamped to 0 so a client area narrower than both margins gives no negative width.
        const int width = std::max<int>(0, rc.right - 2 * m);
        const int button_h = line_ + px(10);
        // With a 16-pixel line both terms are 80; a larger font widens the buttons by five lines
        // each.
        const int button_w = std::max(px(80), line_ * 5);
        MoveWindow(label_, m, m, width, line_, TRUE);
        const int entry_y = m + line_ + px(6);
        MoveWindow(entry_, m, entry_y, width, line_ + px(8), TRUE);
        // This matches content_height: with a 16-pixel line at 96 DPI the buttons sit at 70, end
        // at 96, and leave the 12-pixel bottom margin.
        const int buttons_y = entry_y + line_ + px(8) + px(12);
        MoveWindow(cancel_, rc.right - m - button_w, buttons_y, button_w, button_h, TRUE);
        // OK sits left of Cancel with a px(6) gap; both are aligned to the right margin.
        MoveWindow(ok_, rc.right - m - 2 * button_w - px(6), buttons_y, button_w, button_h, TRUE);
    }

    void on_ok() override {
        const int length = GetWindowTextLengthW(entry_);
        // One extra character holds the terminating null GetWindowTextW writes.
        std::wstring text(static_cast<std::size_t>(std::max(0, length)) + 1, L'\0');
        const int got = GetWindowTextW(entry_, text.data(), length + 1);
        // The reported length can exceed what was copied, so the string is cut to the count
        // actually returned, or to empty on failure.
        text.resize(static_cast<std::size_t>(std::max(0, got)));
        result_ = to_utf8(text);
        close();
    }

    LRESULT on_dialog_message(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case WM_SIZE:
                layout();
                return 0;
            case WM_GETMINMAXINFO: {
                auto* info = reinterpret_cast<MINMAXINFO*>(lp);
                const SIZE least = outer_size({px(500), content_height()},
                                              static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_STYLE)),
                                              static_cast<DWORD>(GetWindowLongPtrW(hwnd(), GWL_EXSTYLE)), dpi());
                info->ptMinTrackSize.x = least.cx;
                // Equal minimum and maximum tracking heights keep the height fixed; the minimum
                // width stays px(500) at the current DPI.
                info->ptMinTrackSize.y = info->ptMaxTrackSize.y = least.cy;
                return 0;
            }
            default:
                return default_handling(msg, wp, lp);
        }
    }

    void on_dpi_changed(UINT) override {
        // Copies the base class's new DPI so px and the next WM_SIZE layout use the new monitor's
        // scale.
        dpi_ = static_cast<int>(dpi());
        // current_font gives the rescaled replacement of the original font, whose line height may
        // not scale exactly with DPI.
        line_ = font_metrics(current_font(font_)).line_height;
    }

    HFONT font_ = nullptr;
    int dpi_ = 96;
    int line_ = 16;
    HWND label_ = nullptr;
    HWND entry_ = nullptr;
    HWND ok_ = nullptr;
    HWND cancel_ = nullptr;
    std::optional<std::string> result_;
};
}  // namespace

bool ask_yes_no(HWND owner, const std::string& title, const std::string& message) {
    // Only IDYES counts as yes; No, and a failed message box (which returns 0), both give false.
    return MessageBoxW(owner, to_wide(message).c_str(), to_wide(title).c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void show_error(HWND owner, const std::string& title, const std::string& message) {
    MessageBoxW(owner, to_wide(message).c_str(), to_wide(title).c_str(), MB_OK | MB_ICONERROR);
}

std::optional<std::string> ask_wide_text(const DialogHost& host, const std::string& title, const std::string& prompt,
                                         const std::string& initial, const std::string& ok_text,
                                         const std::string& cancel_text) {
    // A null owner gives no answer without showing anything.
    if (host.owner == nullptr) return std::nullopt;
    // The dialog object lives on the stack; ask does not return until its window is closed, so the
    // object outlives the window.
    WidePrompt prompt_dialog;
    return prompt_dialog.ask(host, title, prompt, initial, ok_text, cancel_text);
}

}  // namespace relaydesk::win32
